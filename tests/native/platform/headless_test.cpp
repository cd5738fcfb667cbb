#include "platform/headless/headless_app.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orvela::platform;
using namespace std::chrono_literals;
using headless::ScopedApp;

namespace {
WindowOptions popup(std::string label) {
  WindowOptions o;
  o.label = std::move(label);
  o.visible = false;
  return o;
}
}  // namespace

TEST(HeadlessThreads, SleepingThreadMovesOnlyWithVirtualTime) {
  ScopedApp app;
  AppHandle handle = app.handle();
  ASSERT_TRUE(app->spawn([handle] {
    handle->clock().sleep_for(60s);
    (void)handle->create_window(popup("late"));
    handle->print_out("created");
  }));
  app->settle();
  app->advance(59'999ms);
  EXPECT_FALSE(app->window_state("late"));
  app->advance(1ms);
  EXPECT_TRUE(app->window_state("late"));
  EXPECT_EQ(app->out(), "created\n");
  EXPECT_EQ(app->live_threads(), 0u);
}

TEST(HeadlessThreads, ShutdownEndsThreadsThatSleepForever) {
  auto app = headless::HeadlessApp::create();
  AppHandle handle = app;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(app->spawn([handle] {
      for (;;) handle->clock().sleep_for(200ms);
    }));
  app->advance(1s);
  EXPECT_EQ(app->live_threads(), 3u);
  app->shutdown();
  EXPECT_EQ(app->live_threads(), 0u);
  EXPECT_FALSE(app->post([] {}));
}

TEST(HeadlessThreads, SpawnFailureIsReported) {
  ScopedApp app;
  app->fail("app.spawn", "no threads left");
  Status s = app->spawn([] {});
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "no threads left");
}

TEST(HeadlessLoop, TimersRunInDueOrderAndRunEndsWithExitCode) {
  ScopedApp app;
  std::vector<int> order;
  ASSERT_TRUE(app->schedule(300ms, [&] { order.push_back(3); }));
  ASSERT_TRUE(app->schedule(100ms, [&] { order.push_back(1); }));
  ASSERT_TRUE(app->schedule(100ms, [&] { order.push_back(2); }));
  ASSERT_TRUE(app->schedule(1h, [&] { (void)app->exit(7); }));
  EXPECT_EQ(app->run(), 7);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(app->now_ms(), headless::Options{}.start_ms + 3'600'000);
}

TEST(HeadlessLoop, RunWithNothingLeftAnswersMinusOne) {
  ScopedApp app;
  EXPECT_EQ(app->run(), -1);
}

TEST(HeadlessWindows, FailuresAreInjectedPerOperationAndLabel) {
  ScopedApp app;
  auto main = app->create_window(popup("main"));
  auto other = app->create_window(popup("other"));
  ASSERT_TRUE(main && other);
  app->fail("window.show:main", "show refused");
  Status shown = main.value()->show();
  ASSERT_FALSE(shown);
  EXPECT_EQ(shown.error(), "show refused");
  EXPECT_TRUE(other.value()->show());
  EXPECT_FALSE(app->window_state("main")->visible);
  EXPECT_TRUE(app->window_state("other")->visible);
  EXPECT_EQ(app->calls(), (std::vector<std::string>{"app.create_window main", "app.create_window other",
                                                    "window.show main", "window.show other"}));
}

TEST(HeadlessWindows, LabelsAreUniqueUntilTheWindowIsClosed) {
  ScopedApp app;
  auto first = app->create_window(popup("notification-success-1"));
  ASSERT_TRUE(first);
  EXPECT_FALSE(app->create_window(popup("notification-success-1")));
  ASSERT_TRUE(first.value()->close());
  EXPECT_TRUE(app->window("notification-success-1")) << "close is queued";
  app->settle();
  EXPECT_FALSE(app->window("notification-success-1"));
  Status after = first.value()->show();
  ASSERT_FALSE(after);
  EXPECT_EQ(after.error(), "window is closed");
  EXPECT_TRUE(app->create_window(popup("notification-success-1")));
}

TEST(HeadlessWindows, CloseHookCanKeepTheWindow) {
  ScopedApp app;
  auto main = app->create_window(WindowOptions{.label = "main"});
  ASSERT_TRUE(main);
  WindowHandle w = main.value();
  w->set_close_requested_hook([w] {
    (void)w->hide();
    return true;
  });
  EXPECT_FALSE(app->user_closes("main"));
  ASSERT_TRUE(app->window_state("main"));
  EXPECT_FALSE(app->window_state("main")->visible);
  w->set_close_requested_hook({});
  EXPECT_TRUE(app->user_closes("main"));
  EXPECT_FALSE(app->window("main"));
}

TEST(HeadlessWindows, CallsFromOtherThreadsRunOnTheMainThread) {
  ScopedApp app;
  AppHandle handle = app.handle();
  ASSERT_TRUE(app->create_window(WindowOptions{.label = "main"}));
  std::vector<bool> seen_on_main;
  ASSERT_TRUE(app->spawn([handle, &seen_on_main] {
    seen_on_main.push_back(handle->on_main_thread());
    (void)handle->post([handle, &seen_on_main] { seen_on_main.push_back(handle->on_main_thread()); });
    (void)handle->window("main")->eval("1");
  }));
  app->settle();
  EXPECT_EQ(seen_on_main, (std::vector<bool>{false, true}));
  EXPECT_EQ(app->window_state("main")->scripts, (std::vector<std::string>{"1"}));
}

TEST(HeadlessEvents, EmitReachesEveryWindowOrOne) {
  ScopedApp app;
  ASSERT_TRUE(app->create_window(popup("main")));
  ASSERT_TRUE(app->create_window(popup("notification-reminder-1")));
  ASSERT_TRUE(app->emit("tray-action", "\"start\""));
  EXPECT_EQ(app->window_state("main")->scripts.size(), 1u);
  EXPECT_EQ(app->window_state("notification-reminder-1")->scripts.size(), 1u);
  ASSERT_TRUE(app->emit_to("main", "navigate-to", "\"/tool/tomatoClock\""));
  EXPECT_EQ(app->window_state("main")->scripts.size(), 2u);
  EXPECT_NE(app->window_state("main")->scripts[1].find("/tool/tomatoClock"), std::string::npos);
  EXPECT_FALSE(app->emit_to("missing", "x", "1"));
  EXPECT_FALSE(app->emit("x", "not json"));
  app->fail("window.eval:main", "web view gone");
  Status partial = app->emit("tray-action", "\"end\"");
  ASSERT_FALSE(partial);
  EXPECT_EQ(partial.error(), "web view gone");
  EXPECT_EQ(app->window_state("notification-reminder-1")->scripts.size(), 2u) << "other windows still get it";
}

TEST(HeadlessMenus, PicksFollowTheToolkitRules) {
  ScopedApp app;
  auto make = [&](MenuEntrySpec spec) { return app->create_menu_entry(std::move(spec)).value(); };
  auto start = make({.id = "tomato_start", .text = "启动"});
  auto end = make({.id = "tomato_end", .text = "结束", .enabled = false});
  auto check = make({.kind = MenuEntry::Kind::check, .id = "auto_start", .text = "开机启动", .checked = true});
  auto sub = make({.kind = MenuEntry::Kind::submenu, .text = "延时提醒", .children = {start}});
  EXPECT_EQ(sub->id(), "submenu-1");
  EXPECT_FALSE(app->create_menu_entry({.id = "tomato_start"})) << "ids are unique";
  std::vector<std::string> events;
  auto menu = app->create_menu({sub, end, check}).value();
  ASSERT_TRUE(app->create_tray({.icon = {std::vector<std::uint8_t>(std::size_t{32} * 32 * 4), 32, 32},
                                .tooltip = "Orvela",
                                .menu = menu,
                                .on_menu_event = [&](const std::string& id) { events.push_back(id); }}));
  EXPECT_TRUE(app->user_picks("tomato_start"));
  EXPECT_FALSE(app->user_picks("tomato_end"));
  EXPECT_FALSE(app->user_picks("submenu-1"));
  EXPECT_TRUE(app->user_picks("auto_start"));
  EXPECT_FALSE(app->menu_entry("auto_start")->checked) << "the mark turns over before the event";
  ASSERT_TRUE(end->set_enabled(true));
  ASSERT_TRUE(end->set_text("结束!"));
  EXPECT_TRUE(app->user_picks("tomato_end"));
  EXPECT_EQ(events, (std::vector<std::string>{"tomato_start", "auto_start", "tomato_end"}));
  EXPECT_EQ(app->menu_entry("tomato_end")->text, "结束!");
  EXPECT_FALSE(start->set_checked(true)) << "not a check item";
  EXPECT_EQ(app->tray()->menu, (std::vector<std::string>{"submenu-1", "tomato_end", "auto_start"}));
}

TEST(HeadlessTray, RightPressOpensTheMenuAndEveryEventReachesTheHandler) {
  ScopedApp app;
  std::vector<TrayIconEvent::Kind> kinds;
  ASSERT_TRUE(app->create_tray({.icon = {std::vector<std::uint8_t>(std::size_t{32} * 32 * 4), 32, 32},
                                .on_icon_event = [&](const TrayIconEvent& e) { kinds.push_back(e.kind); }}));
  app->user_tray_event({.kind = TrayIconEvent::Kind::click, .button = MouseButton::left});
  app->user_tray_event({.kind = TrayIconEvent::Kind::click, .button = MouseButton::right});
  app->user_tray_event({.kind = TrayIconEvent::Kind::double_click, .button = MouseButton::middle});
  EXPECT_EQ(app->tray()->menu_opened, 1);
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_FALSE(app->create_tray({.icon = {std::vector<std::uint8_t>(std::size_t{32} * 32 * 4), 32, 32}}))
      << "one tray icon per application";
}

TEST(HeadlessTray, IconBytesMustMatchTheSize) {
  ScopedApp app;
  EXPECT_FALSE(app->create_tray({.icon = {{1, 2, 3}, 32, 32}}));
  EXPECT_FALSE(app->tray());
}

TEST(HeadlessBridge, EveryPageMessageIsAnsweredOnce) {
  ScopedApp app;
  auto unhandled = app->page_posts({.window_label = "main", .body = "{}"});
  ASSERT_TRUE(unhandled->answered());
  EXPECT_FALSE(unhandled->answer()->ok());
  app->set_page_message_handler([](const PageMessage& m, const PageReply& reply) {
    reply(m.our_scheme ? Result<std::string>("null") : Result<std::string>(make_error("refused")));
    reply(Result<std::string>("late second answer"));
  });
  auto ours = app->page_posts({.window_label = "main", .page_uri = "orvela://app/index.html", .our_scheme = true});
  EXPECT_EQ(ours->answer()->value(), "null");
  EXPECT_EQ(ours->answer_count(), 2) << "the double reply is visible to tests";
}

TEST(HeadlessSystem, InstanceNameCanBeOverriddenFromTheEnvironment) {
  ScopedApp app;
  ::unsetenv("ORVELA_INSTANCE");
  ASSERT_EQ(app->claim_single_instance("tech.mervane.ov", {}, {}).value(), InstanceRole::primary);
  EXPECT_EQ(app->claimed_instance_name(), "tech.mervane.ov");
  EXPECT_EQ(app->claim_single_instance("tech.mervane.ov", {}, {}).error(), "single instance already claimed");
  ::setenv("ORVELA_INSTANCE", "run-42", 1);
  ScopedApp overridden;
  ASSERT_TRUE(overridden->claim_single_instance("tech.mervane.ov", {}, {}));
  EXPECT_EQ(overridden->claimed_instance_name(), "run-42");
  ::unsetenv("ORVELA_INSTANCE");

  ScopedApp second(headless::Options{.other_instance_running = true});
  auto role = second->claim_single_instance("tech.mervane.ov", {"--flag", "x"}, {});
  EXPECT_EQ(role.value(), InstanceRole::secondary);
  EXPECT_EQ(second->forwarded_args(), (std::vector<std::string>{"--flag", "x"}));
}

TEST(HeadlessSystem, OpenUrlTakesOnlyWebAddresses) {
  ScopedApp app;
  EXPECT_TRUE(app->open_url("https://example.org/"));
  EXPECT_FALSE(app->open_url("file:///etc/passwd"));
  EXPECT_FALSE(app->open_url("javascript:alert(1)"));
  EXPECT_EQ(app->opened_urls(), (std::vector<std::string>{"https://example.org/"}));
}

#include "base_rules_test.h"

TEST(HeadlessBaseRules, MenuIdentifiersFollowTheSharedRule) {
  orvela::platform::headless::ScopedApp app;
  orvela::testing::expect_menu_identifier_rule(*app);
}

TEST(HeadlessBaseRules, MenusAndTrayRefuseAlike) {
  orvela::platform::headless::ScopedApp app;
  orvela::testing::expect_menu_and_tray_refusals(*app);
}

TEST(HeadlessBaseRules, WindowsRefuseAlike) {
  orvela::platform::headless::ScopedApp app;
  orvela::testing::expect_window_refusals(*app);
}

TEST(HeadlessVisibility, TheHookHearsOfWhatCodeShowedOrHidAndOfNothingThatFailed) {
  ScopedApp app;
  std::vector<std::string> heard;
  app->set_window_visibility_hook(
      [&](const std::string& label, bool visible) { heard.push_back(label + (visible ? " shown" : " hidden")); });
  WindowOptions options;
  options.label = "w";
  auto window = app->create_window(options);
  ASSERT_TRUE(window.ok());
  ASSERT_TRUE(window.value()->show().ok());
  ASSERT_TRUE(window.value()->hide().ok());
  app->fail("window.hide:w", "refused");
  EXPECT_FALSE(window.value()->hide().ok());
  EXPECT_TRUE(app->user_closes("w")) << "no close hook: the user's close closes";
  app->settle();
  EXPECT_FALSE(window.value()->show().ok()) << "closed";
  EXPECT_EQ(heard, (std::vector<std::string>{"w shown", "w hidden"}));
}

TEST(HeadlessInput, TheLastInputIsTheVirtualTimeItCameAt) {
  ScopedApp app;
  EXPECT_FALSE(app->last_user_input_ms().has_value());
  app->advance(90s);
  app->user_input();
  app->advance(1s);
  EXPECT_EQ(app->last_user_input_ms(), app->now_ms() - 1000);
}
