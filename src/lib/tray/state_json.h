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

// The call's arguments reach these through the bridge's envelope parser (which refuses repeated
// keys) and the dispatcher (which words a missing or undecodable argument); see update_tray_state.

}  // namespace orvela::tray
