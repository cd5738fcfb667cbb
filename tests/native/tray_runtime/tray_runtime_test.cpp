/*
 * Checks how reports become tooltip, menu and icon changes on a headless application, how the
 * ticker keeps them current and how refreshes from other threads reach the tray. Tests pass states
 * in through update_tray_state, or through accept when the refresh is to happen separately, then
 * read the tray, the menu entries and the recorded setter calls. Time moves through advance() on
 * the application's own clock. The threading tests use a promise to learn that a refresh has
 * returned, before settle() applies what it queued.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "app_fixture.h"
#include "support/tray_states.h"
#include "tray_icon/tray_icon.h"

using namespace orvela;
using namespace orvela::testing;
using namespace std::chrono_literals;
using tray::TomatoMode;
using tray::TomatoStatus;
using tray::TrayTomatoState;

namespace {

constexpr std::int64_t kMin = orvela::test_support::kMinuteMs;
using orvela::test_support::phase_state;

// The dereference relies on a number being passed: only an absent badge gives no image.
platform::RgbaImage badge(std::uint32_t minutes, tray_icon::BadgeColor color) {
  return *tray_icon::render_tray_icon(minutes, color);
}

std::vector<std::string> tray_calls(const headless::HeadlessApp& app) {
  // Selects setter calls only, so an empty result means that a refresh changed nothing on the tray
  // or its menu.
  return calls_starting(app, {"tray.set", "menu.set"});
}

// One full application makes eleven calls, from the tooltip to the icon. The submenu title gets a
// text but no enabled state. The list is compared as a whole, so the order counts as well.
const std::vector<std::string> kFullApply = {
    "tray.set_tooltip",         "menu.set_text tomato_menu",    "menu.set_text tomato_start",
    "menu.set_text tomato_reset", "menu.set_text tomato_toggle", "menu.set_text tomato_end",
    "menu.set_enabled tomato_start", "menu.set_enabled tomato_reset", "menu.set_enabled tomato_toggle",
    "menu.set_enabled tomato_end", "tray.set_icon"};

}  // namespace

TEST(TrayOnApp, FirstRefreshShowsTheIdleViewTheDefaultItemsAndTheAppIcon) {
  SetUpApp t;
  t.start();
  const auto tray = t.app->tray();
  ASSERT_TRUE(tray.has_value());
  EXPECT_EQ(tray->tooltip, "番茄钟空闲");
  EXPECT_EQ(tray->icon, app_icon());
  EXPECT_EQ(t.app->menu_entry("tomato_menu")->text, "番茄钟");
  EXPECT_EQ(tray_calls(*t.app), kFullApply);  // every change, in this order
  EXPECT_FALSE(t.app->menu_entry("tomato_end")->enabled);
}

TEST(TrayOnApp, ReportsAreKeptByTheirNumberAndShownAtOnce) {
  SetUpApp t;
  t.start();
  const auto now = t.app->now_ms();
  tray::update_tray_state(*t.app, phase_state(5, TomatoStatus::running, TomatoMode::work, now, 25));
  EXPECT_EQ(t.app->tray()->tooltip, "专注中 · 剩 25 分钟");
  EXPECT_EQ(t.app->tray()->icon, badge(25, tray_icon::BadgeColor::work));
  EXPECT_TRUE(t.app->menu_entry("tomato_end")->enabled);
  EXPECT_FALSE(t.app->menu_entry("tomato_start")->enabled);

  struct Case {
    std::uint64_t seq;
    bool shown;
  };
  // Each report runs for `seq` minutes, so a kept one always changes the view.
  const Case cases[] = {{5, false}, {3, false}, {6, true}, {6, false}, {41, true}, {40, false}};
  // Starting from 5, an equal or lower number is dropped. 6 is kept once and refused when
  // repeated; 41 is kept although numbers were skipped, after which 40 is too old. Keeping the
  // first entry would have been visible, as the view would go from 25 minutes to 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seq);
    t.app->clear_calls();
    tray::update_tray_state(*t.app, phase_state(c.seq, TomatoStatus::running, TomatoMode::work, now,
                                          static_cast<std::int64_t>(c.seq)));
    EXPECT_EQ(!tray_calls(*t.app).empty(), c.shown);
    if (c.shown) {
      EXPECT_EQ(t.app->tray()->tooltip, "专注中 · 剩 " + std::to_string(c.seq) + " 分钟");
    }
  }
}

TEST(TrayOnApp, TheJsonBodyRejectsWhatDoesNotDecodeAndChangesNothing) {
  SetUpApp t;
  t.start();
  t.app->clear_calls();
  const auto error = tray::update_tray_state_from_json(*t.app, nlohmann::json::parse(R"({"seq":1})"));
  EXPECT_EQ(error, "invalid args `state` for command `update_tray_state`: missing field `mode`");
  EXPECT_TRUE(tray_calls(*t.app).empty());
  // The rejected body must leave the stored state alone, not just the visible tray.
  EXPECT_EQ(tray::snapshot_tray_state(*t.app), tray::default_tray_state());

  // The same state may come as an array, with fields taken by position. The last element lists the
  // items as start, reset, toggle and end, each as its enabled flag followed by its label. The
  // third label therefore appears on tomato_toggle.
  const auto ok = tray::update_tray_state_from_json(
      *t.app, nlohmann::json::parse(R"([3,"rest","idle",null,null,false,)"
                                    R"([[true,"启动"],[true,"重置"],[true,"切换工作"],[false,"结束"]]])"));
  EXPECT_FALSE(ok.has_value());
  EXPECT_EQ(t.app->menu_entry("tomato_toggle")->text, "切换工作");
}

TEST(TrayOnApp, LabelsWaitForTheNextChangedView) {
  SetUpApp t;
  t.start();
  auto relabelled = tray::default_tray_state();
  relabelled.seq = 1;
  relabelled.items.start.label = "开始";
  t.app->clear_calls();
  tray::update_tray_state(*t.app, relabelled);
  // Labels are not part of the comparison that decides whether the view changed. The report is
  // kept, but its new label stays unseen for now.
  EXPECT_TRUE(tray_calls(*t.app).empty());
  EXPECT_EQ(t.app->menu_entry("tomato_start")->text, "启动");

  auto rest = relabelled;
  rest.seq = 2;
  // Changing the mode does alter the view, which sets the texts again. This state was copied from
  // the relabelled one, so it carries the waiting label with it.
  rest.mode = TomatoMode::rest;
  tray::update_tray_state(*t.app, rest);
  EXPECT_EQ(t.app->menu_entry("tomato_start")->text, "开始");
}

TEST(TrayOnApp, AFailingSetterIsSkippedAndNotRetried) {
  SetUpApp t;
  t.start();
  // The tooltip is the first setter of a refresh, so the checks below show that the later ones
  // still run after a failure.
  t.app->fail("tray.set_tooltip", "no tray host");
  const auto now = t.app->now_ms();
  tray::update_tray_state(*t.app, phase_state(1, TomatoStatus::running, TomatoMode::rest, now, 5));
  EXPECT_EQ(t.app->tray()->tooltip, "番茄钟空闲");  // the failed change
  EXPECT_EQ(t.app->menu_entry("tomato_menu")->text, "番茄钟 · 剩 5 分");
  EXPECT_TRUE(t.app->menu_entry("tomato_end")->enabled);
  EXPECT_EQ(t.app->tray()->icon, badge(5, tray_icon::BadgeColor::rest));

  t.app->clear_failures();
  t.app->clear_calls();
  // The view counts as applied even though one setter failed, so the old tooltip stays until a
  // different view arrives.
  tray::refresh_tray(*t.app);  // same view: nothing is tried again
  EXPECT_TRUE(tray_calls(*t.app).empty());
}

TEST(TrayOnApp, BadgeZeroIsDrawnAndNoBadgeShowsTheAppIcon) {
  SetUpApp t;
  t.start();
  const auto now = t.app->now_ms();
  // The 25-minute phase began 30 minutes ago and so ended 5 minutes ago. The remaining time stops
  // at 0 instead of going negative, and 0 is still a badge, unlike the idle state further down.
  tray::update_tray_state(*t.app, phase_state(1, TomatoStatus::running, TomatoMode::work, now - 30 * kMin, 25));
  EXPECT_EQ(t.app->tray()->icon, badge(0, tray_icon::BadgeColor::work));
  auto idle = tray::default_tray_state();
  idle.seq = 2;
  tray::update_tray_state(*t.app, idle);
  EXPECT_EQ(t.app->tray()->icon, app_icon());
}

TEST(TrayTickerOnApp, IdleWakeUpsTouchNothing) {
  SetUpApp t;
  t.start();
  t.app->clear_calls();
  // Ten minutes span twenty idle sleeps of 30 s, each followed by a refresh that finds the same
  // view.
  t.app->advance(std::chrono::minutes(10));
  EXPECT_TRUE(tray_calls(*t.app).empty());
  EXPECT_EQ(t.app->live_threads(), 1u);  // the ticker, asleep
}

TEST(TrayTickerOnApp, FollowsAWholeWorkPhaseFiftyMillisecondsAfterEachMinute) {
  SetUpApp t;
  t.start();
  const auto start = t.app->now_ms();
  // The page reports at once; the ticker is in its first, idle, 30 s sleep.
  tray::update_tray_state(*t.app, phase_state(1, TomatoStatus::running, TomatoMode::work, start, 25));
  ASSERT_EQ(t.app->tray()->tooltip, "专注中 · 剩 25 分钟");

  auto at = [&](std::int64_t ms) {
    // The argument is an offset from the start of the phase and only the difference to the current
    // time is advanced, so successive calls need growing offsets.
    t.app->advance(std::chrono::milliseconds(start + ms - t.app->now_ms()));
    return t.app->tray()->tooltip;
  };
  // From 30 s on the ticker follows the phase: 24 shows 60050 ms in, 23 at 120050, and so on.
  for (std::int64_t minute = 1; minute <= 24; ++minute) {
    SCOPED_TRACE(minute);
    // For minute 1 this is 60049 ms: less than 24 minutes remain, yet 25 is still shown because
    // the ticker has not woken. One millisecond later it refreshes and 24 appears. For minute 24
    // the same step goes from 2 to 1.
    EXPECT_EQ(at(minute * kMin + 49), "专注中 · 剩 " + std::to_string(26 - minute) + " 分钟");
    EXPECT_EQ(at(minute * kMin + 50), "专注中 · 剩 " + std::to_string(25 - minute) + " 分钟");
    EXPECT_EQ(t.app->tray()->icon, badge(static_cast<std::uint32_t>(25 - minute), tray_icon::BadgeColor::work));
  }
  EXPECT_EQ(at(25 * kMin + 49), "专注中 · 剩 1 分钟");
  EXPECT_EQ(at(25 * kMin + 50), "专注中 · 剩 0 分钟");
  EXPECT_EQ(t.app->tray()->icon, badge(0, tray_icon::BadgeColor::work));

  // Past the end with no newer report: 200 ms wake-ups that change nothing.
  t.app->clear_calls();
  // Called only to move the clock; the returned tooltip is not needed.
  at(30 * kMin);
  EXPECT_TRUE(tray_calls(*t.app).empty());
}

TEST(TrayTickerOnApp, ARefreshOffTheMainThreadNeverWaitsForIt) {
  SetUpApp t;
  t.start();
  const auto runtime = t.app->state<tray::TrayRuntime>();
  ASSERT_TRUE(runtime);
  const auto now = t.app->now_ms();
  // accept stores the report without refreshing the tray, which leaves the change for the other
  // thread's refresh to find.
  ASSERT_TRUE(runtime->accept(phase_state(1, TomatoStatus::running, TomatoMode::rest, now, 5)));

  // Refresh from another thread while the main thread (this one) is blocked: it must finish
  // without the main thread serving it.
  std::promise<void> done;
  auto finished = done.get_future();
  ASSERT_TRUE(t.app->spawn([&] {
                 tray::refresh_tray(*t.app);
                 done.set_value();
               }).ok());
  // Waiting here is what keeps the main thread busy. The limit turns a refresh that waits for this
  // thread into a failure instead of a hang.
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(t.app->tray()->tooltip, "番茄钟空闲");  // queued, not yet applied

  // A newer view applied directly on the main thread wins over the older queued one.
  tray::update_tray_state(*t.app, phase_state(2, TomatoStatus::running, TomatoMode::work, now, 7));
  // Runs the older queued change, which has to be dropped. Applied, it would replace the 7-minute
  // work view with the 5-minute rest view.
  t.app->settle();
  EXPECT_EQ(t.app->tray()->tooltip, "专注中 · 剩 7 分钟");
  EXPECT_EQ(t.app->menu_entry("tomato_menu")->text, "番茄钟 · 剩 7 分");
}

TEST(TrayTickerOnApp, AQueuedChangeIsAppliedWhenNothingNewerCame) {
  SetUpApp t;
  t.start();
  const auto runtime = t.app->state<tray::TrayRuntime>();
  // A 25-minute phase that started 26 minutes ago is one minute over. The tooltip gives that
  // excess, 26 - 25 = 1, whereas the badge shows 26.
  ASSERT_TRUE(runtime->accept(phase_state(1, TomatoStatus::completed, TomatoMode::work, t.app->now_ms() - 26 * kMin, 25)));
  std::promise<void> done;
  auto finished = done.get_future();
  ASSERT_TRUE(t.app->spawn([&] {
                 tray::refresh_tray(*t.app);
                 done.set_value();
               }).ok());
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  // Nothing newer was shown in the meantime, so the queued change takes effect here, once the main
  // thread gets to it.
  t.app->settle();
  EXPECT_EQ(t.app->tray()->tooltip, "工作已完成，待记录 · 已超 1 分钟");
  EXPECT_EQ(t.app->tray()->icon, badge(26, tray_icon::BadgeColor::completed));
}
