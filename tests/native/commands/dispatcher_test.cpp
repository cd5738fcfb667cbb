#include "lib/commands/dispatcher.h"
#include "orvela_shell_routes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cmd = orvela::commands;
using nlohmann::json;

namespace {

// Records which body ran with which arguments; answers what a real body would on success.
class RecordingBodies : public cmd::CommandBodies {
 public:
  // One entry per body call, in call order: the body's name, then a space and its arguments if it
  // takes any. An empty argument still leaves the space, so a route of "" is recorded as
  // "activate_main_window_and_navigate " with a trailing blank.
  std::vector<std::string> calls;

  // dump() without an indent gives compact JSON on one line, so the recorded text does not depend
  // on the spacing of the input.
  cmd::CommandResult update_tray_state(const json& state) override {
    calls.push_back("update_tray_state " + state.dump());
    return cmd::CommandResult::value();
  }
  // The number shows up in both the record and the answer, so a row catches a value that was
  // changed on its way here. Being unsigned 64-bit, it prints 18446744073709551615 in full.
  cmd::CommandResult set_custom_reminder(std::uint64_t minutes) override {
    calls.push_back("set_custom_reminder " + std::to_string(minutes));
    return cmd::CommandResult::value("已设置 " + std::to_string(minutes) + " 分钟后的提醒");
  }
  // The bars keep the three texts apart: "t|b|" means an empty kind arrived, while
  // "t|b|tomato-work" means the default was filled in before this call, since the body itself has
  // no notion of an absent kind.
  cmd::CommandResult create_tomato_notification(const std::string& title, const std::string& body,
                                                const std::string& kind) override {
    calls.push_back("create_tomato_notification " + title + "|" + body + "|" + kind);
    return cmd::CommandResult::value();
  }
  cmd::CommandResult show_notification_window(const std::string& label) override {
    calls.push_back("show_notification_window " + label);
    return cmd::CommandResult::value();
  }
  cmd::CommandResult close_notification_window(const std::string& label) override {
    calls.push_back("close_notification_window " + label);
    return cmd::CommandResult::value();
  }
  cmd::CommandResult activate_main_window_and_navigate(const std::string& route) override {
    calls.push_back("activate_main_window_and_navigate " + route);
    return cmd::CommandResult::value();
  }
  // A fixed text, which answer() shows with its JSON quotes as resolve "msi".
  cmd::CommandResult get_distribution_channel() override {
    calls.push_back("get_distribution_channel");
    return cmd::CommandResult::value("msi");
  }
};

// What the page sees: "resolve <json>" or "reject <text>" or "unhandled".
std::string answer(const std::optional<cmd::CommandResult>& r) {
  // An empty optional means that no command matched, which differs from a command that ran and
  // failed. It has to be tested first, because the next line dereferences the result.
  if (!r) return "unhandled";
  // A result made by value() without an argument prints as null, hence the many "resolve null"
  // rows. Text values gain JSON quotes and keep their Chinese characters, as dump() does not
  // escape non-ASCII by default; error text is appended raw.
  return r->ok() ? "resolve " + r->json().dump() : "reject " + r->error_text();
}

}  // namespace

// Each row goes through handle_invoke once and is checked twice, for the answer and for the body
// call. A rejection that still ran its body would therefore fail even if its text were right.
TEST(Dispatcher, DecodesArgumentsInOrderAndAnswersLikeThePageExpects) {
  struct Case {
    const char* command;
    const char* args;  // JSON text
    const char* answer;
    // An owning string, unlike the other fields, because the quick start row joins its expected
    // call from a route constant at run time; a plain pointer to that temporary would dangle.
    std::string body_call;  // "" when no body may run
  };
  // The largest accepted delay is 18446744073709551615, the top of the unsigned 64-bit range. One
  // more no longer fits an integer, so the JSON parser stores it as a floating-point number, and
  // it is refused with the same words as 5.5. The negative case keeps its own wording.
  const Case cases[] = {
      // Reminders: a whole number of minutes and nothing else.
      {"set_custom_reminder", R"({"minutes":5})", "resolve \"已设置 5 分钟后的提醒\"",
       "set_custom_reminder 5"},
      {"set_custom_reminder", R"({"minutes":0,"extra":true})", "resolve \"已设置 0 分钟后的提醒\"",
       "set_custom_reminder 0"},
      {"set_custom_reminder", R"({"minutes":18446744073709551615})",
       "resolve \"已设置 18446744073709551615 分钟后的提醒\"",
       "set_custom_reminder 18446744073709551615"},
      {"set_custom_reminder", R"({"minutes":"5"})",
       "reject invalid args `minutes` for command `set_custom_reminder`: expected a whole number "
       "from 0 to 18446744073709551615, found a string",
       ""},
      {"set_custom_reminder", R"({"minutes":5.5})",
       "reject invalid args `minutes` for command `set_custom_reminder`: expected a whole number "
       "from 0 to 18446744073709551615, found a number with a fraction part or beyond the "
       "whole-number range",
       ""},
      {"set_custom_reminder", R"({"minutes":-1})",
       "reject invalid args `minutes` for command `set_custom_reminder`: expected a whole number "
       "from 0 to 18446744073709551615, found a negative number",
       ""},
      {"set_custom_reminder", R"({"minutes":18446744073709551616})",
       "reject invalid args `minutes` for command `set_custom_reminder`: expected a whole number "
       "from 0 to 18446744073709551615, found a number with a fraction part or beyond the "
       "whole-number range",
       ""},
      {"set_custom_reminder", R"({"minutes":null})",
       "reject invalid args `minutes` for command `set_custom_reminder`: expected a whole number "
       "from 0 to 18446744073709551615, found null",
       ""},
      {"set_custom_reminder", R"({"minutes":true})",
       "reject invalid args `minutes` for command `set_custom_reminder`: expected a whole number "
       "from 0 to 18446744073709551615, found a boolean",
       ""},
      {"set_custom_reminder", "{}", "reject command set_custom_reminder missing required key minutes",
       ""},
      {"set_custom_reminder", R"({"Minutes":5})",
       "reject command set_custom_reminder missing required key minutes", ""},
      // Arguments that are not an object hold no keys.
      {"set_custom_reminder", "[5]", "reject command set_custom_reminder missing required key minutes",
       ""},
      {"set_custom_reminder", "5", "reject command set_custom_reminder missing required key minutes",
       ""},
      {"set_custom_reminder", "null",
       "reject command set_custom_reminder missing required key minutes", ""},
      // Notices: title, body, then the optional kind.
      {"create_tomato_notification", R"({"title":"t","body":"b"})", "resolve null",
       "create_tomato_notification t|b|tomato-work"},
      {"create_tomato_notification", R"({"title":"t","body":"b","notificationType":null})",
       "resolve null", "create_tomato_notification t|b|tomato-work"},
      {"create_tomato_notification", R"({"title":"t","body":"b","notificationType":""})",
       "resolve null", "create_tomato_notification t|b|"},
      {"create_tomato_notification",
       R"({"title":"t","body":"b","notificationType":"tomato-rest"})", "resolve null",
       "create_tomato_notification t|b|tomato-rest"},
      {"create_tomato_notification", R"({"title":"t","body":"b","notificationType":3})",
       "reject invalid args `notificationType` for command `create_tomato_notification`: expected "
       "a string or null, found a number",
       ""},
      {"create_tomato_notification", R"({"title":"t"})",
       "reject command create_tomato_notification missing required key body", ""},
      // The first failing key answers; later keys are not looked at.
      {"create_tomato_notification", R"({"title":1,"notificationType":3})",
       "reject invalid args `title` for command `create_tomato_notification`: expected a string, "
       "found a number",
       ""},
      {"create_tomato_notification", R"({"body":"b","notificationType":3})",
       "reject command create_tomato_notification missing required key title", ""},
      // Window commands accept any label text, "main" included.
      {"show_notification_window", R"({"label":"main"})", "resolve null",
       "show_notification_window main"},
      {"show_notification_window", R"({"label":5})",
       "reject invalid args `label` for command `show_notification_window`: expected a string, "
       "found a number",
       ""},
      {"close_notification_window", R"({"label":"notification-success-1"})", "resolve null",
       "close_notification_window notification-success-1"},
      {"close_notification_window", "{}",
       "reject command close_notification_window missing required key label", ""},
      {"activate_main_window_and_navigate", R"({"route":""})", "resolve null",
       "activate_main_window_and_navigate "},
      {"activate_main_window_and_navigate", R"({"route":"/tool/tomatoClock?x=1"})",
       "resolve null", "activate_main_window_and_navigate /tool/tomatoClock?x=1"},
      {"activate_main_window_and_navigate", R"({"route":["/"]})",
       "reject invalid args `route` for command `activate_main_window_and_navigate`: expected a "
       "string, found an array",
       ""},
      // Commands without arguments ignore whatever they are given.
      // The quick start leads to the page's own Pomodoro address (shared with the page's build).
      {"open_tomato_quick_start", R"({"route":"/elsewhere"})", "resolve null",
       "activate_main_window_and_navigate " + std::string(orvela::shell_routes::kTomato) + "?autostart=1"},
      {"get_distribution_channel", R"({"x":{"y":1}})", "resolve \"msi\"",
       "get_distribution_channel"},
      {"get_distribution_channel", "[1,2]", "resolve \"msi\"", "get_distribution_channel"},
      // The tray state needs its key before the tray sees it.
      {"update_tray_state", "{}", "reject command update_tray_state missing required key state",
       ""},
      // Names match byte for byte.
      {"Set_custom_reminder", R"({"minutes":5})", "unhandled", ""},
      {"SET_CUSTOM_REMINDER", R"({"minutes":5})", "unhandled", ""},
      {"set_custom_reminder ", R"({"minutes":5})", "unhandled", ""},
      {"echo", "{}", "unhandled", ""},
      {"", "{}", "unhandled", ""},
  };
  for (const auto& c : cases) {
    // A fresh recorder for each row; a shared one would carry earlier calls into the comparison
    // below.
    RecordingBodies bodies;
    // json::parse throws on malformed text, so the args of a row must be valid JSON even where the
    // row tests bad arguments, such as "null" or "[5]".
    const auto result = cmd::handle_invoke(c.command, json::parse(c.args), bodies);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
    // command and arguments tell which row it was.
    EXPECT_EQ(answer(result), c.answer) << c.command << " " << c.args;
    // The whole list is compared, not just its last entry, so a body that runs twice fails as well
    // as one that should not have run. An empty body_call turns into an empty list.
    const std::vector<std::string> expected_calls =
        c.body_call.empty() ? std::vector<std::string>{}
                                         : std::vector<std::string>{c.body_call};
    EXPECT_EQ(bodies.calls, expected_calls) << c.command << " " << c.args;
  }
}

// An error returned by a body has to reach the page as a rejection with the text unchanged,
// without the prefixes used for argument errors.
TEST(Dispatcher, BodyErrorsRejectWithTheirText) {
  // Only this one body is replaced. The override is private here, which does no harm because the
  // call is made through the base class, where access is checked.
  class FailingBodies : public RecordingBodies {
    cmd::CommandResult show_notification_window(const std::string& label) override {
      return cmd::CommandResult::error("找不到窗口: " + label);
    }
  } bodies;
  // The inner braces hold a pair whose first item is a string, so the JSON library builds the
  // object {"label":"gone"} and not an array.
  EXPECT_EQ(answer(cmd::handle_invoke("show_notification_window", json{{"label", "gone"}}, bodies)),
            "reject 找不到窗口: gone");
}

// Pins names and order together. A new command has to be added to the expected list at the same
// position it takes in the table.
TEST(Dispatcher, TableHoldsTheEightCommandsOnce) {
  std::vector<std::string> names;
  for (const auto& entry : cmd::command_table()) {
    // ASSERT ends the test at the first entry without a function, before its name is collected.
    ASSERT_NE(entry.run, nullptr) << entry.name;
    names.emplace_back(entry.name);
  }
  const std::vector<std::string> expected = {
      "update_tray_state",          "set_custom_reminder",
      "create_tomato_notification", "show_notification_window",
      "close_notification_window",  "activate_main_window_and_navigate",
      "open_tomato_quick_start",    "get_distribution_channel"};
  // Vector equality covers length, order and content, so a duplicate, a gap or two swapped entries
  // each fail.
  EXPECT_EQ(names, expected);
}

// The builders are called directly, so their wording is fixed apart from the dispatch logic. Mind
// the argument order: missing_key_text takes the command and then the key, invalid_argument_text
// the key and then the command.
TEST(Dispatcher, RejectionTexts) {
  EXPECT_EQ(cmd::unknown_command_text("Echo"), "Command Echo not found");
  EXPECT_EQ(cmd::acl_refusal_text("core:window|show"), "Command core:window|show not allowed by ACL");
  EXPECT_EQ(cmd::missing_key_text("set_custom_reminder", "minutes"),
            "command set_custom_reminder missing required key minutes");
  // The last argument is everything after the colon; the "expected ..., found ..." wording in the
  // table above is passed in this way and not added by the builder.
  EXPECT_EQ(cmd::invalid_argument_text("minutes", "set_custom_reminder", "a string"),
            "invalid args `minutes` for command `set_custom_reminder`: a string");
  EXPECT_EQ(cmd::window_missing_text("notification-x"), "找不到窗口: notification-x");
}

// A fake on the null base overrides nothing and still answers every command of the table, each
// body under its own command's name (open_tomato_quick_start runs the activation body).
TEST(NullCommandBodies, EveryCommandReachesTheBodyOfItsOwnName) {
  // Overrides just the shared fallback, so a call arriving here shows that the base class
  // forwarded it and under which name.
  struct Seen : cmd::NullCommandBodies {
    std::vector<std::string> names;

   protected:
    // The name comes as a view and is copied into a string, so the record does not depend on how
    // long the viewed text lives.
    cmd::CommandResult unhandled(std::string_view command) override {
      names.emplace_back(command);
      return cmd::CommandResult::value();
    }
  };
  // One object holds the required keys of all the commands, which works because keys a command
  // does not use are ignored. A command with a new required key needs it added here, or it is
  // rejected before reaching its body. The optional notificationType can stay out.
  const json args = json::parse(R"({"state":{},"minutes":5,"title":"t","body":"b","label":"l","route":"/r"})");
  for (const auto& entry : cmd::command_table()) {
    SCOPED_TRACE(std::string(entry.name));
    Seen seen;
    EXPECT_EQ(answer(cmd::handle_invoke(entry.name, args, seen)), "resolve null");
    // The quick start has no body of its own: it reuses the activation body with a fixed route, so
    // that is the name seen.
    const std::string expected =
        entry.name == "open_tomato_quick_start" ? "activate_main_window_and_navigate" : std::string(entry.name);
    // A one-element list also rules out a command that calls two bodies.
    EXPECT_EQ(seen.names, std::vector<std::string>{expected});
  }
}
