// What pages get from the bridge: the gate per window, the platform modules, the file scope.
#include "page_call.h"
#include "lib/bridge/bridge.h"
#include "lib/bridge/modules.h"
#include "lib/commands/rejections.h"
#include "orvela_identity.h"
#include "platform/page_events.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hl = orvela::platform::headless;
namespace fs = std::filesystem;
using nlohmann::json;
using orvela::testing::invoke;
using orvela::testing::PageOrigin;

namespace {

// Must equal the label the fixture gives its second window, because the tests look that window up
// by it. The other origin fields keep their defaults, which the gate treats as a local top-level
// page.
const PageOrigin kPopup{"notification-reminder-1767250680"};

// googletest builds a new fixture for each test, so the app, its windows, the bridge and the
// temporary folder are not shared between tests.
class BridgeFlow : public ::testing::Test {
 protected:
  BridgeFlow() {
    bridge_ = orvela::bridge::install_bridge(app_.handle());
    for (const char* label : {"main", "notification-reminder-1767250680"}) {
      orvela::platform::WindowOptions o;
      o.label = label;
      EXPECT_TRUE(app_->create_window(o).ok());
    }
  }

  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& path) { return orvela::test_support::read_file(path); }

  hl::ScopedApp app_;
  // Kept so that a test can register handlers of its own through add_command().
  std::shared_ptr<orvela::bridge::Bridge> bridge_;
  orvela::test_support::TempDir tmp_{"orvela-bridge"};
  // Initialised from tmp_, so it has to stay declared after it.
  fs::path dir_ = tmp_.path();
};

}  // namespace

TEST_F(BridgeFlow, InjectsTheShimIntoEveryPage) {
  const auto scripts = app_->user_scripts();
  // The fixture has two windows, yet one script is expected: it belongs to the app and is not
  // added once per window.
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_NE(scripts[0].find("Object.freeze(api)"), std::string::npos);
  EXPECT_NE(scripts[0].find("var HANDLER = \"orvela\";"), std::string::npos);
}

TEST_F(BridgeFlow, GateAnswersPerWindowAndOrigin) {
  // One call per row. The answer is written as "resolve " and the JSON value, or "reject " and the
  // error text. An origin of {} is the main window's own page.
  struct Case {
    const char* command;
    json args;
    PageOrigin origin;
    std::string answer;
  };
  const Case cases[] = {
      // The window service only answers queries, to the main window only.
      {"core:window|show", {{"label", "main"}}, {}, "reject Command core:window|show not allowed by ACL"},
      {"core:window|hide", json::object(), {}, "reject Command core:window|hide not allowed by ACL"},
      {"core:window|set_focus", json::object(), {}, "reject Command core:window|set_focus not allowed by ACL"},
      {"core:window|close", json::object(), {}, "reject Command core:window|close not allowed by ACL"},
      {"core:window|set_position", json::object(), {}, "reject Command core:window|set_position not allowed by ACL"},
      {"core:window|is_visible", json::object(), {}, "resolve true"},
      {"core:window|primary_monitor", json::object(), {},
       R"(resolve {"position":{"x":0,"y":0},"scaleFactor":1.0,"size":{"height":1080,"width":1920}})"},
      {"core:window|show", {{"label", kPopup.label}}, kPopup,
       "reject Command core:window|show not allowed by ACL"},
      {"core:event|listen", {{"event", "tray-action"}}, kPopup,
       "reject Command core:event|listen not allowed by ACL"},
      {"dialog|save", json::object(), kPopup, "reject Command dialog|save not allowed by ACL"},
      // The page's confirm is not granted.
      {"dialog|confirm", {{"message", "确定?"}}, {}, "reject Command dialog|confirm not allowed by ACL"},
      // No process service exists: restarting after an update is refused.
      {"process|restart", json::object(), {}, "reject Command process|restart not allowed by ACL"},
      // Granted but served by nothing here.
      {"core:menu|new", json::object(), {}, "reject Command core:menu|new not found"},
      {"global-shortcut|register", json::object(), {}, "reject Command global-shortcut|register not found"},
      // Own commands: every local page, pop-ups included; unknown names are not found.
      {"get_distribution_channel", json::object(), kPopup, "resolve \"msi\""},
      {"Get_distribution_channel", json::object(), {}, "reject Command Get_distribution_channel not found"},
      // Nothing for pages from elsewhere or for sub-frames.
      {"get_distribution_channel", json::object(), PageOrigin{"main", false, true},
       "reject Command get_distribution_channel not allowed by ACL"},
      {"core:path|join", {{"paths", {"/a", "b"}}}, PageOrigin{"main", true, false},
       "reject Command core:path|join not allowed by ACL"},
      {"core:path|join", {{"paths", {"/a", "b"}}}, {}, "resolve \"/a/b\""},
      // Each page learns its own label.
      {"__window_label", json::object(), kPopup, "resolve \"notification-reminder-1767250680\""},
  };
  // All rows run against the same app, so a row must not change what a later one expects.
  for (const auto& c : cases) {
    const auto answer = invoke(*app_, c.command, c.args, c.origin);
    EXPECT_EQ(answer.text(), c.answer) << c.command << " from " << c.origin.label;
    // The text alone would not reveal a second reply to the same call.
    EXPECT_EQ(answer.answer_count, 1) << c.command;
  }
  // Refused window calls changed nothing.
  EXPECT_TRUE(app_->window_state("main")->visible);
}

TEST_F(BridgeFlow, OnlyMessagesCarryingTheTopFramesKeyAreServed) {
  // What a sub-frame (or a script posting on the channel itself) can send: no key, or a guess.
  for (const char* body : {R"({"cmd":"get_distribution_channel","args":{}})",
                           R"({"cmd":"get_distribution_channel","args":{},"frame":"0000"})",
                           R"({"cmd":"__window_label","args":{},"frame":""})"}) {
    // Built by hand, because invoke() sends what the bridge accepts. The label, address and scheme
    // are those of a real page, so only the key can be the cause of the refusal.
    orvela::platform::PageMessage message;
    message.window_label = "main";
    message.page_uri = "orvela://app/index.html";
    message.our_scheme = true;
    message.body = body;
    const auto answer = orvela::testing::read_answer(*app_->page_posts(message));
    // The start and the closing phrase are compared separately, so one check fits both commands in
    // the list.
    EXPECT_EQ(answer.error.rfind("Command ", 0), 0u) << body;
    EXPECT_NE(answer.error.find("not allowed by ACL"), std::string::npos) << body;
  }
  // The same command succeeds through invoke(), which shows that the command itself was not what
  // got refused.
  EXPECT_EQ(invoke(*app_, "get_distribution_channel").text(), "resolve \"msi\"");
}

TEST_F(BridgeFlow, MalformedMessagesAreAnsweredOnce) {
  // Each body fails in its own way: no text, no JSON, a command that is not a string, a repeated
  // key, and a byte that cannot occur in UTF-8.
  const std::string bodies[] = {"", "not json", "{\"cmd\":5}", "{\"cmd\":\"a\",\"cmd\":\"b\"}",
                                "{\"cmd\":\"x\xff\"}"};
  for (const auto& body : bodies) {
    orvela::platform::PageMessage m;
    m.window_label = "main";
    m.our_scheme = true;
    m.body = body;
    const auto answer = orvela::testing::read_answer(*app_->page_posts(m));
    EXPECT_EQ(answer.answer_count, 1) << body;
    EXPECT_FALSE(answer.ok) << body;
    // These messages carry no key either, yet the error speaks of their form: parsing comes before
    // the gate.
    EXPECT_EQ(answer.error.rfind("invalid message: ", 0), 0u) << answer.error;
  }
}

TEST_F(BridgeFlow, SaveDialogOpensTheChosenPathForWriting) {
  const auto chosen = file("导出 report.xlsx");
  const auto elsewhere = file("other.xlsx");

  // Before any save dialog nothing is writable.
  EXPECT_EQ(invoke(*app_, "fs|write_file", {{"path", chosen}, {"contents", "x"}}).text(),
            "reject forbidden path: " + chosen);

  // Posted rather than invoked, because the answer cannot exist until the dialog has been
  // answered.
  auto save = orvela::testing::post(*app_, "dialog|save", {{"defaultPath", "report.xlsx"}});
  EXPECT_FALSE(save->answered());  // waits for the user
  auto pending = app_->pending_dialogs();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].kind, hl::DialogRequest::Kind::save);
  EXPECT_EQ(pending[0].text, "report.xlsx");
  EXPECT_EQ(pending[0].parent, "main");  // modal to the window that asked
  // The page gave a bare file name, so the folder has to come from the bridge.
  EXPECT_TRUE(fs::path(pending[0].folder).is_absolute()) << pending[0].folder;
  // The chosen path does two things: it becomes the answer, and it is what opens that path to the
  // file commands below. settle() lets the pending work finish before the answer is read.
  app_->answer_dialog(chosen);
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*save).text(), "resolve " + json(chosen).dump());

  auto write = orvela::testing::post(*app_, "fs|write_file",
                                     {{"path", chosen}, {"contents", {80, 75, 3, 4, 0, 255}}});
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*write).text(), "resolve null");
  // The length is given because the literal holds a NUL byte; without it the string would end
  // after four of the six bytes.
  EXPECT_EQ(read(chosen), std::string("PK\x03\x04\x00\xff", 6));

  // A second write to the same path is still allowed.
  write = orvela::testing::post(*app_, "fs|write_file", {{"path", chosen}, {"contents", "文本"}});
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*write).text(), "resolve null");
  EXPECT_EQ(read(chosen), "文本");

  // Anywhere else is not.
  EXPECT_EQ(invoke(*app_, "fs|write_file", {{"path", elsewhere}, {"contents", "x"}}).text(),
            "reject forbidden path: " + elsewhere);
  // The error text alone would not show whether a file had been created before the refusal.
  EXPECT_FALSE(fs::exists(elsewhere));
  // The refusal quotes the path as the page sent it, with "x/.." still in it, not a shortened
  // form.
  EXPECT_EQ(invoke(*app_, "fs|write_file", {{"path", dir_.string() + "/x/../other.xlsx"}, {"contents", "x"}})
                .text(),
            "reject forbidden path: " + dir_.string() + "/x/../other.xlsx");

  // Reading back what was saved is allowed; contents decode strictly.
  auto read_back = orvela::testing::post(*app_, "fs|read_text_file", {{"path", chosen}});
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*read_back).text(), "resolve \"文本\"");
  EXPECT_EQ(invoke(*app_, "fs|exists", {{"path", chosen}}).text(), "resolve true");
  // 256 is one above the largest byte value; cut to eight bits it would be stored as 0 without
  // notice.
  EXPECT_EQ(invoke(*app_, "fs|write_file", {{"path", chosen}, {"contents", {1, 256}}}).text(),
            "reject invalid args `contents` for command `fs|write_file`: expected an array of byte values "
            "(0 to 255) or a string");
  // Contents that are absent get a different error from contents that cannot be decoded.
  EXPECT_EQ(invoke(*app_, "fs|write_file", {{"path", chosen}}).text(),
            "reject command fs|write_file missing required key data");
}

// Every file command judges the file the system opens: a path that reaches outside through a link
// is refused before anything is touched, one that reaches the chosen file through a link works on
// that file and leaves the link as it was.
TEST_F(BridgeFlow, EveryFileCommandJudgesThePathWithItsLinksResolved) {
  tmp_.write("folder/target.txt", "chosen");
  tmp_.write("elsewhere/target.txt", "not yours");
  fs::create_directories(dir_ / "elsewhere/sub");
  // Makes the text of a path and the system disagree. As text, folder/L/../target.txt shortens to
  // the chosen folder/target.txt; the system follows L into elsewhere/sub and steps up to
  // elsewhere/target.txt.
  fs::create_symlink(dir_ / "elsewhere/sub", dir_ / "folder/L");
  // A relative link target is read from the link's own folder, so alias leads to
  // folder/target.txt.
  fs::create_symlink("target.txt", dir_ / "folder/alias");
  const auto chosen = file("folder/target.txt");
  auto save = orvela::testing::post(*app_, "dialog|save", {{"defaultPath", "target.txt"}});
  app_->answer_dialog(chosen);
  app_->settle();
  // Everything below depends on this path having been opened by the dialog, so the test stops here
  // if it was not.
  ASSERT_EQ(orvela::testing::read_answer(*save).text(), "resolve " + json(chosen).dump());

  const auto through_link = file("folder/L/../target.txt");  // <dir>/elsewhere/target.txt to the system
  // Settles before reading, so a refusal and a success that finishes later are read in the same
  // way.
  const auto run = [&](const std::string& command, const json& args) {
    auto call = orvela::testing::post(*app_, command, args);
    app_->settle();
    return orvela::testing::read_answer(*call).text();
  };
  const std::pair<const char*, json> commands[] = {
      {"fs|write_file", {{"path", through_link}, {"contents", "overwritten"}}},
      {"fs|read_file", {{"path", through_link}}},
      {"fs|read_text_file", {{"path", through_link}}},
      {"fs|exists", {{"path", through_link}}},
  };
  for (const auto& [command, args] : commands) {
    EXPECT_EQ(run(command, args), "reject forbidden path: " + through_link) << command;
  }
  // The refused write carried other contents, so the old text shows that it never reached the
  // file.
  EXPECT_EQ(read(file("elsewhere/target.txt")), "not yours");

  const auto alias = file("folder/alias");
  EXPECT_EQ(run("fs|write_file", {{"path", alias}, {"contents", "saved"}}), "resolve null");
  EXPECT_EQ(run("fs|read_text_file", {{"path", alias}}), "resolve \"saved\"");
  EXPECT_EQ(run("fs|exists", {{"path", alias}}), "resolve true");
  // Read through the real name: a write that put a new file in place of the link would leave this
  // one with its old text.
  EXPECT_EQ(read(chosen), "saved");
  EXPECT_TRUE(fs::is_symlink(alias));
}

TEST_F(BridgeFlow, DownloadAsThePageApplicationDoesIt) {
  const auto chosen = file("导出.xlsx");
  // The default path sits inside an "options" object here, while the other save tests pass it at
  // the top level or not at all.
  auto save = orvela::testing::post(*app_, "dialog|save", {{"options", {{"defaultPath", "/home/u/导出.xlsx"}}}});
  ASSERT_EQ(app_->pending_dialogs().size(), 1u);
  // The name field holds the name alone; /home/u is no folder here, so it opens elsewhere.
  EXPECT_EQ(app_->pending_dialogs()[0].text, "导出.xlsx");
  EXPECT_NE(app_->pending_dialogs()[0].folder, "/home/u");
  app_->answer_dialog(chosen);
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*save).text(), "resolve " + json(chosen).dump());
  // Base64 text comes under "data" with an encoding, not under "contents". It must produce the
  // same six bytes as the number array in the save test above.
  auto write = orvela::testing::post(*app_, "fs|write_file",
                                     {{"path", chosen}, {"data", "UEsDBAD/"}, {"encoding", "base64"}});
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*write).text(), "resolve null");
  EXPECT_EQ(read(chosen), std::string("PK\x03\x04\x00\xff", 6));
}

TEST_F(BridgeFlow, CancelledSaveAddsNothing) {
  auto save = orvela::testing::post(*app_, "dialog|save", json::object());
  // No value means the user closed the dialog without choosing. The page gets null, not an error,
  // and no path is opened for writing.
  app_->answer_dialog(std::nullopt);
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*save).text(), "resolve null");
  EXPECT_EQ(invoke(*app_, "fs|write_file", {{"path", file("a")}, {"contents", "x"}}).text(),
            "reject forbidden path: " + file("a"));
}

TEST_F(BridgeFlow, WriteFailureIsReported) {
  // The dialog allows this path, so the scope lets the write through and the failure comes from
  // opening a file in a folder that does not exist.
  const auto inside_missing_dir = file("missing/dir/out.txt");
  auto save = orvela::testing::post(*app_, "dialog|save", json::object());
  app_->answer_dialog(inside_missing_dir);
  app_->settle();
  auto write = orvela::testing::post(*app_, "fs|write_file", {{"path", inside_missing_dir}, {"contents", "x"}});
  app_->settle();
  const auto answer = orvela::testing::read_answer(*write);
  EXPECT_FALSE(answer.ok);
  // Only the start is compared; what follows the colon is the reason for the failure, whose
  // wording the test does not fix.
  EXPECT_EQ(answer.error.rfind("cannot open " + inside_missing_dir + ": ", 0), 0u) << answer.error;
}

TEST_F(BridgeFlow, AlertMessageBox) {
  auto alert = orvela::testing::post(*app_, "dialog|message", {{"message", "保存成功"}});
  auto pending = app_->pending_dialogs();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].kind, hl::DialogRequest::Kind::message);
  EXPECT_EQ(pending[0].text, "保存成功");
  // A message box has no result to hand back, so it is answered without a value and the page gets
  // null.
  app_->answer_dialog(std::nullopt);
  app_->settle();
  EXPECT_EQ(orvela::testing::read_answer(*alert).text(), "resolve null");
}

// What the page's new-window links hand over: web, mail and telephone addresses reach the
// system's handler; every other scheme is refused before it.
TEST_F(BridgeFlow, OpenerTakesWebMailAndTelephoneAddressesOnly) {
  EXPECT_EQ(invoke(*app_, "shell|open", {{"url", "https://orvela.example/help"}}).text(), "resolve null");
  // The address is accepted under "path" as well as under "url".
  EXPECT_EQ(invoke(*app_, "shell|open", {{"path", "http://127.0.0.1/x"}}).text(), "resolve null");
  EXPECT_EQ(invoke(*app_, "shell|open", {{"url", "mailto:a@example.org?subject=Hi"}}).text(), "resolve null");
  EXPECT_EQ(invoke(*app_, "shell|open", {{"url", "tel:+86-10-1234"}}).text(), "resolve null");
  // The scheme alone is not enough: "mailto:" with nothing after it and a mail address holding a
  // line break are refused too.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", "mailto:",
                              "sms:+861234", "orvela://app/index.html", "mailto:a@x.org\nb"}) {
    EXPECT_EQ(invoke(*app_, "shell|open", {{"url", refused}}).text(),
              std::string("reject only http, https, mailto and tel addresses are opened: ") +
                  orvela::commands::quote_refused(refused))
        << refused;
  }
  // The main window may open an https address; from a pop-up the gate refuses the command before
  // the address matters.
  EXPECT_EQ(invoke(*app_, "shell|open", {{"url", "https://x.example"}}, kPopup).text(),
            "reject Command shell|open not allowed by ACL");
  // The whole list is compared, so a refused address that still reached the handler would show up
  // as an extra entry.
  EXPECT_EQ(app_->opened_urls(), (std::vector<std::string>{"https://orvela.example/help", "http://127.0.0.1/x",
                                                           "mailto:a@example.org?subject=Hi", "tel:+86-10-1234"}));
}

TEST_F(BridgeFlow, RefusalsQuoteAtMost80CharactersOfWhatTheyRefuse) {
  // 1 << 20 is 1048576 characters, far beyond what a message should repeat.
  const std::string huge(1 << 20, 'z');
  const std::string cut = std::string(80, 'z') + "…";
  const struct {
    const char* command;
    json args;
    std::string answer;
  } cases[] = {
      {"shell|open", {{"url", "file://" + huge}},
       "reject only http, https, mailto and tel addresses are opened: file://" + std::string(73, 'z') + "…"},
      {"core:path|resolve_directory", {{"directory", huge}},
       "reject invalid args `directory` for command `core:path|resolve_directory`: unknown directory \"" + cut + "\""},
  };
  for (const auto& c : cases) EXPECT_EQ(invoke(*app_, c.command, c.args).text(), c.answer) << c.command;
  EXPECT_EQ(invoke(*app_, "core:menu|" + huge, json::object()).text(), "reject Command core:menu|" + std::string(70, 'z') + "… not allowed by ACL");
}

TEST_F(BridgeFlow, EventsFromPages) {
  const auto first = invoke(*app_, "core:event|listen", {{"event", "tray-action"}});
  const auto second = invoke(*app_, "core:event|listen", {{"event", "navigate-to"}});
  ASSERT_TRUE(first.ok && second.ok);
  // The ids must differ, or unlisten could not tell one listener from the other.
  EXPECT_NE(first.value, second.value);
  EXPECT_EQ(invoke(*app_, "core:event|unlisten", {{"event", "tray-action"}, {"id", first.value}}).text(),
            "resolve null");
  EXPECT_EQ(invoke(*app_, "core:event|listen", {{"event", "bad name!"}}).text(),
            "reject invalid args `event` for command `core:event|listen`: event names hold only letters, "
            "digits and the characters - / : _");

  EXPECT_EQ(invoke(*app_, "core:event|emit", {{"event", "desktop-config-changed"}, {"payload", {{"a", 1}}}}).text(),
            "resolve null");
  const auto script = *orvela::platform::event_dispatch_script("desktop-config-changed", R"({"a":1})");
  // An emitted event reaches both windows, including the pop-up, although the gate does not let a
  // pop-up call listen.
  EXPECT_EQ(app_->window_state("main")->scripts.back(), script);
  EXPECT_EQ(app_->window_state(kPopup.label)->scripts.back(), script);

  EXPECT_EQ(invoke(*app_, "core:event|emit_to", {{"target", "main"}, {"event", "x"}}).text(), "resolve null");
  // No payload was given, so the page receives null in its place.
  EXPECT_EQ(app_->window_state("main")->scripts.back(), *orvela::platform::event_dispatch_script("x", "null"));
  // The pop-up's last script is still the earlier event, so emit_to reached the main window alone.
  EXPECT_EQ(app_->window_state(kPopup.label)->scripts.back(), script);
  // A label with no window is reported to the caller, not silently ignored.
  EXPECT_EQ(invoke(*app_, "core:event|emit_to", {{"target", "gone"}, {"event", "x"}}).text(),
            "reject no window labelled gone");
}

TEST_F(BridgeFlow, PathHelpersAndAppFacts) {
  // The last argument makes setenv replace an existing value. Both settings stay in place for
  // later tests in the same process.
  setenv("HOME", "/home/tester", 1);
  // Points at a folder that should not exist, so the user-dirs settings of whoever runs the test
  // cannot change the expected default under HOME.
  setenv("XDG_CONFIG_HOME", "/nonexistent-config", 1);
  EXPECT_EQ(invoke(*app_, "core:path|resolve_directory", {{"directory", "download"}}).text(),
            "resolve \"/home/tester/Downloads\"");
  EXPECT_EQ(invoke(*app_, "core:path|resolve_directory", {{"directory", "nowhere"}}).text(),
            "reject invalid args `directory` for command `core:path|resolve_directory`: unknown directory "
            "\"nowhere\"");
  EXPECT_EQ(invoke(*app_, "core:path|dirname", {{"path", "/home/tester/Downloads/a.xlsx"}}).text(),
            "resolve \"/home/tester/Downloads\"");
  EXPECT_EQ(invoke(*app_, "core:path|basename", {{"path", "/a/b.xlsx"}, {"ext", ".xlsx"}}).text(),
            "resolve \"b\"");
  // One element that is not a string refuses the whole list; the message names the type of the
  // argument, not of the element.
  EXPECT_EQ(invoke(*app_, "core:path|join", {{"paths", {"/a", 5}}}).text(),
            "reject invalid args `paths` for command `core:path|join`: expected an array of strings, found an "
            "array");
  // Compared with the build's own constant, so a new version number needs no change here.
  EXPECT_EQ(invoke(*app_, "core:app|version").text(), "resolve \"" + std::string(orvela::identity::kVersion) + "\"");
  EXPECT_EQ(invoke(*app_, "core:app|name").text(), "resolve \"Orvela\"");
  EXPECT_EQ(invoke(*app_, "core:app|identifier").text(), "resolve \"tech.mervane.ov\"");
}

TEST_F(BridgeFlow, EveryCallIsAnsweredEvenWhenAHandlerForgetsOrThrows) {
  // The handler returns without using its answer callback. Unless the bridge notices, the page
  // would wait for ever.
  bridge_->add_command("core:app|bundle_type", [](const auto&, const auto&, auto) {});
  auto forgot = invoke(*app_, "core:app|bundle_type");
  EXPECT_EQ(forgot.text(), "reject the command ended without an answer");
  EXPECT_EQ(forgot.answer_count, 1);

  bridge_->add_command("core:app|register_listener",
                       [](const auto&, const auto&, auto) -> void { throw std::runtime_error("boom"); });
  auto threw = invoke(*app_, "core:app|register_listener");
  // The exception must not escape into the caller; its text reaches the page behind a fixed
  // prefix.
  EXPECT_EQ(threw.text(), "reject internal error: boom");
  EXPECT_EQ(threw.answer_count, 1);

  bridge_->add_command("core:app|remove_listener", [](const auto&, const auto&, auto answer) {
    answer(orvela::commands::CommandResult::value(1));
    answer(orvela::commands::CommandResult::value(2));
  });
  auto twice = invoke(*app_, "core:app|remove_listener");
  // The first answer wins and the second is dropped, so the page sees 1 and never 2.
  EXPECT_EQ(twice.text(), "resolve 1");
  EXPECT_EQ(twice.answer_count, 1);
}

TEST(BridgeUpdater, UpdaterCommandsReachTheModuleAndProgressReachesTheCaller) {
  // Does not use the fixture, because the updater hook has to be supplied when the bridge is
  // installed.
  hl::ScopedApp app;
  std::vector<std::string> calls;
  orvela::bridge::BridgeSetup setup;
  // Takes the place of the updater module and answers at once, so no settle() is needed. Each call
  // is recorded, which shows what got past the gate.
  setup.updater = [&calls](const std::string& command, const json& args, auto on_event, auto on_done) {
    calls.push_back(command + " " + args.dump());
    if (command == "download_and_install") {
      on_event(json{{"event", "Started"}, {"data", {{"contentLength", 10}}}});
      on_event(json{{"event", "Finished"}});
      on_done(orvela::commands::CommandResult::value(json{{"updateId", 1}}));
    } else {
      on_done(orvela::commands::CommandResult::error("no update server"));
    }
  };
  orvela::bridge::install_bridge(app.handle(), std::move(setup));
  for (const char* label : {"main", "notification-x-1"}) {
    orvela::platform::WindowOptions o;
    o.label = label;
    ASSERT_TRUE(app->create_window(o).ok());
  }

  EXPECT_EQ(invoke(*app, "updater|check").text(), "reject no update server");
  EXPECT_EQ(invoke(*app, "updater|download_and_install", {{"updateId", 1}}).text(),
            "resolve {\"updateId\":1}");
  EXPECT_EQ(invoke(*app, "updater|check", json::object(), PageOrigin{"notification-x-1"}).text(),
            "reject Command updater|check not allowed by ACL");
  // The names arrive without the "updater|" prefix, and the pop-up's check is missing: the gate
  // refused it before the hook was called.
  EXPECT_EQ(calls, (std::vector<std::string>{"check {}", "download_and_install {\"updateId\":1}"}));

  const auto main_scripts = app->window_state("main")->scripts;
  // Started and Finished give one script each. The answers to the two calls are not among the
  // scripts.
  ASSERT_EQ(main_scripts.size(), 2u);
  // nlohmann::json sorts object keys, so "data" stands before "event" although the hook wrote them
  // the other way round.
  EXPECT_EQ(main_scripts[0], *orvela::platform::event_dispatch_script(
                                 "updater-progress", R"({"data":{"contentLength":10},"event":"Started"})"));
  // Progress goes to the window that made the call and is not sent to the others.
  EXPECT_TRUE(app->window_state("notification-x-1")->scripts.empty());
}
