/*
 * Compares rendered tray badges with hand-drawn text images, pixel by pixel. The case table feeds
 * expect_matches_golden, which loads the drawing, turns each character into a colour with
 * expected_pixel and checks the matching icon pixels read by pixel_at. The background colour
 * travels beside the drawing's name, so one drawing serves several badge colours. Two further
 * tests need no drawing: one for the absent badge, one for the spacing of two digits.
 */
#include "tray_icon/tray_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using orvela::tray_icon::BadgeColor;
using orvela::tray_icon::render_tray_icon;
using orvela::platform::RgbaImage;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

constexpr Pixel kBlue{24, 144, 255, 255};
constexpr Pixel kGreen{56, 158, 13, 255};
constexpr Pixel kRedOrange{217, 79, 48, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kClear{0, 0, 0, 0};

// A golden image is 16 lines of 16 characters, drawn by hand: '.' transparent, 'B' badge
// colour, 'W' white. Each character stands for a 2 x 2 block of the 32 x 32 icon.
std::vector<std::string> load_golden(const std::string& name) {
  // A file that cannot be opened gives no rows, so it shows up as a failed row count in
  // expect_matches_golden.
  std::ifstream in(std::string(GOLDEN_DIR) + "/" + name);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

Pixel pixel_at(const RgbaImage& image, int x, int y) {
  // Pixels lie row by row, four bytes each: (2, 6) in a 32-wide icon starts at byte (6 * 32 + 2) *
  // 4 = 776.
  const auto at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

Pixel expected_pixel(char c, Pixel background) {
  switch (c) {
    case 'W':
      return kWhite;
    case 'B':
      return background;
    // Any character other than 'W' and 'B' is expected to be clear, not just '.'.
    default:
      return kClear;
  }
}

void expect_matches_golden(const RgbaImage& image, const std::string& golden, Pixel background) {
  const auto rows = load_golden(golden);
  // A failed ASSERT leaves only this helper, so the calling loop still goes on to its next case.
  // The size checks come first because the pixel loop indexes by them.
  ASSERT_EQ(rows.size(), 16u) << golden;
  ASSERT_EQ(image.width, 32u);
  ASSERT_EQ(image.height, 32u);
  ASSERT_EQ(image.rgba.size(), 4096u);
  int mismatches = 0;
  for (int y = 0; y < 32; ++y) {
    ASSERT_EQ(rows[static_cast<std::size_t>(y / 2)].size(), 16u) << golden << " row " << y / 2;
    for (int x = 0; x < 32; ++x) {
      const char c = rows[static_cast<std::size_t>(y / 2)][static_cast<std::size_t>(x / 2)];
      // The counter grows only for pixels that differ. The first five are reported one by one; the
      // total is checked after the loops.
      if (pixel_at(image, x, y) != expected_pixel(c, background) && ++mismatches <= 5) {
        ADD_FAILURE() << golden << ": pixel (" << x << ", " << y << ") differs from '" << c << "'";
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << golden;
}

}  // namespace

TEST(TrayIcon, NoBadgeGivesNoImageWhateverTheColour) {
  for (auto color : {BadgeColor::work, BadgeColor::rest, BadgeColor::completed}) {
    EXPECT_FALSE(render_tray_icon(std::nullopt, color).has_value());
  }
}

TEST(TrayIcon, DrawsTheMinutesLikeTheGoldenImages) {
  struct Case {
    std::uint32_t badge;
    BadgeColor color;
    const char* golden;
    Pixel background;
  };
  const Case cases[] = {
      {0, BadgeColor::work, "badge_0.txt", kBlue},
      {7, BadgeColor::rest, "badge_7.txt", kGreen},
      {25, BadgeColor::work, "badge_25.txt", kBlue},
      {25, BadgeColor::completed, "badge_25.txt", kRedOrange},
      {99, BadgeColor::rest, "badge_99.txt", kGreen},
      // Anything above 99 is drawn as 99, the largest number that fits.
      {100, BadgeColor::work, "badge_99.txt", kBlue},
      {std::numeric_limits<std::uint32_t>::max(), BadgeColor::completed, "badge_99.txt", kRedOrange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.badge);
    const auto image = render_tray_icon(c.badge, c.color);
    ASSERT_TRUE(image.has_value());
    expect_matches_golden(*image, c.golden, c.background);
  }
}

TEST(TrayIcon, TwoDigitsKeepTheMiddleColumnsAndTheBordersFree) {
  // 42: "4" on canvas columns 1-6, "2" on 9-14; columns 0, 7, 8 and 15 and rows outside
  // 3-12 of the canvas never carry digit pixels.
  const auto image = render_tray_icon(42, BadgeColor::work);
  ASSERT_TRUE(image.has_value());
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int cx = x / 2;
      const int cy = y / 2;
      const bool free_column = cx == 0 || cx == 7 || cx == 8 || cx == 15;
      const bool free_row = cy < 3 || cy > 12;
      if (free_column || free_row) {
        // Only white is ruled out here, since these cells may hold either badge colour or
        // transparency.
        EXPECT_NE(pixel_at(*image, x, y), kWhite) << x << "," << y;
      }
    }
  }
  // The top rows of "4" (mask 5) and "2" (mask 7) on canvas row 3.
  EXPECT_EQ(pixel_at(*image, 2, 6), kWhite);
  // Mask 5 is binary 101 and each bit is two canvas columns wide, or four icon pixels. So x = 2
  // and x = 10 (canvas columns 1 and 5) are white, while x = 6 (column 3) shows the background.
  // Mask 7 is 111, so all three samples of the "2" are white.
  EXPECT_EQ(pixel_at(*image, 6, 6), kBlue);
  EXPECT_EQ(pixel_at(*image, 10, 6), kWhite);
  EXPECT_EQ(pixel_at(*image, 18, 6), kWhite);
  EXPECT_EQ(pixel_at(*image, 22, 6), kWhite);
  EXPECT_EQ(pixel_at(*image, 26, 6), kWhite);
}
