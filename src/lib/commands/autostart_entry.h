#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvela::commands {

// Start at login lives in an XDG autostart entry named after the program. This is the text of
// that entry for the given executable path: the path is quoted in Exec, so spaces, quotes,
// dollar signs and percent signs reach the launcher unchanged. No entry can be written for a
// path that is not valid UTF-8 or holds control characters.
std::optional<std::string> autostart_entry_text(std::string_view executable_path);

// The Exec value for the path, quoted and escaped twice over (argument quoting inside the
// desktop-entry string escapes); nothing for an unusable path.
std::optional<std::string> quoted_exec_value(std::string_view executable_path);

// Whether an entry's text turns start at login on: it has a "[Desktop Entry]" group with a
// non-empty Exec key and is neither hidden nor switched off. What Exec points to is not compared
// with this executable, so an entry left by another copy of the program counts as on.
bool autostart_entry_enabled(std::string_view entry_text);

inline constexpr std::string_view kAutostartEntryName = "Orvela.desktop";

bool is_valid_utf8(std::string_view text);

}  // namespace orvela::commands
