/*
 * Checks both directions of the page message format: the text a page posts, read by
 * parse_page_request, and the text sent back, written by encode_reply. The parsing test runs a
 * table of raw messages and compares either the command and args or the exact error text. The
 * reply test encodes command results, parses the text again and compares the fields, then searches
 * the raw text for sequences that must not appear in it. The two tests share no state.
 */
#include "lib/bridge/message.h"

#include <gtest/gtest.h>

#include <string>

namespace br = orvela::bridge;
using nlohmann::json;

TEST(PageMessage, ParsesEnvelopesAndRefusesEverythingElse) {
  struct Case {
    std::string raw;
    const char* command;  // nullptr when refused
    // Holds the error text for a refused message, else the expected args as JSON. An accepted case
    // may leave it nullptr, and then its args are not compared, as in the case with 1000 brackets
    // inside a string.
    const char* args_or_error;
  };
  const Case cases[] = {
      {R"({"cmd":"set_custom_reminder","args":{"minutes":5}})", "set_custom_reminder",
       R"({"minutes":5})"},
      {R"({"cmd":"get_distribution_channel"})", "get_distribution_channel", "{}"},
      {R"({"cmd":"get_distribution_channel","args":null})", "get_distribution_channel", "{}"},
      {R"({"cmd":"x","args":[1,2]})", "x", "[1,2]"},
      {R"({"args":{},"cmd":"dialog|save","extra":1})", "dialog|save", "{}"},
      {R"({"cmd":"提醒","args":{"title":"提醒\u2028"}})", "提醒", "{\"title\":\"提醒\u2028\"}"},
      {"", nullptr, "invalid message: not valid JSON text"},
      {"{", nullptr, "invalid message: not valid JSON text"},
      {"[]", nullptr, "invalid message: expected an object"},
      {R"("cmd")", nullptr, "invalid message: expected an object"},
      {R"({"args":{}})", nullptr, "invalid message: \"cmd\" must be a string"},
      {R"({"cmd":5})", nullptr, "invalid message: \"cmd\" must be a string"},
      {R"({"cmd":"a","cmd":"b"})", nullptr, "invalid message: repeated key \"cmd\""},
      {R"({"cmd":"a","args":{"minutes":1,"minutes":2}})", nullptr,
       "invalid message: repeated key \"minutes\""},
      // The same key in two different objects is fine.
      {R"({"cmd":"a","args":{"x":{"k":1},"y":{"k":2}}})", "a", R"({"x":{"k":1},"y":{"k":2}})"},
      // Invalid UTF-8 inside a string, and a lone surrogate escape.
      {"{\"cmd\":\"a\",\"args\":{\"t\":\"\xff\"}}", nullptr, "invalid message: not valid JSON text"},
      {"{\"cmd\":\"a\xc3\"}", nullptr, "invalid message: not valid JSON text"},
      {R"({"cmd":"a","args":{"t":"\ud800"}})", nullptr, "invalid message: not valid JSON text"},
      {std::string(300, '[') + std::string(300, ']'), nullptr, "invalid message: nested too deeply"},
      // Brackets inside strings do not count as nesting.
      {R"({"cmd":"a","args":{"t":")" + std::string(1000, '[') + R"("}})", "a",
       nullptr},
  };
  for (const auto& c : cases) {
    const auto parsed = br::parse_page_request(c.raw);
    if (c.command == nullptr) {
      ASSERT_FALSE(parsed.ok()) << c.raw;
      EXPECT_EQ(parsed.error_text(), c.args_or_error) << c.raw;
    } else {
      ASSERT_TRUE(parsed.ok()) << c.raw << ": " << parsed.error_text();
      EXPECT_EQ(parsed.value().command, c.command);
      if (c.args_or_error != nullptr) {
        // Compared as parsed JSON, so key order and escape spelling do not matter: the raw message
        // spells U+2028 as an escape, while the expected text holds the character itself.
        EXPECT_EQ(parsed.value().args, json::parse(c.args_or_error));
      }
    }
  }
}

TEST(PageMessage, RepliesRoundTripThroughJson) {
  using orvela::commands::CommandResult;
  const CommandResult results[] = {
      CommandResult::value(),
      CommandResult::value("msi"),
      CommandResult::value(json{{"a", {1, 2}}}),
      CommandResult::error("找不到窗口: notification-x-1"),
      CommandResult::error("quote \" and </script> and \u2028"),
  };
  for (const auto& r : results) {
    const auto text = br::encode_reply(r);
    const auto back = json::parse(text);
    EXPECT_EQ(back.at("ok"), r.ok()) << text;
    if (r.ok()) {
      // A result made with no argument needs a "value" key too, since at() throws when the key is
      // absent.
      EXPECT_EQ(back.at("value"), r.json()) << text;
    } else {
      EXPECT_EQ(back.at("error"), r.error_text()) << text;
    }
    // Both searches look at the encoded text, not the parsed one. The last result contains
    // "</script>" and U+2028 (bytes E2 80 A8), and the comparison above has already shown that
    // neither was lost, so they have to be present in an escaped form.
    EXPECT_EQ(text.find("</"), std::string::npos) << text;
    EXPECT_EQ(text.find("\xE2\x80\xA8"), std::string::npos) << text;
  }
}
