/*
 * Writes the desktop entry that starts the program at login and judges whether an existing entry
 * is still in effect. Writing goes from the executable path through UTF-8 validation and Exec
 * quoting into the fixed text, and a path that cannot be represented yields nothing. Reading scans
 * the text line by line and looks only at the main group.
 */
#include "lib/commands/autostart_entry.h"

#include <cstdint>

namespace orvela::commands {

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // Lead bytes C0 and C1 are left out because they could only begin overlong forms.
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the last continuation byte, so a sequence cut off by the end of
    // the text is refused before it is read.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> quoted_exec_value(std::string_view executable_path) {
  if (executable_path.empty() || !is_valid_utf8(executable_path)) return std::nullopt;
  std::string quoted = "\"";
  for (char ch : executable_path) {
    const auto c = static_cast<unsigned char>(ch);
    // Control characters are refused, since a newline would end the Exec line early.
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    switch (ch) {
      // Inside a quoted argument these four take a backslash; the desktop-entry string then
      // needs every backslash doubled.
      case '"':
      case '`':
      case '$':
        // Puts two backslashes in the file: string unescaping leaves one, which then escapes the
        // character inside the quotes.
        quoted += "\\\\";
        quoted += ch;
        break;
      case '\\':
        // One backslash becomes four, halved once by each of the two unescaping passes.
        quoted += "\\\\\\\\";
        break;
      case '%':  // field codes
        quoted += "%%";
        break;
      default:
        quoted += ch;
    }
  }
  quoted += '"';
  return quoted;
}

std::optional<std::string> autostart_entry_text(std::string_view executable_path) {
  const auto exec = quoted_exec_value(executable_path);
  if (!exec) return std::nullopt;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Orvela\n"
         "Exec=" + *exec + "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

// Enabled means a non-empty Exec and no switch-off key in the main group; empty text is therefore
// not enabled.
bool autostart_entry_enabled(std::string_view entry_text) {
  bool in_entry = false, has_exec = false, off = false;
  std::size_t start = 0;
  while (start <= entry_text.size()) {
    auto end = entry_text.find('\n', start);
    if (end == std::string_view::npos) end = entry_text.size();
    const auto line = trim(entry_text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Any other group header ends the main group, so an Exec under an action group does not
      // count.
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    if (!in_entry) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const auto key = trim(line.substr(0, eq));
    const auto value = trim(line.substr(eq + 1));
    // The last Exec line decides, so a later empty one clears the flag, whereas off stays set once
    // found.
    if (key == "Exec") has_exec = !value.empty();
    if ((key == "Hidden" && value == "true") ||
        (key == "X-GNOME-Autostart-enabled" && value == "false")) {
      off = true;
    }
  }
  return has_exec && !off;
}

}  // namespace orvela::commands
