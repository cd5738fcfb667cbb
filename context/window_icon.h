#pragma once
// The default window icon: our emblem, a green sprout, drawn at 32 x 32 RGBA.
#include "platform/rgba_image.h"

namespace orvela::context {

platform::RgbaImage draw_default_window_icon();

}  // namespace orvela::context
