#include "platform/memory_pressure.h"

#include "platform/setting_text.h"

namespace orvela::platform {

ParsedMemoryPressure parse_memory_pressure(const std::function<std::string(std::string_view)>& lookup) {
  ParsedMemoryPressure parsed;
  const MemoryPressureSettings defaults;
  auto& settings = parsed.settings;

  if (const std::string text = lookup(kMemoryLimitVariable); !text.empty()) {
    if (const auto value = digits_within(text, kMemoryLimitFloorMB, kMemoryLimitCeilingMB)) {
      settings.limit_mb = static_cast<unsigned>(*value);
    } else {
      parsed.refusals.push_back(setting_refusal(kMemoryLimitVariable, text,
                                                "a whole number of MB from " + std::to_string(kMemoryLimitFloorMB) +
                                                    " to " + std::to_string(kMemoryLimitCeilingMB)));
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
      parsed.refusals.push_back(setting_refusal(variable, text, "a fraction of the limit between 0 and 1"));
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
      parsed.refusals.push_back(setting_refusal(kPollIntervalVariable, text,
                                                "seconds from " +
                                                    std::to_string(static_cast<int>(kPollIntervalLeastSeconds)) +
                                                    " to " + std::to_string(static_cast<int>(kPollIntervalMostSeconds))));
    }
  }
  return parsed;
}

JavaScriptMemorySettings parse_javascript_memory(const std::function<std::string(std::string_view)>& lookup) {
  JavaScriptMemorySettings parsed;
  unsigned memory_mb = kJavaScriptMemoryDefaultMB;
  if (const std::string text = lookup(kJavaScriptMemoryVariable); !text.empty()) {
    if (const auto value = digits_within(text, kJavaScriptMemoryFloorMB, kJavaScriptMemoryCeilingMB)) {
      memory_mb = static_cast<unsigned>(*value);
    } else {
      parsed.refusals.push_back(setting_refusal(kJavaScriptMemoryVariable, text,
                                                "a whole number of MB from " +
                                                    std::to_string(kJavaScriptMemoryFloorMB) + " to " +
                                                    std::to_string(kJavaScriptMemoryCeilingMB)));
    }
  }
  if (lookup(kEngineAssumedMemoryVariable).empty()) {
    parsed.engine_variables.push_back(
        {std::string(kEngineAssumedMemoryVariable), std::to_string(static_cast<unsigned long long>(memory_mb) << 20)});
  }
  return parsed;
}

}  // namespace orvela::platform
