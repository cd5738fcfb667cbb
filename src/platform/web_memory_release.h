#pragma once
// When the shell asks the web processes to collect their unreachable JavaScript objects and give
// freed memory back: a short while after the main window is hidden to the tray, and once after a
// period without user input. The values are settings read from the environment; this part only
// parses and checks them, so the rules are tested without a display.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvela::platform {

struct WebMemoryReleaseSettings {
  bool enabled = true;
  // After the main window is hidden: long enough that a hide followed at once by a show (a
  // second start, the tray icon clicked twice) costs nothing.
  std::chrono::seconds hidden_delay{5};
  std::chrono::seconds idle_period{300};
  bool operator==(const WebMemoryReleaseSettings&) const = default;
};

inline constexpr std::string_view kHiddenDelayVariable = "ORVELA_WEB_MEMORY_HIDDEN_SECONDS";
inline constexpr std::string_view kIdlePeriodVariable = "ORVELA_WEB_MEMORY_IDLE_SECONDS";
// The list of levers left at the engine's defaults; naming this lever turns both triggers off.
inline constexpr std::string_view kEngineDefaultsVariable = "ORVELA_WEBVIEW_DEFAULTS";
inline constexpr std::string_view kReleaseLever = "web-memory-release";
// "1": the desktop backend writes one line on stderr per page that answered a release.
inline constexpr std::string_view kReleaseLogVariable = "ORVELA_WEB_MEMORY_LOG";

// Bounds: a delay of zero releases as soon as the hide is handled; an hour is where it stops
// making sense. The idle period is at least five seconds (each release costs a full collection)
// and at most a day.
inline constexpr long kHiddenDelayMostSeconds = 3600;
inline constexpr long kIdlePeriodLeastSeconds = 5;
inline constexpr long kIdlePeriodMostSeconds = 86400;

struct ParsedWebMemoryRelease {
  WebMemoryReleaseSettings settings;
  // One sentence per value that was refused (and replaced by its default), for the log.
  std::vector<std::string> refusals;
};

// The settings from the variables `lookup` gives ("" for one that is not set). An unset or empty
// variable keeps its default; a value that is not a whole number of its unit (digits only) or
// lies outside its bounds is refused and keeps its default.
ParsedWebMemoryRelease parse_web_memory_release(const std::function<std::string(std::string_view)>& lookup);

// Whether a comma-separated lever list (ORVELA_WEBVIEW_DEFAULTS) names `lever` exactly.
bool lever_listed(std::string_view list, std::string_view lever);

}  // namespace orvela::platform
