#include "lib/tray/change.h"

namespace orvela::tray {

TrayChange plan_tray_change(const TrayDisplay& view, const TrayTomatoState& state,
                            const std::optional<platform::RgbaImage>& default_icon) {
  TrayChange change;
  change.tooltip = view.tooltip;
  change.menu_title = view.menu_title;
  const TrayMenuItem* items[] = {&state.items.start, &state.items.reset, &state.items.toggle, &state.items.end};
  for (std::size_t i = 0; i < 4; ++i) {
    change.labels[i] = items[i]->label;
    change.enabled[i] = items[i]->enabled;
  }
  change.icon = view.badge ? tray_icon::render_tray_icon(view.badge, view.badge_color) : default_icon;
  return change;
}

}  // namespace orvela::tray
