/*
 * Builds the starting state, in which only the end item is disabled and both times stay unset.
 */
#include "lib/tray/state.h"

namespace orvela::tray {

TrayTomatoState default_tray_state() {
  TrayTomatoState state;
  // Zero makes TrayRuntime::accept take the first report whatever its number.
  state.seq = 0;
  state.mode = TomatoMode::work;
  state.status = TomatoStatus::idle;
  state.submitting = false;
  state.items.start = {true, "启动"};
  state.items.reset = {true, "重置"};
  state.items.toggle = {true, "切换休息"};
  state.items.end = {false, "结束"};
  return state;
}

}  // namespace orvela::tray
