#include <gtest/gtest.h>

#include "app_fixture.h"
#include "lib/setup/program_setup.h"

using namespace orvela;
using namespace orvela::testing;

namespace {

context::AppContext sample_context() {
  context::AppContext ctx{{}, context::AssetProvider(context::EmbeddedFileTable{}), {}, {}};
  ctx.config.identity.identifier = "tech.mervane.ov";
  ctx.default_window_icon = context::draw_default_window_icon();
  return ctx;
}

}  // namespace

TEST(ProgramSetup, TakesIdentityAndIconFromTheContext) {
  const auto ctx = sample_context();
  const auto options = setup::program_setup_options(ctx, {"/usr/bin/orvela"});
  EXPECT_EQ(options.instance_name, "tech.mervane.ov");
  EXPECT_EQ(options.args, std::vector<std::string>{"/usr/bin/orvela"});
  ASSERT_TRUE(options.default_window_icon.has_value());
  EXPECT_EQ(options.default_window_icon->rgba, ctx.default_window_icon->rgba);
  EXPECT_TRUE(options.default_window_icon->valid());
  EXPECT_EQ(options.web_site_url.rfind("https://", 0), 0u);
}

TEST(ProgramSetup, TheTrayStateCommandAppliesOrRejects) {
  SetUpApp t;
  t.start();
  commands::ShellCommands bodies(t.app.handle());
  const auto rejected = bodies.update_tray_state(nlohmann::json(nullptr));
  ASSERT_FALSE(rejected.ok());
  EXPECT_EQ(rejected.error_text(),
            "invalid args `state` for command `update_tray_state`: invalid type: null, expected struct TrayTomatoState");

  const auto accepted = bodies.update_tray_state(nlohmann::json::parse(
                                            R"({"seq":1,"mode":"rest","status":"idle","submitting":true,"items":)"
                                            R"({"start":[true,"启动"],"reset":[true,"重置"],"toggle":[true,"切换工作"],)"
                                            R"("end":[false,"结束"]}})"));
  ASSERT_TRUE(accepted.ok());
  EXPECT_TRUE(accepted.json().is_null());
  EXPECT_EQ(t.app->tray()->tooltip, "番茄钟空闲 · 正在保存记录");
  EXPECT_EQ(t.app->menu_entry("tomato_toggle")->text, "切换工作");
}

TEST(ProgramSetup, TheTraysReminderItemOpensTheConfirmationPopUp) {
  SetUpApp t;
  open_main_window(*t.app);
  auto options = setup_options(t.recorder);
  options.services = commands::tray_shell_services();
  ASSERT_TRUE(setup::setup_app(t.app.handle(), options).ok());
  t.app->settle();
  const auto before = t.app->created_windows().size();
  ASSERT_TRUE(t.app->user_picks("reminder_5"));
  t.app->settle();
  const auto windows = t.app->created_windows();
  ASSERT_EQ(windows.size(), before + 1);
  EXPECT_EQ(windows.back().label.rfind("notification-success-", 0), 0u);
}
