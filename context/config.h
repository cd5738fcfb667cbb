#pragma once
// The start-up configuration record: identity, the main window, security, build and bundle
// settings, module settings and package information. Every value is a compiled-in constant.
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
  std::optional<std::string> main_binary_name;
};

struct WindowConfig {
  std::string label;
  std::string url;
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> x, y;
  std::optional<double> min_width, min_height, max_width, max_height;
  bool center = false;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool decorations = true, shadow = true;
  bool visible = true, focus = true;
  bool drag_drop_enabled = true;
  bool fullscreen = false, maximized = false, transparent = false;
  bool always_on_top = false, always_on_bottom = false, visible_on_all_workspaces = false;
  bool skip_taskbar = false, content_protected = false;
  bool focusable = true, allow_link_preview = true;
  bool incognito = false, zoom_hotkeys_enabled = false, browser_extensions_enabled = false;
  bool use_https_scheme = false, javascript_disabled = false, hidden_title = false, accept_first_mouse = false;
  std::optional<std::string> user_agent, theme, background_color, data_directory, additional_browser_args;
};

struct SecurityConfig {
  std::optional<std::string> csp;      // none: no policy header or meta element is added
  std::optional<std::string> dev_csp;  // none
  bool freeze_prototype = false;
  bool asset_protocol_enabled = false;  // no serving of files from disk by path
  std::vector<std::string> asset_protocol_scope;
  std::string pattern;  // "brownfield"
  std::vector<std::string> capabilities;
  bool global_api = true;
};

struct BuildConfig {
  std::string dev_url;
  std::string frontend_dist;
};

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre, build;
  bool operator==(const SemVer&) const = default;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

struct ConfigRecord {
  Identity identity;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  BuildConfig build;
  std::vector<std::string> bundle_icons;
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

// The update endpoint with its placeholders filled, e.g. target "linux", arch "x86_64".
std::string updater_endpoint(const ConfigRecord& record, const std::string& target, const std::string& arch);

}  // namespace orvela::context
