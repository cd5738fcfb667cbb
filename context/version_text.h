#pragma once
#include <string_view>

namespace orvela::context {

/** The program's version ("4.1.8"), the one text the window title and the identity record copy. */
std::string_view program_version_text();

}  // namespace orvela::context
