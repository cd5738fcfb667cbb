#pragma once
// Every text a refused page call is answered with, in one place: the page logs them, shows some
// of them (the custom-reminder dialog) and tests compare them byte for byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace orvela::commands {

// The most characters of a refused value (a name, a label, a key) a refusal quotes: the page logs
// and shows these texts, and a value of a megabyte would come back whole.
inline constexpr std::size_t kMaxQuotedCharacters = 80;

// At most kMaxQuotedCharacters characters (UTF-8 code points, never a split one) of `text`,
// followed by "…" when some were left out.
std::string quote_refused(std::string_view text);

// The permission set does not let this window call the command.
std::string acl_refusal_text(std::string_view full_name);
// No handler serves the command.
std::string unknown_command_text(std::string_view command);
// A required argument is absent, or present but of the wrong kind.
std::string missing_key_text(std::string_view command, std::string_view key);
std::string invalid_argument_text(std::string_view key, std::string_view command, std::string_view mismatch);
// The command names a window that does not exist (or no longer does).
std::string window_missing_text(std::string_view label);

}  // namespace orvela::commands
