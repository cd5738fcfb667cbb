#pragma once
// The default window icon: our emblem, a green sprout, drawn at 32 x 32 RGBA.
#include <cstdint>
#include <vector>

namespace orvela::context {

struct RgbaIcon {
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const RgbaIcon&) const = default;
};

RgbaIcon draw_default_window_icon();

}  // namespace orvela::context
