#include "platform/window_fit.h"

#include <algorithm>

namespace orvela::platform {

namespace {
// One axis: shrink to the area's extent (not below `least`), then slide inside it.
void fit_axis(std::int32_t& pos, std::int32_t& extent, std::int32_t area_pos, std::int32_t area_extent,
              std::int32_t least) {
  extent = std::max(std::min(extent, area_extent), least);
  if (pos + extent > area_pos + area_extent) pos = area_pos + area_extent - extent;
  if (pos < area_pos) pos = area_pos;
}
}  // namespace

Rect fit_frame_to_work_area(Rect frame, Rect work_area, std::int32_t least_width, std::int32_t least_height) {
  if (work_area.width <= 0 || work_area.height <= 0) return frame;  // nothing known about the screen
  fit_axis(frame.x, frame.width, work_area.x, work_area.width, least_width);
  fit_axis(frame.y, frame.height, work_area.y, work_area.height, least_height);
  return frame;
}

}  // namespace orvela::platform
