#pragma once
// What the tray menu and the tray icon do when the user uses them. Both run on the main thread
// and never touch the tray's own state; the page reports the Pomodoro's new state afterwards.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/app.h"

namespace orvela::tray {

// The shell services the tray menu uses: delayed reminders, start at login and the page's
// custom-reminder dialog. The run routine passes the shell's implementations in.
struct TrayShellServices {
  // Returns at once; the reminder's own threads do the waiting.
  std::function<void(platform::AppHandle app, std::uint64_t minutes)> schedule_reminder;
  std::function<bool(platform::App& app)> is_auto_start_enabled;
  std::function<void(platform::App& app, bool enabled)> set_auto_start;
  // Body of a detached thread: waits briefly, then asks the main page to open its dialog.
  std::function<void(platform::AppHandle app)> request_custom_reminder_dialog;
};

inline constexpr std::string_view kTrayActionEvent = "tray-action";
inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kCheckUpdateScript =
    "if (window.__checkForUpdates) { window.__checkForUpdates(); }";

struct TrayMenuContext {
  TrayShellServices services;
  std::string web_site_url;  // opened by "访问web端"
};

void handle_tray_menu_event(platform::App& app, const std::string& id, const TrayMenuContext& context);

void handle_tray_icon_event(platform::App& app, const platform::TrayIconEvent& event);

// A left click (press and release alike) or a double click with any button brings the main
// window forward; every other event is ignored.
bool icon_event_brings_main_forward(const platform::TrayIconEvent& event);

}  // namespace orvela::tray
