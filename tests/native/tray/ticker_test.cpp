#include "lib/tray/ticker.h"
#include "support/tray_states.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvela::tray;

namespace {

constexpr std::int64_t kStart = orvela::test_support::kTrayNowMs;
constexpr std::int64_t kMin = orvela::test_support::kMinuteMs;

// A clock that only moves when the ticker sleeps; every refresh is recorded with its badge.
struct FakeTicker {
  TrayRuntime runtime;
  std::int64_t now = kStart;
  std::vector<std::uint64_t> sleeps;
  std::vector<std::optional<std::uint32_t>> shown;  // badge of each view the refreshes applied
  int refreshes = 0;

  TickerHooks hooks() {
    return {[this] { return now; },
            [this](std::uint64_t ms) {
              sleeps.push_back(ms);
              now += static_cast<std::int64_t>(ms);
            },
            [this] { refresh(); }};
  }
  void refresh() {
    ++refreshes;
    runtime.refresh([this] { return now; },
                    [this](const TrayDisplay& v, const TrayTomatoState&, std::uint64_t) { shown.push_back(v.badge); });
  }
  void run_until(std::int64_t end) {
    const auto h = hooks();
    run_tray_ticker(runtime, h, [&] { return now < end; });
  }
};

TrayTomatoState work_phase(std::uint64_t seq, std::int64_t started, std::int64_t minutes) {
  return orvela::test_support::tray_state(
      {.seq = seq, .status = TomatoStatus::running, .startedAtMs = started, .endsAtMs = started + minutes * kMin});
}

}  // namespace

TEST(TrayTicker, IdleWakesEveryThirtySecondsAndChangesNothing) {
  FakeTicker t;
  t.refresh();  // the set-up routine's refresh
  t.run_until(kStart + 10 * kMin);
  EXPECT_EQ(t.sleeps, std::vector<std::uint64_t>(20, 30000));
  EXPECT_EQ(t.refreshes, 21);
  EXPECT_EQ(t.shown.size(), 1u);  // only the first refresh touched the tray
}

TEST(TrayTicker, FollowsAWholeTwentyFiveMinutePhaseMinuteByMinute) {
  FakeTicker t;
  ASSERT_TRUE(t.runtime.accept(work_phase(1, kStart, 25)));
  t.refresh();  // the command's own refresh shows 25 at once
  t.run_until(kStart + 25 * kMin + 1000);

  // 50 ms after each minute turns; then, once the end has passed, every 200 ms.
  std::vector<std::uint64_t> expected{60050};
  expected.insert(expected.end(), 24, 60000);
  while (expected.size() < t.sleeps.size()) expected.push_back(200);
  EXPECT_EQ(t.sleeps, expected);
  ASSERT_GT(t.sleeps.size(), 25u);

  std::vector<std::optional<std::uint32_t>> badges;
  for (std::uint32_t m = 25;; --m) {
    badges.emplace_back(m);
    if (m == 0) break;
  }
  EXPECT_EQ(t.shown, badges);  // the 200 ms wake-ups at 0 change nothing
}

TEST(TrayTicker, AReportDuringTheIdleSleepSetsTheTimingFromTheNextCycle) {
  FakeTicker t;
  t.refresh();
  const auto h = t.hooks();
  TickerHooks during = h;
  during.sleep_ms = [&](std::uint64_t ms) {
    h.sleep_ms(10000);  // the user starts a Pomodoro 10 s into the idle sleep
    ASSERT_TRUE(t.runtime.accept(work_phase(1, t.now, 25)));
    t.refresh();
    h.sleep_ms(ms - 10000);
  };
  EXPECT_EQ(run_ticker_cycle(t.runtime, during), 30000u);
  EXPECT_EQ(t.shown, (std::vector<std::optional<std::uint32_t>>{std::nullopt, 25u}));
  // 20 s into the phase: 24 minutes 40 s left, so the next wake-up is 50 ms after 24 shows.
  EXPECT_EQ(run_ticker_cycle(t.runtime, t.hooks()), 40050u);
  EXPECT_EQ(t.shown.back(), 24u);
}

TEST(TrayTicker, AClockSetDuringTheSleepDoesNotStretchIt) {
  FakeTicker t;
  ASSERT_TRUE(t.runtime.accept(work_phase(1, kStart, 25)));
  t.refresh();
  auto h = t.hooks();
  h.sleep_ms = [&](std::uint64_t ms) {
    t.sleeps.push_back(ms);
    t.now -= 3600000;  // wall clock set back an hour
  };
  EXPECT_EQ(run_ticker_cycle(t.runtime, h), 60050u);
  EXPECT_EQ(t.shown.back(), 85u);  // the refresh after it uses the new time: 25 + 60 minutes left
}
