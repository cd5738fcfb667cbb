#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvela::permissions {

// One capability of the configuration record: who it applies to and which permissions it lists.
struct Capability {
  std::string identifier;
  std::string description;
  bool local = true;                     // applies to pages served from our own scheme
  std::vector<std::string> windows;      // glob patterns over window labels
  std::vector<std::string> webviews;     // glob patterns over web-view labels; empty = any
  std::vector<std::string> permissions;  // permission and set identifiers, in order
};

// The window's capability: the main window gets what the page application uses, pop-ups nothing.
const Capability& main_capability();

// Where a grant applies.
struct Grant {
  bool local = true;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
};

// (module, command) -> grants; modules are "core:window", "dialog", "fs", ...
using CommandKey = std::pair<std::string, std::string>;

struct ResolvedPermissions {
  std::map<CommandKey, std::vector<Grant>> allowed;
  std::map<CommandKey, std::vector<Grant>> denied;
};

// Expands sets recursively and collects allowed and denied commands of every listed permission.
// Throws std::invalid_argument for an identifier that names no known permission or set, so a
// malformed compiled-in capability stops start-up instead of silently granting less or more.
ResolvedPermissions resolve(const Capability& capability);

// The capability above, resolved once.
const ResolvedPermissions& resolved_permissions();

// Who is calling.
struct CallOrigin {
  std::string window_label;
  std::string webview_label;
  bool local = false;  // the page was served from our own scheme
};

// A full command name is "<module>|<command>" for platform modules, or a bare name for the
// program's own commands.
struct CommandName {
  std::string module;
  std::string command;
  bool own = false;  // no module part at all: one of the program's own commands
};
CommandName split_command_name(std::string_view full_name);

// Deny by default: a platform command runs only when a grant of the allow-list matches the
// caller and no deny entry does. The program's own commands pass for every local page.
bool is_allowed(const ResolvedPermissions& permissions, std::string_view full_name,
                const CallOrigin& origin);

// Glob match used for window and web-view patterns: "*" any run, "?" one character.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace orvela::permissions
