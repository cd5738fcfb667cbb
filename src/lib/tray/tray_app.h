#pragma once
// The tray runtime on a running application: the records the set-up routine registers, the
// command body of `update_tray_state`, the refresh, and the ticker thread.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/tray/runtime.h"
#include "platform/app.h"

namespace orvela::tray {

// The tray objects a refresh changes. Written once by the set-up routine, only read afterwards.
struct TrayHandles {
  platform::TrayIconHandle tray;
  platform::MenuEntryHandle tomato_submenu;
  platform::MenuEntryHandle start_item;
  platform::MenuEntryHandle reset_item;
  platform::MenuEntryHandle toggle_item;
  platform::MenuEntryHandle end_item;
};

// The application's default window icon, shown whenever the view has no badge. Registered by
// the set-up routine from the application context; absent means the icon is left unchanged.
struct TrayDefaultIcon {
  std::optional<platform::RgbaImage> image;
};

// Body of the native command: keeps `state` when it is newer than the stored one (see
// TrayRuntime::accept) and then refreshes the tray. Never fails towards the page.
void update_tray_state(platform::App& app, TrayTomatoState state);

// What the dispatcher hands over for `update_tray_state`: the JSON argument "state". Answers the
// rejection text when it does not decode (nothing else happens then), else nothing.
std::optional<std::string> update_tray_state_from_json(platform::App& app, const nlohmann::json& state);

// Recomputes the view and, when it changed, applies tooltip, submenu title, the four items and
// the icon. On the main thread the changes are made at once; from another thread they are
// queued to the main thread without waiting, in the order the views were stored.
void refresh_tray(platform::App& app);

// A copy of the stored Pomodoro state (the default state before set-up registered one).
TrayTomatoState snapshot_tray_state(platform::App& app);

// Starts the detached ticker thread; it holds `app` for the life of the process. A thread that
// cannot be started stops the process with "failed to spawn thread".
void spawn_tray_ticker(platform::AppHandle app);

// Converts the badge renderer's image to the platform's.

}  // namespace orvela::tray
