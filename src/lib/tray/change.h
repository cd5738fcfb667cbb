#pragma once
#include <array>
#include <optional>
#include <string>

#include "lib/tray/display.h"
#include "lib/tray/state.h"
#include "tray_icon/tray_icon.h"

namespace orvela::tray {

// Everything one refresh sets on the tray, in the order it is set: tooltip, submenu title,
// the labels and then the enabled flags of start, reset, toggle and end, and the icon.
struct TrayChange {
  std::string tooltip;
  std::string menu_title;
  std::array<std::string, 4> labels;
  std::array<bool, 4> enabled{};
  // The badge icon, or the default window icon when there is no badge; absent when there is
  // neither, and the icon is then left as it is.
  std::optional<platform::RgbaImage> icon;
};

TrayChange plan_tray_change(const TrayDisplay& view, const TrayTomatoState& state,
                            const std::optional<platform::RgbaImage>& default_icon);

}  // namespace orvela::tray
