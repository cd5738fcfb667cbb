#include "context/permissions/permission_set.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace perm = orvela::permissions;

namespace {

const perm::CallOrigin kMain{"main", "main", true};
const perm::CallOrigin kPopup{"notification-reminder-1760000000", "notification-reminder-1760000000",
                              true};
const perm::CallOrigin kRemoteMain{"main", "main", false};

}  // namespace

TEST(PermissionSet, GateAnswersPerWindowAndCommand) {
  struct Case {
    const char* command;
    perm::CallOrigin origin;
    bool allowed;
  };
  const Case cases[] = {
      // What the page application uses, from the main window.
      {"dialog|save", kMain, true},
      {"dialog|message", kMain, true},
      {"dialog|open", kMain, true},
      {"fs|write_file", kMain, true},
      {"fs|exists", kMain, true},
      {"core:path|resolve_directory", kMain, true},
      {"core:path|join", kMain, true},
      {"core:path|dirname", kMain, true},
      {"core:event|listen", kMain, true},
      {"core:event|emit", kMain, true},
      {"core:event|emit_to", kMain, true},
      {"shell|open", kMain, true},
      {"updater|check", kMain, true},
      {"updater|download_and_install", kMain, true},
      {"updater|relaunch", kMain, true},
      {"updater|relaunch", kPopup, false},
      {"core:window|internal_toggle_maximize", kMain, true},
      {"core:window|primary_monitor", kMain, true},
      {"core:app|runtime_version", kMain, true},
      {"global-shortcut|register", kMain, true},
      // The window service only answers queries: no page moves or closes a window.
      {"core:window|show", kMain, false},
      {"core:window|hide", kMain, false},
      {"core:window|set_focus", kMain, false},
      {"core:window|close", kMain, false},
      {"core:window|set_position", kMain, false},
      {"core:window|set_title", kMain, false},
      // The confirm dialog is not granted, so the page's window.confirm is refused.
      {"dialog|confirm", kMain, false},
      {"fs|remove", kMain, false},
      {"process|restart", kMain, false},
      {"core:window|", kMain, false},
      {"|listen", kMain, false},
      // Pop-ups get no platform command but every own command.
      {"core:event|listen", kPopup, false},
      {"core:window|show", kPopup, false},
      {"dialog|save", kPopup, false},
      {"show_notification_window", kPopup, true},
      {"close_notification_window", kPopup, true},
      {"set_custom_reminder", kPopup, true},
      {"update_tray_state", kMain, true},
      // A page from elsewhere gets nothing at all.
      {"dialog|save", kRemoteMain, false},
      {"core:event|listen", kRemoteMain, false},
      {"set_custom_reminder", kRemoteMain, false},
      // Labels are matched as a whole.
      {"dialog|save", perm::CallOrigin{"main2", "main2", true}, false},
      {"dialog|save", perm::CallOrigin{"Main", "Main", true}, false},
      {"", kMain, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(perm::is_allowed(perm::resolved_permissions(), c.command, c.origin), c.allowed)
        << c.command << " from " << c.origin.window_label << (c.origin.local ? "" : " (remote)");
  }
}

TEST(PermissionSet, ResolvedAllowListHoldsExactlyTheGrantedCommandsPerModule) {
  const auto& resolved = perm::resolved_permissions();
  std::map<std::string, int> per_module;
  for (const auto& [key, grants] : resolved.allowed) {
    ++per_module[key.first];
    ASSERT_EQ(grants.size(), 1u) << key.first << "|" << key.second;
    EXPECT_TRUE(grants[0].local);
    EXPECT_EQ(grants[0].windows, std::vector<std::string>{"main"});
    EXPECT_TRUE(grants[0].webviews.empty());
  }
  const std::map<std::string, int> expected = {
      {"core:app", 7},  {"core:event", 4},   {"core:image", 5},      {"core:menu", 22},
      {"core:path", 8}, {"core:resources", 1}, {"core:tray", 11},    {"core:webview", 4},
      {"core:window", 26}, {"dialog", 3},    {"fs", 10},             {"global-shortcut", 2},
      {"shell", 1},     {"updater", 5},
  };
  EXPECT_EQ(per_module, expected);
  EXPECT_EQ(resolved.allowed.size(), 109u);
  EXPECT_TRUE(resolved.denied.empty());
}

TEST(PermissionSet, ResolutionRefusesIdentifiersItDoesNotKnow) {
  const char* bad[] = {"nosuch:allow-x", "dialog", "dialog:", ":allow-x", "dialog:frobnicate",
                       "process:allow-restart"};
  for (const char* id : bad) {
    perm::Capability capability = perm::main_capability();
    capability.permissions = {id};
    EXPECT_THROW(perm::resolve(capability), std::invalid_argument) << id;
  }
}

TEST(PermissionSet, DenyEntriesWinOverGrants) {
  perm::Capability capability = perm::main_capability();
  capability.permissions = {"dialog:default", "dialog:deny-save"};
  const auto resolved = perm::resolve(capability);
  EXPECT_FALSE(perm::is_allowed(resolved, "dialog|save", kMain));
  EXPECT_TRUE(perm::is_allowed(resolved, "dialog|open", kMain));
}

TEST(PermissionSet, GlobPatterns) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  const Case cases[] = {
      {"main", "main", true},          {"main", "mainx", false},
      {"notification-*", "notification-reminder-1", true},
      {"notification-*", "notification", false},
      {"*", "", true},                 {"m?in", "main", true},
      {"m?in", "mn", false},           {"*-*-*", "a-b-c", true},
      {"a*b*c", "aXbYbZc", true},      {"a*b*c", "aXbYbZ", false},
      {"*", "*x", true},               {"a*", "a*b", true},
      {"*c", "**c", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(perm::glob_match(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
  }
}
