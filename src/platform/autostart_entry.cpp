#include "platform/autostart_entry.h"

namespace orvela::platform {

std::string quote_exec_argument(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // a lone "%" would be read as a field code by the launcher
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  // The value is one line of the entry file: line breaks travel as escapes, never as new keys.
  for (char c : quoted) {
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else {
      if (c == '\\') escaped += '\\';
      escaped += c;
    }
  }
  return escaped;
}

std::string autostart_exec_value(std::string_view exe_path) {
  if (exe_path.find('%') == std::string_view::npos) return quote_exec_argument(exe_path);
  return quote_exec_argument("/bin/sh") + " -c " + quote_exec_argument("exec \"$0\"") + " " +
         quote_exec_argument(exe_path);
}

std::string autostart_entry_text(std::string_view name, std::string_view exe_path) {
  std::string text = "[Desktop Entry]\nType=Application\nName=";
  for (char c : name) text += (c == '\n' || c == '\r') ? ' ' : c;
  text += "\nExec=" + autostart_exec_value(exe_path) + "\nX-GNOME-Autostart-enabled=true\nTerminal=false\n";
  return text;
}

namespace {
// Launcher files spell booleans "true"/"false"; GLib's reader takes "1"/"0" too.
bool is_true(std::string_view value) { return value == "true" || value == "1"; }
bool is_false(std::string_view value) { return value == "false" || value == "0"; }
}  // namespace

bool starts_at_login(std::string_view text) {
  bool in_entry = false;
  bool has_exec = false;
  bool hidden = false;
  bool switched_off = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    if (!in_entry) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq);
    std::string_view value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (key == "Exec" && !value.empty()) has_exec = true;
    if (key == "Hidden") hidden = is_true(value);
    if (key == "X-GNOME-Autostart-enabled") switched_off = is_false(value);
  }
  return has_exec && !hidden && !switched_off;
}

}  // namespace orvela::platform
