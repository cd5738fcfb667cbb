#pragma once
#include "lib/commands/command_result.h"
#include "platform/page_events.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace orvela::bridge {

// One call from a page: {"cmd": "<name>", "args": <any JSON, absent = {}>, "frame": "<key>"}. Own commands have a
// bare name; platform commands are "<module>|<command>".
// A default JSON member (null) never reaches the library throw the exception check counts.
struct PageRequest {  // NOLINT(bugprone-exception-escape)
  std::string command;
  nlohmann::json args;
  std::string frame;  // "frame": the key only the shim of a top frame knows; empty when absent
};

// Limits of what a page may send: nesting beyond this depth would make later serialising recurse
// without bound, and a message this large is never a real call.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{256} * 1024 * 1024;
inline constexpr int kMaxNesting = 256;

// Parses the raw text of a page message. Refuses invalid JSON (invalid UTF-8 included), a
// repeated key in any object, too deep nesting, and envelopes without a text "cmd".
commands::Decoded<PageRequest> parse_page_request(std::string_view raw);

// The reply the page-side shim unwraps: {"ok":true,"value":…} resolves the call,
// {"ok":false,"error":"…"} rejects it with the error text.
std::string encode_reply(const commands::CommandResult& result);

// Replies and the shim's constants use the platform layer's one script-safe encoder.
using platform::script_safe_json;

}  // namespace orvela::bridge
