#include "platform/tray_kind.h"

#include <gtest/gtest.h>

using namespace orvela::platform;

TEST(TrayKind, FollowsTheStatusNotifierWatcher) {
  struct Case {
    const char* name;
    bool item_on_bus;
    const char* registered_with;
    const char* watcher;
    TrayKind kind;
    bool register_item;
    const char* remembered;
  };
  const Case cases[] = {
      {"no session bus", false, "", "", TrayKind::xembed, false, ""},
      {"a bus but no item on it, though a watcher runs", false, "", ":1.4", TrayKind::xembed, false, ""},
      {"no watcher yet (the program started before the panel)", true, "", "", TrayKind::xembed, false, ""},
      {"the watcher appears", true, "", ":1.4", TrayKind::status_notifier, true, ":1.4"},
      {"the same watcher reported again", true, ":1.4", ":1.4", TrayKind::status_notifier, false, ":1.4"},
      {"the watcher went away", true, ":1.4", "", TrayKind::xembed, false, ""},
      {"the watcher restarted under a new owner", true, ":1.4", ":1.9", TrayKind::status_notifier, true, ":1.9"},
  };
  for (const Case& c : cases) {
    const TrayWatcherStep step = follow_watcher(c.item_on_bus, c.registered_with, c.watcher);
    EXPECT_EQ(step.kind, c.kind) << c.name;
    EXPECT_EQ(step.register_item, c.register_item) << c.name;
    EXPECT_EQ(step.registered_with, c.remembered) << c.name;
  }
}
