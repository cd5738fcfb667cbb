#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "lib/tray/state.h"
#include "tray_icon/tray_icon.h"

namespace orvela::tray {

using tray_icon::BadgeColor;

// What the tray shows of the Pomodoro, and how long until that can next change.
struct TrayDisplay {
  std::string tooltip;
  std::string menu_title;
  std::optional<std::uint32_t> badge;
  std::uint64_t next_refresh_ms = 0;
  BadgeColor badge_color = BadgeColor::work;
};

// Two views look the same when everything but the refresh delay matches; the tray is only
// touched when this is false.
bool same_view(const TrayDisplay& a, const TrayDisplay& b);

inline constexpr std::uint64_t kMinRefreshMs = 200;
inline constexpr std::uint64_t kIdleRefreshMs = 30000;
inline constexpr std::int64_t kMinuteMs = 60000;

// The view of `state` at `now_ms` (milliseconds since the Unix epoch). Pure: no clock, no lock.
// Differences of absurd times saturate instead of overflowing.
TrayDisplay compute_tray_display(const TrayTomatoState& state, std::int64_t now_ms);

}  // namespace orvela::tray
