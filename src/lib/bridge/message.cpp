/*
 * Turns the raw text of a page message into a PageRequest and a command result into reply text.
 * Parsing runs from cheap to costly: size, then nesting depth by a plain scan, then the JSON
 * parser with a key watcher, and last the shape of the envelope. Each refusal comes back as a
 * failed Decoded value with a common prefix, which the bridge sends to the page as the error.
 */
#include "lib/bridge/message.h"

#include "lib/commands/rejections.h"

#include <set>
#include <vector>

namespace orvela::bridge {

using nlohmann::json;
using commands::CommandResult;
using commands::Decoded;

namespace {

// Deepest nesting of arrays and objects in the text, counted outside strings.
int nesting_depth(std::string_view text) {
  // For {"args":[[1]]} the result is 3, while {"a":"[["} gives 1 because brackets inside strings
  // are skipped. Unbalanced text is left for the parser to refuse. The int cannot overflow, since
  // the size limit is checked first.
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

Decoded<PageRequest> refuse(std::string_view why) {
  return Decoded<PageRequest>::failure("invalid message: " + std::string(why));
}


}  // namespace

Decoded<PageRequest> parse_page_request(std::string_view raw) {
  if (raw.size() > kMaxMessageBytes) return refuse("too large");
  if (nesting_depth(raw) > kMaxNesting) return refuse("nested too deeply");

  // Track the keys of every open object so that a repeated key is refused rather than silently
  // resolved to its last value.
  std::vector<std::set<std::string>> open_objects;
  std::string duplicate;
  // Each open object has its own key set on the stack, so {"a":1,"b":{"a":2}} passes while
  // {"a":1,"a":2} records "a". Returning true keeps the parsed value; false would discard it.
  const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: open_objects.emplace_back(); break;
      case json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case json::parse_event_t::key:
        if (!open_objects.empty() && !open_objects.back().insert(parsed.get<std::string>()).second &&
            duplicate.empty()) {
          duplicate = parsed.get<std::string>();
        }
        break;
      default: break;
    }
    return true;
  };
  // With exceptions off, bad text gives a discarded value, which must be tested before the
  // envelope is used.
  json envelope = json::parse(raw.begin(), raw.end(), watch, /*allow_exceptions=*/false);
  if (envelope.is_discarded()) return refuse("not valid JSON text");
  if (!duplicate.empty()) return refuse("repeated key \"" + commands::quote_refused(duplicate) + "\"");
  if (!envelope.is_object()) return refuse("expected an object");
  const auto cmd = envelope.find("cmd");
  if (cmd == envelope.end() || !cmd->is_string()) return refuse("\"cmd\" must be a string");

  PageRequest request;
  request.command = cmd->get<std::string>();
  const auto args = envelope.find("args");
  request.args = (args == envelope.end() || args->is_null()) ? json::object() : std::move(*args);
  // A missing key is no parse error: the frame stays empty, cannot equal the bridge's key, and the
  // bridge refuses the call.
  if (const auto frame = envelope.find("frame"); frame != envelope.end()) {
    if (!frame->is_string()) return refuse("\"frame\" must be a string");
    request.frame = frame->get<std::string>();
  }
  return request;
}

std::string encode_reply(const CommandResult& result) {
  // Each inner pair starts with a string, so the library builds an object, such as
  // {"ok":true,"value":"main"}, and not an array.
  json reply = result.ok() ? json{{"ok", true}, {"value", result.json()}}
                           : json{{"ok", false}, {"error", result.error_text()}};
  return platform::script_safe_json(reply);
}

}  // namespace orvela::bridge
