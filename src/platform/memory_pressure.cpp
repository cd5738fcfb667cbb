#include "platform/memory_pressure.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace orvela::platform {

namespace {

// The whole text as a number, or nothing (empty, trailing text, out of the type's range).
template <typename Number>
std::optional<Number> whole_number(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string refusal(std::string_view variable, const std::string& value, std::string_view rule) {
  return std::string(variable) + "=\"" + value + "\" ignored: " + std::string(rule);
}

}  // namespace

ParsedMemoryPressure parse_memory_pressure(const std::function<std::string(std::string_view)>& lookup) {
  ParsedMemoryPressure parsed;
  const MemoryPressureSettings defaults;
  auto& settings = parsed.settings;

  if (const std::string text = lookup(kMemoryLimitVariable); !text.empty()) {
    // Digits only: a size has no sign, no fraction and no exponent.
    const auto value = text.find_first_not_of("0123456789") == std::string::npos ? whole_number<unsigned long>(text)
                                                                                   : std::nullopt;
    if (value && *value >= kMemoryLimitFloorMB && *value <= kMemoryLimitCeilingMB) {
      settings.limit_mb = static_cast<unsigned>(*value);
    } else {
      parsed.refusals.push_back(refusal(kMemoryLimitVariable, text,
                                        "a whole number of MB from " + std::to_string(kMemoryLimitFloorMB) + " to " +
                                            std::to_string(kMemoryLimitCeilingMB)));
    }
  }

  // A fraction strictly between 0 and 1 (written so that NaN fails too).
  auto fraction = [&](std::string_view variable, double& into) {
    const std::string text = lookup(variable);
    if (text.empty()) return;
    const auto value = whole_number<double>(text);
    if (value && *value > 0 && *value < 1) {
      into = *value;
    } else {
      parsed.refusals.push_back(refusal(variable, text, "a fraction of the limit between 0 and 1"));
    }
  };
  fraction(kConservativeThresholdVariable, settings.conservative_threshold);
  fraction(kStrictThresholdVariable, settings.strict_threshold);
  if (!(settings.conservative_threshold < settings.strict_threshold)) {
    parsed.refusals.push_back(std::string(kConservativeThresholdVariable) + " and " +
                              std::string(kStrictThresholdVariable) +
                              " ignored: the conservative threshold must lie below the strict one");
    settings.conservative_threshold = defaults.conservative_threshold;
    settings.strict_threshold = defaults.strict_threshold;
  }

  if (const std::string text = lookup(kPollIntervalVariable); !text.empty()) {
    const auto value = whole_number<double>(text);
    if (value && *value >= kPollIntervalLeastSeconds && *value <= kPollIntervalMostSeconds) {
      settings.poll_interval_seconds = *value;
    } else {
      parsed.refusals.push_back(refusal(kPollIntervalVariable, text, "seconds from " + std::to_string(static_cast<int>(kPollIntervalLeastSeconds)) + " to " +
                                                                        std::to_string(static_cast<int>(kPollIntervalMostSeconds))));
    }
  }
  return parsed;
}

JavaScriptMemorySettings parse_javascript_memory(const std::function<std::string(std::string_view)>& lookup) {
  JavaScriptMemorySettings parsed;
  unsigned memory_mb = kJavaScriptMemoryDefaultMB;
  if (const std::string text = lookup(kJavaScriptMemoryVariable); !text.empty()) {
    // Digits only: a size has no sign, no fraction and no exponent.
    const auto value = text.find_first_not_of("0123456789") == std::string::npos ? whole_number<unsigned long>(text)
                                                                                   : std::nullopt;
    if (value && *value >= kJavaScriptMemoryFloorMB && *value <= kJavaScriptMemoryCeilingMB) {
      memory_mb = static_cast<unsigned>(*value);
    } else {
      parsed.refusals.push_back(refusal(kJavaScriptMemoryVariable, text,
                                        "a whole number of MB from " + std::to_string(kJavaScriptMemoryFloorMB) +
                                            " to " + std::to_string(kJavaScriptMemoryCeilingMB)));
    }
  }
  if (lookup(kEngineAssumedMemoryVariable).empty()) {
    parsed.engine_variables.push_back(
        {std::string(kEngineAssumedMemoryVariable), std::to_string(static_cast<unsigned long long>(memory_mb) << 20)});
  }
  return parsed;
}

}  // namespace orvela::platform
