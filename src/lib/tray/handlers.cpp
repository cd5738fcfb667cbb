/*
 * Carries out menu picks and tray icon clicks. A menu identifier is first turned into an action,
 * and one switch then runs it through the main window, an event to the page or a service from the
 * context; icon events act on the window directly. Failed window calls are dropped, a failed event
 * is logged, and a dialog thread that cannot start ends the process.
 */
#include "lib/tray/handlers.h"


#include <cstdlib>

#include <nlohmann/json.hpp>

#include "lib/tray/menu.h"
#include "lib/tray/soft_failure.h"

namespace orvela::tray {
namespace {

// Show and focus "main" (menu form: a minimized window stays minimized). Nothing, and false,
// when there is no main window.
platform::WindowHandle bring_main_forward(platform::App& app) {
  auto main = app.window(kMainWindowLabel);
  if (!main) return nullptr;
  // A failed show does not stop the focus attempt, and the window is returned either way: callers
  // learn only whether it exists.
  ignore_failure(main->show());
  ignore_failure(main->set_focus());
  return main;
}

void emit_tray_action(platform::App& app, std::string_view action) {
  // The payload is JSON text, so the action start is sent as a quoted string.
  const auto status = app.emit(kTrayActionEvent, nlohmann::json(std::string(action)).dump());
  if (!status.ok()) app.print_err("[tray] 派发动作失败: " + status.error());
}

void toggle_auto_start(platform::App& app, const TrayShellServices& services) {
  // The check item has already turned its own mark over; the stored state decides.
  const bool target = !services.is_auto_start_enabled(app);
  services.set_auto_start(app, target);
  app.print_out(std::string("开机启动状态已切换: ") + (target ? "true" : "false"));
}

void quit(platform::App& app) {
  if (app.exit(0).ok()) return;
  // The loop cannot be reached: end the process here, with the normal clean-up.
  std::exit(0);
}

}  // namespace

void handle_tray_menu_event(platform::App& app, const std::string& id, const TrayMenuContext& context) {
  const MenuAction action = menu_action_for(id);
  const auto& services = context.services;
  switch (action.kind) {
    case MenuAction::Kind::none:
      return;
    case MenuAction::Kind::show_main:
      bring_main_forward(app);
      return;
    case MenuAction::Kind::tray_action:
      emit_tray_action(app, action.payload);
      return;
    case MenuAction::Kind::reminder:
      // The reminder fires after this call has returned, so it is given a shared handle instead of
      // the reference.
      services.schedule_reminder(app.shared_from_this(), action.minutes);
      return;
    case MenuAction::Kind::custom_reminder: {
      // The dialog belongs to the main page, so without a main window no thread is started.
      if (!bring_main_forward(app)) return;
      // The thread gets its own copy of the function and a shared handle, so it depends on neither
      // the context nor this stack frame once the handler returns.
      auto request = services.request_custom_reminder_dialog;
      if (!app.spawn([request, handle = app.shared_from_this()] { request(handle); }).ok()) {
        fatal_error(app, "failed to spawn thread");
      }
      return;
    }
    case MenuAction::Kind::visit_web:
      ignore_failure(app.open_url(context.web_site_url));
      return;
    case MenuAction::Kind::check_update:
      if (auto main = bring_main_forward(app)) ignore_failure(main->eval(std::string(kCheckUpdateScript)));
      return;
    case MenuAction::Kind::toggle_auto_start:
      toggle_auto_start(app, services);
      return;
    case MenuAction::Kind::quit:
      quit(app);
      return;
  }
}

bool icon_event_brings_main_forward(const platform::TrayIconEvent& event) {
  using Kind = platform::TrayIconEvent::Kind;
  if (event.kind == Kind::double_click) return true;
  return event.kind == Kind::click && event.button == platform::MouseButton::left;
}

void handle_tray_icon_event(platform::App& app, const platform::TrayIconEvent& event) {
  if (!icon_event_brings_main_forward(event)) return;
  auto main = app.window(kMainWindowLabel);
  if (!main) return;
  // Unlike the menu path, an icon click also restores a minimized window, and does so before
  // showing and focusing it.
  ignore_failure(main->unminimize());
  ignore_failure(main->show());
  ignore_failure(main->set_focus());
}

}  // namespace orvela::tray
