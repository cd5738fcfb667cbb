// The web engine's floor: one window with one bare view set up as the program sets up its own
// (same web context and view settings), showing whatever address it is given. bench/side-by-side.sh
// --floor runs it on a trivial sign-in form beside Chromium on the same form, to tell what the engine
// costs by itself from what our page adds.
//   build/bench/engine_floor <address> <data folder>
// The page's console goes to stdout (where the benchmark reads its timing line).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "platform/gtk/web_engine_setup.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: engine_floor <address> <data folder>\n");
    return 2;
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  WebKitWebContext* context = orvela::platform::gtk::new_lean_web_context(argv[2]);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  orvela::platform::gtk::apply_lean_view_settings(settings);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(view, argv[1]);
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}
