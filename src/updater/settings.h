// Turns the configuration record's "updater" module settings into an UpdaterConfig.
//
//   {"active": true,
//    "endpoints": ["https://<update host>/updates/{{target}}-{{arch}}/latest.json"],
//    "pubkey": "<Base64 of the minisign public key file>"}
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "updater/result.h"
#include "updater/updater.h"

namespace orvela::updater {

// "active" must be true, "endpoints" a non-empty list of texts and "pubkey" a text; the public key
// itself is checked by Updater::create.
Result<UpdaterConfig> config_from_settings(const nlohmann::json& settings, std::string installed_version,
                                           std::filesystem::path staging_dir);

// Where updates wait for the shell: $XDG_CACHE_HOME/<app id>/updates, or ~/.cache/<app id>/updates.
// Empty when neither variable names an absolute directory.
std::filesystem::path default_staging_dir(std::string_view app_id);

}  // namespace orvela::updater
