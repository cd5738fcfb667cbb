#include "platform/autostart_entry.h"

namespace orvela::platform {

std::string quote_exec_argument(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  for (char c : quoted) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string autostart_entry_text(std::string_view name, std::string_view exe_path) {
  std::string text = "[Desktop Entry]\nType=Application\nName=";
  for (char c : name) text += (c == '\n' || c == '\r') ? ' ' : c;
  text += "\nExec=" + quote_exec_argument(exe_path) + "\nX-GNOME-Autostart-enabled=true\nTerminal=false\n";
  return text;
}

bool is_launcher_entry(std::string_view text) {
  bool in_entry = false;
  bool has_exec = false;
  bool hidden = false;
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
    if (key == "Exec" && !value.empty()) has_exec = true;
    if (key == "Hidden" && value == "true") hidden = true;
  }
  return has_exec && !hidden;
}

}  // namespace orvela::platform
