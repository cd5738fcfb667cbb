// libFuzzer target: any text as the arguments of `update_tray_state`, taken the way the bridge
// takes a page's call (the envelope parser, then the dispatcher's table) down to the body, which
// decodes the state as the tray does. Decoding must never crash, and whatever decodes must decode
// the same way again from its own array form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lib/bridge/message.h"
#include "lib/commands/dispatcher.h"
#include "lib/tray/display.h"
#include "lib/tray/state_json.h"

using namespace orvela::tray;
using orvela::commands::CommandResult;

namespace {

nlohmann::json as_array(const TrayTomatoState& s) {
  auto item = [](const TrayMenuItem& i) { return nlohmann::json::array({i.enabled, i.label}); };
  auto time = [](const std::optional<std::int64_t>& t) { return t ? nlohmann::json(*t) : nlohmann::json(); };
  return nlohmann::json::array({s.seq, s.mode == TomatoMode::work ? "work" : "rest",
                                s.status == TomatoStatus::idle      ? "idle"
                                : s.status == TomatoStatus::running ? "running"
                                                                    : "completed",
                                time(s.endsAtMs), time(s.startedAtMs), s.submitting,
                                nlohmann::json::array({item(s.items.start), item(s.items.reset),
                                                       item(s.items.toggle), item(s.items.end)})});
}

// The program's command bodies with the tray's: decode the state and check it, nothing else.
class TrayBodies : public orvela::commands::NullCommandBodies {
 public:
  CommandResult update_tray_state(const nlohmann::json& state) override {
    const auto decoded = deserialize_tray_tomato_state(state);
    if (!decoded.ok()) return CommandResult::error(decoded.reason);
    const auto again = deserialize_tray_tomato_state(as_array(*decoded.value));
    if (!again.ok() || !(*again.value == *decoded.value)) std::abort();
    // Any decoded state at any time gives a view with a delay in range.
    for (std::int64_t now : {INT64_MIN, std::int64_t{0}, std::int64_t{1765700000000}, INT64_MAX}) {
      const auto view = compute_tray_display(*decoded.value, now);
      if (view.next_refresh_ms < 200 || view.next_refresh_ms > 60050) std::abort();
    }
    return CommandResult::value();
  }

 protected:
  // Only `update_tray_state` is ever called here: any other body means the table sent it astray.
  CommandResult unhandled(std::string_view) override { std::abort(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string message = R"({"cmd":"update_tray_state","args":)" +
                              std::string(reinterpret_cast<const char*>(data), size) + "}";
  const auto request = orvela::bridge::parse_page_request(message);
  if (!request.ok() || request.value().command != "update_tray_state") return 0;
  TrayBodies bodies;
  (void)orvela::commands::handle_invoke(request.value().command, request.value().args, bodies);
  return 0;
}
