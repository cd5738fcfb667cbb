#pragma once
// Argument rules of the platform modules that need no platform.
#include "lib/commands/command_result.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orvela::bridge {

// Event names the event module accepts: letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

// File contents of a write: "data" with "encoding" "base64" (what the page application sends),
// or "data" as a text written as UTF-8 when no encoding is named; also "contents" as an array of
// byte values (0..255) or a text.
commands::Decoded<std::string> decode_file_contents(const nlohmann::json& args,
                                                    std::string_view command);

// Strict standard Base64 (padding optional, nothing else between the characters).
std::optional<std::string> decode_base64(std::string_view text);

// Where a dialog's settings are: the object "options" when the call carries one, else the
// arguments themselves.
const nlohmann::json& dialog_options(const nlohmann::json& args);

}  // namespace orvela::bridge
