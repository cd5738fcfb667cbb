#pragma once
#include <string_view>

namespace orvela::commands {

// Run in the main page to open its custom-reminder dialog (custom_reminder.js).
extern const std::string_view kCustomReminderScript;

}  // namespace orvela::commands
