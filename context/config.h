#pragma once
// The start-up configuration record: identity, the main window and module settings. Every value
// is a compiled-in constant. It holds only what the program reads.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvela::context {

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;  // also the base of the single-instance lock name
};

struct WindowConfig {
  std::string label;
  std::string url;
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> x, y;  // both or neither
  bool resizable = true;
  bool decorations = true;
  bool visible = true, focus = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
};

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre, build;
  bool operator==(const SemVer&) const = default;
};

struct PackageInfo {
  SemVer version;  // the identity's version, parsed
};

struct ConfigRecord {
  Identity identity;
  std::vector<WindowConfig> windows;
  std::map<std::string, nlohmann::json> plugins;  // module name -> settings
};

// The record as compiled in. Throws std::runtime_error when a constant is malformed (an
// identifier of invalid form), which the context thread reports as an abnormal end.
ConfigRecord default_config_record();

// "4.1.8" -> {4, 1, 8}; throws std::runtime_error on anything that is not a semantic version.
SemVer parse_semver(const std::string& text);
// Reverse-domain identifier: at least two dot-separated segments of ASCII letters, digits and
// "-", none empty, none starting with "-".
bool valid_identifier(const std::string& identifier);

}  // namespace orvela::context
