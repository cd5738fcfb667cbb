#pragma once
// The one path by which native events reach a page: a script that hands the event name and its
// JSON payload to the page bridge's dispatcher. Both are serialised as JSON with every non-ASCII
// character escaped, so quotes, control characters, "</script>", U+2028 and U+2029 stay inert.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace orvela::platform {

// The bridge channel pages post on. In a page: window.webkit.messageHandlers.orvela.postMessage(
// text) returns a promise that resolves with the handler's JSON value or rejects with an Error
// whose message is the handler's error text. Only the page-side bridge module touches it.
inline constexpr const char* kPageChannel = "orvela";

// Script that calls window.__orvela.__emit(event, payload) when the page bridge is loaded and
// does nothing otherwise. Nothing when `payload_json` is not valid JSON.
std::optional<std::string> event_dispatch_script(std::string_view event, std::string_view payload_json);

// JSON text of a string value, ASCII only.
std::string json_string(std::string_view text);

// The one script-safe encoder: JSON text that is ASCII only (U+2028 and U+2029 escaped with the
// rest) and has every "<" escaped, so it can never end a surrounding script element. Events,
// replies to pages and the injected shim's constants all go through it.
std::string script_safe_json(const nlohmann::json& value);

}  // namespace orvela::platform
