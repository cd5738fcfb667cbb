#include "lib/setup/web_memory_triggers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lib/tray/handlers.h"

namespace orvela::setup {
namespace {

using std::chrono::milliseconds;

// Every member is touched on the main thread only: the visibility hook and scheduled tasks run
// there.
class WebMemoryTriggers : public std::enable_shared_from_this<WebMemoryTriggers> {
 public:
  WebMemoryTriggers(const platform::AppHandle& app, platform::WebMemoryReleaseSettings settings)
      : app_(app), settings_(settings), started_ms_(app->clock().now_ms()) {}

  void start() {
    const std::weak_ptr<WebMemoryTriggers> weak = weak_from_this();
    lock_app()->set_window_visibility_hook([weak](const std::string& label, bool visible) {
      if (auto self = weak.lock()) self->visibility_changed(label, visible);
    });
    check_idle_after(settings_.idle_period);
  }

 private:
  platform::AppHandle lock_app() const { return app_.lock(); }

  void visibility_changed(const std::string& label, bool visible) {
    if (label != tray::kMainWindowLabel) return;
    if (visible) {
      main_hidden_ = false;
      ++hiding_;  // a release still waiting for this hiding is off
      return;
    }
    if (main_hidden_) return;  // hidden again without being shown: the same hiding
    main_hidden_ = true;
    const std::uint64_t hiding = ++hiding_;
    auto app = lock_app();
    if (!app) return;
    const std::weak_ptr<WebMemoryTriggers> weak = weak_from_this();
    (void)app->schedule(settings_.hidden_delay, [weak, hiding] {
      auto self = weak.lock();
      if (self && self->main_hidden_ && self->hiding_ == hiding) self->release(kReleaseReasonHidden);
    });
  }

  // The start of the current quiet period: the last input, or the start of the program.
  std::int64_t quiet_since() const {
    auto app = lock_app();
    return app ? app->last_user_input_ms().value_or(started_ms_) : started_ms_;
  }

  void check_idle_after(milliseconds delay) {
    auto app = lock_app();
    if (!app) return;
    const std::weak_ptr<WebMemoryTriggers> weak = weak_from_this();
    (void)app->schedule(delay, [weak] {
      if (auto self = weak.lock()) self->check_idle();
    });
  }

  void check_idle() {
    auto app = lock_app();
    if (!app) return;
    const auto period = std::chrono::duration_cast<milliseconds>(settings_.idle_period);
    const std::int64_t since = quiet_since();
    const std::int64_t quiet_for = app->clock().now_ms() - since;
    if (quiet_for < period.count()) {
      check_idle_after(milliseconds(period.count() - quiet_for));
      return;
    }
    if (released_in_quiet_period_ != since) release(kReleaseReasonIdle);
    // New input comes after now at the earliest, so its period ends a whole period from now or later.
    check_idle_after(period);
  }

  void release(std::string_view reason) {
    auto app = lock_app();
    if (!app) return;
    released_in_quiet_period_ = quiet_since();
    if (auto status = app->release_web_memory(std::string(reason)); !status) {
      app->print_err("web memory release failed: " + status.error());
    }
  }

  std::weak_ptr<platform::App> app_;
  platform::WebMemoryReleaseSettings settings_;
  std::int64_t started_ms_;
  bool main_hidden_ = false;
  std::uint64_t hiding_ = 0;
  std::optional<std::int64_t> released_in_quiet_period_;
};

}  // namespace

void start_web_memory_triggers(const platform::AppHandle& app, const platform::WebMemoryReleaseSettings& settings) {
  if (!settings.enabled) return;
  auto triggers = std::make_shared<WebMemoryTriggers>(app, settings);
  triggers->start();
  app->manage(triggers);
}

}  // namespace orvela::setup
