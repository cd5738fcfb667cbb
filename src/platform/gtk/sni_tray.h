#pragma once
// A StatusNotifier tray item of our own on the session bus (GIO D-Bus): the icon as a pixmap, the
// tooltip and title, activation, and the GtkMenu exported through libdbusmenu-gtk3, so the very
// widgets of the XEmbed icon's menu (and their handlers) serve the D-Bus menu too.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/tray_kind.h"
#include "platform/types.h"

namespace orvela::platform::gtk {

class SniItem {
 public:
  struct Hooks {
    std::function<void(int x, int y)> activate;       // the primary action (a left click)
    std::function<void(int x, int y)> context_menu;   // the host asks the item to show its menu
    std::function<void(TrayKind kind)> kind_changed;  // a watcher appeared or the last one went
  };

  // Nothing when there is no session bus: the caller then uses the XEmbed icon alone. Otherwise
  // the item stays on the bus for the life of the program and follows the StatusNotifier watcher
  // (see tray_kind.h). `menu` is borrowed; it must outlive the item.
  static std::unique_ptr<SniItem> create_on_session_bus(const std::string& id, const std::string& title,
                                                        const RgbaImage& icon, const std::string& tooltip,
                                                        GtkWidget* menu, Hooks hooks);
  virtual ~SniItem() = default;

  // status_notifier while a watcher is on the bus (the item is registered with it), else xembed.
  virtual TrayKind kind() const = 0;

  virtual void set_icon(const RgbaImage& icon) = 0;
  virtual void set_tooltip(const std::string& text) = 0;
  virtual void set_title(const std::string& text) = 0;
  // Writes what is still queued for the bus: called as the program ends, so the host gets the
  // answer to the menu event that ended it ("退出应用") instead of a vanished peer.
  virtual void flush() = 0;
};

}  // namespace orvela::platform::gtk
