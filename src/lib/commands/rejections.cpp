#include "lib/commands/rejections.h"

namespace orvela::commands {

std::string quote_refused(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // a byte that does not continue a character starts one
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
      if (characters == kMaxQuotedCharacters) return std::string(text.substr(0, i)) + "…";
      ++characters;
    }
  }
  return std::string(text);
}

std::string acl_refusal_text(std::string_view full_name) {
  return "Command " + quote_refused(full_name) + " not allowed by ACL";
}

std::string unknown_command_text(std::string_view command) {
  return "Command " + quote_refused(command) + " not found";
}

std::string missing_key_text(std::string_view command, std::string_view key) {
  return "command " + quote_refused(command) + " missing required key " + quote_refused(key);
}

std::string invalid_argument_text(std::string_view key, std::string_view command, std::string_view mismatch) {
  return "invalid args `" + quote_refused(key) + "` for command `" + quote_refused(command) + "`: " +
         std::string(mismatch);
}

std::string window_missing_text(std::string_view label) { return "找不到窗口: " + quote_refused(label); }

}  // namespace orvela::commands
