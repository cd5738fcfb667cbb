#include "lib/setup/program_setup.h"

#include "lib/tray/tray_app.h"

namespace orvela::setup {

tray::TrayShellServices program_tray_services() {
  tray::TrayShellServices s;
  // The tray's delays (1 to 120 minutes) are always representable, so the answer is not needed.
  s.schedule_reminder = [](platform::AppHandle app, std::uint64_t minutes) {
    (void)commands::schedule_reminder(app, minutes);
  };
  s.is_auto_start_enabled = [](platform::App& app) { return commands::is_auto_start_enabled(app); };
  s.set_auto_start = [](platform::App& app, bool on) { commands::set_auto_start(app, on); };
  s.request_custom_reminder_dialog = [](platform::AppHandle app) { commands::request_custom_reminder_dialog(app); };
  return s;
}

SetupOptions program_setup_options(const context::AppContext& context, std::vector<std::string> args) {
  SetupOptions o;
  o.instance_name = context.config.identity.identifier;
  o.args = std::move(args);
  if (context.default_window_icon) {
    const auto& icon = *context.default_window_icon;
    o.default_window_icon = platform::RgbaImage{icon.rgba, icon.width, icon.height};
  }
  o.services = program_tray_services();
  o.web_site_url = std::string(kWebSiteUrl);
  return o;
}

commands::TrayStateHandler tray_state_handler() {
  return [](platform::App& app, const nlohmann::json& state) {
    if (auto error = tray::update_tray_state_from_json(app, state)) return commands::CommandResult::error(*error);
    return commands::CommandResult::value();
  };
}

}  // namespace orvela::setup
