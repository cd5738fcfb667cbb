#pragma once
// How much memory the web engine's processes may hold before they give some back: a limit in MB
// and two fractions of it (from the conservative one on, caches are dropped; from the strict one
// on, also what is costly to rebuild, compiled code included), measured every poll interval. The
// values are settings read from the environment; this part only parses and checks them, so the
// rules are tested without a display (the desktop backend hands them to the engine).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvela::platform {

struct MemoryPressureSettings {
  unsigned limit_mb = 160;
  double conservative_threshold = 0.5;
  double strict_threshold = 0.8;
  double poll_interval_seconds = 30;
  bool operator==(const MemoryPressureSettings&) const = default;
};

// The environment variables, in the order they are read.
inline constexpr std::string_view kMemoryLimitVariable = "ORVELA_WEB_MEMORY_LIMIT_MB";
inline constexpr std::string_view kConservativeThresholdVariable = "ORVELA_WEB_MEMORY_CONSERVATIVE";
inline constexpr std::string_view kStrictThresholdVariable = "ORVELA_WEB_MEMORY_STRICT";
inline constexpr std::string_view kPollIntervalVariable = "ORVELA_WEB_MEMORY_POLL_SECONDS";

// Bounds: below the floor the web process would drop its caches all the time (an empty page
// already holds more); the thresholds lie strictly between 0 and 1; the poll is neither a busy
// loop nor so rare that it never acts.
inline constexpr unsigned kMemoryLimitFloorMB = 64;
inline constexpr unsigned kMemoryLimitCeilingMB = 65536;
inline constexpr double kPollIntervalLeastSeconds = 1;
inline constexpr double kPollIntervalMostSeconds = 3600;

struct ParsedMemoryPressure {
  MemoryPressureSettings settings;
  // One sentence per value that was refused (and replaced by its default), for the log.
  std::vector<std::string> refusals;
};

// The settings from the variables `lookup` gives ("" for one that is not set). An unset or empty
// variable keeps its default; a value that is not a number, has trailing text or lies outside its
// bounds is refused and keeps its default. Two thresholds that are each valid but not in order
// (conservative below strict) are both refused: neither one can be trusted to be the mistake.
ParsedMemoryPressure parse_memory_pressure(const std::function<std::string(std::string_view)>& lookup);

// The JavaScript engine sizes its collection thresholds from the machine's memory: on a machine of
// 16 GB or more each collection lets the heap grow to about three times what survived it, and what
// it freed stays with the process. Told a smaller memory, it lets the heap double while it is under
// a quarter of that memory, grow by half under a half, and by a quarter beyond. The engine reads
// this from its own variable when the web process starts, so the shell sets that variable first.
inline constexpr std::string_view kJavaScriptMemoryVariable = "ORVELA_WEB_JS_MEMORY_MB";
inline constexpr std::string_view kEngineAssumedMemoryVariable = "JSC_forceRAMSize";
inline constexpr unsigned kJavaScriptMemoryDefaultMB = 512;
inline constexpr unsigned kJavaScriptMemoryFloorMB = 128;
inline constexpr unsigned kJavaScriptMemoryCeilingMB = 65536;

struct EngineVariable {
  std::string name;
  std::string value;
  bool operator==(const EngineVariable&) const = default;
};

struct JavaScriptMemorySettings {
  // Variables to set for the web process (none when the user set the engine's own already).
  std::vector<EngineVariable> engine_variables;
  std::vector<std::string> refusals;
};

// What the shell tells the JavaScript engine, from the variables `lookup` gives. The memory the
// collector assumes is a whole number of MB within its bounds (the default otherwise, the refusal
// named); a value of the engine's own variable already in the environment is the user's and stays
// as it is.
JavaScriptMemorySettings parse_javascript_memory(const std::function<std::string(std::string_view)>& lookup);

}  // namespace orvela::platform
