#pragma once
// The start-up configuration record: identity, the main window and module settings. Every value
// is a compiled-in constant. It holds only what the program reads.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/types.h"
#include "updater/semver.h"

namespace orvela::context {

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;  // also the base of the single-instance lock name
};

struct PackageInfo {
  updater::SemVer version;  // the identity's version, parsed
};

struct ConfigRecord {
  Identity identity;
  std::vector<platform::WindowOptions> windows;  // opened at start, in order
  std::map<std::string, nlohmann::json> plugins;  // module name -> settings
};

// The record as compiled in. Throws std::runtime_error when a constant is malformed (an
// identifier of invalid form), which the context thread reports as an abnormal end.
ConfigRecord default_config_record();

// "4.1.8" -> {4, 1, 8}: the updater's parser, held to the stricter form of a version written into
// the record (no leading "v"). Throws std::runtime_error on anything else.
updater::SemVer parse_record_version(const std::string& text);
// Reverse-domain identifier: at least two dot-separated segments of ASCII letters, digits and
// "-", none empty, none starting with "-".
bool valid_identifier(const std::string& identifier);

}  // namespace orvela::context
