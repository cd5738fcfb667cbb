#include "lib/setup/setup.h"

#include <map>
#include <memory>
#include <utility>

#include "lib/tray/menu.h"
#include "lib/tray/soft_failure.h"
#include "lib/tray/tray_app.h"
#include "lib/setup/web_memory_triggers.h"

namespace orvela::setup {
namespace {

using platform::MenuEntry;
using platform::MenuEntryHandle;
using platform::Result;

MenuEntry::Kind platform_kind(tray::MenuEntryKind kind) {
  switch (kind) {
    case tray::MenuEntryKind::check_item:
      return MenuEntry::Kind::check;
    case tray::MenuEntryKind::submenu:
      return MenuEntry::Kind::submenu;
    case tray::MenuEntryKind::separator:
      return MenuEntry::Kind::separator;
    case tray::MenuEntryKind::item:
      break;
  }
  return MenuEntry::Kind::item;
}

// Builds the menu entries in the order they are listed, children before their submenu, and
// keeps the entries the tray's refresh changes later.
class MenuBuilder {
 public:
  MenuBuilder(platform::App& app, const tray::TrayShellServices& services) : app_(app), services_(services) {}

  Result<MenuEntryHandle> build(const tray::MenuEntry& entry) {
    std::vector<MenuEntryHandle> children;
    for (const auto& child : entry.children) {
      auto built = build(child);
      if (!built.ok()) return built;
      children.push_back(std::move(built.value()));
    }
    // Start at login is switched on at every start, just before its check item is made, so
    // the item's mark matches what is stored.
    if (entry.id == tray::kAutoStartId && !services_.is_auto_start_enabled(app_)) {
      services_.set_auto_start(app_, true);
    }
    platform::MenuEntrySpec spec;
    spec.kind = platform_kind(entry.kind);
    spec.id = entry.id;
    spec.text = entry.label;
    spec.enabled = entry.enabled;
    spec.checked = entry.checked;
    spec.children = std::move(children);
    auto created = app_.create_menu_entry(std::move(spec));
    if (created.ok()) kept_[entry.id] = created.value();
    return created;
  }

  MenuEntryHandle kept(std::string_view id) const {
    const auto it = kept_.find(std::string(id));
    return it == kept_.end() ? nullptr : it->second;
  }

 private:
  platform::App& app_;
  const tray::TrayShellServices& services_;
  std::map<std::string, MenuEntryHandle> kept_;
};

}  // namespace

void handle_second_instance(platform::App& app, const platform::SecondInstance&) {
  auto main = app.window(tray::kMainWindowLabel);
  if (!main) return;
  tray::ignore_failure(main->show());
  tray::ignore_failure(main->set_focus());
}

bool hide_main_window_on_close(const platform::WindowHandle& main) {
  if (main) tray::ignore_failure(main->hide());
  return true;  // the close is cancelled: the window only hides
}

platform::Result<bool> claim_instance(const platform::AppHandle& app, const SetupOptions& options) {
  const std::weak_ptr<platform::App> weak_app = app;
  auto role = app->claim_single_instance(options.instance_name, options.args,
                                         [weak_app](const platform::SecondInstance& second) {
                                           if (auto a = weak_app.lock()) handle_second_instance(*a, second);
                                         });
  if (!role.ok()) return platform::make_error(role.error());
  return role.value() == platform::InstanceRole::primary;
}

platform::Result<SetupOutcome> setup_app(const platform::AppHandle& app, SetupOptions options) {
  const std::weak_ptr<platform::App> weak_app = app;

  // 2. The main window.
  auto main = app->window(tray::kMainWindowLabel);
  if (!main) {
    app->print_err(kMissingMainWindowMessage);
    return SetupOutcome::no_main_window;
  }

  // 3. Closing the main window hides it.
  main->set_close_requested_hook([weak_main = std::weak_ptr<platform::Window>(main)] {
    return hide_main_window_on_close(weak_main.lock());
  });

  // 4. The menu.
  MenuBuilder builder(*app, options.services);
  std::vector<MenuEntryHandle> top;
  for (const auto& entry : tray::tray_menu_layout()) {
    auto built = builder.build(entry);
    if (!built.ok()) return platform::make_error(built.error());
    top.push_back(std::move(built.value()));
  }
  auto menu = app->create_menu(std::move(top));
  if (!menu.ok()) return platform::make_error(menu.error());

  // 5. The tray icon.
  if (!options.default_window_icon) {
    tray::fatal_error(*app, "the application context carries no default window icon");
  }
  auto menu_context = std::make_shared<tray::TrayMenuContext>(
      tray::TrayMenuContext{options.services, options.web_site_url});
  platform::TrayOptions tray_options;
  tray_options.icon = *options.default_window_icon;
  tray_options.tooltip = std::string(kTrayTooltip);
  tray_options.menu = menu.value();
  tray_options.menu_on_left_click = false;
  tray_options.on_menu_event = [weak_app, menu_context](const std::string& id) {
    if (auto a = weak_app.lock()) tray::handle_tray_menu_event(*a, id, *menu_context);
  };
  tray_options.on_icon_event = [weak_app](const platform::TrayIconEvent& event) {
    if (auto a = weak_app.lock()) tray::handle_tray_icon_event(*a, event);
  };
  auto tray_icon = app->create_tray(std::move(tray_options));
  if (!tray_icon.ok()) return platform::make_error(tray_icon.error());

  // 6, 7. The shared tray records.
  app->manage(std::make_shared<tray::TrayRuntime>(tray::default_tray_state()));
  app->manage(std::make_shared<tray::TrayDefaultIcon>(tray::TrayDefaultIcon{options.default_window_icon}));
  app->manage(std::make_shared<tray::TrayHandles>(tray::TrayHandles{
      tray_icon.value(), builder.kept(tray::kTomatoMenuId), builder.kept(tray::kTomatoStartId),
      builder.kept(tray::kTomatoResetId), builder.kept(tray::kTomatoToggleId), builder.kept(tray::kTomatoEndId)}));

  // 8. The ticker sleeps before its first refresh, so 9. comes first.
  tray::spawn_tray_ticker(app);
  tray::refresh_tray(*app);

  // 10. The web engine gives memory back while the program is hidden or left alone.
  for (const std::string& refusal : options.web_memory.refusals) app->print_err(refusal);
  start_web_memory_triggers(app, options.web_memory.settings);
  return SetupOutcome::ready;
}

std::function<platform::Status(platform::AppHandle)> make_setup_hook(SetupOptions options) {
  return [options = std::move(options)](const platform::AppHandle& app) -> platform::Status {
    auto outcome = setup_app(app, options);
    if (!outcome.ok()) return platform::make_error(outcome.error());
    return platform::ok_status();
  };
}

}  // namespace orvela::setup
