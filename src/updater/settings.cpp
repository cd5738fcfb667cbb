#include "updater/settings.h"

#include <cstdlib>

namespace orvela::updater {
namespace {

Error bad(const std::string& detail) {
  return make_error(ErrorCode::invalid_config, "updater settings are invalid: " + detail);
}

std::filesystem::path absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

}  // namespace

Result<UpdaterConfig> config_from_settings(const nlohmann::json& settings, std::string installed_version,
                                           std::filesystem::path staging_dir) {
  if (!settings.is_object()) return bad("not an object");
  auto active = settings.find("active");
  if (active == settings.end() || !active->is_boolean()) return bad("\"active\" is not true or false");
  if (!active->get<bool>()) return bad("the updater is switched off");
  auto endpoints = settings.find("endpoints");
  if (endpoints == settings.end() || !endpoints->is_array() || endpoints->empty()) {
    return bad("\"endpoints\" is not a list of addresses");
  }
  UpdaterConfig config;
  for (const auto& e : *endpoints) {
    if (!e.is_string() || e.get<std::string>().empty()) return bad("\"endpoints\" holds something other than an address");
    config.endpoints.push_back(e.get<std::string>());
  }
  auto pubkey = settings.find("pubkey");
  if (pubkey == settings.end() || !pubkey->is_string()) return bad("\"pubkey\" is missing");
  config.public_key = pubkey->get<std::string>();
  config.installed_version = std::move(installed_version);
  config.staging_dir = std::move(staging_dir);
  return config;
}

std::filesystem::path default_staging_dir(std::string_view app_id) {
  std::filesystem::path base = absolute_env("XDG_CACHE_HOME");
  if (base.empty()) {
    std::filesystem::path home = absolute_env("HOME");
    if (home.empty()) return {};
    base = home / ".cache";
  }
  return base / std::string(app_id) / "updates";
}

}  // namespace orvela::updater
