/*
 * Checks and decodes module arguments without touching the platform: event names, the options of
 * dialogs, and file contents given as text, byte arrays or Base64. decode_file_contents picks the
 * form from the keys present and passes the work to bytes_from_array or decode_base64. Bad input
 * comes back as an empty optional or a failed Decoded with the text for the page.
 */
#include "lib/bridge/module_args.h"

#include "lib/commands/arguments.h"

#include <algorithm>
#include <cstdint>

namespace orvela::bridge {

using commands::Decoded;
using nlohmann::json;

// The ranges are spelled out so that the result does not depend on the locale. "updater-progress"
// passes; an empty name, "a.b" and non-ASCII letters do not.
bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

std::optional<std::string> decode_base64(std::string_view text) {
  auto value_of = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // Padding is already stripped, so it may be absent in the input. One character left over carries
  // 6 bits, too few for a byte, so such a length cannot be valid.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int v = value_of(c);
    if (v < 0) return std::nullopt;
    // Each character adds 6 bits and a byte leaves once 8 are waiting. "TWE=" gives 19, 22, 4,
    // that is 18 bits: the bytes 0x4D and 0x61 ("Ma"), with 2 spare bits ignored. Old bits shifted
    // out at the top have already been written.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

const json& dialog_options(const json& args) {
  // Accepts both {"options":{"title":"x"}} and {"title":"x"}. The result refers into args, so args
  // must outlive it.
  const auto* options = commands::find_arg(args, "options");
  return options != nullptr && options->is_object() ? *options : args;
}

namespace {

Decoded<std::string> bytes_from_array(const json& array, std::string_view key, std::string_view command) {
  std::string bytes;
  bytes.reserve(array.size());
  for (const auto& b : array) {
    // The library stores non-negative parsed integers as unsigned; the second test covers signed
    // values. 256, -1 and 1.0 are all refused.
    const bool byte = (b.is_number_unsigned() && b.get<std::uint64_t>() <= 255) ||
                      (b.is_number_integer() && b.get<std::int64_t>() >= 0 && b.get<std::int64_t>() <= 255);
    if (!byte) {
      return Decoded<std::string>::failure(commands::invalid_argument_text(
          key, command, "expected an array of byte values (0 to 255) or a string"));
    }
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(b.get<std::uint64_t>())));
  }
  return bytes;
}

}  // namespace

Decoded<std::string> decode_file_contents(const json& args, std::string_view command) {
  // "contents" wins when both keys are present, and "encoding" is then not read at all.
  if (const auto* contents = commands::find_arg(args, "contents")) {
    if (contents->is_string()) return contents->get<std::string>();
    if (contents->is_array()) return bytes_from_array(*contents, "contents", command);
    return Decoded<std::string>::failure(commands::invalid_argument_text(
        "contents", command, "expected an array of byte values (0 to 255) or a string"));
  }
  const auto* data = commands::find_arg(args, "data");
  if (data == nullptr) return Decoded<std::string>::failure(commands::missing_key_text(command, "data"));
  const auto encoding = commands::read_optional_text_arg(args, command, "encoding");
  if (!encoding.ok()) return Decoded<std::string>::failure(encoding.error_text());
  const auto name = encoding.value().value_or("utf8");
  // Base64 must be text; the array form is accepted only under the UTF-8 names, which are also the
  // default when no encoding is given.
  if (name == "base64") {
    if (!data->is_string()) {
      return Decoded<std::string>::failure(commands::invalid_argument_text(
          "data", command, "expected Base64 text, found " + commands::describe_json_value(*data)));
    }
    auto bytes = decode_base64(data->get_ref<const std::string&>());
    if (!bytes) {
      return Decoded<std::string>::failure(
          commands::invalid_argument_text("data", command, "not valid Base64 text"));
    }
    return std::move(*bytes);
  }
  if (name != "utf8" && name != "utf-8") {
    return Decoded<std::string>::failure(commands::invalid_argument_text(
        "encoding", command, "expected \"base64\" or \"utf8\", found \"" + commands::quote_refused(name) + "\""));
  }
  if (data->is_string()) return data->get<std::string>();
  if (data->is_array()) return bytes_from_array(*data, "data", command);
  return Decoded<std::string>::failure(commands::invalid_argument_text(
      "data", command, "expected a string, found " + commands::describe_json_value(*data)));
}

}  // namespace orvela::bridge
