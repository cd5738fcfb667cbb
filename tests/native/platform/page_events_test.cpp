#include "platform/page_events.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using orvela::platform::event_dispatch_script;

namespace {
// The two arguments handed to the page's dispatcher, read back as JSON.
nlohmann::json dispatched_arguments(const std::string& script) {
  const std::string open = "o.__emit(";
  const std::string close = ");}})();";
  auto from = script.find(open);
  auto to = script.rfind(close);
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  return nlohmann::json::parse("[" + script.substr(from + open.size(), to - from - open.size()) + "]");
}
}  // namespace

TEST(EventDispatchScript, HostilePayloadsArriveUnchangedAndInert) {
  const std::vector<std::string> hostile = {
      "plain",
      "quote \" and ' and `backtick`",
      "back\\slash",
      "</script><script>alert(1)</script>",
      "line\nbreak\r\tand \x01 control",
      "separators \xE2\x80\xA8 and \xE2\x80\xA9",
      "中文 /tool/tomatoClock?autostart=1",
      "",
  };
  for (const std::string& text : hostile) {
    SCOPED_TRACE(text);
    const std::string payload = nlohmann::json(text).dump();
    auto script = event_dispatch_script("navigate-to", payload);
    ASSERT_TRUE(script.has_value());
    for (char ch : *script) {
      const auto c = static_cast<unsigned char>(ch);
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte " << int(c);
    }
    EXPECT_EQ(script->find("</"), std::string::npos);
    auto args = dispatched_arguments(*script);
    EXPECT_EQ(args[0], "navigate-to");
    EXPECT_EQ(args[1], text);
  }
}

TEST(EventDispatchScript, StructuredPayloadAndHostileEventName) {
  auto script = event_dispatch_script("a\"b</script>", R"({"n":60,"list":[1,"x"],"none":null})");
  ASSERT_TRUE(script.has_value());
  auto args = dispatched_arguments(*script);
  EXPECT_EQ(args[0], "a\"b</script>");
  EXPECT_EQ(args[1]["n"], 60);
  EXPECT_EQ(args[1]["list"][1], "x");
  EXPECT_TRUE(args[1]["none"].is_null());
}

TEST(EventDispatchScript, RejectsPayloadThatIsNotJson) {
  for (const char* bad : {"", "{", "start", "\"unterminated", "1 2"}) {
    EXPECT_FALSE(event_dispatch_script("tray-action", bad).has_value()) << bad;
  }
}
