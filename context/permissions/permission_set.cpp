/*
 * Turns a capability's permission identifiers into two tables, allowed and denied, keyed by module
 * and command, and decides from them whether a caller may run a command. resolve feeds each
 * identifier to expand, which replaces sets by their members and files every resulting command
 * with the Grant that says where it applies. is_allowed splits the full command name, consults the
 * denied table and then the allowed one, and matches the grants' patterns against the caller's
 * labels with glob_match. The compiled-in capability is resolved once, on first use.
 */
#include "permission_set.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace orvela::permissions {

namespace {

// Modules whose permissions a capability may name. Every module has an "allow-<command>" and a
// "deny-<command>" permission for each of its commands (hyphens stand for underscores).
const std::set<std::string, std::less<>> kModules = {
    "core",          "core:app", "core:event",  "core:image",      "core:menu",
    "core:path",     "core:resources", "core:tray", "core:webview", "core:window",
    "dialog",        "fs",       "global-shortcut", "shell",       "updater",
};

// Permissions whose commands do not follow from their names.
struct NamedPermission {
  // Commands are written as the tables key them, with underscores and without the module, which
  // expand takes from the identifier. Both lists may be empty: the identifier is then accepted but
  // changes nothing.
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};
const std::map<std::string, NamedPermission, std::less<>>& named_permissions() {
  static const std::map<std::string, NamedPermission, std::less<>> table = {
      // Creating the application's own directories.
      {"fs:create-app-specific-dirs", {{"mkdir"}, {}}},
      // Reading inside the application's own directories (their paths live in the scope, which
      // stays empty here, so these commands reach nothing until the user chooses a path).
      {"fs:read-app-specific-dirs-recursive",
       {{"read_dir", "read_file", "read_text_file", "read_text_file_lines",
         "read_text_file_lines_next", "exists"},
        {}}},
      // Only scope entries (sensitive folders); no command is denied by it.
      {"fs:deny-default", {{}, {}}},
      // Writing a whole file, opening a handle and writing to it.
      {"fs:allow-write-file", {{"write_file", "open", "write"}, {}}},
      // Scope names that match no command.
      {"fs:scope-app-index", {{}, {}}},
      {"fs:scope-app-recursive", {{}, {}}},
  };
  return table;
}

// Named sets: each is replaced by its members, recursively.
const std::map<std::string, std::vector<std::string>, std::less<>>& permission_sets() {
  // Members may be sets themselves, as in "core:default", or single permissions. Each must be
  // something expand can resolve, since it throws otherwise. An empty list, as for
  // "global-shortcut:default", is valid and grants nothing.
  static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
      {"core:default",
       {"core:app:default", "core:event:default", "core:image:default", "core:menu:default",
        "core:path:default", "core:resources:default", "core:tray:default",
        "core:webview:default", "core:window:default"}},
      {"core:app:default",
       {"core:app:allow-version", "core:app:allow-name", "core:app:allow-identifier",
        "core:app:allow-bundle-type", "core:app:allow-register-listener",
        "core:app:allow-remove-listener", "core:app:allow-runtime-version"}},
      {"core:event:default",
       {"core:event:allow-listen", "core:event:allow-unlisten", "core:event:allow-emit",
        "core:event:allow-emit-to"}},
      {"core:image:default",
       {"core:image:allow-new", "core:image:allow-from-bytes", "core:image:allow-from-path",
        "core:image:allow-rgba", "core:image:allow-size"}},
      {"core:menu:default",
       {"core:menu:allow-new", "core:menu:allow-append", "core:menu:allow-prepend",
        "core:menu:allow-insert", "core:menu:allow-remove", "core:menu:allow-remove-at",
        "core:menu:allow-items", "core:menu:allow-get", "core:menu:allow-popup",
        "core:menu:allow-create-default", "core:menu:allow-set-as-app-menu",
        "core:menu:allow-set-as-window-menu", "core:menu:allow-text", "core:menu:allow-set-text",
        "core:menu:allow-is-enabled", "core:menu:allow-set-enabled",
        "core:menu:allow-set-accelerator", "core:menu:allow-set-as-windows-menu-for-nsapp",
        "core:menu:allow-set-as-help-menu-for-nsapp", "core:menu:allow-is-checked",
        "core:menu:allow-set-checked", "core:menu:allow-set-icon"}},
      {"core:path:default",
       {"core:path:allow-resolve-directory", "core:path:allow-resolve",
        "core:path:allow-normalize", "core:path:allow-join", "core:path:allow-dirname",
        "core:path:allow-extname", "core:path:allow-basename", "core:path:allow-is-absolute"}},
      {"core:resources:default", {"core:resources:allow-close"}},
      {"core:tray:default",
       {"core:tray:allow-new", "core:tray:allow-get-by-id", "core:tray:allow-remove-by-id",
        "core:tray:allow-set-icon", "core:tray:allow-set-menu", "core:tray:allow-set-tooltip",
        "core:tray:allow-set-title", "core:tray:allow-set-visible",
        "core:tray:allow-set-temp-dir-path", "core:tray:allow-set-icon-as-template",
        "core:tray:allow-set-show-menu-on-left-click"}},
      {"core:webview:default",
       {"core:webview:allow-get-all-webviews", "core:webview:allow-webview-position",
        "core:webview:allow-webview-size", "core:webview:allow-internal-toggle-devtools"}},
      {"core:window:default",
       {"core:window:allow-get-all-windows", "core:window:allow-scale-factor",
        "core:window:allow-inner-position", "core:window:allow-outer-position",
        "core:window:allow-inner-size", "core:window:allow-outer-size",
        "core:window:allow-is-fullscreen", "core:window:allow-is-minimized",
        "core:window:allow-is-maximized", "core:window:allow-is-focused",
        "core:window:allow-is-decorated", "core:window:allow-is-resizable",
        "core:window:allow-is-maximizable", "core:window:allow-is-minimizable",
        "core:window:allow-is-closable", "core:window:allow-is-visible",
        "core:window:allow-is-enabled", "core:window:allow-title",
        "core:window:allow-current-monitor", "core:window:allow-primary-monitor",
        "core:window:allow-monitor-from-point", "core:window:allow-available-monitors",
        "core:window:allow-cursor-position", "core:window:allow-theme",
        "core:window:allow-is-always-on-top", "core:window:allow-internal-toggle-maximize"}},
      {"dialog:default", {"dialog:allow-message", "dialog:allow-save", "dialog:allow-open"}},
      {"fs:default",
       {"fs:create-app-specific-dirs", "fs:read-app-specific-dirs-recursive", "fs:deny-default"}},
      {"global-shortcut:default", {}},
      {"updater:default",
       {"updater:allow-check", "updater:allow-download", "updater:allow-install",
        "updater:allow-download-and-install"}},
  };
  return table;
}

// Identifiers spell commands with hyphens, calls with underscores: "is-always-on-top" becomes
// "is_always_on_top".
std::string hyphens_to_underscores(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '-', '_');
  return out;
}

// "core:window:allow-show" -> module "core:window", permission "allow-show".
std::pair<std::string_view, std::string_view> split_identifier(std::string_view id) {
  // The last colon separates, because module names such as "core:window" contain one themselves. A
  // missing, leading or trailing colon throws, so neither part is ever empty. The returned views
  // point into the caller's text and must not outlive it.
  const auto colon = id.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == id.size()) {
    throw std::invalid_argument("malformed permission identifier: " + std::string(id));
  }
  return {id.substr(0, colon), id.substr(colon + 1)};
}

void add_grant(std::map<CommandKey, std::vector<Grant>>& into, std::string_view module,
               const std::string& command, const Grant& grant) {
  auto& grants = into[{std::string(module), command}];
  // One command can arrive by several routes: "updater:allow-check" is listed directly and also
  // comes in through "updater:default". An identical grant is stored once; grants that differ are
  // all kept, and a match with one of them is enough.
  const bool same = std::any_of(grants.begin(), grants.end(), [&](const Grant& g) {
    return g.local == grant.local && g.windows == grant.windows && g.webviews == grant.webviews;
  });
  if (!same) grants.push_back(grant);
}

void expand(std::string_view id, const Grant& grant, ResolvedPermissions& out, int depth) {
  // A set that led back to itself would recurse without end; the limit turns that into an
  // exception. "core:default" starts at depth 0, its member sets run at 1 and their permissions at
  // 2, so there is ample room.
  if (depth > 16) throw std::invalid_argument("permission sets nest too deeply at " + std::string(id));
  // Sets are tried before anything else, so "fs:default" is replaced by its members and never
  // reaches the prefix rules, which would reject the name "default".
  if (const auto set = permission_sets().find(id); set != permission_sets().end()) {
    for (const auto& member : set->second) expand(member, grant, out, depth + 1);
    return;
  }
  const auto [module, name] = split_identifier(id);
  if (!kModules.contains(module)) {
    throw std::invalid_argument("permission of an unknown module: " + std::string(id));
  }
  // Exceptions must be looked up before the prefix rules. Otherwise "fs:allow-write-file" would
  // grant write_file without open and write, and "fs:deny-default" would deny a command called
  // "default".
  if (const auto named = named_permissions().find(id); named != named_permissions().end()) {
    for (const auto& command : named->second.allow) add_grant(out.allowed, module, command, grant);
    for (const auto& command : named->second.deny) add_grant(out.denied, module, command, grant);
    return;
  }
  // The length test refuses a bare "allow-", which would leave an empty command.
  // "core:window:allow-inner-size" is filed under module "core:window" and command "inner_size".
  if (name.starts_with("allow-") && name.size() > 6) {
    add_grant(out.allowed, module, hyphens_to_underscores(name.substr(6)), grant);
  } else if (name.starts_with("deny-") && name.size() > 5) {
    add_grant(out.denied, module, hyphens_to_underscores(name.substr(5)), grant);
  } else {
    throw std::invalid_argument("unknown permission: " + std::string(id));
  }
}

bool grant_matches(const Grant& grant, const CallOrigin& origin) {
  // The two flags must be equal: a grant with local set to false matches only callers that are not
  // local, rather than everyone.
  if (grant.local != origin.local) return false;
  // any_of over an empty list is false, so a grant without window patterns matches no window at
  // all. The web-view list below works the other way round: when empty it accepts any web view of
  // a matching window.
  const bool window = std::any_of(grant.windows.begin(), grant.windows.end(), [&](const auto& p) {
    return glob_match(p, origin.window_label);
  });
  if (!window) return false;
  return grant.webviews.empty() ||
         std::any_of(grant.webviews.begin(), grant.webviews.end(),
                     [&](const auto& p) { return glob_match(p, origin.webview_label); });
}

bool any_grant_matches(const std::map<CommandKey, std::vector<Grant>>& table, const CommandKey& key,
                       const CallOrigin& origin) {
  const auto it = table.find(key);
  // A command without an entry counts as unmatched, which means not denied in one table and not
  // allowed in the other.
  if (it == table.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const Grant& g) { return grant_matches(g, origin); });
}

}  // namespace

const Capability& main_capability() {
  // The pattern "main" has no wildcard, so only a window with exactly that label matches; the
  // empty list after it admits any web view there.
  static const Capability capability{
      "main-capability",
      "主窗口权限配置",
      true,
      {"main"},
      {},
      {"core:default", "updater:default", "updater:allow-check", "dialog:default",
       "dialog:allow-save", "fs:default", "fs:allow-write-file", "global-shortcut:default",
       "global-shortcut:allow-register", "global-shortcut:allow-unregister", "shell:allow-open",
       // Once an update is installed, the update page asks for the relaunch that applies it.
       "updater:allow-relaunch"},
  };
  return capability;
}

ResolvedPermissions resolve(const Capability& capability) {
  ResolvedPermissions out;
  // Every identifier of the capability shares this one grant. The order of the list does not
  // affect decisions, because allowed and denied commands go into separate tables.
  const Grant grant{capability.local, capability.windows, capability.webviews};
  for (const auto& id : capability.permissions) expand(id, grant, out, 0);
  return out;
}

const ResolvedPermissions& resolved_permissions() {
  // Initialised by the first caller, with others waiting for it. If resolve throws, the static
  // stays unset and the exception reaches that caller; a later call tries again.
  static const ResolvedPermissions resolved = resolve(main_capability());
  return resolved;
}

CommandName split_command_name(std::string_view full_name) {
  // The first bar separates module from command. "|show" gives an empty module but leaves own
  // false, so it cannot pass as one of the program's own commands; expand files no grant under an
  // empty module, so it is refused.
  const auto bar = full_name.find('|');
  if (bar == std::string_view::npos) return {"", std::string(full_name), true};
  return {std::string(full_name.substr(0, bar)), std::string(full_name.substr(bar + 1)), false};
}

bool is_allowed(const ResolvedPermissions& permissions, std::string_view full_name,
                const CallOrigin& origin) {
  const auto name = split_command_name(full_name);
  // Own commands bypass both tables: a local caller may run them whatever its window label, a
  // caller that is not local may not. An empty name is refused.
  if (name.own) return origin.local && !name.command.empty();
  const CommandKey key{name.module, name.command};
  // Denials come first, so one matching deny entry outweighs any number of allow grants. A denial
  // also applies only to the callers its own grant matches.
  if (any_grant_matches(permissions.denied, key, origin)) return false;
  return any_grant_matches(permissions.allowed, key, origin);
}

// The whole text must match, not just a part of it, and an empty pattern matches only empty text.
// Comparison is by byte and case-sensitive, so "?" covers one byte.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point for the last "*".
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    // A "*" in the pattern is always a wildcard, also against a "*" in the text.
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for an empty run; its position and the text position are kept so
      // that the run can grow later.
      star = p++;
      mark = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more byte and matching resumes after it. With "a*c"
      // and "abcc" the star takes "b", then "bc", before the final "c" ends pattern and text
      // together. Earlier stars need no retry, since the last one can absorb whatever they would
      // have.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over stand for empty runs, so "main*" matches "main"; anything else left in the
  // pattern means the text was too short.
  return p == pattern.size();
}

}  // namespace orvela::permissions
