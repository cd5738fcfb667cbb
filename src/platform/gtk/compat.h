#pragma once
// Toolkit calls that need a word of explanation, each kept tiny so backend code reads straight.
#include <gtk/gtk.h>

namespace orvela::platform::gtk::compat {

// GtkStatusIcon is deprecated in GTK 3 but is still the only icon with a tooltip, left-click
// events and a position on XEmbed tray hosts.
inline GtkStatusIcon* status_icon_new(GdkPixbuf* pixbuf) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  return gtk_status_icon_new_from_pixbuf(pixbuf);
  G_GNUC_END_IGNORE_DEPRECATIONS
}
inline void status_icon_set_pixbuf(GtkStatusIcon* icon, GdkPixbuf* pixbuf) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_from_pixbuf(icon, pixbuf);
  G_GNUC_END_IGNORE_DEPRECATIONS
}
inline void status_icon_set_tooltip(GtkStatusIcon* icon, const char* text) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_tooltip_text(icon, text);
  G_GNUC_END_IGNORE_DEPRECATIONS
}
inline void status_icon_set_title(GtkStatusIcon* icon, const char* text) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_title(icon, text);
  G_GNUC_END_IGNORE_DEPRECATIONS
}
inline void status_icon_set_visible(GtkStatusIcon* icon, bool visible) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_status_icon_set_visible(icon, visible ? TRUE : FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
}
// A status icon's menu has to be placed next to the icon, which only the deprecated pop-up call
// with the icon's own position function does.
inline void popup_menu_at_status_icon(GtkMenu* menu, GtkStatusIcon* icon, guint button, guint32 time) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_menu_popup(menu, nullptr, nullptr, gtk_status_icon_position_menu, icon, button, time);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// A StatusNotifier host asks over D-Bus for the menu at a screen point; no input event of ours
// is current then, which the event-anchored calls need (they warn and show nothing). The
// deprecated pop-up call takes the pointer device itself and a position function, and keeps the
// menu inside the monitor.
inline void popup_menu_at_point(GtkMenu* menu, int x, int y) {
  struct Point {
    int x, y;
  };
  static Point point;  // read synchronously inside the pop-up call below
  point = {x, y};
  auto place = +[](GtkMenu*, gint* px, gint* py, gboolean* push_in, gpointer data) {
    const auto* p = static_cast<const Point*>(data);
    *px = p->x;
    *py = p->y;
    *push_in = TRUE;
  };
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_menu_popup(menu, nullptr, nullptr, place, &point, 0, gtk_get_current_event_time());
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace orvela::platform::gtk::compat
