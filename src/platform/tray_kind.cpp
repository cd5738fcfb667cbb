#include "platform/tray_kind.h"

namespace orvela::platform {

TrayWatcherStep follow_watcher(bool item_on_bus, std::string_view registered_with, std::string_view watcher) {
  if (!item_on_bus || watcher.empty()) return {TrayKind::xembed, false, {}};
  return {TrayKind::status_notifier, watcher != registered_with, std::string(watcher)};
}

}  // namespace orvela::platform
