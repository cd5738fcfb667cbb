#pragma once
// Where a window that does not fit its monitor's work area goes: a window taller or wider than the
// screen would hide its bottom or its side (the main window asks for 1200×900, more than many
// laptop screens hold). Pure, so the rule is tested without a display.
#include <cstdint>

namespace orvela::platform {

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Rect&) const = default;
};

// The window's outer frame (decorations included) moved and shrunk to lie inside the work area;
// a frame that fits stays where it is. The frame keeps at least its decorations' size plus one
// pixel of content on each axis, given as `least`.
Rect fit_frame_to_work_area(Rect frame, Rect work_area, std::int32_t least_width, std::int32_t least_height);

}  // namespace orvela::platform
