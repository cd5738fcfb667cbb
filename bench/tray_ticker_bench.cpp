// Wake-ups of the tray ticker over one simulated hour, on a clock that only moves when the
// ticker sleeps. The figures that matter are the counters (wake-ups and tray changes per
// hour); the time per iteration only shows what one simulated hour costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <utility>

#include "lib/tray/display.h"
#include "lib/tray/ticker.h"

namespace {

using namespace orvela::tray;

constexpr std::int64_t kStart = 1765700000000;
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMin = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMin;

struct Simulation {
  TrayRuntime runtime;
  std::int64_t now = kStart;
  std::deque<std::pair<std::int64_t, TrayTomatoState>> reports;  // the page's reports, by time
  std::int64_t wakeups = 0;
  std::int64_t changes = 0;

  void refresh() {
    runtime.refresh([this] { return now; }, [this](const TrayDisplay&, const TrayTomatoState&, std::uint64_t) {
      ++changes;
    });
  }
  // Reports that fall inside a sleep are accepted at their own time, as the page would send them.
  void sleep(std::uint64_t ms) {
    const std::int64_t wake = now + static_cast<std::int64_t>(ms);
    while (!reports.empty() && reports.front().first <= wake) {
      now = reports.front().first;
      if (runtime.accept(std::move(reports.front().second))) refresh();
      reports.pop_front();
    }
    now = wake;
    ++wakeups;
  }
  void run_hour() {
    refresh();
    const TickerHooks hooks{[this] { return now; }, [this](std::uint64_t ms) { sleep(ms); }, [this] { refresh(); }};
    run_tray_ticker(runtime, hooks, [this] { return now < kStart + kHour; });
  }
};

TrayTomatoState phase(std::uint64_t seq, TomatoMode mode, TomatoStatus status, std::int64_t started,
                      std::int64_t minutes) {
  auto s = default_tray_state();
  s.seq = seq;
  s.mode = mode;
  s.status = status;
  s.startedAtMs = started;
  s.endsAtMs = started + minutes * kMin;
  return s;
}

void report(benchmark::State& state, const Simulation& last) {
  state.counters["wakeups_per_hour"] = static_cast<double>(last.wakeups);
  state.counters["tray_changes_per_hour"] = static_cast<double>(last.changes);
}

void BM_TickerIdleHour(benchmark::State& state) {
  Simulation last;
  for (auto _ : state) {
    Simulation sim;
    sim.run_hour();
    last.wakeups = sim.wakeups;
    last.changes = sim.changes;
  }
  report(state, last);
}
BENCHMARK(BM_TickerIdleHour);

// Two rounds of a 25-minute work phase and a 5-minute rest, each reported by the page when it
// starts and when it completes (the page recording the log right away).
void BM_TickerPomodoroHour(benchmark::State& state) {
  Simulation last;
  for (auto _ : state) {
    Simulation sim;
    std::uint64_t seq = 0;
    std::int64_t t = kStart;
    for (int round = 0; round < 2; ++round) {
      sim.reports.emplace_back(t, phase(++seq, TomatoMode::work, TomatoStatus::running, t, 25));
      t += 25 * kMin;
      sim.reports.emplace_back(t, phase(++seq, TomatoMode::rest, TomatoStatus::running, t, 5));
      t += 5 * kMin;
    }
    sim.run_hour();
    last.wakeups = sim.wakeups;
    last.changes = sim.changes;
  }
  report(state, last);
}
BENCHMARK(BM_TickerPomodoroHour);

// A work phase of 25 minutes that then stays completed and unrecorded for the rest of the hour.
void BM_TickerCompletedHour(benchmark::State& state) {
  Simulation last;
  for (auto _ : state) {
    Simulation sim;
    sim.reports.emplace_back(kStart, phase(1, TomatoMode::work, TomatoStatus::running, kStart, 25));
    sim.reports.emplace_back(kStart + 25 * kMin,
                             phase(2, TomatoMode::work, TomatoStatus::completed, kStart, 25));
    sim.run_hour();
    last.wakeups = sim.wakeups;
    last.changes = sim.changes;
  }
  report(state, last);
}
BENCHMARK(BM_TickerCompletedHour);

// A running phase whose end passed while the page stays silent: the badge sits at 0 and the
// ticker wakes every 200 ms without touching the tray.
void BM_TickerStaleRunningHour(benchmark::State& state) {
  Simulation last;
  for (auto _ : state) {
    Simulation sim;
    sim.reports.emplace_back(kStart, phase(1, TomatoMode::work, TomatoStatus::running, kStart - 25 * kMin, 25));
    sim.run_hour();
    last.wakeups = sim.wakeups;
    last.changes = sim.changes;
  }
  report(state, last);
}
BENCHMARK(BM_TickerStaleRunningHour);

// The page's own reports over one work phase, as bench/pomodoro_tray_reports.mjs records them:
// running at the start, completed at 25:00, the log form open after 5 minutes of overtime, then
// idle in rest once the log is saved. The counters compare the ticker's wake-ups during the
// running phase with the schedule the view alone computes for that phase (one cycle per
// next_refresh_ms from the start to the end): equal figures mean no report shortened or added a
// sleep.
void BM_TickerPageWorkPhase(benchmark::State& state) {
  std::int64_t wakeups_running = 0;
  std::int64_t schedule_running = 0;
  std::int64_t changes = 0;
  for (auto _ : state) {
    Simulation sim;
    constexpr std::int64_t t0 = kStart + 10 * kSecond;  // the phase starts 10 s into an idle sleep
    constexpr std::int64_t end = t0 + 25 * kMin;
    auto running = phase(1, TomatoMode::work, TomatoStatus::running, t0, 25);
    sim.reports.emplace_back(t0, running);
    auto completed = phase(2, TomatoMode::work, TomatoStatus::completed, t0, 25);
    sim.reports.emplace_back(end, completed);
    auto submitting = completed;
    submitting.seq = 3;
    submitting.submitting = true;
    sim.reports.emplace_back(end + 5 * kMin, submitting);
    auto rest = default_tray_state();
    rest.seq = 4;
    rest.mode = TomatoMode::rest;
    sim.reports.emplace_back(end + 6 * kMin, rest);

    // Wake-ups that fall inside the running phase, counted by the simulated clock.
    std::int64_t inside = 0;
    const TickerHooks hooks{[&sim] { return sim.now; },
                            [&sim, &inside](std::uint64_t ms) {
                              sim.sleep(ms);
                              if (sim.now > t0 && sim.now <= end) ++inside;
                            },
                            [&sim] { sim.refresh(); }};
    sim.refresh();
    run_tray_ticker(sim.runtime, hooks, [&sim] { return sim.now < kStart + kHour; });

    // The schedule of the running state alone, from the first wake-up after the start.
    std::int64_t cycles = 0;
    TrayRuntime alone;
    alone.accept(phase(1, TomatoMode::work, TomatoStatus::running, t0, 25));
    std::int64_t t = t0 + 30 * kSecond - 10 * kSecond;  // the idle sleep that was under way when the page reported
    while (t <= end) {
      ++cycles;
      t += static_cast<std::int64_t>(compute_tray_display(alone.snapshot(), t).next_refresh_ms);
    }
    wakeups_running = inside;
    schedule_running = cycles;
    changes = sim.changes;
  }
  state.counters["wakeups_running_phase"] = static_cast<double>(wakeups_running);
  state.counters["schedule_running_phase"] = static_cast<double>(schedule_running);
  state.counters["tray_changes_per_hour"] = static_cast<double>(changes);
}
BENCHMARK(BM_TickerPageWorkPhase);

}  // namespace

BENCHMARK_MAIN();
