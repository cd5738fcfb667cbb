#pragma once
#include "lib/commands/command_result.h"
#include "lib/commands/rejections.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvela::commands {

// How a JSON value is described in a mismatch ("a string", "a negative number", ...).
std::string describe_json_value(const nlohmann::json& value);

// Argument readers. Each looks up `key` in `args` (other keys are ignored; arguments that are not
// an object hold no keys) and checks its type. `command` only goes into the rejection text.
Decoded<std::string> read_text_arg(const nlohmann::json& args, std::string_view command,
                                   std::string_view key);
// A whole JSON number from 0 to 2^64 - 1; fractions, negatives and strings are refused.
Decoded<std::uint64_t> read_u64_arg(const nlohmann::json& args, std::string_view command,
                                    std::string_view key);
// Absent or null mean "none"; otherwise a JSON string.
Decoded<std::optional<std::string>> read_optional_text_arg(const nlohmann::json& args,
                                                           std::string_view command,
                                                           std::string_view key);

// The value of `key` when `args` is an object holding it.
const nlohmann::json* find_arg(const nlohmann::json& args, std::string_view key);

}  // namespace orvela::commands
