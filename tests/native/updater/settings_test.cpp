/*
 * Checks how the updater's settings record becomes a configuration, and where downloads are
 * staged. One valid JSON record is read as it is and then broken in one place per case. The
 * staging test changes the process environment, so it saves both variables first and restores them
 * when it ends.
 */
#include "updater/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace orvela::updater {
namespace {

using nlohmann::json;

// The windows block is not checked by any test here, but its presence must not make the record
// unusable.
json record_settings() {
  return json{{"active", true},
              {"endpoints", {"https://updates.test/updates/{{target}}-{{arch}}/latest.json"}},
              {"pubkey", "cHVia2V5"},
              {"windows", {{"installMode", "passive"}}}};
}

TEST(UpdaterSettings, ReadsTheConfigurationRecord) {
  auto config = config_from_settings(record_settings(), "4.1.8", "/tmp/staging");
  ASSERT_TRUE(config.ok()) << config.error().message;
  // The placeholders in the address come back unexpanded, so reading the settings does not fill in
  // target or architecture.
  EXPECT_EQ(config->endpoints, std::vector<std::string>{"https://updates.test/updates/{{target}}-{{arch}}/latest.json"});
  EXPECT_EQ(config->public_key, "cHVia2V5");
  EXPECT_EQ(config->installed_version, "4.1.8");
  EXPECT_EQ(config->staging_dir, "/tmp/staging");
  EXPECT_FALSE(config->transport.allow_plain_http);
  EXPECT_TRUE(config->transport.ca_file.empty());  // the system's trust store
}

TEST(UpdaterSettings, RefusesUnusableSettings) {
  struct Case { const char* name; std::function<void(json&)> edit; const char* message_part; };
  // A missing "active" is refused just like false, so updates are not switched on by default.
  const Case cases[] = {
      {"switched off", [](json& s) { s["active"] = false; }, "switched off"},
      {"active missing", [](json& s) { s.erase("active"); }, "\"active\""},
      {"no endpoints", [](json& s) { s["endpoints"] = json::array(); }, "\"endpoints\""},
      {"endpoint not text", [](json& s) { s["endpoints"] = {5}; }, "\"endpoints\""},
      {"endpoints a single text", [](json& s) { s["endpoints"] = "https://x"; }, "\"endpoints\""},
      {"no public key", [](json& s) { s.erase("pubkey"); }, "\"pubkey\""},
      {"not an object", [](json& s) { s = json::array(); }, "not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json s = record_settings();
    c.edit(s);
    auto config = config_from_settings(s, "4.1.8", "/tmp/staging");
    ASSERT_FALSE(config.ok());
    EXPECT_EQ(config.error().code, ErrorCode::invalid_config);
    // Every refusal carries invalid_config, so the message fragment is what tells one cause from
    // another.
    EXPECT_NE(config.error().message.find(c.message_part), std::string::npos) << config.error().message;
  }
}

TEST(UpdaterSettings, StagingDirectoryFollowsTheCacheDirectory) {
  struct Case { const char* cache; const char* home; const char* expected; };
  // An absolute XDG_CACHE_HOME wins over HOME. A relative one is ignored and the path falls back
  // to .cache under HOME. With neither variable set the result is an empty path.
  const Case cases[] = {
      {"/var/cache/u", "/home/u", "/var/cache/u/tech.mervane.ov/updates"},
      {nullptr, "/home/u", "/home/u/.cache/tech.mervane.ov/updates"},
      {"relative/cache", "/home/u", "/home/u/.cache/tech.mervane.ov/updates"},
      {nullptr, nullptr, ""},
  };
  // Put the process environment back afterwards.
  struct Saved {
    // These initialisers run when saved is created, before the loop changes anything.
    std::optional<std::string> cache = get("XDG_CACHE_HOME"), home = get("HOME");
    static std::optional<std::string> get(const char* n) {
      const char* v = std::getenv(n);
      // The value is copied because a later setenv may invalidate the pointer from getenv. An
      // unset variable becomes nullopt, which keeps it distinct from one set to an empty string.
      return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void put(const char* n, const std::optional<std::string>& v) { v ? setenv(n, v->c_str(), 1) : unsetenv(n); }
    ~Saved() { put("XDG_CACHE_HOME", cache); put("HOME", home); }
  } saved;
  for (const auto& c : cases) {
    // A null entry removes the variable, so a value from the real environment or an earlier case
    // cannot leak in.
    c.cache ? setenv("XDG_CACHE_HOME", c.cache, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(default_staging_dir("tech.mervane.ov").string(), c.expected);
  }
}

}  // namespace
}  // namespace orvela::updater
