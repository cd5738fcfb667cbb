#include "platform/setting_text.h"

namespace orvela::platform {

std::optional<unsigned long> digits_within(const std::string& text, unsigned long least, unsigned long most) {
  if (text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const auto value = whole_number<unsigned long>(text);
  if (!value || *value < least || *value > most) return std::nullopt;
  return value;
}

std::string setting_refusal(std::string_view variable, const std::string& value, std::string_view rule) {
  return std::string(variable) + "=\"" + value + "\" ignored: " + std::string(rule);
}

}  // namespace orvela::platform
