/*
 * Holds the last accepted state and the last stored view, and numbers each view change. A report
 * enters through accept, refresh turns it into a view, and claim_generation lets the applying side
 * drop a change that has been overtaken.
 */
#include "lib/tray/runtime.h"

namespace orvela::tray {

TrayRuntime::TrayRuntime(TrayTomatoState initial) : tomato_state_(std::move(initial)) {}

bool TrayRuntime::accept(TrayTomatoState incoming) {
  std::lock_guard lock(state_mutex_);
  // A stored 0 means nothing was accepted yet, even after a report numbered 0.
  if (tomato_state_.seq != 0 && incoming.seq <= tomato_state_.seq) return false;
  tomato_state_ = std::move(incoming);
  return true;
}

TrayTomatoState TrayRuntime::snapshot() const {
  std::lock_guard lock(state_mutex_);
  return tomato_state_;
}

TrayDisplay TrayRuntime::refresh(const std::function<std::int64_t()>& now_ms, const ChangeHandler& on_change) {
  std::lock_guard lock(view_mutex_);
  // This takes the state lock inside the view lock, the one permitted order, and releases it
  // before the view is computed.
  const TrayTomatoState state = snapshot();
  TrayDisplay view = compute_tray_display(state, now_ms());
  // An unchanged view uses up no generation number.
  if (last_display_ && same_view(*last_display_, view)) return view;
  last_display_ = view;
  const std::uint64_t generation = ++stored_generation_;
  // The view lock is not recursive, so the handler must not call refresh or last_display on this
  // object.
  if (on_change) on_change(view, state, generation);
  return view;
}

std::optional<TrayDisplay> TrayRuntime::last_display() const {
  std::lock_guard lock(view_mutex_);
  return last_display_;
}

bool TrayRuntime::claim_generation(std::uint64_t generation) {
  std::uint64_t applied = applied_generation_.load();
  while (generation > applied) {
    // A failed exchange reloads the applied number, so the loop tests again: generation 3 arriving
    // after 4 was claimed returns false.
    if (applied_generation_.compare_exchange_weak(applied, generation)) return true;
  }
  return false;
}

}  // namespace orvela::tray
