#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Each pop-up window boots the whole page application: a burst of messages must not become a
// burst of windows. The message itself is never lost (the bell counts it), only its window.
inline constexpr std::size_t kMaxLivePopups = 3;

// The kind the page gives the pop-up of a message the service pushed. The page counts every such
// message in the bell before it asks, so one held back is not kept waiting for room; a pop-up of
// any other kind the page asks for (a Pomodoro phase's end) waits, as the shell's reminders do.
inline constexpr std::string_view kPushedMessageKind = "reminder";

enum class PopupAdmission {
  open,    // a window of its own
  merged,  // a pop-up of the same kind from the same second is up and stands for this one
  held,    // kMaxLivePopups pop-ups are up: it waits for room, or a pushed message waits in the bell
};

// Whether the pop-up labelled `label` gets a window, given the labels of every window there is.
PopupAdmission admit_popup(std::string_view label, const std::vector<std::string>& window_labels);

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
