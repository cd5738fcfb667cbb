#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace orvela::commands {

// The primary monitor as the window system reports it: full size in physical pixels.
struct MonitorGeometry {
  double width_px = 0;
  double height_px = 0;
  double scale = 1;
};

inline constexpr double kPopupWidth = 400;
inline constexpr double kPopupHeight = 150;
inline constexpr std::string_view kPopupTitle = "Orvela提醒";
inline constexpr std::string_view kDefaultNoticeKind = "tomato-work";

// "notification-" + kind + "-" + whole seconds since the Unix epoch.
std::string popup_label(std::string_view kind, std::int64_t epoch_seconds);

// "index.html#/notification?title=…&body=…&type=<kind>"; title and body percent-encoded. The kind
// is encoded as well, so a kind holding "&" or "#" cannot add query parameters.
std::string popup_address(std::string_view title, std::string_view body, std::string_view kind);

// 20 logical pixels from the right and 60 from the bottom of the primary monitor; (800, 600)
// when no monitor is known or its figures are unusable.
platform::LogicalPosition popup_position(const std::optional<MonitorGeometry>& primary);

// The pop-up window: hidden until its page asks to be shown, undecorated, transparent, above the
// others, out of the task bar, not taking the focus, fixed in size.
platform::WindowOptions popup_spec(std::string_view title, std::string_view body, std::string_view kind,
                     std::int64_t epoch_seconds, const std::optional<MonitorGeometry>& primary);

}  // namespace orvela::commands
