#pragma once
// Argument rules of the platform modules that need no platform.
#include "lib/commands/command_result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace orvela::bridge {

// Event names the event module accepts: letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

// File contents from the argument "contents": an array of byte values (0..255) or a text written
// as UTF-8.
commands::Decoded<std::string> decode_file_contents(const nlohmann::json& args,
                                                    std::string_view command);

}  // namespace orvela::bridge
