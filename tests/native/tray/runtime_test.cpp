/*
 * Checks the path from a page report to the tray. accept stores a report under the state lock,
 * refresh computes the view from the stored state and calls a handler when the view has changed,
 * claim_generation lets the applying side drop changes that arrive late, and plan_tray_change
 * turns a view and its state into texts, items and an icon. Clocks are passed in as callables, so
 * the tests decide what time it is.
 */
#include "lib/tray/change.h"
#include "lib/tray/runtime.h"
#include "support/tray_states.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace orvela::tray;
namespace tray_icon = orvela::tray_icon;
namespace platform = orvela::platform;

namespace {

using orvela::test_support::tray_state;
constexpr std::int64_t kNow = orvela::test_support::kTrayNowMs;
constexpr std::int64_t kMin = orvela::test_support::kMinuteMs;

// Menu items keep their defaults, so two idle reports that differ only in their number give the
// same view.
TrayTomatoState report(std::uint64_t seq, TomatoStatus status = TomatoStatus::idle,
                       TomatoMode mode = TomatoMode::work, std::optional<std::int64_t> ends = std::nullopt,
                       std::optional<std::int64_t> started = std::nullopt) {
  return tray_state({.seq = seq, .status = status, .mode = mode, .startedAtMs = started, .endsAtMs = ends});
}

struct Recorded {
  TrayDisplay view;
  TrayTomatoState state;
  std::uint64_t generation;
};

}  // namespace

TEST(TrayRuntimeSequence, KeepsOnlyNewerReportsOnceOneWasAccepted) {
  struct Case {
    const char* name;
    std::vector<std::uint64_t> earlier;  // reports sent before, in order
    std::uint64_t incoming;
    bool kept;
    std::uint64_t stored_after;
  };
  // A report is kept when the stored number is 0 or the incoming one is larger. With 1, 2 and 40
  // sent, 40 is stored, so 1 is refused and a reloaded page is not heard until it passes 40.
  // UINT64_MAX has no larger number, so nothing follows it.
  const Case cases[] = {
      {"nothing accepted yet, seq 0", {}, 0, true, 0},
      {"nothing accepted yet, seq 9", {}, 9, true, 9},
      {"a stored 0 still counts as nothing accepted", {0}, 0, true, 0},
      {"after 0, any number", {0}, 3, true, 3},
      {"newer", {5}, 6, true, 6},
      {"same number", {5}, 5, false, 5},
      {"older", {5}, 3, false, 5},
      {"reloaded page numbering from 1 again", {1, 2, 40}, 1, false, 40},
      {"reloaded page passes the old number", {40}, 41, true, 41},
      {"nothing passes the largest number", {UINT64_MAX}, UINT64_MAX, false, UINT64_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrayRuntime rt;
    for (auto seq : c.earlier) rt.accept(report(seq));
    // The earlier reports are idle, so a running status in the snapshot shows that the incoming
    // report itself was stored.
    auto incoming = report(c.incoming, TomatoStatus::running);
    EXPECT_EQ(rt.accept(incoming), c.kept);
    const auto stored = rt.snapshot();
    EXPECT_EQ(stored.seq, c.stored_after);
    EXPECT_EQ(stored.status == TomatoStatus::running, c.kept);
  }
}

TEST(TrayRuntimeSequence, AcceptedReportReplacesEveryField) {
  TrayRuntime rt;
  // These values differ from the defaults, down to an empty label, so comparing the whole state
  // would show one of them left behind.
  auto next = report(2, TomatoStatus::running, TomatoMode::rest, kNow + kMin, kNow);
  next.submitting = true;
  next.items.toggle = {false, "切换工作"};
  next.items.end = {true, ""};
  ASSERT_TRUE(rt.accept(next));
  EXPECT_EQ(rt.snapshot(), next);
}

TEST(TrayRuntimeRefresh, AppliesOnlyWhenTheViewChanges) {
  TrayRuntime rt;
  std::int64_t now = kNow;
  std::vector<Recorded> changes;
  auto refresh = [&] {
    rt.refresh([&] { return now; },
               [&](const TrayDisplay& v, const TrayTomatoState& s, std::uint64_t g) { changes.push_back({v, s, g}); });
  };

  refresh();  // the first refresh always applies, though nothing was reported
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].view.tooltip, "番茄钟空闲");
  EXPECT_EQ(changes[0].state, default_tray_state());
  EXPECT_EQ(changes[0].generation, 1u);

  now += 30000;
  refresh();  // idle: nothing changes with time
  EXPECT_EQ(changes.size(), 1u);

  // Other labels alone do not change the view: they are stored but not applied yet.
  auto relabelled = report(1);
  relabelled.items.start.label = "开始";
  ASSERT_TRUE(rt.accept(relabelled));
  refresh();
  EXPECT_EQ(changes.size(), 1u);

  // Switching to rest while idle changes only the colour, and with it the labels go out.
  auto rest = report(2, TomatoStatus::idle, TomatoMode::rest);
  rest.items.start.label = "开始";
  rest.items.toggle.label = "切换工作";
  ASSERT_TRUE(rt.accept(rest));
  refresh();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].view.badge_color, BadgeColor::rest);
  EXPECT_EQ(changes[1].state.items.toggle.label, "切换工作");
  EXPECT_EQ(changes[1].state.items.start.label, "开始");
  EXPECT_EQ(changes[1].generation, 2u);

  // A running phase counts down: one change per minute shown.
  ASSERT_TRUE(rt.accept(report(3, TomatoStatus::running, TomatoMode::work, now + 2 * kMin, now)));
  refresh();
  // Of the 120000 ms, 59950 are left after this step, which rounds up to 1 minute; the second
  // refresh finds the same view and adds nothing.
  now += 60050;
  refresh();
  refresh();
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[2].view.badge, 2u);
  EXPECT_EQ(changes[3].view.badge, 1u);
  EXPECT_EQ(rt.last_display()->badge, 1u);
}

TEST(TrayRuntimeRefresh, AHandlerThatThrowsLeavesTheNewViewStored) {
  TrayRuntime rt;
  auto now = [] { return kNow; };
  // The view is stored before the handler runs, and the exception passes through refresh to the
  // caller.
  EXPECT_THROW(rt.refresh(now, [](const TrayDisplay&, const TrayTomatoState&, std::uint64_t) {
    throw std::runtime_error("tray went away");
  }),
               std::runtime_error);
  // Both locks are free again and the stored view is used as it stands.
  ASSERT_TRUE(rt.accept(report(1)));
  int calls = 0;
  // The idle report gives the view that is already stored, so the handler is not called again.
  rt.refresh(now, [&](const TrayDisplay&, const TrayTomatoState&, std::uint64_t) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rt.last_display()->tooltip, "番茄钟空闲");
}

TEST(TrayRuntimeLocks, ReportsAreAcceptedWhileARefreshHoldsTheViewLock) {
  TrayRuntime rt;
  // The two promises pin the order: entered tells that the handler is running, release lets it
  // return. Until then the ticker is inside refresh and holds the view lock.
  std::promise<void> entered;
  std::promise<void> release;
  auto release_future = release.get_future();
  std::thread ticker([&] {
    rt.refresh([] { return kNow; },
               [&](const TrayDisplay&, const TrayTomatoState&, std::uint64_t) {
                 entered.set_value();
                 release_future.wait();
               });
  });
  entered.get_future().wait();
  // The state lock is separate: accepting and snapshotting go through at once.
  auto accepted = std::async(std::launch::async, [&] { return rt.accept(report(1, TomatoStatus::running)); });
  // The task has its own thread through launch::async; a deferred one would never become ready
  // here. Five seconds is a ceiling, not a fixed wait.
  ASSERT_EQ(accepted.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(accepted.get());
  EXPECT_EQ(rt.snapshot().seq, 1u);
  // A second refresh has to wait for the view lock.
  auto second = std::async(std::launch::async, [&] {
    // A null handler is accepted when just the returned view is wanted.
    return rt.refresh([] { return kNow; }, nullptr).tooltip;
  });
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Must come before the join, because the ticker waits for it inside the handler. Once the lock
  // is free, the second refresh shows the running report accepted meanwhile, with 0 minutes
  // because that report has no end.
  release.set_value();
  ticker.join();
  EXPECT_EQ(second.get(), "专注中 · 剩 0 分钟");
}

TEST(TrayRuntimeLocks, ConcurrentReportsAndRefreshesEndOnTheLastStoredView) {
  TrayRuntime rt;
  std::atomic<std::int64_t> clock{kNow};
  auto now = [&] { return clock.load(); };
  std::mutex applied_mutex;
  std::vector<std::uint64_t> applied;  // generations in the order the "main thread" applied them
  // refresh calls this from two threads, so the vector has its own mutex. A generation is recorded
  // only when claim_generation accepts it.
  auto apply = [&](const TrayDisplay&, const TrayTomatoState&, std::uint64_t g) {
    if (rt.claim_generation(g)) {
      std::lock_guard lock(applied_mutex);
      applied.push_back(g);
    }
  };
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    while (!stop) {
      clock += 7;
      rt.refresh(now, apply);
    }
  });
  // This loop is the one source of reports and its numbers rise, so accept takes each of them. Odd
  // and even numbers alternate between running and completed, which keeps the view changing while
  // the ticker moves the clock by 7 ms a turn.
  for (std::uint64_t seq = 1; seq <= 2000; ++seq) {
    if (rt.accept(report(seq, seq % 2 ? TomatoStatus::running : TomatoStatus::completed, TomatoMode::work,
                         clock.load() + static_cast<std::int64_t>(seq) * 1000, clock.load() - 1000))) {
      rt.refresh(now, apply);
    }
  }
  stop = true;
  ticker.join();
  // The ticker has ended, so nothing can store a view between this refresh and the reads below,
  // and applied can be read without its mutex.
  const auto last = rt.refresh(now, apply);
  EXPECT_TRUE(same_view(*rt.last_display(), last));
  EXPECT_EQ(rt.snapshot().seq, 2000u);
  for (std::size_t i = 1; i < applied.size(); ++i) EXPECT_LT(applied[i - 1], applied[i]);
}

TEST(TrayRuntimeApply, NewerGenerationsWinWhateverOrderTheyArrive) {
  // claim_generation answers true only for a number above the highest one claimed: after 2, both 1
  // and a second 2 are refused, and 3 goes through.
  TrayRuntime rt;
  EXPECT_TRUE(rt.claim_generation(2));  // applied directly on the main thread
  EXPECT_FALSE(rt.claim_generation(1));  // queued earlier by the ticker, arrives late
  EXPECT_FALSE(rt.claim_generation(2));
  EXPECT_TRUE(rt.claim_generation(3));
}

TEST(TrayChangePlan, CarriesTextsItemsAndTheRightIcon) {
  // 32 by 32 pixels of 4 bytes each make 4096 bytes.
  platform::RgbaImage app_icon{std::vector<std::uint8_t>(4096, 7), 32, 32};
  auto state = report(1, TomatoStatus::running, TomatoMode::rest, kNow + 3 * kMin, kNow);
  state.items.toggle = {false, "切换工作"};

  const auto running = plan_tray_change(compute_tray_display(state, kNow), state, app_icon);
  EXPECT_EQ(running.tooltip, "休息中 · 剩 3 分钟");
  EXPECT_EQ(running.menu_title, "番茄钟 · 剩 3 分");
  EXPECT_EQ(running.labels, (std::array<std::string, 4>{"启动", "重置", "切换工作", "结束"}));
  // The flags are taken from the state's items, not worked out from the status: the last one, end,
  // stays off although the phase is running.
  EXPECT_EQ(running.enabled, (std::array<bool, 4>{true, true, false, false}));
  ASSERT_TRUE(running.icon.has_value());
  EXPECT_EQ(running.icon->rgba, tray_icon::render_tray_icon(3u, BadgeColor::rest)->rgba);

  // Idle has no badge to draw, so the plan uses the app icon, and without an app icon it carries
  // none.
  const auto idle = default_tray_state();
  const auto with_app_icon = plan_tray_change(compute_tray_display(idle, kNow), idle, app_icon);
  ASSERT_TRUE(with_app_icon.icon.has_value());
  EXPECT_EQ(with_app_icon.icon->rgba, app_icon.rgba);
  EXPECT_FALSE(plan_tray_change(compute_tray_display(idle, kNow), idle, std::nullopt).icon.has_value());
}
