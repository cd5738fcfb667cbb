// Tray states as the page reports them, for the tray tests: one builder instead of one per file.
#pragma once

#include "lib/tray/state.h"

#include <cstdint>
#include <optional>

namespace orvela::test_support {

constexpr std::int64_t kMinuteMs = 60000;
constexpr std::int64_t kTrayNowMs = 1765700000000;  // 2025-12-14 16:13:20 in Shanghai

// The fields a test sets; the menu items stay as the default state has them.
struct TrayReport {
  std::uint64_t seq = 0;
  tray::TomatoStatus status = tray::TomatoStatus::idle;
  tray::TomatoMode mode = tray::TomatoMode::work;
  std::optional<std::int64_t> startedAtMs;
  std::optional<std::int64_t> endsAtMs;
  bool submitting = false;
};

inline tray::TrayTomatoState tray_state(const TrayReport& r) {
  auto s = tray::default_tray_state();
  s.seq = r.seq;
  s.status = r.status;
  s.mode = r.mode;
  s.startedAtMs = r.startedAtMs;
  s.endsAtMs = r.endsAtMs;
  s.submitting = r.submitting;
  return s;
}

// A phase of `minutes` from `started`, as the page reports it: while a phase is not idle the page
// turns "启动" and "切换休息" off and "结束" on.
inline tray::TrayTomatoState phase_state(std::uint64_t seq, tray::TomatoStatus status, tray::TomatoMode mode,
                                         std::int64_t started, std::int64_t minutes) {
  auto s = tray_state({.seq = seq, .status = status, .mode = mode, .startedAtMs = started,
                       .endsAtMs = started + minutes * kMinuteMs});
  if (status != tray::TomatoStatus::idle) {
    s.items.start.enabled = false;
    s.items.toggle.enabled = false;
    s.items.end.enabled = true;
  }
  return s;
}

}  // namespace orvela::test_support
