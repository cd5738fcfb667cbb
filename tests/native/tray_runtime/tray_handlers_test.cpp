/*
 * Drives the tray menu and the tray icon as a user would and checks what reaches the window, the
 * page and the shell services. A typical test starts a SetUpApp, drops the calls left from
 * start-up, picks an item or sends an icon event, then compares the recorded calls with the
 * expected ones. Two tests call handle_tray_menu_event directly, to pass identifiers outside the
 * menu or to run without a main window. Others make an operation fail first, to tell errors that
 * are logged from errors that are dropped.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/page_events.h"

using namespace orvela;
using namespace orvela::testing;
using platform::ButtonState;
using platform::MouseButton;
using platform::TrayIconEvent;

namespace {

std::string tray_action_script(const std::string& action) {
  // The action is encoded as a JSON string first, so the page receives it as quoted data inside
  // the script.
  return *platform::event_dispatch_script("tray-action", platform::json_string(action));
}

std::vector<std::string> main_calls(const headless::HeadlessApp& app) {
  // Tray and menu setters are left out, so a refresh cannot disturb the comparison. "app.spawn" is
  // included because the custom reminder is requested from a spawned task.
  return calls_starting(app, {"window.", "app.spawn", "open_url", "app.exit", "autostart."});
}

// Main window hidden (closed to the tray) and minimized.
void hide_and_minimize_main(headless::HeadlessApp& app) {
  // The later steps need the window to survive the close, hidden, so the simulated close must not
  // go through.
  ASSERT_FALSE(app.user_closes("main"));
  app.user_minimizes("main");
  // Drops the calls made by hiding, which would otherwise match the "window." prefix.
  app.clear_calls();
}

}  // namespace

TEST(TrayMenu, ItemsThatBringTheMainWindowForwardShowAndFocusWithoutRestoring) {
  struct Case {
    const char* id;
    std::vector<std::string> calls;
    std::vector<std::string> services;
    std::vector<std::string> scripts;
  };
  const Case cases[] = {
      {"show_window", {"window.show main", "window.focus main"}, {}, {}},
      {"check_update",
       {"window.show main", "window.focus main", "window.eval main"},
       {},
       {"if (window.__checkForUpdates) { window.__checkForUpdates(); }"}},
      {"reminder_custom", {"window.show main", "window.focus main", "app.spawn"}, {"custom reminder"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    SetUpApp t;
    t.start();
    hide_and_minimize_main(*t.app);
    ASSERT_TRUE(t.app->user_picks(c.id));
    // The custom reminder runs in a spawned task, so its request is certain to be recorded only
    // after the application has settled.
    t.app->settle();
    EXPECT_EQ(main_calls(*t.app), c.calls);
    EXPECT_EQ(t.recorder.calls(), c.services);
    const auto main = t.app->window_state("main");
    EXPECT_TRUE(main->visible);
    EXPECT_TRUE(main->focused);
    // The menu shows and focuses the window but never restores it, so it stays minimized. A click
    // on the tray icon does restore it.
    EXPECT_TRUE(main->minimized);
    EXPECT_EQ(main->scripts, c.scripts);
  }
}

TEST(TrayMenu, PomodoroItemsTellThePageAndShowNothing) {
  SetUpApp t;
  t.start();
  hide_and_minimize_main(*t.app);
  // "结束" is disabled until the page enables it.
  EXPECT_FALSE(t.app->user_picks("tomato_end"));
  auto running = tray::default_tray_state();
  // A report is kept only when its number is higher than the last one kept; 1 is enough right
  // after start-up.
  running.seq = 1;
  running.status = tray::TomatoStatus::running;
  running.endsAtMs = t.app->now_ms() + 60000;
  running.items.end.enabled = true;
  tray::update_tray_state(*t.app, running);

  for (const auto& [id, action] : std::vector<std::pair<std::string, std::string>>{
           {"tomato_start", "start"}, {"tomato_reset", "reset"}, {"tomato_toggle", "toggle"}, {"tomato_end", "end"}}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(t.app->user_picks(id));
    // Scripts add up over the loop, so only the newest one belongs to this pick.
    EXPECT_EQ(t.app->window_state("main")->scripts.back(), tray_action_script(action));
  }
  EXPECT_FALSE(t.app->window_state("main")->visible);
  EXPECT_EQ(t.app->err(), "");
}

TEST(TrayMenu, AFailedTrayActionIsLoggedAndLost) {
  SetUpApp t;
  t.start();
  t.app->fail("window.eval", "page crashed");
  ASSERT_TRUE(t.app->user_picks("tomato_start"));
  // The pick itself still counts as done. The failure's text follows the log prefix on a single
  // line, and the action is not sent again.
  EXPECT_EQ(t.app->err(), "[tray] 派发动作失败: page crashed\n");
}

TEST(TrayMenu, ReminderItemsScheduleTheirMinutes) {
  SetUpApp t;
  t.start();
  t.app->clear_calls();
  const std::vector<std::string> ids = {"reminder_1",  "reminder_3",  "reminder_5",  "reminder_10",
                                        "reminder_15", "reminder_30", "reminder_60", "reminder_120"};
  for (const auto& id : ids) ASSERT_TRUE(t.app->user_picks(id)) << id;
  // Compared without settling first, so each request must have been made by the time user_picks
  // returns.
  EXPECT_EQ(t.recorder.calls(), (std::vector<std::string>{"reminder 1", "reminder 3", "reminder 5", "reminder 10",
                                                          "reminder 15", "reminder 30", "reminder 60",
                                                          "reminder 120"}));
  EXPECT_TRUE(main_calls(*t.app).empty());  // no window is brought forward
}

TEST(TrayMenu, VisitWebOpensTheSiteAndIgnoresAFailure) {
  SetUpApp t;
  t.start();
  ASSERT_TRUE(t.app->user_picks("visit_web"));
  EXPECT_EQ(t.app->opened_urls(), std::vector<std::string>{kWebSite});
  t.app->fail("open_url", "no browser");
  ASSERT_TRUE(t.app->user_picks("visit_web"));
  // The failed opening leaves no trace in the error output, unlike a failed tray action, which is
  // logged.
  EXPECT_EQ(t.app->err(), "");
}

TEST(TrayMenu, StartAtLoginFollowsTheStoreNotTheMark) {
  struct Case {
    const char* name;
    std::optional<std::string> entry_before;  // the start-at-login entry when the item is picked
    bool stored_after;
    const char* line;
    bool mark_after;
  };
  const Case cases[] = {
      {"on: switched off", "/opt/orvela/orvela", false, "开机启动状态已切换: false\n", false},
      // Removed outside the program: the mark goes off while start at login is switched on.
      {"removed outside: switched on", std::nullopt, true, "开机启动状态已切换: true\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpApp t;
    t.start();
    // Changes the store behind the program's back, after start() has set the mark. An empty value
    // removes the entry while the mark is still on.
    t.app->set_autostart_entry(c.entry_before);
    ASSERT_TRUE(t.app->user_picks("auto_start"));
    EXPECT_EQ(t.app->autostart_entry().has_value(), c.stored_after);
    EXPECT_NE(t.app->out().find(c.line), std::string::npos) << t.app->out();
    // The pick flips the mark by itself, from on to off in both cases, while the stored setting is
    // the opposite of what the store held. With the entry removed beforehand, the store therefore
    // ends up on and the mark off.
    EXPECT_EQ(t.app->menu_entry("auto_start")->checked, c.mark_after);
  }
}

TEST(TrayMenu, QuitLeavesTheEventLoopWithCodeZero) {
  SetUpApp t;
  t.start();
  ASSERT_TRUE(t.app->user_picks("quit_app"));
  EXPECT_EQ(t.app->exit_code(), 0);
}

TEST(TrayMenuDeathTest, QuitEndsTheProcessWithCodeZeroWhenTheLoopIsUnreachable) {
  // The threadsafe style runs the test binary again for the child process instead of only forking,
  // which matters because the application under test has threads of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Should the pick return, the child would end with code 3 and fail the expected 0. Code 0
  // therefore proves that the handler itself ended the process when the loop refused to exit.
  EXPECT_EXIT(
      {
        SetUpApp t;
        t.start();
        t.app->fail("app.exit", "loop is gone");
        t.app->user_picks("quit_app");
        std::_Exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TrayMenu, OtherIdentifiersDoNothing) {
  SetUpApp t;
  t.start();
  t.app->clear_calls();
  const auto context = tray::TrayMenuContext{t.recorder.services(), kWebSite};
  // Identifiers must match exactly: a changed capital, a trailing space, an extra letter and the
  // empty string are all ignored. "reminder_2" shows that the minutes are not simply read from the
  // identifier, and submenu identifiers carry no action.
  for (const char* id : {"tomato_menu", "submenu-1", "Quit_app", "quit_app ", "reminder_2", "show_windows", ""}) {
    tray::handle_tray_menu_event(*t.app, id, context);
  }
  // Gives work started in the background the chance to show up before the logs are checked for
  // being empty.
  t.app->settle();
  EXPECT_TRUE(t.app->calls().empty());
  EXPECT_TRUE(t.recorder.calls().empty());
  EXPECT_EQ(t.app->exit_code(), std::nullopt);
}

TEST(TrayMenu, WithoutAMainWindowOnlyTheWindowItemsDoNothing) {
  // Only the bare application is created here, without start(), so there is no main window and no
  // set-up has run.
  headless::ScopedApp app;
  ServiceRecorder recorder;
  const auto context = tray::TrayMenuContext{recorder.services(), kWebSite};
  for (const char* id : {"show_window", "check_update", "reminder_custom"}) {
    tray::handle_tray_menu_event(*app, id, context);
  }
  app->settle();
  EXPECT_TRUE(calls_starting(*app, {"window.", "app.spawn"}).empty());
  EXPECT_TRUE(recorder.calls().empty());
  tray::handle_tray_menu_event(*app, "reminder_5", context);
  tray::handle_tray_menu_event(*app, "tomato_start", context);  // no page listens: nothing to say
  EXPECT_EQ(recorder.calls(), std::vector<std::string>{"reminder 5"});
  EXPECT_EQ(app->err(), "");
}

TEST(TrayIcon, LeftClicksAndDoubleClicksRestoreShowAndFocusMain) {
  using Kind = TrayIconEvent::Kind;
  struct Case {
    Kind kind;
    MouseButton button;
    ButtonState state;
    bool forward;
    bool opens_menu;
  };
  // A left click brings the window forward on press and again on release, while a double click
  // does so with any button. The menu opens on the right press only, so one right click opens it
  // once. Pointer movement does nothing, even with the left button given in the event.
  const Case cases[] = {
      {Kind::click, MouseButton::left, ButtonState::pressed, true, false},
      {Kind::click, MouseButton::left, ButtonState::released, true, false},
      {Kind::click, MouseButton::right, ButtonState::pressed, false, true},
      {Kind::click, MouseButton::right, ButtonState::released, false, false},
      {Kind::click, MouseButton::middle, ButtonState::pressed, false, false},
      {Kind::double_click, MouseButton::left, ButtonState::pressed, true, false},
      {Kind::double_click, MouseButton::right, ButtonState::pressed, true, false},
      {Kind::double_click, MouseButton::middle, ButtonState::pressed, true, false},
      {Kind::enter, MouseButton::left, ButtonState::pressed, false, false},
      {Kind::move, MouseButton::left, ButtonState::pressed, false, false},
      {Kind::leave, MouseButton::left, ButtonState::pressed, false, false},
  };
  for (const auto& c : cases) {
    // The label combines kind and button but not the state, so press and release of the same
    // button share a number.
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.button));
    SetUpApp t;
    t.start();
    hide_and_minimize_main(*t.app);
    TrayIconEvent event;
    event.kind = c.kind;
    event.button = c.button;
    event.state = c.state;
    t.app->user_tray_event(event);
    // Restoring comes first here, a step the menu items leave out.
    const std::vector<std::string> forward = {"window.unminimize main", "window.show main", "window.focus main"};
    EXPECT_EQ(main_calls(*t.app), c.forward ? forward : std::vector<std::string>{});
    EXPECT_EQ(t.app->window_state("main")->visible, c.forward);
    EXPECT_EQ(t.app->window_state("main")->minimized, !c.forward);
    EXPECT_EQ(t.app->tray()->menu_opened, c.opens_menu ? 1 : 0);
  }
}

TEST(TrayIcon, WindowErrorsAreIgnoredStepByStep) {
  SetUpApp t;
  t.start();
  hide_and_minimize_main(*t.app);
  // Restoring is the first of the three steps, so its failure would stop the other two if they
  // depended on it. The window must still become visible and focused.
  t.app->fail("window.unminimize", "not now");
  TrayIconEvent click;
  click.kind = TrayIconEvent::Kind::click;
  click.button = MouseButton::left;
  t.app->user_tray_event(click);
  EXPECT_TRUE(t.app->window_state("main")->visible);
  EXPECT_TRUE(t.app->window_state("main")->focused);
}
