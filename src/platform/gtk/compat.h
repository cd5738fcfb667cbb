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
// A status icon's menu has to be placed next to the icon, which only the deprecated pop-up call
// with the icon's own position function does.
inline void popup_menu_at_status_icon(GtkMenu* menu, GtkStatusIcon* icon, guint button, guint32 time) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_menu_popup(menu, nullptr, nullptr, gtk_status_icon_position_menu, icon, button, time);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace orvela::platform::gtk::compat
