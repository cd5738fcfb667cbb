#pragma once
// The one picture type: window icons, the tray icon and its badges all travel as this.
#include <cstdint>
#include <vector>

namespace orvela::platform {

// 8-bit R, G, B, A per pixel (straight alpha), rows top to bottom; rgba.size() == width * height * 4.
struct RgbaImage {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool valid() const { return width > 0 && height > 0 && rgba.size() == std::size_t{width} * height * 4; }
  bool operator==(const RgbaImage&) const = default;
};

}  // namespace orvela::platform
