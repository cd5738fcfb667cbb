#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace orvela::tray {

// The ordinals are part of the contract: the mode's ordinal is the badge colour of a running
// phase.
enum class TomatoMode : std::uint8_t { work = 0, rest = 1 };
enum class TomatoStatus : std::uint8_t { idle = 0, running = 1, completed = 2 };

struct TrayMenuItem {
  bool enabled = false;
  std::string label;
  bool operator==(const TrayMenuItem&) const = default;
};

// The four Pomodoro items of the tray's submenu, as the page wants them shown.
struct TrayItems {
  TrayMenuItem start;
  TrayMenuItem reset;
  TrayMenuItem toggle;
  TrayMenuItem end;
  bool operator==(const TrayItems&) const = default;
};

// The Pomodoro as the main page reports it. Times are milliseconds since the Unix epoch.
struct TrayTomatoState {
  std::uint64_t seq = 0;
  TomatoMode mode = TomatoMode::work;
  TomatoStatus status = TomatoStatus::idle;
  std::optional<std::int64_t> endsAtMs;
  std::optional<std::int64_t> startedAtMs;
  bool submitting = false;
  TrayItems items;
  bool operator==(const TrayTomatoState&) const = default;
};

// What the tray holds before the page has reported anything: an idle work phase, seq 0.
TrayTomatoState default_tray_state();

}  // namespace orvela::tray
