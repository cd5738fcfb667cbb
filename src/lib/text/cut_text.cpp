#include "lib/text/cut_text.h"

namespace orvela::text {
namespace {

// Length in bytes of the UTF-8 character that starts at `at`; 1 for a byte that starts none.
std::size_t char_length(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (at + n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

}  // namespace

std::string cut_text(std::string_view text, std::size_t max_chars) {
  if (max_chars == 0) return {};
  std::size_t at = 0;
  std::size_t chars = 0;
  std::size_t keep = 0;  // bytes of the first max_chars - 1 characters
  while (at < text.size()) {
    if (chars == max_chars) return std::string(text.substr(0, keep)) + "…";
    at += char_length(text, at);
    ++chars;
    if (chars + 1 == max_chars) keep = at;
  }
  return std::string(text);
}

}  // namespace orvela::text
