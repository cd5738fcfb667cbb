#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/memory_pressure.h"

namespace {

using orvela::platform::MemoryPressureSettings;
using orvela::platform::parse_memory_pressure;

struct Variables {
  const char* limit = "";
  const char* conservative = "";
  const char* strict = "";
  const char* poll = "";
};

orvela::platform::ParsedMemoryPressure parse(const Variables& v) {
  const std::map<std::string, std::string, std::less<>> environment{
      {"ORVELA_WEB_MEMORY_LIMIT_MB", v.limit},
      {"ORVELA_WEB_MEMORY_CONSERVATIVE", v.conservative},
      {"ORVELA_WEB_MEMORY_STRICT", v.strict},
      {"ORVELA_WEB_MEMORY_POLL_SECONDS", v.poll},
  };
  return parse_memory_pressure([&](std::string_view name) {
    const auto it = environment.find(name);
    return it == environment.end() ? std::string() : it->second;
  });
}

TEST(MemoryPressureSettings, ValuesAreReadWithinTheirBoundsAndNonsenseKeepsTheDefault) {
  const MemoryPressureSettings defaults{160, 0.5, 0.8, 30};
  struct Case {
    const char* what;
    Variables variables;
    MemoryPressureSettings expected;
    std::size_t refusals;
  } cases[] = {
      {"nothing set: the defaults", {}, defaults, 0},
      {"every value set", {"300", "0.3", "0.6", "5"}, {300, 0.3, 0.6, 5}, 0},
      {"the limit's floor", {"64"}, {64, 0.5, 0.8, 30}, 0},
      {"the limit's ceiling", {"65536"}, {65536, 0.5, 0.8, 30}, 0},
      {"a limit below the floor", {"63"}, defaults, 1},
      {"a limit above the ceiling", {"65537"}, defaults, 1},
      {"a limit with a sign", {"-200"}, defaults, 1},
      {"a limit with a fraction", {"200.5"}, defaults, 1},
      {"a limit with a unit", {"200MB"}, defaults, 1},
      {"a limit with a space", {" 200"}, defaults, 1},
      {"a limit too large for any integer", {"99999999999999999999999"}, defaults, 1},
      {"a fraction of the poll is fine", {"", "", "", "2.5"}, {160, 0.5, 0.8, 2.5}, 0},
      {"a threshold of 0", {"", "0"}, defaults, 1},
      {"a threshold of 1", {"", "", "1"}, defaults, 1},
      {"a threshold above 1", {"", "", "1.5"}, defaults, 1},
      {"a threshold that is not a number", {"", "half"}, defaults, 1},
      {"a threshold of nan", {"", "nan"}, defaults, 1},
      {"a threshold with a trailing percent", {"", "0.4%"}, defaults, 1},
      {"one threshold moved, still in order", {"", "0.7"}, {160, 0.7, 0.8, 30}, 0},
      {"conservative above the default strict: both refused", {"", "0.9"}, defaults, 1},
      {"strict below the default conservative: both refused", {"", "", "0.4"}, defaults, 1},
      {"equal thresholds: both refused", {"", "0.6", "0.6"}, defaults, 1},
      {"swapped thresholds: both refused, the rest kept", {"200", "0.8", "0.5", "10"}, {200, 0.5, 0.8, 10}, 1},
      {"a refused threshold leaves the other to be checked against the default", {"", "0.9", "2"}, defaults, 2},
      {"a poll of 0", {"", "", "", "0"}, defaults, 1},
      {"a poll below a second", {"", "", "", "0.5"}, defaults, 1},
      {"a poll above an hour", {"", "", "", "3601"}, defaults, 1},
      {"a poll of infinity", {"", "", "", "inf"}, defaults, 1},
      {"everything nonsense", {"x", "y", "z", "w"}, defaults, 4},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(c.variables);
    EXPECT_EQ(parsed.settings, c.expected) << c.what;
    EXPECT_EQ(parsed.refusals.size(), c.refusals) << c.what;
  }
}

TEST(MemoryPressureSettings, ARefusalNamesTheVariableAndItsValue) {
  const auto parsed = parse({"12", "", "", ""});
  ASSERT_EQ(parsed.refusals.size(), 1u);
  EXPECT_EQ(parsed.refusals[0], "ORVELA_WEB_MEMORY_LIMIT_MB=\"12\" ignored: a whole number of MB from 64 to 65536");
  const auto swapped = parse({"", "0.8", "0.5", ""});
  ASSERT_EQ(swapped.refusals.size(), 1u);
  EXPECT_NE(swapped.refusals[0].find("ORVELA_WEB_MEMORY_CONSERVATIVE and ORVELA_WEB_MEMORY_STRICT"), std::string::npos)
      << swapped.refusals[0];
}

}  // namespace

namespace {

using orvela::platform::EngineVariable;
using orvela::platform::parse_javascript_memory;

orvela::platform::JavaScriptMemorySettings parse_js(const std::map<std::string, std::string, std::less<>>& environment) {
  return parse_javascript_memory([&](std::string_view name) {
    const auto it = environment.find(name);
    return it == environment.end() ? std::string() : it->second;
  });
}

TEST(JavaScriptMemorySettings, TheEngineIsToldItsMemoryUnlessTheUserToldItAlready) {
  const std::vector<EngineVariable> default_memory{{"JSC_forceRAMSize", "536870912"}};
  struct Case {
    const char* what;
    std::map<std::string, std::string, std::less<>> environment;
    std::vector<EngineVariable> expected;
    std::size_t refusals;
  } cases[] = {
      {"nothing set: 512 MB", {}, default_memory, 0},
      {"a memory of our own", {{"ORVELA_WEB_JS_MEMORY_MB", "1024"}}, {{"JSC_forceRAMSize", "1073741824"}}, 0},
      {"the floor", {{"ORVELA_WEB_JS_MEMORY_MB", "128"}}, {{"JSC_forceRAMSize", "134217728"}}, 0},
      {"the ceiling, past 32 bits in bytes", {{"ORVELA_WEB_JS_MEMORY_MB", "65536"}}, {{"JSC_forceRAMSize", "68719476736"}}, 0},
      {"below the floor", {{"ORVELA_WEB_JS_MEMORY_MB", "127"}}, default_memory, 1},
      {"above the ceiling", {{"ORVELA_WEB_JS_MEMORY_MB", "65537"}}, default_memory, 1},
      {"with a unit", {{"ORVELA_WEB_JS_MEMORY_MB", "1G"}}, default_memory, 1},
      {"with a sign", {{"ORVELA_WEB_JS_MEMORY_MB", "+512"}}, default_memory, 1},
      {"with a fraction", {{"ORVELA_WEB_JS_MEMORY_MB", "512.5"}}, default_memory, 1},
      {"too large for any integer", {{"ORVELA_WEB_JS_MEMORY_MB", "99999999999999999999999"}}, default_memory, 1},
      {"the user's own engine value is left alone", {{"JSC_forceRAMSize", "2147483648"}}, {}, 0},
      {"and wins over ours", {{"JSC_forceRAMSize", "1"}, {"ORVELA_WEB_JS_MEMORY_MB", "1024"}}, {}, 0},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_js(c.environment);
    EXPECT_EQ(parsed.engine_variables, c.expected) << c.what;
    EXPECT_EQ(parsed.refusals.size(), c.refusals) << c.what;
  }
}

TEST(JavaScriptMemorySettings, ARefusalNamesTheVariableItsValueAndTheRule) {
  const auto parsed = parse_js({{"ORVELA_WEB_JS_MEMORY_MB", "64"}});
  ASSERT_EQ(parsed.refusals.size(), 1u);
  EXPECT_EQ(parsed.refusals[0], "ORVELA_WEB_JS_MEMORY_MB=\"64\" ignored: a whole number of MB from 128 to 65536");
}

}  // namespace
