#pragma once
// The bodies of the program's own commands on the platform layer, and the pieces the tray and
// the set-up routine call directly (reminders, the custom-reminder request, start at login).
//
// Every function takes the application by handle. Timed and pop-up work is handed to the event
// loop (post and schedule): many waiting reminders are timers of the loop, not sleeping threads,
// and no command waits for a window to be built.
#include "lib/commands/command_result.h"
#include "lib/commands/dispatcher.h"
#include "lib/commands/popup_window.h"
#include "lib/tray/handlers.h"
#include "platform/app.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvela::commands {

// Builds the hidden pop-up for one request at the bottom right of the primary monitor, unless
// admit_popup keeps it back: a pop-up of the same kind from the same second stands for it, and no
// more than kMaxLivePopups are up at once. Answers what became of it, or why no window was built.
platform::Result<PopupAdmission> open_notification_window(platform::App& app, std::string_view title,
                                                          std::string_view body, std::string_view kind);

// Queues the pop-up for the event loop and returns at once; a failure is printed. One held back
// while the screen is full tries again each second until there is room.
void request_notification_window(const platform::AppHandle& app, std::string title, std::string body,
                                 std::string kind);

// Confirmation pop-up at once; after `minutes` the due pop-up, then "reminder-triggered" with the
// minutes. Answers false, scheduling nothing, when the due instant cannot be represented. Any
// thread; returns at once.
bool schedule_reminder(const platform::AppHandle& app, std::uint64_t minutes);

// Un-minimises, shows and focuses "main", then sends every page "navigate-to" with the route.
// The longest route the page is sent to; the real ones ("/tool/tomatoClock?autostart=1", a
// notice's page with its id) are far shorter.
inline constexpr std::size_t kMaxRouteBytes = 2048;
CommandResult activate_main_window_and_navigate(platform::App& app, const std::string& route);

// The most of a notice a pop-up is handed, in characters (UTF-8 code points): its 400 × 150 window
// shows a few lines, while an address of megabytes holds the bridge and the web view for seconds.
// Longer texts are cut and end in "…"; the notice still shows. A kind is a short word.
inline constexpr std::size_t kMaxNoticeTitleChars = 256;
inline constexpr std::size_t kMaxNoticeBodyChars = 2048;
inline constexpr std::size_t kMaxNoticeKindChars = 32;

// After 500 ms, runs the custom-reminder script in the main page. Any thread; returns at once.
void request_custom_reminder_dialog(const platform::AppHandle& app);

CommandResult show_notification_window(platform::App& app, const std::string& label);
CommandResult close_notification_window(platform::App& app, const std::string& label);

// "msix" when the process runs from a sandboxed package, else "msi"; never fails.
std::string get_distribution_channel(platform::App& app);

// Start at login: whether the entry exists and reads as a launcher entry; failures read as off.
bool is_auto_start_enabled(platform::App& app);
// Writes or removes the entry; failures are silent, successes print one line.
void set_auto_start(platform::App& app, bool enable);

// The shell services the tray menu and the set-up routine call, filled with the functions above.
tray::TrayShellServices tray_shell_services();

// The command bodies for the dispatcher, bound to one application.
class ShellCommands final : public CommandBodies {
 public:
  explicit ShellCommands(std::weak_ptr<platform::App> app);

  CommandResult update_tray_state(const nlohmann::json& state) override;
  CommandResult set_custom_reminder(std::uint64_t minutes) override;
  CommandResult create_tomato_notification(const std::string& title, const std::string& body,
                                           const std::string& kind) override;
  CommandResult show_notification_window(const std::string& label) override;
  CommandResult close_notification_window(const std::string& label) override;
  CommandResult activate_main_window_and_navigate(const std::string& route) override;
  CommandResult get_distribution_channel() override;

 private:
  std::weak_ptr<platform::App> app_;
};

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kNavigateEvent = "navigate-to";
inline constexpr std::chrono::milliseconds kCustomReminderDelay{500};

}  // namespace orvela::commands
