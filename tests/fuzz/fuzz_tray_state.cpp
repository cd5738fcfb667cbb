// libFuzzer target: any text as the arguments of `update_tray_state`. Decoding must never crash,
// and whatever decodes must decode the same way again from its own array form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lib/tray/display.h"
#include "lib/tray/state_json.h"

using namespace orvela::tray;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = parse_json_rejecting_duplicate_keys(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) return 0;
  const auto decoded = read_tray_state_arg("update_tray_state", "state", *parsed.value);
  if (!decoded.ok()) return 0;
  const auto again = deserialize_tray_tomato_state(as_array(*decoded.value));
  if (!again.ok() || !(*again.value == *decoded.value)) std::abort();
  // Any decoded state at any time gives a view with a delay in range.
  for (std::int64_t now : {INT64_MIN, std::int64_t{0}, std::int64_t{1765700000000}, INT64_MAX}) {
    const auto view = compute_tray_display(*decoded.value, now);
    if (view.next_refresh_ms < 200 || view.next_refresh_ms > 60050) std::abort();
  }
  return 0;
}
