// The desktop backend's rules that need a display (ctest runs this under Xvfb).
#include <gtest/gtest.h>

#include "menu_ids_test.h"
#include "platform/gtk/gtk_app.h"

TEST(GtkApp, MenuIdentifiersFollowTheSharedRule) {
  orvela::platform::gtk::Options options;
  options.application_id = "tech.mervane.ov.test";
  options.data_dir = ::testing::TempDir() + "orvela-gtk-app-test";
  auto app = orvela::platform::gtk::create_app(options);
  ASSERT_TRUE(app.ok()) << app.error();
  orvela::testing::expect_menu_identifier_rule(*app.value());
}
