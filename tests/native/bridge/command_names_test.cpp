// The three lists of command names must agree: what the bridge serves, what the permission set
// grants and what the page calls. Where they differ on purpose, the difference is written out
// here, so removing a handler or a grant (or calling a new name) changes a list and fails.
#include "lib/bridge/bridge.h"
#include "platform/headless/headless_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Names = std::set<std::string>;
using List = std::vector<std::string>;

namespace {

struct Audit {
  List granted_unserved;  // granted, served by nothing
  List served_ungranted;  // served, never granted (no page may call it)
  List called_unserved;   // the page calls it, nothing serves it
  List called_ungranted;  // the page calls it, the gate refuses it
};

// One name a line, quoted, as the lists below are written (for a failure's message).
std::string listing(const List& names) {
  std::string out;
  for (const auto& name : names) out += "\n      \"" + name + "\",";
  return out;
}

List minus(const Names& a, const Names& b) {
  List out;
  for (const auto& name : a)
    if (!b.count(name)) out.push_back(name);
  return out;
}

// `granted` holds the allow-list's names and the program's own command names (every local page
// may call those; whether one exists is the command table's business).
Audit audit(const Names& served, const Names& granted, const Names& called) {
  return {minus(granted, served), minus(served, granted), minus(called, served), minus(called, granted)};
}

Names served_names() {
  orvela::platform::headless::ScopedApp app;
  orvela::bridge::BridgeSetup setup;
  setup.updater = [](auto, auto, auto, auto) {};
  auto bridge = orvela::bridge::install_bridge(app.handle(), std::move(setup));
  const auto names = bridge->command_names();
  return Names(names.begin(), names.end());
}

Names granted_names() {
  Names names;
  for (const auto& [key, grants] : orvela::permissions::resolved_permissions().allowed)
    names.insert(key.first + "|" + key.second);
  for (const auto& entry : orvela::commands::command_table()) names.emplace(entry.name);
  // The bridge answers its own label query to every page of ours, before the gate.
  names.emplace(orvela::bridge::kWindowLabelQuery);
  return names;
}

// Every name the page application and the injected shim pass to invoke(...), read from the
// sources (tests and the fake shell left out).
Names called_names() {
  const fs::path root = ORVELA_SOURCE_DIR;
  std::vector<fs::path> files = {root / "src/lib/bridge/shim/bridge.js"};
  for (auto it = fs::recursive_directory_iterator(root / "web"); it != fs::recursive_directory_iterator(); ++it) {
    const auto name = it->path().filename().string();
    if (it->is_directory() && (name == "node_modules" || name == "dist")) {
      it.disable_recursion_pending();
      continue;
    }
    const auto ext = it->path().extension();
    if (!it->is_regular_file() || (ext != ".js" && ext != ".vue")) continue;
    if (name.ends_with(".test.js") || name == "testing.js" || name.ends_with(".config.js")) continue;
    files.push_back(it->path());
  }
  const std::regex call(R"(invoke\(\s*['"]([^'"]+)['"])");
  Names names;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator m(source.begin(), source.end(), call), end; m != end; ++m) names.insert((*m)[1]);
  }
  return names;
}

}  // namespace

TEST(CommandNames, ServedGrantedAndCalledAgree) {
  const Names served = served_names();
  const Names granted = granted_names();
  const Names called = called_names();
  ASSERT_FALSE(called.empty()) << "no invoke(...) found under " << ORVELA_SOURCE_DIR;
  const Audit found = audit(served, granted, called);

  // Granted by the capability the page application was built against, served by nothing: a page
  // calling one gets "not found". None is called by the page.
  EXPECT_EQ(found.granted_unserved, (List{
      "core:app|bundle_type",
      "core:app|register_listener",
      "core:app|remove_listener",
      "core:image|from_bytes",
      "core:image|from_path",
      "core:image|new",
      "core:image|rgba",
      "core:image|size",
      "core:menu|append",
      "core:menu|create_default",
      "core:menu|get",
      "core:menu|insert",
      "core:menu|is_checked",
      "core:menu|is_enabled",
      "core:menu|items",
      "core:menu|new",
      "core:menu|popup",
      "core:menu|prepend",
      "core:menu|remove",
      "core:menu|remove_at",
      "core:menu|set_accelerator",
      "core:menu|set_as_app_menu",
      "core:menu|set_as_help_menu_for_nsapp",
      "core:menu|set_as_window_menu",
      "core:menu|set_as_windows_menu_for_nsapp",
      "core:menu|set_checked",
      "core:menu|set_enabled",
      "core:menu|set_icon",
      "core:menu|set_text",
      "core:menu|text",
      "core:resources|close",
      "core:tray|get_by_id",
      "core:tray|new",
      "core:tray|remove_by_id",
      "core:tray|set_icon",
      "core:tray|set_icon_as_template",
      "core:tray|set_menu",
      "core:tray|set_show_menu_on_left_click",
      "core:tray|set_temp_dir_path",
      "core:tray|set_title",
      "core:tray|set_tooltip",
      "core:tray|set_visible",
      "core:webview|get_all_webviews",
      "core:webview|internal_toggle_devtools",
      "core:webview|webview_position",
      "core:webview|webview_size",
      "core:window|available_monitors",
      "core:window|current_monitor",
      "core:window|cursor_position",
      "core:window|inner_position",
      "core:window|inner_size",
      "core:window|internal_toggle_maximize",
      "core:window|is_always_on_top",
      "core:window|is_closable",
      "core:window|is_decorated",
      "core:window|is_enabled",
      "core:window|is_focused",
      "core:window|is_fullscreen",
      "core:window|is_maximizable",
      "core:window|is_maximized",
      "core:window|is_minimizable",
      "core:window|is_resizable",
      "core:window|monitor_from_point",
      "core:window|outer_position",
      "core:window|outer_size",
      "core:window|theme",
      "core:window|title",
      "fs|mkdir",
      "fs|open",
      "fs|read_dir",
      "fs|read_text_file_lines",
      "fs|read_text_file_lines_next",
      "fs|write",
      "global-shortcut|register",
      "global-shortcut|unregister",
  })) << listing(found.granted_unserved);
  // Served so that the gate, not a missing handler, is what refuses them: no page moves, hides or
  // closes a window, and no confirm dialog is granted.
  EXPECT_EQ(found.served_ungranted, (List{
      "core:window|close",
      "core:window|hide",
      "core:window|set_focus",
      "core:window|show",
      "core:window|unminimize",
      "dialog|confirm",
  })) << listing(found.served_ungranted);
  // Everything the page calls is served.
  EXPECT_EQ(found.called_unserved, (List{})) << listing(found.called_unserved);
  // Called but refused: window.confirm (no confirm dialog is granted), and the pop-up's fallback
  // when showing itself fails (pop-ups are granted no platform command).
  EXPECT_EQ(found.called_ungranted, (List{
      "core:window|set_focus",
      "core:window|show",
      "dialog|confirm",
  })) << listing(found.called_ungranted);
}

TEST(CommandNames, ARemovedHandlerOrGrantShowsInTheLists) {
  const Names served = served_names();
  const Names granted = granted_names();
  const Names called = called_names();
  const Audit base = audit(served, granted, called);
  struct Case {
    const char* what;
    std::string removed;
    bool from_served;     // else from the grants
    List Audit::*grows;   // the list that gains the name
    List Audit::*grows2;  // and the second one
  };
  const Case cases[] = {
      {"platform handler", "dialog|save", true, &Audit::granted_unserved, &Audit::called_unserved},
      {"updater handler", "updater|check", true, &Audit::granted_unserved, &Audit::called_unserved},
      {"own command", "update_tray_state", true, &Audit::granted_unserved, &Audit::called_unserved},
      {"grant", "dialog|save", false, &Audit::served_ungranted, &Audit::called_ungranted},
      {"updater grant", "updater|relaunch", false, &Audit::served_ungranted, &Audit::called_ungranted},
  };
  for (const auto& c : cases) {
    Names s = served, g = granted;
    ASSERT_EQ((c.from_served ? s : g).erase(c.removed), 1u) << c.what << ": " << c.removed << " is not there";
    const Audit after = audit(s, g, called);
    for (auto list : {c.grows, c.grows2}) {
      List expected = base.*list;
      expected.push_back(c.removed);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(after.*list, expected) << c.what << " " << c.removed;
    }
  }
}
