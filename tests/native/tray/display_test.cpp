/*
 * Checks what the tray shows for a given state and moment, and how long to wait before the next
 * refresh. make builds a state, the tables pair it with a clock value and the expected texts,
 * badge, colour and delay, and check compares them with compute_tray_display. The time is passed
 * in, so results do not depend on the machine's clock. The last test covers same_view, which
 * decides whether two displays look the same.
 */
#include "lib/tray/display.h"
#include "support/tray_states.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvela::tray;

namespace {

using orvela::test_support::tray_state;
constexpr std::int64_t kNow = orvela::test_support::kTrayNowMs;
constexpr std::int64_t kMin = orvela::test_support::kMinuteMs;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLow = std::numeric_limits<std::int64_t>::min();

// Takes the end before the start, the reverse of TrayReport's order; both are optional integers,
// so swapped arguments would still compile. The sequence number stays 0 and the menu items keep
// their defaults.
TrayTomatoState make(TomatoStatus status, TomatoMode mode, std::optional<std::int64_t> ends,
                     std::optional<std::int64_t> started, bool submitting = false) {
  return tray_state({.status = status, .mode = mode, .startedAtMs = started, .endsAtMs = ends, .submitting = submitting});
}

struct Case {
  const char* name;
  TrayTomatoState state;
  std::int64_t now;
  const char* tooltip;
  const char* menu_title;
  // Empty means no badge, as when idle; 0 is a badge that shows zero, as when a running phase has
  // reached its end.
  std::optional<std::uint32_t> badge;
  BadgeColor color;
  // Milliseconds to the next refresh. For a phase that is not idle the tables expect 50 ms beyond
  // the next change of the badge minute, and at least 200.
  std::uint64_t delay;
};

void check(const Case& c) {
  SCOPED_TRACE(c.name);
  const auto d = compute_tray_display(c.state, c.now);
  EXPECT_EQ(d.tooltip, c.tooltip);
  EXPECT_EQ(d.menu_title, c.menu_title);
  EXPECT_EQ(d.badge, c.badge);
  EXPECT_EQ(d.badge_color, c.color);
  EXPECT_EQ(d.next_refresh_ms, c.delay);
  // Holds for every case, whatever delay it expects: a refresh comes no sooner than 200 ms and no
  // later than a full minute plus 50 ms.
  EXPECT_GE(d.next_refresh_ms, 200u);
  EXPECT_LE(d.next_refresh_ms, 60050u);
}

using S = TomatoStatus;
using M = TomatoMode;
using C = BadgeColor;

}  // namespace

TEST(TrayDisplay, IdleIgnoresTimesAndColoursByMode) {
  // Idle has nothing to count, so times left in the state change neither the texts, the missing
  // badge nor the fixed 30 s delay. The mode still sets the colour, and submitting adds a suffix
  // to the tooltip but not to the menu title.
  const Case cases[] = {
      {"default state", default_tray_state(), kNow, "番茄钟空闲", "番茄钟", std::nullopt, C::work, 30000},
      {"idle rest", make(S::idle, M::rest, std::nullopt, std::nullopt), kNow, "番茄钟空闲", "番茄钟",
       std::nullopt, C::rest, 30000},
      {"idle with times", make(S::idle, M::work, kNow + 5 * kMin, kNow - kMin), kNow, "番茄钟空闲", "番茄钟",
       std::nullopt, C::work, 30000},
      {"idle submitting", make(S::idle, M::work, std::nullopt, std::nullopt, true), kNow,
       "番茄钟空闲 · 正在保存记录", "番茄钟", std::nullopt, C::work, 30000},
  };
  for (const auto& c : cases) check(c);
}

TEST(TrayDisplay, RunningCountsDownWholeMinutesRoundedUp) {
  // Minutes are rounded up and capped at 99, and the delay is the time to the next whole minute
  // plus 50 ms, at least 200. With 60151 ms left the badge is 2, the change to 1 is 151 ms away
  // and the delay is 201; with 60000 left the badge is 1 and the delay 60050. An end that is
  // missing or past gives 0 and 200.
  const Case cases[] = {
      {"1 ms left", make(S::running, M::work, kNow + 1, kNow), kNow, "专注中 · 剩 1 分钟", "番茄钟 · 剩 1 分", 1u,
       C::work, 200},
      {"150 ms past a minute", make(S::running, M::work, kNow + kMin + 150, kNow), kNow, "专注中 · 剩 2 分钟",
       "番茄钟 · 剩 2 分", 2u, C::work, 200},
      {"151 ms past a minute", make(S::running, M::work, kNow + kMin + 151, kNow), kNow, "专注中 · 剩 2 分钟",
       "番茄钟 · 剩 2 分", 2u, C::work, 201},
      {"exactly one minute", make(S::running, M::work, kNow + kMin, kNow), kNow, "专注中 · 剩 1 分钟",
       "番茄钟 · 剩 1 分", 1u, C::work, 60050},
      {"one minute and 1 ms", make(S::running, M::work, kNow + kMin + 1, kNow), kNow, "专注中 · 剩 2 分钟",
       "番茄钟 · 剩 2 分", 2u, C::work, 200},
      {"25 minutes", make(S::running, M::work, kNow + 25 * kMin, kNow), kNow, "专注中 · 剩 25 分钟",
       "番茄钟 · 剩 25 分", 25u, C::work, 60050},
      {"24:59", make(S::running, M::work, kNow + 24 * kMin + 59000, kNow), kNow, "专注中 · 剩 25 分钟",
       "番茄钟 · 剩 25 分", 25u, C::work, 59050},
      {"100 minutes caps at 99", make(S::running, M::work, kNow + 100 * kMin, kNow), kNow, "专注中 · 剩 99 分钟",
       "番茄钟 · 剩 99 分", 99u, C::work, 60050},
      {"98 minutes and 1 ms caps at 99", make(S::running, M::work, kNow + 98 * kMin + 1, kNow), kNow,
       "专注中 · 剩 99 分钟", "番茄钟 · 剩 99 分", 99u, C::work, 200},
      {"rest 5 minutes", make(S::running, M::rest, kNow + 5 * kMin, kNow), kNow, "休息中 · 剩 5 分钟",
       "番茄钟 · 剩 5 分", 5u, C::rest, 60050},
      {"end reached", make(S::running, M::work, kNow, kNow - kMin), kNow, "专注中 · 剩 0 分钟",
       "番茄钟 · 剩 0 分", 0u, C::work, 200},
      {"end in the past", make(S::running, M::rest, kNow - 3 * kMin, kNow - 8 * kMin), kNow,
       "休息中 · 剩 0 分钟", "番茄钟 · 剩 0 分", 0u, C::rest, 200},
      {"no end", make(S::running, M::work, std::nullopt, std::nullopt), kNow, "专注中 · 剩 0 分钟",
       "番茄钟 · 剩 0 分", 0u, C::work, 200},
      {"submitting", make(S::running, M::work, kNow + 3 * kMin, kNow, true), kNow,
       "专注中 · 剩 3 分钟 · 正在保存记录", "番茄钟 · 剩 3 分", 3u, C::work, 60050},
  };
  for (const auto& c : cases) check(c);
}

TEST(TrayDisplay, CompletedCountsOvertimeAndElapsedMinutes) {
  // Two counts run here. Overtime runs from the end, is rounded down, shows only for work and from
  // one full minute on, and stops at 999. The badge counts whole minutes from the start, up to 99,
  // and the delay follows the start too: at 25:59.849 elapsed the next minute is 151 ms away, so
  // the delay is 201. A start that is missing or in the future gives 0 and 200.
  const Case cases[] = {
      {"work, 59999 ms over", make(S::completed, M::work, kNow - 59999, kNow - 25 * kMin), kNow,
       "工作已完成，待记录", "番茄钟 · 待记录", 25u, C::completed, 60050},
      {"work, one minute over", make(S::completed, M::work, kNow - kMin, kNow - 26 * kMin), kNow,
       "工作已完成，待记录 · 已超 1 分钟", "番茄钟 · 待记录", 26u, C::completed, 60050},
      {"work, two hours over", make(S::completed, M::work, kNow - 120 * kMin, kNow - 145 * kMin), kNow,
       "工作已完成，待记录 · 已超 120 分钟", "番茄钟 · 待记录", 99u, C::completed, 60050},
      {"work, 1000 minutes over caps at 999", make(S::completed, M::work, kNow - 1000 * kMin, std::nullopt),
       kNow, "工作已完成，待记录 · 已超 999 分钟", "番茄钟 · 待记录", 0u, C::completed, 200},
      {"work, end in the future", make(S::completed, M::work, kNow + 5 * kMin, kNow), kNow,
       "工作已完成，待记录", "番茄钟 · 待记录", 0u, C::completed, 60050},
      {"work, no end", make(S::completed, M::work, std::nullopt, kNow - kMin), kNow, "工作已完成，待记录",
       "番茄钟 · 待记录", 1u, C::completed, 60050},
      {"rest, long over", make(S::completed, M::rest, kNow - 50 * kMin, kNow - 55 * kMin), kNow, "休息已完成",
       "番茄钟 · 待记录", 55u, C::completed, 60050},
      {"started 25:59.9 ago", make(S::completed, M::work, kNow, kNow - 25 * kMin - 59900), kNow,
       "工作已完成，待记录", "番茄钟 · 待记录", 25u, C::completed, 200},
      {"started 25:59.85 ago", make(S::completed, M::work, kNow, kNow - 25 * kMin - 59850), kNow,
       "工作已完成，待记录", "番茄钟 · 待记录", 25u, C::completed, 200},
      {"started 25:59.849 ago", make(S::completed, M::work, kNow, kNow - 25 * kMin - 59849), kNow,
       "工作已完成，待记录", "番茄钟 · 待记录", 25u, C::completed, 201},
      {"started now", make(S::completed, M::work, kNow, kNow), kNow, "工作已完成，待记录", "番茄钟 · 待记录", 0u,
       C::completed, 60050},
      {"started three hours ago", make(S::completed, M::rest, kNow, kNow - 180 * kMin), kNow, "休息已完成",
       "番茄钟 · 待记录", 99u, C::completed, 60050},
      {"start in the future", make(S::completed, M::work, kNow, kNow + 1), kNow, "工作已完成，待记录",
       "番茄钟 · 待记录", 0u, C::completed, 200},
      {"no start", make(S::completed, M::rest, kNow, std::nullopt), kNow, "休息已完成", "番茄钟 · 待记录", 0u,
       C::completed, 200},
      {"submitting", make(S::completed, M::work, kNow - 2 * kMin, kNow - 27 * kMin, true), kNow,
       "工作已完成，待记录 · 已超 2 分钟 · 正在保存记录", "番茄钟 · 待记录", 27u, C::completed, 60050},
  };
  for (const auto& c : cases) check(c);
}

// The third case starts at the lowest value with the clock at the highest. The held difference is
// 55807 ms into its minute, so 4193 ms remain and the delay is 4243. Negative differences count as
// nothing left or nothing elapsed, which gives a badge of 0 and a delay of 200.
TEST(TrayDisplay, AbsurdTimesNeitherOverflowNorTrap) {
  // Differences that leave the signed 64-bit range are held at its ends.
  const Case cases[] = {
      {"running, end at the far future, now at the far past", make(S::running, M::work, kMax, kLow), kLow,
       "专注中 · 剩 99 分钟", "番茄钟 · 剩 99 分", 99u, C::work, 55857},  // the saturated difference ends 55807 ms into a minute
      {"running, end at the far past", make(S::running, M::rest, kLow, kMax), kMax, "休息中 · 剩 0 分钟",
       "番茄钟 · 剩 0 分", 0u, C::rest, 200},
      {"completed work, overtime beyond the range", make(S::completed, M::work, kLow, kLow), kMax,
       "工作已完成，待记录 · 已超 999 分钟", "番茄钟 · 待记录", 99u, C::completed, 4243},
      {"completed, start at the far future", make(S::completed, M::work, kMax, kMax), kLow,
       "工作已完成，待记录", "番茄钟 · 待记录", 0u, C::completed, 200},
  };
  for (const auto& c : cases) check(c);
}

TEST(TrayDisplay, SameViewIgnoresOnlyTheDelay) {
  // Five minutes are left, so the base has badge 5 and a delay of 60050; the values set below must
  // differ from the base to count as a change.
  const auto base = compute_tray_display(make(S::running, M::work, kNow + 5 * kMin, kNow), kNow);
  auto later = base;
  later.next_refresh_ms = 200;
  EXPECT_TRUE(same_view(base, later));

  struct Change {
    const char* name;
    void (*apply)(TrayDisplay&);
  };
  const Change changes[] = {
      {"tooltip", [](TrayDisplay& d) { d.tooltip += " "; }},
      {"menu title", [](TrayDisplay& d) { d.menu_title = "番茄钟"; }},
      {"badge value", [](TrayDisplay& d) { d.badge = 4u; }},
      {"badge gone", [](TrayDisplay& d) { d.badge.reset(); }},
      {"colour", [](TrayDisplay& d) { d.badge_color = BadgeColor::rest; }},
  };
  for (const auto& c : changes) {
    // A fresh copy for each change, so that one altered field alone must make the views differ.
    auto other = base;
    c.apply(other);
    EXPECT_FALSE(same_view(base, other)) << c.name;
  }
  // Idle work and idle rest differ only in colour, and that alone makes them different views.
  EXPECT_FALSE(same_view(compute_tray_display(make(S::idle, M::work, std::nullopt, std::nullopt), kNow),
                         compute_tray_display(make(S::idle, M::rest, std::nullopt, std::nullopt), kNow)));
}
