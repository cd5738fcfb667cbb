/*
 * Draws the icon by supersampling: each pixel of a 32 x 32 grid asks sample for the colour at 16
 * points, then stores the average colour of the points hit and their share as alpha. Shapes are
 * given in pixel units around the centre (16, 16), so their constants are tied to that size.
 */
#include "window_icon.h"

#include <algorithm>
#include <cmath>

namespace orvela::context {

namespace {
struct Colour {
  double r, g, b;
};
constexpr Colour kDisc{0.93, 0.97, 0.91};
constexpr Colour kRing{0.20, 0.55, 0.27};
constexpr Colour kLeaf{0.30, 0.69, 0.31};
constexpr Colour kStem{0.18, 0.45, 0.20};

// Inside an ellipse centred at (cx, cy) with half-axes a, b, turned by `angle` radians.
bool in_ellipse(double x, double y, double cx, double cy, double a, double b, double angle) {
  // Shifts the point to the centre and turns it back by the angle, so the plain ellipse equation
  // applies; a and b must not be zero.
  const double dx = x - cx, dy = y - cy;
  const double u = dx * std::cos(angle) + dy * std::sin(angle);
  const double v = -dx * std::sin(angle) + dy * std::cos(angle);
  return (u * u) / (a * a) + (v * v) / (b * b) <= 1.0;
}

// Colour and coverage of one sample point, or nothing when it is outside the emblem.
bool sample(double x, double y, Colour& out) {
  const double r = std::hypot(x - 16.0, y - 16.0);
  if (r > 15.5) return false;
  out = r > 13.8 ? kRing : kDisc;
  // Later shapes paint over earlier ones: leaves cover the stem, and the soil line covers both.
  if (std::fabs(x - 16.0) <= 1.1 && y >= 13.0 && y <= 26.0) out = kStem;
  if (in_ellipse(x, y, 11.2, 12.6, 5.6, 2.7, 0.55)) out = kLeaf;
  if (in_ellipse(x, y, 20.6, 10.4, 5.8, 2.8, -0.62)) out = kLeaf;
  if (y >= 25.0 && y <= 27.0 && std::fabs(x - 16.0) <= 6.0) out = kStem;  // soil line
  return true;
}
}  // namespace

platform::RgbaImage draw_default_window_icon() {
  constexpr int kSize = 32, kSub = 4;  // 4 x 4 samples per pixel for smooth edges
  platform::RgbaImage icon;
  icon.width = icon.height = kSize;
  icon.rgba.assign(std::size_t{kSize} * kSize * 4, 0);
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      double r = 0, g = 0, b = 0;
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          Colour c;
          if (sample(px + (sx + 0.5) / kSub, py + (sy + 0.5) / kSub, c)) {
            r += c.r;
            g += c.g;
            b += c.b;
            ++hits;
          }
        }
      }
      // Skipping keeps the pixel fully transparent and avoids dividing by zero below.
      if (hits == 0) continue;
      std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(py) * kSize + static_cast<std::size_t>(px)) * 4];
      // Dividing by the hits rather than by 16 keeps edge colours undimmed; only alpha fades, so 4
      // hits give 64.
      p[0] = static_cast<std::uint8_t>(std::lround(255.0 * r / hits));
      p[1] = static_cast<std::uint8_t>(std::lround(255.0 * g / hits));
      p[2] = static_cast<std::uint8_t>(std::lround(255.0 * b / hits));
      p[3] = static_cast<std::uint8_t>(std::lround(255.0 * hits / (kSub * kSub)));
    }
  }
  return icon;
}

}  // namespace orvela::context
