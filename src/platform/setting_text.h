#pragma once
// Reading a setting's text from the environment: numbers taken whole or not at all, and the one
// sentence the log gets for a value that was refused (and so keeps its default).
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace orvela::platform {

// The whole text as a number, or nothing (empty, trailing text, out of the type's range).
template <typename Number>
std::optional<Number> whole_number(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Digits only (no sign, fraction or exponent: a size or a count has none), within [least, most].
std::optional<unsigned long> digits_within(const std::string& text, unsigned long least, unsigned long most);

// `NAME="value" ignored: rule`.
std::string setting_refusal(std::string_view variable, const std::string& value, std::string_view rule);

}  // namespace orvela::platform
