/*
 * Builds what the tray shows from a Pomodoro state and a clock reading, with the delay until that
 * picture is due to change. The status picks one builder, each returning the same intermediate
 * record, and the saving suffix is added to the tooltip afterwards. Nothing is kept between calls,
 * so equal inputs give equal views.
 */
#include "lib/tray/display.h"

#include <algorithm>
#include <limits>

namespace orvela::tray {
namespace {

// a - b, held at the ends of the signed 64-bit range instead of wrapping.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_sub_overflow(a, b, &out)) {
    // With a negative b the true difference lies above the range, otherwise below it, so the sign
    // of b alone picks the end.
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return out;
}

// Refresh delays never go below 200 ms, so a view stuck at 0 minutes cannot spin the ticker.
std::uint64_t at_least_min(std::int64_t ms) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(ms, static_cast<std::int64_t>(kMinRefreshMs)));
}

struct Base {
  std::string tooltip;
  std::string menu_title;
  std::optional<std::uint32_t> badge;
  std::uint64_t delay;
  BadgeColor color;
};

BadgeColor mode_color(TomatoMode mode) {
  return mode == TomatoMode::rest ? BadgeColor::rest : BadgeColor::work;
}

Base idle_view(const TrayTomatoState& s) {
  return {"番茄钟空闲", "番茄钟", std::nullopt, kIdleRefreshMs, mode_color(s.mode)};
}

Base running_view(const TrayTomatoState& s, std::int64_t now_ms) {
  // A running phase without an end time counts as having nothing left: it shows 0 minutes and
  // refreshes at the shortest delay.
  const std::int64_t remaining = s.endsAtMs ? saturating_sub(*s.endsAtMs, now_ms) : 0;
  std::int64_t minutes = 0;
  std::uint64_t delay = kMinRefreshMs;
  if (remaining > 0) {
    // Rounded up: one millisecond left still shows one minute.
    const std::int64_t rest = remaining % kMinuteMs;
    // With 61,500 ms left the rest is 1,500, so 2 minutes are shown and the delay is 1,550 ms, 50
    // ms past the point where the count drops to 1.
    minutes = std::min<std::int64_t>(remaining / kMinuteMs + (rest != 0 ? 1 : 0), 99);
    // On an exact minute the shown count holds for one more whole minute, so the delay cannot come
    // from the rest, which is 0.
    delay = rest == 0 ? static_cast<std::uint64_t>(kMinuteMs + 50) : at_least_min(rest + 50);
  }
  const std::string m = std::to_string(minutes);
  const char* doing = s.mode == TomatoMode::rest ? "休息中 · 剩 " : "专注中 · 剩 ";
  return {std::string(doing) + m + " 分钟", "番茄钟 · 剩 " + m + " 分", static_cast<std::uint32_t>(minutes),
          delay, mode_color(s.mode)};
}

Base completed_view(const TrayTomatoState& s, std::int64_t now_ms) {
  std::string tooltip;
  if (s.mode == TomatoMode::rest) {
    tooltip = "休息已完成";
  } else {
    const std::int64_t overtime = s.endsAtMs ? saturating_sub(now_ms, *s.endsAtMs) : 0;
    tooltip = "工作已完成，待记录";
    if (overtime >= kMinuteMs) {
      tooltip += " · 已超 " + std::to_string(std::min<std::int64_t>(overtime / kMinuteMs, 999)) + " 分钟";
    }
  }
  std::uint32_t badge = 0;
  std::uint64_t delay = kMinRefreshMs;
  // The badge counts from the start of the phase, not from its end. Elapsed 125,000 ms gives badge
  // 2 and a delay of 55,050 ms; a missing or future start leaves badge 0 and the shortest delay.
  if (s.startedAtMs && now_ms >= *s.startedAtMs) {
    const std::int64_t elapsed = saturating_sub(now_ms, *s.startedAtMs);
    badge = static_cast<std::uint32_t>(std::min<std::int64_t>(elapsed / kMinuteMs, 99));
    delay = at_least_min(kMinuteMs + 50 - elapsed % kMinuteMs);
  }
  return {tooltip, "番茄钟 · 待记录", badge, delay, BadgeColor::completed};
}

}  // namespace

bool same_view(const TrayDisplay& a, const TrayDisplay& b) {
  return a.badge == b.badge && a.badge_color == b.badge_color && a.tooltip == b.tooltip &&
         a.menu_title == b.menu_title;
}

TrayDisplay compute_tray_display(const TrayTomatoState& state, std::int64_t now_ms) {
  Base base;
  switch (state.status) {
    case TomatoStatus::running:
      base = running_view(state, now_ms);
      break;
    case TomatoStatus::completed:
      base = completed_view(state, now_ms);
      break;
    case TomatoStatus::idle:
    // A status value outside the enumerators is shown as idle.
    default:
      base = idle_view(state);
      break;
  }
  if (state.submitting) base.tooltip += " · 正在保存记录";
  return {std::move(base.tooltip), std::move(base.menu_title), base.badge, base.delay, base.color};
}

}  // namespace orvela::tray
