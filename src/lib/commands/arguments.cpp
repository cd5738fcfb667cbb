/*
 * Reads typed arguments out of a command's JSON and turns a mismatch into a rejection text. Each
 * reader fetches the value through find_arg, checks its type, and on failure returns a Decoded
 * failure naming the key and command, with describe_json_value supplying the "found ..." part.
 * Nothing is converted between types, so the string "5" is not accepted as a number.
 */
#include "lib/commands/arguments.h"

namespace orvela::commands {

std::string describe_json_value(const nlohmann::json& value) {
  using T = nlohmann::json::value_t;
  switch (value.type()) {
    case T::null: return "null";
    case T::boolean: return "a boolean";
    case T::string: return "a string";
    // A signed integer can still be zero or positive, so the sign decides the wording.
    case T::number_integer: return value.get<std::int64_t>() < 0 ? "a negative number" : "a number";
    case T::number_unsigned: return "a number";
    case T::number_float: return "a number with a fraction part or beyond the whole-number range";
    case T::array: return "an array";
    case T::object: return "an object";
    case T::binary: return "binary data";
    case T::discarded: break;
  }
  return "an unreadable value";
}

// Returns a pointer into args, valid only while args lives unchanged. A key holding null still
// gives a non-null pointer, so read_text_arg reports a type mismatch for it, not a missing key.
const nlohmann::json* find_arg(const nlohmann::json& args, std::string_view key) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

Decoded<std::string> read_text_arg(const nlohmann::json& args, std::string_view command,
                                   std::string_view key) {
  const auto* value = find_arg(args, key);
  if (value == nullptr) return Decoded<std::string>::failure(missing_key_text(command, key));
  if (!value->is_string()) {
    return Decoded<std::string>::failure(invalid_argument_text(
        key, command, "expected a string, found " + describe_json_value(*value)));
  }
  return value->get<std::string>();
}

Decoded<std::uint64_t> read_u64_arg(const nlohmann::json& args, std::string_view command,
                                    std::string_view key) {
  const auto* value = find_arg(args, key);
  if (value == nullptr) return Decoded<std::uint64_t>::failure(missing_key_text(command, key));
  // The parser keeps integers that fit 64 bits as integers; anything written with a fraction or
  // an exponent, or too large, arrives as a float and is refused.
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  // The JSON library stores non-negative integers as unsigned when parsing, but a value built in
  // code from a signed integer keeps the signed type; those are accepted here when not negative.
  if (value->is_number_integer() && value->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value->get<std::int64_t>());
  }
  return Decoded<std::uint64_t>::failure(invalid_argument_text(
      key, command,
      "expected a whole number from 0 to 18446744073709551615, found " +
          describe_json_value(*value)));
}

Decoded<std::optional<std::string>> read_optional_text_arg(const nlohmann::json& args,
                                                           std::string_view command,
                                                           std::string_view key) {
  const auto* value = find_arg(args, key);
  // This test must precede the string check, which would otherwise refuse null.
  if (value == nullptr || value->is_null()) return std::optional<std::string>{};
  if (!value->is_string()) {
    return Decoded<std::optional<std::string>>::failure(invalid_argument_text(
        key, command, "expected a string or null, found " + describe_json_value(*value)));
  }
  return std::optional<std::string>{value->get<std::string>()};
}

}  // namespace orvela::commands
