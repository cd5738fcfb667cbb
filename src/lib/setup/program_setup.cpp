#include "lib/setup/program_setup.h"

#include "platform/environment.h"

namespace orvela::setup {

SetupOptions program_setup_options(const context::AppContext& context, std::vector<std::string> args) {
  SetupOptions o;
  o.instance_name = context.config.identity.identifier;
  o.args = std::move(args);
  if (context.default_window_icon) {
    o.default_window_icon = *context.default_window_icon;
  }
  o.services = commands::tray_shell_services();
  o.web_site_url = std::string(kWebSiteUrl);
  o.web_memory = platform::parse_web_memory_release(&platform::environment_variable);
  return o;
}

}  // namespace orvela::setup
