#include "platform/web_memory_release.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace orvela::platform {

namespace {

// Digits only (no sign, fraction or exponent), within [least, most]; nothing otherwise.
std::optional<long> whole_number_within(const std::string& text, long least, long most) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < least || value > most) return std::nullopt;
  return value;
}

std::string refusal(std::string_view variable, const std::string& value, const std::string& rule) {
  return std::string(variable) + "=\"" + value + "\" ignored: " + rule;
}

}  // namespace

bool lever_listed(std::string_view list, std::string_view lever) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == lever) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

ParsedWebMemoryRelease parse_web_memory_release(const std::function<std::string(std::string_view)>& lookup) {
  ParsedWebMemoryRelease parsed;
  auto& settings = parsed.settings;
  settings.enabled = !lever_listed(lookup(kEngineDefaultsVariable), kReleaseLever);

  if (const std::string text = lookup(kHiddenDelayVariable); !text.empty()) {
    if (const auto seconds = whole_number_within(text, 0, kHiddenDelayMostSeconds)) {
      settings.hidden_delay = std::chrono::seconds(*seconds);
    } else {
      parsed.refusals.push_back(refusal(kHiddenDelayVariable, text,
                                        "a whole number of seconds from 0 to " + std::to_string(kHiddenDelayMostSeconds)));
    }
  }
  if (const std::string text = lookup(kIdlePeriodVariable); !text.empty()) {
    if (const auto seconds = whole_number_within(text, kIdlePeriodLeastSeconds, kIdlePeriodMostSeconds)) {
      settings.idle_period = std::chrono::seconds(*seconds);
    } else {
      parsed.refusals.push_back(refusal(kIdlePeriodVariable, text,
                                        "a whole number of seconds from " + std::to_string(kIdlePeriodLeastSeconds) +
                                            " to " + std::to_string(kIdlePeriodMostSeconds)));
    }
  }
  return parsed;
}

}  // namespace orvela::platform
