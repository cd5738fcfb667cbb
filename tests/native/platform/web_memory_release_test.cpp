#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/web_memory_release.h"

namespace {

using namespace std::chrono_literals;
using orvela::platform::lever_listed;
using orvela::platform::parse_web_memory_release;
using orvela::platform::WebMemoryReleaseSettings;

using Environment = std::map<std::string, std::string, std::less<>>;

orvela::platform::ParsedWebMemoryRelease parse(const Environment& environment) {
  return parse_web_memory_release([&](std::string_view name) {
    const auto it = environment.find(name);
    return it == environment.end() ? std::string() : it->second;
  });
}

TEST(WebMemoryReleaseSettings, ValuesAreReadWithinTheirBoundsAndNonsenseKeepsTheDefault) {
  const WebMemoryReleaseSettings defaults{true, 5s, 5min};
  const std::string delay = "ORVELA_WEB_MEMORY_HIDDEN_SECONDS", idle = "ORVELA_WEB_MEMORY_IDLE_SECONDS";
  struct Case {
    const char* what;
    Environment environment;
    WebMemoryReleaseSettings expected;
    std::size_t refusals;
  } cases[] = {
      {"nothing set: the defaults", {}, defaults, 0},
      {"empty values: the defaults", {{delay, ""}, {idle, ""}}, defaults, 0},
      {"both set", {{delay, "30"}, {idle, "900"}}, {true, 30s, 15min}, 0},
      {"no delay at all", {{delay, "0"}}, {true, 0s, 5min}, 0},
      {"the longest delay", {{delay, "3600"}}, {true, 3600s, 5min}, 0},
      {"a delay past an hour", {{delay, "3601"}}, defaults, 1},
      {"a negative delay", {{delay, "-1"}}, defaults, 1},
      {"a delay with a fraction", {{delay, "2.5"}}, defaults, 1},
      {"a delay with a unit", {{delay, "5s"}}, defaults, 1},
      {"a delay with a space", {{delay, " 5"}}, defaults, 1},
      {"a delay too large for any integer", {{delay, "99999999999999999999999"}}, defaults, 1},
      {"the shortest idle period", {{idle, "5"}}, {true, 5s, 5s}, 0},
      {"an idle period under five seconds", {{idle, "4"}}, defaults, 1},
      {"the longest idle period", {{idle, "86400"}}, {true, 5s, 24h}, 0},
      {"an idle period of 0", {{idle, "0"}}, defaults, 1},
      {"an idle period past a day", {{idle, "86401"}}, defaults, 1},
      {"an idle period in hex", {{idle, "0x10"}}, defaults, 1},
      {"one refused, the other kept", {{delay, "soon"}, {idle, "600"}}, {true, 5s, 10min}, 1},
      {"both nonsense", {{delay, "x"}, {idle, "y"}}, defaults, 2},
      {"the lever named: off, values still read",
       {{"ORVELA_WEBVIEW_DEFAULTS", "compositing,web-memory-release"}, {idle, "600"}},
       {false, 5s, 10min},
       0},
      {"other levers named: on", {{"ORVELA_WEBVIEW_DEFAULTS", "compositing,js-memory"}}, defaults, 0},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(c.environment);
    EXPECT_EQ(parsed.settings, c.expected) << c.what;
    EXPECT_EQ(parsed.refusals.size(), c.refusals) << c.what;
  }
}

TEST(WebMemoryReleaseSettings, ARefusalNamesTheVariableItsValueAndTheRule) {
  const auto parsed = parse({{"ORVELA_WEB_MEMORY_HIDDEN_SECONDS", "-3"}, {"ORVELA_WEB_MEMORY_IDLE_SECONDS", "0"}});
  ASSERT_EQ(parsed.refusals.size(), 2u);
  EXPECT_EQ(parsed.refusals[0], "ORVELA_WEB_MEMORY_HIDDEN_SECONDS=\"-3\" ignored: a whole number of seconds from 0 to 3600");
  EXPECT_EQ(parsed.refusals[1], "ORVELA_WEB_MEMORY_IDLE_SECONDS=\"0\" ignored: a whole number of seconds from 5 to 86400");
}

TEST(WebMemoryReleaseSettings, ALeverIsNamedOnlyByItsWholeName) {
  struct Case {
    const char* list;
    bool listed;
  } cases[] = {
      {"", false},
      {"web-memory-release", true},
      {"compositing,web-memory-release", true},
      {"web-memory-release,compositing", true},
      {"a,web-memory-release,b", true},
      {"web-memory-releases", false},
      {"my-web-memory-release", false},
      {"web-memory", false},
      {",,", false},
      {"compositing, web-memory-release", false},  // the list has no spaces
  };
  for (const auto& c : cases) EXPECT_EQ(lever_listed(c.list, "web-memory-release"), c.listed) << c.list;
}

}  // namespace
