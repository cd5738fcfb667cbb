#pragma once
// Which kind of tray icon shows, following the StatusNotifier watcher on the session bus: the
// item registers with every watcher that appears (a panel started after the program, a panel
// restarted) and the XEmbed icon stands in only while there is none.
#include <string>
#include <string_view>

namespace orvela::platform {

enum class TrayKind { status_notifier, xembed };

struct TrayWatcherStep {
  TrayKind kind;
  bool register_item;           // call RegisterStatusNotifierItem on the watcher now
  std::string registered_with;  // what to pass as `registered_with` next time
};

// `item_on_bus`: our item is exported on a session bus; `registered_with`: the watcher's unique
// bus name the item last registered with ("" for none); `watcher`: the owner of the watcher's
// well-known name now ("" when there is none). A restarted watcher has a new owner and forgot us.
TrayWatcherStep follow_watcher(bool item_on_bus, std::string_view registered_with, std::string_view watcher);

}  // namespace orvela::platform
