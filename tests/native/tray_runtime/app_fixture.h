/*
 * Gives tray tests a running application without a desktop. SetUpApp owns the headless application
 * and a ServiceRecorder; start() claims the instance, opens the main window and runs the set-up,
 * in that order. Tests then act as the user and read the outcome from the recorder and from the
 * application's call log, which calls_starting filters.
 */
#pragma once
// A headless application with a main window, set up the way the program starts, with the shell
// services replaced by recorders (start at login goes to the headless store).
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "lib/setup/setup.h"
#include "lib/tray/tray_app.h"
#include "platform/headless/headless_app.h"

namespace orvela::testing {

namespace headless = platform::headless;

inline platform::RgbaImage app_icon() {
  // Every byte is 9, a value none of the badge colours contains, so this icon cannot be mistaken
  // for a drawn badge.
  return {std::vector<std::uint8_t>(std::size_t{32} * 32 * 4, 9), 32, 32};
}

// What the tray asked of the shell services, in order ("reminder 5", "custom reminder").
class ServiceRecorder {
 public:
  // The two reminder callbacks capture this recorder by pointer, so it has to stay alive for as
  // long as they can be called.
  tray::TrayShellServices services() {
    tray::TrayShellServices s;
    s.schedule_reminder = [this](const platform::AppHandle&, std::uint64_t minutes) {
      add("reminder " + std::to_string(minutes));
    };
    // A store that cannot be read counts as switched off.
    s.is_auto_start_enabled = [](platform::App& app) { return app.autostart().is_enabled().value_or(false); };
    s.set_auto_start = [](platform::App& app, bool on) {
      if (on) {
        (void)app.autostart().enable();
      } else {
        (void)app.autostart().disable();
      }
    };
    s.request_custom_reminder_dialog = [this](const platform::AppHandle&) { add("custom reminder"); };
    return s;
  }
  // Returns a copy made under the lock, so a test can compare it while another thread adds a call.
  std::vector<std::string> calls() const {
    std::lock_guard lock(m_);
    return calls_;
  }

 private:
  void add(std::string call) {
    std::lock_guard lock(m_);
    calls_.push_back(std::move(call));
  }
  mutable std::mutex m_;
  std::vector<std::string> calls_;
};

inline constexpr const char* kWebSite = "https://example.test/orvela";

inline setup::SetupOptions setup_options(ServiceRecorder& recorder) {
  setup::SetupOptions o;
  o.instance_name = "tech.mervane.ov";
  o.args = {"/opt/orvela/orvela"};
  o.default_window_icon = app_icon();
  o.services = recorder.services();
  o.web_site_url = kWebSite;
  return o;
}

inline void open_main_window(headless::HeadlessApp& app) {
  platform::WindowOptions main;
  main.label = "main";
  main.title = "Orvela";
  ASSERT_TRUE(app.create_window(main).ok());
}

// Calls whose operation starts with one of `prefixes`, in order.
inline std::vector<std::string> calls_starting(const headless::HeadlessApp& app,
                                               std::initializer_list<std::string_view> prefixes) {
  std::vector<std::string> out;
  for (const auto& c : app.calls()) {
    // Searching backwards from position 0 can match only at the very start, so "tray.set" selects
    // "tray.set_icon" but not a call that merely contains those letters.
    if (std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return c.rfind(p, 0) == 0; })) {
      out.push_back(c);
    }
  }
  return out;
}

struct SetUpApp {
  headless::ScopedApp app;
  ServiceRecorder recorder;

  explicit SetUpApp(headless::Options options = {}) : app(std::move(options)) {}

  // A failed ASSERT leaves start() only, not the test that called it.
  void start() {
    auto claimed = setup::claim_instance(app.handle(), setup_options(recorder));
    ASSERT_TRUE(claimed.ok() && claimed.value());
    open_main_window(*app);
    auto outcome = setup::setup_app(app.handle(), setup_options(recorder));
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    ASSERT_EQ(outcome.value(), setup::SetupOutcome::ready);
    // Lets work queued by the set-up finish before the test looks at the tray.
    app->settle();
  }
};

}  // namespace orvela::testing
