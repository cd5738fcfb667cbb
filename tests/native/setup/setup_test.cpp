#include <gtest/gtest.h>

#include "app_fixture.h"

using namespace orvela;
using namespace orvela::testing;
using platform::MenuEntry;

namespace {

platform::Result<setup::SetupOutcome> run_setup(SetUpApp& t) {
  return setup::setup_app(t.app.handle(), setup_options(t.recorder));
}

}  // namespace

TEST(SetupApp, BuildsEverythingInOrder) {
  SetUpApp t;
  open_main_window(*t.app);
  t.app->clear_calls();
  auto outcome = run_setup(t);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.value(), setup::SetupOutcome::ready);

  const std::vector<std::string> expected = {
      "menu.create_entry show_window",
      "menu.create_entry tomato_start",
      "menu.create_entry tomato_reset",
      "menu.create_entry tomato_toggle",
      "menu.create_entry",  // separator
      "menu.create_entry tomato_end",
      "menu.create_entry tomato_menu",
      "menu.create_entry reminder_1",
      "menu.create_entry reminder_3",
      "menu.create_entry reminder_5",
      "menu.create_entry reminder_10",
      "menu.create_entry reminder_15",
      "menu.create_entry reminder_30",
      "menu.create_entry reminder_60",
      "menu.create_entry reminder_120",
      "menu.create_entry",  // separator
      "menu.create_entry reminder_custom",
      "menu.create_entry submenu-1",  // the reminder submenu, named by the platform layer
      "menu.create_entry visit_web",
      "menu.create_entry check_update",
      "autostart.read",  // off at first: switched on before the check item is made
      "autostart.enable",
      "menu.create_entry auto_start",
      "menu.create_entry quit_app",
      "menu.create",
      "tray.create",
      "app.spawn",  // the ticker, then the first refresh
      "tray.set_tooltip",
  };
  auto calls = calls_starting(*t.app, {"instance.", "menu.create", "autostart.", "tray.", "app.spawn"});
  calls.resize(std::min(calls.size(), expected.size()));
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(t.app->claimed_instance_name(), "");  // claimed before any window, not here
  EXPECT_EQ(t.app->live_threads(), 1u);
}

TEST(SetupApp, TheMenuTreeHasItsIdentifiersLabelsAndFlags) {
  SetUpApp t;
  t.start();
  const auto tray = t.app->tray();
  ASSERT_TRUE(tray.has_value());
  ASSERT_EQ(tray->menu.size(), 7u);
  const auto reminder_menu = tray->menu[2];
  EXPECT_EQ(tray->menu, (std::vector<std::string>{"show_window", "tomato_menu", reminder_menu, "visit_web",
                                                   "check_update", "auto_start", "quit_app"}));
  EXPECT_FALSE(tray->menu_on_left_click);

  struct Expect {
    std::string id;
    MenuEntry::Kind kind;
    std::string text;
    bool enabled;
    bool checked;
  };
  // As built; the first refresh then applies the idle view, which keeps these texts.
  const Expect entries[] = {
      {"show_window", MenuEntry::Kind::item, "显示主窗口", true, false},
      {"tomato_menu", MenuEntry::Kind::submenu, "番茄钟", true, false},
      {"tomato_start", MenuEntry::Kind::item, "启动", true, false},
      {"tomato_reset", MenuEntry::Kind::item, "重置", true, false},
      {"tomato_toggle", MenuEntry::Kind::item, "切换休息", true, false},
      {"tomato_end", MenuEntry::Kind::item, "结束", false, false},
      {reminder_menu, MenuEntry::Kind::submenu, "延时提醒", true, false},
      {"reminder_1", MenuEntry::Kind::item, "1分钟", true, false},
      {"reminder_3", MenuEntry::Kind::item, "3分钟", true, false},
      {"reminder_5", MenuEntry::Kind::item, "5分钟", true, false},
      {"reminder_10", MenuEntry::Kind::item, "10分钟", true, false},
      {"reminder_15", MenuEntry::Kind::item, "15分钟", true, false},
      {"reminder_30", MenuEntry::Kind::item, "30分钟", true, false},
      {"reminder_60", MenuEntry::Kind::item, "1小时", true, false},
      {"reminder_120", MenuEntry::Kind::item, "2小时", true, false},
      {"reminder_custom", MenuEntry::Kind::item, "自定义...", true, false},
      {"visit_web", MenuEntry::Kind::item, "访问web端", true, false},
      {"check_update", MenuEntry::Kind::item, "检查更新", true, false},
      {"auto_start", MenuEntry::Kind::check, "开机启动", true, true},
      {"quit_app", MenuEntry::Kind::item, "退出应用", true, false},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.id);
    const auto state = t.app->menu_entry(e.id);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->kind, e.kind);
    EXPECT_EQ(state->text, e.text);
    EXPECT_EQ(state->enabled, e.enabled);
    EXPECT_EQ(state->checked, e.checked);
  }
  EXPECT_EQ(t.app->menu_entry("tomato_menu")->children,
            (std::vector<std::string>{"tomato_start", "tomato_reset", "tomato_toggle", "", "tomato_end"}));
  EXPECT_EQ(t.app->menu_entry(reminder_menu)->children,
            (std::vector<std::string>{"reminder_1", "reminder_3", "reminder_5", "reminder_10", "reminder_15",
                                      "reminder_30", "reminder_60", "reminder_120", "", "reminder_custom"}));
}

TEST(SetupApp, StartAtLoginIsTurnedOnOnlyWhenOff) {
  struct Case {
    const char* name;
    std::optional<std::string> entry;
    bool enable_called;
  };
  const Case cases[] = {{"off", std::nullopt, true}, {"on", "/usr/bin/orvela", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpApp t;
    t.app->set_autostart_entry(c.entry);
    t.start();
    const auto calls = calls_starting(*t.app, {"autostart."});
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "autostart.enable"), c.enable_called ? 1 : 0);
    EXPECT_TRUE(t.app->autostart_entry().has_value());
    EXPECT_TRUE(t.app->menu_entry("auto_start")->checked);
  }
}

TEST(SetupApp, AStartAtLoginFailureIsSilent) {
  SetUpApp t;
  t.app->fail("autostart.enable", "read-only home");
  t.start();  // still ready
  EXPECT_TRUE(t.app->menu_entry("auto_start")->checked);
}

TEST(SetupApp, WithoutAMainWindowNothingIsWired) {
  SetUpApp t;
  auto outcome = run_setup(t);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.value(), setup::SetupOutcome::no_main_window);
  EXPECT_EQ(t.app->err(), "主窗口（ID: main）未创建！\n");
  EXPECT_FALSE(t.app->tray().has_value());
  EXPECT_FALSE(t.app->state<tray::TrayRuntime>());
  EXPECT_FALSE(t.app->state<tray::TrayHandles>());
  EXPECT_EQ(t.app->live_threads(), 0u);
  EXPECT_EQ(calls_starting(*t.app, {"menu.", "autostart."}), std::vector<std::string>{});
}

TEST(ClaimInstance, TheFirstStartGoesOnAndASecondHandsOver) {
  struct Case {
    const char* name;
    bool other_running;
    bool goes_on;
    std::vector<std::string> forwarded;
  };
  const Case cases[] = {{"first start", false, true, {}}, {"second start", true, false, {"/opt/orvela/orvela"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Options options;
    options.other_instance_running = c.other_running;
    SetUpApp t(options);
    auto claimed = setup::claim_instance(t.app.handle(), setup_options(t.recorder));
    ASSERT_TRUE(claimed.ok());
    EXPECT_EQ(claimed.value(), c.goes_on);
    EXPECT_EQ(t.app->claimed_instance_name(), "tech.mervane.ov");
    EXPECT_EQ(t.app->forwarded_args(), c.forwarded);
    EXPECT_TRUE(t.app->window_labels().empty());
    EXPECT_EQ(t.app->live_threads(), 0u);
  }
  SetUpApp failing;
  failing.app->fail("instance.claim", "socket in use");
  auto claimed = setup::claim_instance(failing.app.handle(), setup_options(failing.recorder));
  ASSERT_FALSE(claimed.ok());
  EXPECT_EQ(claimed.error(), "socket in use");
}

TEST(SetupApp, ASecondStartShowsAndFocusesTheHiddenMainWindow) {
  SetUpApp t;
  t.start();
  ASSERT_FALSE(t.app->user_closes("main"));  // closed to the tray
  t.app->user_minimizes("main");
  ASSERT_FALSE(t.app->window_state("main")->visible);
  t.app->second_instance_starts({{"/opt/orvela/orvela"}, "/home/user"});
  const auto main = t.app->window_state("main");
  EXPECT_TRUE(main->visible);
  EXPECT_TRUE(main->focused);
  EXPECT_TRUE(main->minimized);  // not restored
}

TEST(SetupApp, ClosingTheMainWindowHidesItAndKeepsItsPage) {
  SetUpApp t;
  t.start();
  ASSERT_TRUE(t.app->window(tray::kMainWindowLabel)->eval("window.kept = 1").ok());
  EXPECT_FALSE(t.app->user_closes("main"));
  const auto main = t.app->window_state("main");
  ASSERT_TRUE(main.has_value());
  EXPECT_FALSE(main->visible);
  EXPECT_EQ(main->scripts, std::vector<std::string>{"window.kept = 1"});
  EXPECT_TRUE(t.app->tray().has_value());

  t.app->fail("window.hide", "no");
  EXPECT_FALSE(t.app->user_closes("main"));  // still kept, the error is ignored
}

TEST(SetupApp, CreationFailuresEndTheSetupWithTheirError) {
  struct Case {
    const char* operation;
    std::string error;
  };
  const Case cases[] = {
      {"menu.create_entry:visit_web", "out of ids"},
      {"menu.create_entry:tomato_menu", "no submenu"},
      {"menu.create", "no menu"},
      {"tray.create", "no tray"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    SetUpApp t;
    open_main_window(*t.app);
    t.app->fail(c.operation, c.error);
    auto outcome = run_setup(t);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.error);
    EXPECT_FALSE(t.app->state<tray::TrayRuntime>());
    EXPECT_EQ(t.app->live_threads(), 0u);
  }
}

TEST(SetupApp, TheFirstRefreshComesBeforeTheTickersFirstOne) {
  SetUpApp t;
  t.start();
  EXPECT_EQ(t.app->tray()->tooltip, "番茄钟空闲");  // set by the first refresh, no time has passed
  EXPECT_EQ(t.app->menu_entry("tomato_menu")->text, "番茄钟");
  EXPECT_FALSE(t.app->menu_entry("tomato_end")->enabled);
  EXPECT_EQ(t.app->tray()->icon, app_icon());
}

TEST(SetupAppDeathTest, ATickerThatCannotStartStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SetUpApp t;
        t.app->fail("app.spawn", "no threads left");
        open_main_window(*t.app);
        (void)run_setup(t);
      },
      "");
}

TEST(SetupHook, ASetupErrorIsTheHooksError) {
  SetUpApp t;
  open_main_window(*t.app);
  t.app->fail("tray.create", "no tray");
  const auto status = setup::make_setup_hook(setup_options(t.recorder))(t.app.handle());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "no tray");
}
