#pragma once
// The set-up and the tray's command body with the program's own pieces: identity and icon from
// the application context, reminders, start at login and the custom-reminder request from the
// command bodies. What the executable's wiring hands to the run routine.
#include <string>
#include <string_view>
#include <vector>

#include "app_context.h"
#include "lib/commands/shell_commands.h"
#include "lib/setup/setup.h"

namespace orvela::setup {

// The maker's web site, opened by "访问web端".
inline constexpr std::string_view kWebSiteUrl = "https://ov.mervane.tech/";

SetupOptions program_setup_options(const context::AppContext& context, std::vector<std::string> args);

}  // namespace orvela::setup
