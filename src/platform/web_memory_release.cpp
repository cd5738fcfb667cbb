#include "platform/web_memory_release.h"

#include "platform/setting_text.h"

namespace orvela::platform {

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
    if (const auto seconds = digits_within(text, 0, kHiddenDelayMostSeconds)) {
      settings.hidden_delay = std::chrono::seconds(*seconds);
    } else {
      parsed.refusals.push_back(setting_refusal(
          kHiddenDelayVariable, text, "a whole number of seconds from 0 to " + std::to_string(kHiddenDelayMostSeconds)));
    }
  }
  if (const std::string text = lookup(kIdlePeriodVariable); !text.empty()) {
    if (const auto seconds = digits_within(text, kIdlePeriodLeastSeconds, kIdlePeriodMostSeconds)) {
      settings.idle_period = std::chrono::seconds(*seconds);
    } else {
      parsed.refusals.push_back(setting_refusal(kIdlePeriodVariable, text,
                                                "a whole number of seconds from " +
                                                    std::to_string(kIdlePeriodLeastSeconds) + " to " +
                                                    std::to_string(kIdlePeriodMostSeconds)));
    }
  }
  return parsed;
}

}  // namespace orvela::platform
