#pragma once
// The start-at-login entry as a desktop launcher file: what is written and what counts as on.
#include <string>
#include <string_view>

namespace orvela::platform {

// The launcher file for `exe_path`: its Exec line quotes the path the way launcher files
// require, so spaces and special characters survive and no shell ever parses it.
std::string autostart_entry_text(std::string_view name, std::string_view exe_path);

// The Exec value that starts `exe_path` with no arguments, escaped for the entry file. A path with
// "%" is started through `/bin/sh -c 'exec "$0"'` with the path as the shell's $0 (data, never
// parsed): the literal percent must be written "%%", and GLib looks for the program under the
// name as written, "%%" and all, when it reads the entry, so it would refuse one that names the
// program itself.
std::string autostart_exec_value(std::string_view exe_path);

// True when `text` is a launcher file that the session starts at login: a [Desktop Entry] group
// with a non-empty Exec key, not marked Hidden (the entry counts as deleted) and not switched off
// with X-GNOME-Autostart-enabled=false (what desktops write when the user turns the program off
// in their own settings). Its target is not compared with anything.
bool starts_at_login(std::string_view text);

// Quoting of one Exec argument: inside double quotes, with `"`, `` ` ``, `$` and `\` escaped and
// "%" doubled, then with `\` doubled once more for the file's own string escaping.
std::string quote_exec_argument(std::string_view argument);

}  // namespace orvela::platform
