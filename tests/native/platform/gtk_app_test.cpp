// The desktop backend's rules that need a display (ctest runs this under Xvfb).
#include <gtest/gtest.h>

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
}  // namespace

// One app per test process is what GTK expects; the rules run in turn against it.
TEST(GtkBaseRules, RefuseAsEveryBackendDoes) {
  auto app = make_app();
  ASSERT_TRUE(app);
  orvela::testing::expect_menu_identifier_rule(*app);
  orvela::testing::expect_menu_and_tray_refusals(*app);
  orvela::testing::expect_window_refusals(*app);
}
