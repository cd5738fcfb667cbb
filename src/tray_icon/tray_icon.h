#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rgba_image.h"

namespace orvela::tray_icon {

// Background of the minutes badge; the numeric values are stable (the tray view compares them
// and the mode's ordinal selects work or rest).
enum class BadgeColor : std::uint8_t { work = 0, rest = 1, completed = 2 };

inline constexpr int kIconSize = 32;

// Draws the tray icon that shows `badge` minutes (capped at 99) in white block digits on a
// rounded square of the badge colour. No badge gives no image: the caller then shows the
// application's default icon.
std::optional<platform::RgbaImage> render_tray_icon(std::optional<std::uint32_t> badge, BadgeColor color);

}  // namespace orvela::tray_icon
