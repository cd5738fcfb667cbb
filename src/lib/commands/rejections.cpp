#include "lib/commands/rejections.h"

namespace orvela::commands {

std::string acl_refusal_text(std::string_view full_name) {
  return "Command " + std::string(full_name) + " not allowed by ACL";
}

std::string unknown_command_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

std::string missing_key_text(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

std::string invalid_argument_text(std::string_view key, std::string_view command, std::string_view mismatch) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " +
         std::string(mismatch);
}

std::string window_missing_text(std::string_view label) { return "找不到窗口: " + std::string(label); }

}  // namespace orvela::commands
