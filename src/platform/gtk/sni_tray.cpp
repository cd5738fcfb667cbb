/*
 * Shows a tray icon through the StatusNotifierItem protocol on the session bus. start() exports
 * the item, publishes the GTK menu through dbusmenu and requests a bus name; follow() then
 * registers that name with the desktop's watcher and reacts when the watcher changes. A panel
 * reads the state through on_property() and sends clicks to on_method(), which passes them to the
 * hooks. Changes go out as bare signals that invite the panel to read again. kind() tells which
 * kind of tray is in use, and a hook hears when that changes.
 */
#include "platform/gtk/sni_tray.h"

#include <gio/gio.h>
#include <libdbusmenu-glib/server.h>
#include <libdbusmenu-gtk/parser.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

namespace orvela::platform::gtk {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
// Used for the dbusmenu server and as the answer for the Menu property; the two must agree, or a
// panel looks for the menu in the wrong place.
constexpr const char* kMenuPath = "/MenuBar";

constexpr const char* kItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// The pixmap form StatusNotifier hosts read: width, height, ARGB32 bytes in network order.
GVariant* pixmaps(const RgbaImage& image) {
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
  if (image.valid()) {
    std::string argb(image.rgba.size(), '\0');
    // Moves alpha to the front of each pixel: the bytes 10 20 30 255 become 255 10 20 30. Writing
    // them one by one makes the result independent of the machine's byte order.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
      argb[i] = static_cast<char>(image.rgba[i + 3]);
      argb[i + 1] = static_cast<char>(image.rgba[i]);
      argb[i + 2] = static_cast<char>(image.rgba[i + 1]);
      argb[i + 3] = static_cast<char>(image.rgba[i + 2]);
    }
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    g_variant_builder_add(&list, "(ii@ay)", static_cast<int>(image.width), static_cast<int>(image.height), bytes);
  }
  return g_variant_builder_end(&list);
}

// The unique bus name that owns the watcher's name now, "" when there is none.
std::string watcher_owner(GDBusConnection* bus) {
  // Blocks for up to 2 seconds. A missing watcher, a timeout and a failed call all end in the same
  // empty name.
  GVariant* answer = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "GetNameOwner",
                                                 g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(s)"),
                                                 G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (!answer) return {};
  const gchar* owner = nullptr;
  g_variant_get(answer, "(&s)", &owner);
  std::string name = owner ? owner : "";
  g_variant_unref(answer);
  return name;
}

// Takes over one reference to bus. GDBus holds the item's plain address for its callbacks, so the
// destructor has to withdraw them.
class DbusItem final : public SniItem {
 public:
  DbusItem(GDBusConnection* bus, std::string id, std::string title, RgbaImage icon, std::string tooltip,
           GtkWidget* menu, Hooks hooks)
      : bus_(bus), id_(std::move(id)), title_(std::move(title)), icon_(std::move(icon)),
        tooltip_(std::move(tooltip)), menu_(menu), hooks_(std::move(hooks)) {}

  ~DbusItem() override {
    // Also works after a start() that stopped halfway: what was not reached is still 0 or null.
    // bus_ goes last because the steps before it need the connection.
    if (watch_) g_bus_unwatch_name(watch_);
    if (owner_) g_bus_unown_name(owner_);
    if (registration_) g_dbus_connection_unregister_object(bus_, registration_);
    if (menu_server_) g_object_unref(menu_server_);
    if (info_) g_dbus_node_info_unref(info_);
    g_object_unref(bus_);
  }

  bool start() {
    GError* error = nullptr;
    info_ = g_dbus_node_info_new_for_xml(kItemXml, &error);
    if (!info_) {
      g_clear_error(&error);
      return false;
    }
    static const GDBusInterfaceVTable vtable = {&DbusItem::on_method, &DbusItem::on_property, nullptr, {}};
    registration_ = g_dbus_connection_register_object(bus_, kItemPath, info_->interfaces[0], &vtable, this, nullptr,
                                                      &error);
    if (!registration_) {
      g_clear_error(&error);
      return false;
    }
    // The same widgets as the XEmbed menu: labels, sensitivity, check marks and activation follow.
    if (menu_) {
      menu_server_ = dbusmenu_server_new(kMenuPath);
      DbusmenuMenuitem* root = dbusmenu_gtk_parse_menu_structure(menu_);
      dbusmenu_server_set_root(menu_server_, root);
      g_object_unref(root);
    }

    // For process 4321 this is org.kde.StatusNotifierItem-4321-1. The object is already exported
    // here, so a panel that learns the name finds something behind it.
    bus_name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
    owner_ = g_bus_own_name_on_connection(bus_, bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr,
                                          nullptr, nullptr);
    // The watcher as it is now, so the first tray shown is already the right kind; then every
    // change: one that appears after us (the panel starts later at login) or restarts.
    follow(watcher_owner(bus_));
    // GDBus also reports the present state once after the watch starts, so follow() can hear of
    // the same owner twice. A watcher that vanishes is passed on as an empty name.
    watch_ = g_bus_watch_name_on_connection(
        bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar* owner, gpointer self) {
          static_cast<DbusItem*>(self)->follow(owner ? owner : "");
        },
        +[](GDBusConnection*, const gchar*, gpointer self) { static_cast<DbusItem*>(self)->follow(""); }, this,
        nullptr);
    return true;
  }

  TrayKind kind() const override { return kind_; }

  void set_icon(const RgbaImage& icon) override {
    // Stored first, because the signal carries no data: a panel that hears it asks for IconPixmap,
    // and on_property() answers from icon_. Tooltip and title work the same way.
    icon_ = icon;
    emit("NewIcon");
  }
  void set_tooltip(const std::string& text) override {
    tooltip_ = text;
    emit("NewToolTip");
  }
  void set_title(const std::string& text) override {
    title_ = text;
    emit("NewTitle");
  }
  void flush() override { g_dbus_connection_flush_sync(bus_, nullptr, nullptr); }

 private:
  void follow(const std::string& watcher) {
    // registered_with_ holds a unique name such as :1.42, not the well-known one. A restarted
    // watcher has another unique name, which tells a restart from the same watcher reported again.
    TrayWatcherStep step = follow_watcher(true, registered_with_, watcher);
    registered_with_ = std::move(step.registered_with);
    if (step.register_item) register_item();
    if (step.kind == kind_) return;
    // Set before the hook runs, so a hook that asks kind() gets the new value. start() calls
    // follow() directly, so the hook can run before create_on_session_bus() has returned the item.
    kind_ = step.kind;
    if (hooks_.kind_changed) hooks_.kind_changed(kind_);
  }

  void register_item() {
    g_dbus_connection_call(bus_, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           nullptr, nullptr);
  }

  void emit(const char* signal) {
    g_dbus_connection_emit_signal(bus_, nullptr, kItemPath, "org.kde.StatusNotifierItem", signal, nullptr, nullptr);
  }

  static void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* item = static_cast<DbusItem*>(self);
    gint x = 0, y = 0;
    // Scroll carries (is) and not (ii), so x and y stay 0 and no hook matches; it still gets its
    // reply below.
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ii)"))) g_variant_get(parameters, "(ii)", &x, &y);
    // An exception must not pass through GLib's C frames. The reply comes after the block, so the
    // caller gets it even when a hook has thrown a std::exception.
    try {
      if (g_strcmp0(method, "Activate") == 0 && item->hooks_.activate) item->hooks_.activate(x, y);
      if (g_strcmp0(method, "ContextMenu") == 0 && item->hooks_.context_menu) item->hooks_.context_menu(x, y);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "platform callback failed: %s\n", e.what());
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                               GError**, gpointer self) {
    auto* item = static_cast<DbusItem*>(self);
    const std::string property(name);
    if (property == "Category") return g_variant_new_string("ApplicationStatus");
    if (property == "Id") return g_variant_new_string(item->id_.c_str());
    if (property == "Title") return g_variant_new_string(item->title_.c_str());
    if (property == "Status") return g_variant_new_string("Active");
    if (property == "WindowId") return g_variant_new_int32(0);
    if (property == "IconName") return g_variant_new_string("");
    if (property == "IconPixmap") return pixmaps(item->icon_);
    if (property == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (property == "Menu") return g_variant_new_object_path(kMenuPath);
    if (property == "ToolTip") {
      // The tooltip's four parts are icon name, pixmaps, title and text; the @ in the format
      // inserts this ready-made empty array as the second.
      GVariant* no_icons = g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
      return g_variant_new("(s@a(iiay)ss)", "", no_icons, item->title_.c_str(), item->tooltip_.c_str());
    }
    return nullptr;
  }

  GDBusConnection* bus_;
  std::string id_, title_;
  RgbaImage icon_;
  std::string tooltip_;
  // Borrowed: no reference is taken, and only start() reads it.
  GtkWidget* menu_;
  Hooks hooks_;
  GDBusNodeInfo* info_ = nullptr;
  guint registration_ = 0;
  guint owner_ = 0;
  guint watch_ = 0;
  std::string bus_name_;
  std::string registered_with_;  // the watcher's unique name we registered with
  TrayKind kind_ = TrayKind::xembed;
  DbusmenuServer* menu_server_ = nullptr;
};

}  // namespace

std::unique_ptr<SniItem> SniItem::create_on_session_bus(const std::string& id, const std::string& title,
                                                        const RgbaImage& icon, const std::string& tooltip,
                                                        GtkWidget* menu, Hooks hooks) {
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) return nullptr;  // no autolaunch of a bus of our own
  // The process's shared connection comes with a reference for the caller, which the item takes
  // over; when start() fails, the item's destructor gives it back.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return nullptr;
  auto item = std::make_unique<DbusItem>(bus, id, title, icon, tooltip, menu, std::move(hooks));
  if (!item->start()) return nullptr;
  return item;
}

}  // namespace orvela::platform::gtk
