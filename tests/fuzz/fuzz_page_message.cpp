// Raw page messages: the envelope parser, the gate and the dispatcher must answer anything with a
// value or an error text, and every reply must be JSON the page shim can read.
#include "context/permissions/permission_set.h"
#include "fuzz_check.h"
#include "lib/bridge/message.h"
#include "lib/commands/dispatcher.h"

#include <cstdint>
#include <string_view>

namespace {

using orvela::commands::CommandResult;
using nlohmann::json;

// Every body answers null: what is under test is the way from the raw message to the reply.
using NullBodies = orvela::commands::NullCommandBodies;

void check_reply(const CommandResult& result) {
  const auto text = orvela::bridge::encode_reply(result);
  const auto back = json::parse(text, nullptr, false);
  FUZZ_CHECK(!back.is_discarded());
  FUZZ_CHECK(back.is_object() && back.contains("ok"));
  FUZZ_CHECK(text.find("</") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const auto request = orvela::bridge::parse_page_request(raw);
  if (!request.ok()) {
    FUZZ_CHECK(request.error_text().rfind("invalid message: ", 0) == 0);
    check_reply(CommandResult::error(request.error_text()));
    return 0;
  }
  const auto& name = request.value().command;
  const orvela::permissions::CallOrigin main{"main", "main", true};
  const orvela::permissions::CallOrigin popup{"notification-x-1", "notification-x-1", true};
  const auto& acl = orvela::permissions::resolved_permissions();
  const bool from_main = orvela::permissions::is_allowed(acl, name, main);
  const bool from_popup = orvela::permissions::is_allowed(acl, name, popup);
  const auto split = orvela::permissions::split_command_name(name);
  // Pop-ups never get more than the main window, and never a platform command.
  FUZZ_CHECK(!from_popup || from_main);
  FUZZ_CHECK(!from_popup || split.own);
  FUZZ_CHECK(!orvela::permissions::is_allowed(acl, name, {"main", "main", false}));

  NullBodies bodies;
  const auto result = orvela::commands::handle_invoke(name, request.value().args, bodies);
  check_reply(result ? *result : CommandResult::error(orvela::commands::unknown_command_text(name)));
  return 0;
}
