#pragma once
#include <string>
#include <string_view>

namespace orvela::text {

// Encodes text for a query value of a page address: ASCII letters, digits and "-._~" stay,
// every other byte of the UTF-8 text becomes "%" and two uppercase hexadecimal digits.
std::string percent_encode(std::string_view text);

}  // namespace orvela::text
