#pragma once
// The start-at-login entry as a desktop launcher file: what is written and what counts as on.
#include <string>
#include <string_view>

namespace orvela::platform {

// The launcher file for `exe_path`: its Exec line quotes the path the way launcher files
// require, so spaces and special characters survive and no shell ever parses it.
std::string autostart_entry_text(std::string_view name, std::string_view exe_path);

// True when `text` is a launcher file that would start something: a [Desktop Entry] group with a
// non-empty Exec key and not marked Hidden=true. Its target is not compared with anything.
bool is_launcher_entry(std::string_view text);

// Quoting of one Exec argument: inside double quotes, with `"`, `` ` ``, `$` and `\` escaped,
// then with `\` doubled once more for the file's own string escaping.
std::string quote_exec_argument(std::string_view argument);

}  // namespace orvela::platform
