#include "lib/tray/ticker.h"

namespace orvela::tray {

std::uint64_t run_ticker_cycle(const TrayRuntime& runtime, const TickerHooks& hooks) {
  // The copy and the view are dropped before the sleep; only the delay is kept.
  const std::uint64_t delay = compute_tray_display(runtime.snapshot(), hooks.now_ms()).next_refresh_ms;
  hooks.sleep_ms(delay);
  hooks.refresh();
  return delay;
}

void run_tray_ticker(const TrayRuntime& runtime, const TickerHooks& hooks,
                     const std::function<bool()>& keep_going) {
  while (keep_going()) run_ticker_cycle(runtime, hooks);
}

}  // namespace orvela::tray
