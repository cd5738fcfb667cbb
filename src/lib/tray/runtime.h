#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "lib/tray/display.h"
#include "lib/tray/state.h"

namespace orvela::tray {

// The shared tray state: the view last applied to the tray and the Pomodoro state last
// accepted from the page, each behind its own lock. Whoever needs both takes the view lock
// first. std::mutex is released when its holder unwinds, so a failed holder leaves the
// contents as they stand and the next caller simply uses them.
class TrayRuntime {
 public:
  explicit TrayRuntime(TrayTomatoState initial = default_tray_state());
  TrayRuntime(const TrayRuntime&) = delete;
  TrayRuntime& operator=(const TrayRuntime&) = delete;

  // Keeps `incoming` unless a state was accepted before (stored seq not 0) and `incoming` is
  // not newer. Returns whether it was kept; only then does the caller refresh.
  bool accept(TrayTomatoState incoming);

  // An independent copy of the stored state.
  TrayTomatoState snapshot() const;

  // One refresh step under the view lock: snapshot, read the clock, compute, compare with the
  // view last stored. When the view changed it is stored and `on_change` runs, still under the
  // view lock, with the new view, the snapshot it came from and the change's generation
  // (1, 2, 3, ... in the order views were stored). `on_change` must not wait for the main
  // thread. Returns the computed view.
  using ChangeHandler =
      std::function<void(const TrayDisplay&, const TrayTomatoState&, std::uint64_t generation)>;
  TrayDisplay refresh(const std::function<std::int64_t()>& now_ms, const ChangeHandler& on_change);

  // The view last stored, if any.
  std::optional<TrayDisplay> last_display() const;

  // Applying on the main thread: a change is applied only when it is newer than the last one
  // applied, so a change queued from the ticker never overwrites a later one applied directly.
  bool claim_generation(std::uint64_t generation);

 private:
  mutable std::mutex view_mutex_;
  std::optional<TrayDisplay> last_display_;
  std::uint64_t stored_generation_ = 0;

  mutable std::mutex state_mutex_;
  TrayTomatoState tomato_state_;

  std::atomic<std::uint64_t> applied_generation_{0};
};

}  // namespace orvela::tray
