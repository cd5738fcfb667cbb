#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orvela::text {

// Text from a page or a server can be any length; a menu label or an error text that quotes it
// must stay readable. Answers `text` unchanged when it has at most `max_chars` characters
// (UTF-8 code points), else its first `max_chars - 1` characters followed by "…". A cut never
// splits a character; a byte that does not start a valid UTF-8 sequence counts as one character.
std::string cut_text(std::string_view text, std::size_t max_chars);

// The lengths this program cuts to: a menu item's label, and a piece of outside text quoted
// inside an error text.
inline constexpr std::size_t kMaxLabelChars = 32;
inline constexpr std::size_t kMaxQuotedChars = 80;

}  // namespace orvela::text
