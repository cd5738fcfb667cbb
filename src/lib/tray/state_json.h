#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lib/tray/state.h"

namespace orvela::tray {

// A decoded value, or the reason it could not be decoded.
template <class T>
struct Decoded {
  std::optional<T> value;
  std::string reason;

  static Decoded fail(std::string why) { return {std::nullopt, std::move(why)}; }
  bool ok() const { return value.has_value(); }
};

// Decoders of the page's Pomodoro report. Each record is accepted as an object (unknown keys
// skipped, keys visited in ascending byte order) or as an array of its fields in declaration
// order; each stops at the first fault and names it.
Decoded<TomatoMode> deserialize_tomato_mode(const nlohmann::json& value);
Decoded<TomatoStatus> deserialize_tomato_status(const nlohmann::json& value);
Decoded<TrayMenuItem> deserialize_tray_menu_item(const nlohmann::json& value);
Decoded<TrayItems> deserialize_tray_items(const nlohmann::json& value);
Decoded<TrayTomatoState> deserialize_tray_tomato_state(const nlohmann::json& value);

// Takes the argument `key` of the call `command` and decodes it. The reason of a failure is
// the full text the call is rejected with.
Decoded<TrayTomatoState> read_tray_state_arg(std::string_view command, std::string_view key,
                                             const nlohmann::json& args);

// Parses JSON text and refuses a repeated key in any object: the plain parser would silently
// keep the last of them, so a report could mean something other than what it seems to say.
Decoded<nlohmann::json> parse_json_rejecting_duplicate_keys(std::string_view text);

// The dispatcher's texts for a missing and for an undecodable argument.
std::string missing_key_text(std::string_view command, std::string_view key);
std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view reason);

}  // namespace orvela::tray
