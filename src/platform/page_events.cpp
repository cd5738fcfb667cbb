#include "platform/page_events.h"

#include <nlohmann/json.hpp>

namespace orvela::platform {

std::string script_safe_json(const nlohmann::json& value) {
  std::string out = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  std::string safe;
  safe.reserve(out.size());
  for (char c : out) {
    if (c == '<') safe += "\\u003c";
    else safe += c;
  }
  return safe;
}

std::string json_string(std::string_view text) {
  return script_safe_json(nlohmann::json(std::string(text)));
}

std::optional<std::string> event_dispatch_script(std::string_view event, std::string_view payload_json) {
  nlohmann::json payload = nlohmann::json::parse(payload_json, nullptr, false);
  if (payload.is_discarded()) return std::nullopt;
  return "(function(){var o=window.__orvela;if(o&&typeof o.__emit==='function'){o.__emit(" + json_string(event) +
         "," + script_safe_json(payload) + ");}})();";
}

}  // namespace orvela::platform
