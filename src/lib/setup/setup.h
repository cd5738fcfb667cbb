#pragma once
// The set-up routine: run once on the main thread after the main window exists and before the
// event loop delivers anything. Close to tray, tray menu and icon, tray state and its ticker.
// Single instance is claimed earlier, before any window (claim_instance).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/tray/handlers.h"
#include "platform/app.h"
#include "platform/web_memory_release.h"

namespace orvela::setup {

inline constexpr std::string_view kMissingMainWindowMessage = "主窗口（ID: main）未创建！";
inline constexpr std::string_view kTrayTooltip = "Orvela";

struct SetupOptions {
  std::string instance_name;       // the single-instance name: the application identifier
  std::vector<std::string> args;   // this process's arguments, handed over by a second start
  std::optional<platform::RgbaImage> default_window_icon;  // from the application context
  tray::TrayShellServices services;
  std::string web_site_url;
  // When the web engine is asked to give memory back (and the settings refused, for the log).
  platform::ParsedWebMemoryRelease web_memory;
};

enum class SetupOutcome {
  ready,             // everything is wired
  no_main_window,    // the main window is missing: nothing was wired
};

// Makes this process the single instance named in `options`, before any window or web process
// exists. Answers true for the first start (a later start shows "main"), false after handing the
// arguments over to the running one: the caller then ends with code 0 and builds nothing.
platform::Result<bool> claim_instance(const platform::AppHandle& app, const SetupOptions& options);

platform::Result<SetupOutcome> setup_app(const platform::AppHandle& app, SetupOptions options);

// The set-up as the run routine's hook: errors end the process.
std::function<platform::Status(platform::AppHandle)> make_setup_hook(SetupOptions options);

// Single-instance callback: show "main" and give it the focus (a minimized window stays so).
void handle_second_instance(platform::App& app, const platform::SecondInstance& second);

// Close hook of "main": keeps the window and hides it instead.
bool hide_main_window_on_close(const platform::WindowHandle& main);

}  // namespace orvela::setup
