#include "lib/commands/popup_window.h"

#include "lib/text/percent_encode.h"

#include <cmath>

namespace orvela::commands {

std::string popup_label(std::string_view kind, std::int64_t epoch_seconds) {
  return "notification-" + std::string(kind) + "-" + std::to_string(epoch_seconds);
}

PopupAdmission admit_popup(std::string_view label, const std::vector<std::string>& window_labels) {
  constexpr std::string_view kPrefix = "notification-";
  std::size_t live = 0;
  for (const auto& other : window_labels) {
    if (other == label) return PopupAdmission::merged;
    if (std::string_view(other).substr(0, kPrefix.size()) == kPrefix) ++live;
  }
  return live >= kMaxLivePopups ? PopupAdmission::held : PopupAdmission::open;
}

std::string popup_address(std::string_view title, std::string_view body, std::string_view kind) {
  return "index.html#/notification?title=" + text::percent_encode(title) +
         "&body=" + text::percent_encode(body) + "&type=" + text::percent_encode(kind);
}

platform::LogicalPosition popup_position(const std::optional<MonitorGeometry>& primary) {
  const platform::LogicalPosition fallback{800, 600};
  if (!primary) return fallback;
  const auto& m = *primary;
  if (!std::isfinite(m.scale) || m.scale <= 0 || !std::isfinite(m.width_px) ||
      !std::isfinite(m.height_px)) {
    return fallback;
  }
  return {m.width_px / m.scale - kPopupWidth - 20, m.height_px / m.scale - kPopupHeight - 60};
}

platform::WindowOptions popup_spec(std::string_view title, std::string_view body, std::string_view kind,
                                   std::int64_t epoch_seconds, const std::optional<MonitorGeometry>& primary) {
  platform::WindowOptions spec;
  spec.label = popup_label(kind, epoch_seconds);
  spec.url = popup_address(title, body, kind);
  spec.title = std::string(kPopupTitle);
  spec.width = kPopupWidth;
  spec.height = kPopupHeight;
  spec.position = popup_position(primary);
  spec.visible = false;
  spec.decorations = false;
  spec.transparent = true;
  spec.always_on_top = true;
  spec.skip_taskbar = true;
  spec.focused = false;
  spec.resizable = false;
  return spec;
}

}  // namespace orvela::commands
