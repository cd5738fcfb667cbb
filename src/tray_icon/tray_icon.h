#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace orvela::tray_icon {

// Background of the minutes badge; the numeric values are stable (the tray view compares them
// and the mode's ordinal selects work or rest).
enum class BadgeColor : std::uint8_t { work = 0, rest = 1, completed = 2 };

inline constexpr int kIconSize = 32;

// A straight-alpha RGBA image, rows from the top, four bytes a pixel.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Draws the tray icon that shows `badge` minutes (capped at 99) in white block digits on a
// rounded square of the badge colour. No badge gives no image: the caller then shows the
// application's default icon.
std::optional<RgbaImage> render_tray_icon(std::optional<std::uint32_t> badge, BadgeColor color);

}  // namespace orvela::tray_icon
