#include <gtest/gtest.h>

#include "platform/window_fit.h"

using orvela::platform::fit_frame_to_work_area;
using orvela::platform::Rect;

TEST(WindowFit, AFrameIsShrunkAndMovedIntoTheWorkArea) {
  const Rect screen{0, 0, 1280, 800};
  const Rect with_panel{0, 30, 1366, 738};  // a laptop screen with a top panel
  struct Case {
    const char* what;
    Rect frame;
    Rect area;
    Rect expected;
  } cases[] = {
      {"fits: stays as it is", {40, 40, 800, 600}, screen, {40, 40, 800, 600}},
      {"taller than the screen: as tall as the screen, from its top", {0, 0, 1200, 925}, screen, {0, 0, 1200, 800}},
      {"hangs off the bottom: slides up", {100, 500, 800, 600}, screen, {100, 200, 800, 600}},
      {"hangs off the right: slides left", {900, 0, 800, 600}, screen, {480, 0, 800, 600}},
      {"above the panel: moved below it and shrunk", {0, 0, 1200, 925}, with_panel, {0, 30, 1200, 738}},
      {"left of a second monitor's area: moved in", {1200, 100, 400, 300}, {1280, 0, 1920, 1080}, {1280, 100, 400, 300}},
      {"wider and taller: both shrink", {10, 10, 2000, 1500}, screen, {0, 0, 1280, 800}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fit_frame_to_work_area(c.frame, c.area, 10, 30), c.expected) << c.what;
  }
}

TEST(WindowFit, KeepsItsDecorationsAndAnUnknownScreenChangesNothing) {
  // A work area smaller than the decorations: the frame keeps the least size and starts at the area's corner.
  EXPECT_EQ(fit_frame_to_work_area({50, 50, 400, 300}, {0, 0, 5, 20}, 10, 30), (Rect{0, 0, 10, 30}));
  // No work area known: left alone.
  EXPECT_EQ(fit_frame_to_work_area({0, 0, 1200, 925}, {0, 0, 0, 0}, 10, 30), (Rect{0, 0, 1200, 925}));
}
