#pragma once
#include <cstdint>
#include <functional>

#include "lib/tray/runtime.h"

namespace orvela::tray {

// What one ticker cycle needs: the clock, a relative sleep on the same clock, and the tray
// refresh (which takes its own snapshot and reads the clock again).
struct TickerHooks {
  std::function<std::int64_t()> now_ms;
  std::function<void(std::uint64_t ms)> sleep_ms;
  std::function<void()> refresh;
};

// Works out how long the current view stays valid, sleeps exactly that long and refreshes.
// No lock is held during the sleep. Returns the delay slept.
std::uint64_t run_ticker_cycle(const TrayRuntime& runtime, const TickerHooks& hooks);

// The ticker's body: cycles for as long as `keep_going` says yes (for ever in the program).
void run_tray_ticker(const TrayRuntime& runtime, const TickerHooks& hooks,
                     const std::function<bool()>& keep_going);

}  // namespace orvela::tray
