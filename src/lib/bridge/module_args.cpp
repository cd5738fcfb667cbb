#include "lib/bridge/module_args.h"

#include "lib/commands/arguments.h"

#include <algorithm>
#include <cstdint>

namespace orvela::bridge {

using commands::Decoded;
using nlohmann::json;

bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

Decoded<std::string> decode_file_contents(const json& args, std::string_view command) {
  const auto* contents = commands::find_arg(args, "contents");
  if (contents == nullptr) {
    return Decoded<std::string>::failure(commands::missing_key_text(command, "contents"));
  }
  if (contents->is_string()) return contents->get<std::string>();
  const auto invalid = [&] {
    return Decoded<std::string>::failure(commands::invalid_argument_text(
        "contents", command, "expected an array of byte values (0 to 255) or a string"));
  };
  if (!contents->is_array()) return invalid();
  std::string bytes;
  bytes.reserve(contents->size());
  for (const auto& b : *contents) {
    if (!b.is_number_integer() && !b.is_number_unsigned()) return invalid();
    const auto v = b.get<std::int64_t>();
    if (v < 0 || v > 255) return invalid();
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(v)));
  }
  return bytes;
}

}  // namespace orvela::bridge
