#include "lib/tray/tray_app.h"

#include <utility>

#include "lib/commands/arguments.h"
#include "lib/tray/change.h"
#include "lib/tray/soft_failure.h"
#include "lib/tray/state_json.h"
#include "lib/tray/ticker.h"

namespace orvela::tray {
namespace {

constexpr std::string_view kCommand = "update_tray_state";
constexpr std::string_view kStateKey = "state";

// A failing setter is skipped: the later changes still go out and the stored view stays.
void apply_change(const TrayHandles& h, const TrayChange& change) {
  ignore_failure(h.tray->set_tooltip(change.tooltip));
  ignore_failure(h.tomato_submenu->set_text(change.menu_title));
  const platform::MenuEntryHandle items[] = {h.start_item, h.reset_item, h.toggle_item, h.end_item};
  for (std::size_t i = 0; i < 4; ++i) ignore_failure(items[i]->set_text(change.labels[i]));
  for (std::size_t i = 0; i < 4; ++i) ignore_failure(items[i]->set_enabled(change.enabled[i]));
  if (change.icon) ignore_failure(h.tray->set_icon(*change.icon));
}

}  // namespace

void update_tray_state(platform::App& app, TrayTomatoState state) {
  const auto runtime = app.state<TrayRuntime>();
  if (!runtime) return;  // no tray was set up (the main window was missing)
  if (runtime->accept(std::move(state))) refresh_tray(app);
}

std::optional<std::string> update_tray_state_from_json(platform::App& app, const nlohmann::json& state) {
  auto decoded = deserialize_tray_tomato_state(state);
  if (!decoded.ok()) return commands::invalid_argument_text(kStateKey, kCommand, decoded.reason);
  update_tray_state(app, std::move(*decoded.value));
  return std::nullopt;
}

TrayTomatoState snapshot_tray_state(platform::App& app) {
  const auto runtime = app.state<TrayRuntime>();
  return runtime ? runtime->snapshot() : default_tray_state();
}

void refresh_tray(platform::App& app) {
  const auto runtime = app.state<TrayRuntime>();
  const auto handles = app.state<TrayHandles>();
  if (!runtime || !handles) return;
  const auto icon_record = app.state<TrayDefaultIcon>();
  const auto default_icon = icon_record ? icon_record->image : std::nullopt;

  runtime->refresh([&] { return app.clock().now_ms(); },
                   [&](const TrayDisplay& view, const TrayTomatoState& state, std::uint64_t generation) {
                     TrayChange change = plan_tray_change(view, state, default_icon);
                     if (app.on_main_thread()) {
                       if (runtime->claim_generation(generation)) apply_change(*handles, change);
                       return;
                     }
                     // Off the main thread the setters would wait for it, and the main thread
                     // may be waiting for our view lock; so queue and go on. A change queued
                     // here is skipped when a later one reached the tray first.
                     ignore_failure(app.post([runtime, handles, generation, change = std::move(change)] {
                       if (runtime->claim_generation(generation)) apply_change(*handles, change);
                     }));
                   });
}

void spawn_tray_ticker(platform::AppHandle app) {
  const auto runtime = app->state<TrayRuntime>();
  if (!runtime) return;
  const auto started = app->spawn([app, runtime] {
    const TickerHooks hooks{
        [&] { return app->clock().now_ms(); },
        [&](std::uint64_t ms) {
          app->clock().sleep_for(std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(ms)));
        },
        [&] { refresh_tray(*app); },
    };
    run_tray_ticker(*runtime, hooks, [] { return true; });
  });
  if (!started.ok()) fatal_error(*app, "failed to spawn thread");
}

}  // namespace orvela::tray
