#include "lib/commands/shell_commands.h"

#include "lib/commands/popup_window.h"
#include "lib/commands/rejections.h"
#include "lib/commands/reminder_text.h"
#include "lib/commands/scripts.h"
#include "lib/text/cut_text.h"
#include "lib/tray/tray_app.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace orvela::commands {

namespace {

using nlohmann::json;
using platform::App;
using platform::AppHandle;

std::optional<MonitorGeometry> primary_geometry(App& app) {
  auto monitor = app.primary_monitor();
  if (!monitor.ok() || !monitor.value()) return std::nullopt;
  const auto& m = *monitor.value();
  return MonitorGeometry{static_cast<double>(m.width), static_cast<double>(m.height), m.scale_factor};
}

// Runs `task` on the main thread after `wait`. Long waits are cut into steps of at most a day,
// so no backend timer has to hold a delay longer than its own range.
void run_after(const std::weak_ptr<App>& weak, std::chrono::milliseconds wait,
               std::function<void()> task) {
  constexpr std::chrono::milliseconds kStep = std::chrono::hours(24);
  auto app = weak.lock();
  if (!app) return;
  const auto step = std::min(wait, kStep);
  const auto rest = wait - step;
  (void)app->schedule(step, [weak, rest, task = std::move(task)]() mutable {
    if (rest.count() > 0) {
      run_after(weak, rest, std::move(task));
    } else {
      task();
    }
  });
}

CommandResult from_status(const platform::Status& status) {
  return status.ok() ? CommandResult::value() : CommandResult::error(status.error());
}

// A pop-up held back while the screen is full tries again each second until a pop-up closes and
// makes room: a reminder's or a Pomodoro phase's pop-up is all the user sees of it.
constexpr std::chrono::seconds kHeldPopupRetry{1};

// Opens the pop-up, or keeps one held back trying until there is room. Answers what became of the
// first try; a later try that fails is printed, as nobody waits for its answer.
platform::Result<PopupAdmission> open_popup_or_wait(const std::weak_ptr<App>& weak, std::string title,
                                                    std::string body, std::string kind) {
  auto a = weak.lock();
  if (!a) return platform::make_error("event loop is gone");
  auto opened = open_notification_window(*a, title, body, kind);
  if (!opened || opened.value() != PopupAdmission::held) return opened;
  (void)a->schedule(kHeldPopupRetry, [weak, title = std::move(title), body = std::move(body),
                                      kind = std::move(kind)]() mutable {
    const auto retried = open_popup_or_wait(weak, std::move(title), std::move(body), std::move(kind));
    if (auto app = weak.lock(); app && !retried) app->print_err(retried.error());
  });
  return opened;
}

// False when no pop-up can be made at all (the failure is printed).
bool open_reminder_popup(const std::weak_ptr<App>& weak, std::string title, std::string body, std::string kind) {
  const auto opened = open_popup_or_wait(weak, std::move(title), std::move(body), std::move(kind));
  if (opened) return true;
  if (auto a = weak.lock()) a->print_err(opened.error());
  return false;
}

}  // namespace

platform::Result<PopupAdmission> open_notification_window(App& app, std::string_view title, std::string_view body,
                                                          std::string_view kind) {
  const auto now_ms = app.clock().now_ms();
  if (now_ms < 0) return platform::make_error("系统时间早于1970年，无法创建提醒窗口");
  const auto spec = popup_spec(title, body, kind, now_ms / 1000, primary_geometry(app));
  const auto admission = admit_popup(spec.label, app.window_labels());
  if (admission != PopupAdmission::open) return admission;
  auto created = app.create_window(spec);
  if (!created) return platform::make_error("创建提醒窗口失败: " + created.error());
  return admission;
}

void request_notification_window(const AppHandle& app, std::string title, std::string body,
                                 std::string kind) {
  std::weak_ptr<App> weak = app;
  (void)app->post([weak, title = std::move(title), body = std::move(body), kind = std::move(kind)]() mutable {
    (void)open_reminder_popup(weak, std::move(title), std::move(body), std::move(kind));
  });
}

bool schedule_reminder(const AppHandle& app, std::uint64_t minutes) {
  auto& clock = app->clock();
  const auto plan = plan_reminder(clock.now_ms(), minutes,
                                  [&clock](std::int64_t ms) { return clock.utc_offset_seconds(ms); });
  if (!plan) return false;

  request_notification_window(app, std::string(kConfirmationTitle), plan->confirmation_sentence,
                              std::string(kConfirmationKind));

  std::weak_ptr<App> weak = app;
  run_after(weak, plan->wait, [weak, minutes] {
    auto a = weak.lock();
    if (!a) return;
    if (!open_reminder_popup(weak, std::string(kDueTitle), due_body(minutes), std::string(kDueKind))) return;
    (void)a->emit(kReminderTriggeredEvent, std::to_string(minutes));
  });
  return true;
}

CommandResult activate_main_window_and_navigate(App& app, const std::string& route) {
  // Refused before any window moves: a route this long names no page, and the page's router
  // would take ages over it.
  if (route.size() > kMaxRouteBytes) {
    return CommandResult::error("路由过长（上限 " + std::to_string(kMaxRouteBytes) +
                                " 字节）: " + quote_refused(route));
  }
  auto main = app.window(kMainWindowLabel);
  if (!main) return CommandResult::error("找不到主窗口");
  for (auto step : {&platform::Window::unminimize, &platform::Window::show,
                    &platform::Window::set_focus}) {
    if (auto status = ((*main).*step)(); !status) return CommandResult::error(status.error());
  }
  return from_status(app.emit(kNavigateEvent, json(route).dump(-1, ' ', false,
                                                            json::error_handler_t::replace)));
}

void request_custom_reminder_dialog(const AppHandle& app) {
  std::weak_ptr<App> weak = app;
  (void)app->schedule(kCustomReminderDelay, [weak] {
    auto a = weak.lock();
    if (!a) return;
    auto main = a->window(kMainWindowLabel);
    if (!main) return;
    if (auto status = main->eval(std::string(kCustomReminderScript)); !status) {
      a->print_err("执行 JavaScript 失败: " + status.error());
    }
  });
}

CommandResult show_notification_window(App& app, const std::string& label) {
  auto window = app.window(label);
  if (!window) return CommandResult::error(window_missing_text(label));
  if (auto status = window->show(); !status) return CommandResult::error(status.error());
  return from_status(window->set_focus());
}

CommandResult close_notification_window(App& app, const std::string& label) {
  auto window = app.window(label);
  if (!window) return CommandResult::error(window_missing_text(label));
  // "main" lives as long as the program: closing it from code hides it, as its close button does.
  if (label == kMainWindowLabel) return from_status(window->hide());
  return from_status(window->close());
}

std::string get_distribution_channel(App& app) {
  const auto packaged = app.has_package_identity();
  return packaged.ok() && packaged.value() ? "msix" : "msi";
}

bool is_auto_start_enabled(App& app) {
  const auto enabled = app.autostart().is_enabled();
  return enabled.ok() && enabled.value();
}

void set_auto_start(App& app, bool enable) {
  if (enable) {
    if (auto path = app.autostart().enable(); path.ok()) app.print_out("已设置开机启动: " + path.value());
  } else if (app.autostart().disable().ok()) {
    app.print_out("已取消开机启动");
  }
}

tray::TrayShellServices tray_shell_services() {
  tray::TrayShellServices services;
  services.schedule_reminder = [](const AppHandle& app, std::uint64_t minutes) {
    (void)schedule_reminder(app, minutes);  // the tray's delays are far inside the range
  };
  services.is_auto_start_enabled = [](App& app) { return is_auto_start_enabled(app); };
  services.set_auto_start = [](App& app, bool enable) { set_auto_start(app, enable); };
  services.request_custom_reminder_dialog = [](const AppHandle& app) { request_custom_reminder_dialog(app); };
  return services;
}

ShellCommands::ShellCommands(std::weak_ptr<App> app) : app_(std::move(app)) {}

namespace {
// The event loop is gone (the process is ending): nothing can run any more.
CommandResult app_gone() { return CommandResult::error("event loop is gone"); }
}  // namespace

CommandResult ShellCommands::update_tray_state(const json& state) {
  auto app = app_.lock();
  if (!app) return app_gone();
  // The tray decodes the state and decides whether to keep it; the page is never told which.
  if (auto rejected = tray::update_tray_state_from_json(*app, state)) return CommandResult::error(*rejected);
  return CommandResult::value();
}

CommandResult ShellCommands::set_custom_reminder(std::uint64_t minutes) {
  auto app = app_.lock();
  if (!app) return app_gone();
  if (!schedule_reminder(app, minutes)) return CommandResult::error(delay_out_of_range_text(minutes));
  return CommandResult::value(reminder_set_text(minutes));
}

CommandResult ShellCommands::create_tomato_notification(const std::string& title,
                                                        const std::string& body,
                                                        const std::string& kind) {
  auto app = app_.lock();
  if (!app) return app_gone();
  // Built before the answer, so the page learns when no pop-up could be made and can fall back.
  auto shown_title = text::cut_text(title, kMaxNoticeTitleChars);
  auto shown_body = text::cut_text(body, kMaxNoticeBodyChars);
  auto shown_kind = text::cut_text(kind, kMaxNoticeKindChars);
  // A pushed message held back is not kept waiting: the page counted it in the bell before asking.
  // Any other (a Pomodoro phase's end) is the user's only sign of its event and waits for room.
  const auto opened =
      shown_kind == kPushedMessageKind
          ? open_notification_window(*app, shown_title, shown_body, shown_kind)
          : open_popup_or_wait(app_, std::move(shown_title), std::move(shown_body), std::move(shown_kind));
  return opened ? CommandResult::value() : CommandResult::error(opened.error());
}

CommandResult ShellCommands::show_notification_window(const std::string& label) {
  auto app = app_.lock();
  return app ? commands::show_notification_window(*app, label) : app_gone();
}

CommandResult ShellCommands::close_notification_window(const std::string& label) {
  auto app = app_.lock();
  return app ? commands::close_notification_window(*app, label) : app_gone();
}

CommandResult ShellCommands::activate_main_window_and_navigate(const std::string& route) {
  auto app = app_.lock();
  return app ? commands::activate_main_window_and_navigate(*app, route) : app_gone();
}

CommandResult ShellCommands::get_distribution_channel() {
  auto app = app_.lock();
  return CommandResult::value(app ? commands::get_distribution_channel(*app) : std::string("msi"));
}

}  // namespace orvela::commands
