// The desktop backend's rules that need a display (ctest runs this under Xvfb).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>

#include "base_rules_test.h"
#include "platform/gtk/gtk_app.h"

namespace {
orvela::platform::AppHandle make_app() {
  orvela::platform::gtk::Options options;
  options.application_id = "tech.mervane.ov.test";
  options.data_dir = ::testing::TempDir() + "orvela-gtk-app-test";
  auto app = orvela::platform::gtk::create_app(options);
  EXPECT_TRUE(app.ok()) << app.error();
  return app.ok() ? app.value() : nullptr;
}

// The toplevel GTK window titled `title`, or null.
GtkWidget* toplevel_titled(const char* title) {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    const char* its = gtk_window_get_title(GTK_WINDOW(item->data));
    if (its && std::strcmp(its, title) == 0) found = GTK_WIDGET(item->data);
  }
  g_list_free(toplevels);
  return found;
}

// A pointer motion reaching one of the program's windows through GDK's own queue (as one from the
// X server does, whatever widget then takes it) is noted as user input at the time it arrives.
void expect_user_input_noted(orvela::platform::App& app) {
  orvela::platform::WindowOptions options;
  options.label = "input";
  options.title = "input noted";
  options.visible = false;
  ASSERT_TRUE(app.create_window(options).ok());
  EXPECT_FALSE(app.last_user_input_ms().has_value()) << "nobody has touched a window yet";
  GtkWidget* window = toplevel_titled("input noted");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(gtk_widget_get_window(window), nullptr);

  const std::int64_t before = app.clock().now_ms();
  GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
  motion->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  motion->motion.time = GDK_CURRENT_TIME;
  gdk_event_set_device(motion, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gdk_display_put_event(gdk_display_get_default(), motion);
  gdk_event_free(motion);
  for (int turn = 0; turn < 1000 && !app.last_user_input_ms(); ++turn) g_main_context_iteration(nullptr, FALSE);
  const auto noted = app.last_user_input_ms();
  ASSERT_TRUE(noted.has_value());
  EXPECT_GE(*noted, before);
  EXPECT_LE(*noted, app.clock().now_ms());
}
}  // namespace

// One app per test process is what GTK expects; the rules run in turn against it.
TEST(GtkBaseRules, RefuseAsEveryBackendDoes) {
  auto app = make_app();
  ASSERT_TRUE(app);
  orvela::testing::expect_menu_identifier_rule(*app);
  orvela::testing::expect_menu_and_tray_refusals(*app);
  orvela::testing::expect_window_refusals(*app);
  expect_user_input_noted(*app);
}
