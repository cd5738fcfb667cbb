#include "tray_icon/tray_icon.h"

#include <algorithm>
#include <array>
#include <string>

namespace orvela::tray_icon {
namespace {

constexpr int kCanvas = 16;  // drawn at 16 x 16, then doubled
constexpr int kScale = kIconSize / kCanvas;

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kTransparent{0, 0, 0, 0};

constexpr Rgba palette(BadgeColor color) {
  switch (color) {
    case BadgeColor::rest:
      return {56, 158, 13, 255};  // #389E0D
    case BadgeColor::completed:
      return {217, 79, 48, 255};  // #D94F30
    case BadgeColor::work:
      break;
  }
  return {24, 144, 255, 255};  // #1890FF; also the fallback for a value outside the enum
}

// 3 x 5 block digits; each row is a mask where 4 is the left column and 1 the right one.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kGlyphs{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

constexpr int kGlyphWidth = 6;  // 3 columns of 2 pixels
constexpr int kGlyphTop = 3;

using Canvas = std::array<std::array<Rgba, kCanvas>, kCanvas>;

void fill_background(Canvas& canvas, Rgba colour) {
  for (auto& row : canvas) row.fill(colour);
  // Cutting the corners away rounds the square a little.
  canvas[0][0] = canvas[0][kCanvas - 1] = kTransparent;
  canvas[kCanvas - 1][0] = canvas[kCanvas - 1][kCanvas - 1] = kTransparent;
}

void draw_digit(Canvas& canvas, int digit, int left) {
  const auto& glyph = kGlyphs[static_cast<std::size_t>(digit)];
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 3; ++c) {
      if ((glyph[static_cast<std::size_t>(r)] & (4 >> c)) == 0) continue;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int x = left + 2 * c + dx;
          const int y = kGlyphTop + 2 * r + dy;
          if (x < 0 || x >= kCanvas || y < 0 || y >= kCanvas) continue;
          canvas[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = kWhite;
        }
      }
    }
  }
}

}  // namespace

std::optional<platform::RgbaImage> render_tray_icon(std::optional<std::uint32_t> badge, BadgeColor color) {
  if (!badge) return std::nullopt;
  const std::string digits = std::to_string(std::min<std::uint32_t>(*badge, 99));
  const int count = static_cast<int>(digits.size());
  const int gap = count >= 2 ? 2 : 0;
  const int width = kGlyphWidth * count + gap * (count - 1);
  const int x0 = width <= kCanvas ? (kCanvas - width) / 2 : 0;

  Canvas canvas{};
  fill_background(canvas, palette(color));
  for (int i = 0; i < count; ++i) {
    draw_digit(canvas, digits[static_cast<std::size_t>(i)] - '0', x0 + i * (kGlyphWidth + gap));
  }

  platform::RgbaImage image;
  image.width = static_cast<std::uint32_t>(kIconSize);
  image.height = static_cast<std::uint32_t>(kIconSize);
  image.rgba.reserve(std::size_t{kIconSize} * kIconSize * 4);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const Rgba p = canvas[static_cast<std::size_t>(y / kScale)][static_cast<std::size_t>(x / kScale)];
      image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return image;
}

}  // namespace orvela::tray_icon
