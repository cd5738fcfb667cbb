/*
 * Checks the mapping from menu item identifiers to actions, first by a table of ids with the whole
 * expected MenuAction, then by walking the reminder submenu of the real layout, so that the menu
 * and the mapping cannot drift apart there.
 */
#include "lib/tray/menu.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvela::tray;

TEST(TrayMenuAction, EveryIdentifierAndNearMisses) {
  using K = MenuAction::Kind;
  struct Case {
    std::string id;
    MenuAction expected;
  };
  // Matching is exact: another case, a trailing space or a minute count that is not offered gives
  // the default action. The last id holds 11 characters and a zero byte, and the explicit length
  // 12 keeps that byte.
  const Case cases[] = {
      {"show_window", {K::show_main, {}, 0}},
      {"tomato_start", {K::tray_action, "start", 0}},
      {"tomato_reset", {K::tray_action, "reset", 0}},
      {"tomato_toggle", {K::tray_action, "toggle", 0}},
      {"tomato_end", {K::tray_action, "end", 0}},
      {"reminder_1", {K::reminder, {}, 1}},
      {"reminder_3", {K::reminder, {}, 3}},
      {"reminder_5", {K::reminder, {}, 5}},
      {"reminder_10", {K::reminder, {}, 10}},
      {"reminder_15", {K::reminder, {}, 15}},
      {"reminder_30", {K::reminder, {}, 30}},
      {"reminder_60", {K::reminder, {}, 60}},
      {"reminder_120", {K::reminder, {}, 120}},
      {"reminder_custom", {K::custom_reminder, {}, 0}},
      {"visit_web", {K::visit_web, {}, 0}},
      {"check_update", {K::check_update, {}, 0}},
      {"auto_start", {K::toggle_auto_start, {}, 0}},
      {"quit_app", {K::quit, {}, 0}},
      // Near misses and entries that only open a submenu do nothing.
      {"tomato_menu", {}},
      {"Quit_app", {}},
      {"quit_app ", {}},
      {"reminder_2", {}},
      {"reminder_", {}},
      {"", {}},
      {std::string("show_window\0", 12), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(menu_action_for(c.id), c.expected) << "id: " << c.id;
  }
}

TEST(TrayMenuAction, ReminderIdentifiersOfTheLayoutCarryTheirMinutes) {
  // Each reminder entry that the menu shows leads to a reminder of the number in its id.
  const auto& layout = tray_menu_layout();
  const auto reminders =
      std::find_if(layout.begin(), layout.end(), [](const MenuEntry& e) { return e.label == "延时提醒"; });
  ASSERT_NE(reminders, layout.end());
  int fixed = 0;
  for (const auto& entry : reminders->children) {
    const auto action = menu_action_for(entry.id);
    // Entries that lead to another kind of action carry no minutes to compare.
    if (action.kind != MenuAction::Kind::reminder) continue;
    ++fixed;
    EXPECT_EQ(entry.id, "reminder_" + std::to_string(action.minutes));
  }
  // Without this count the loop would pass even if no entry mapped to a reminder; 8 matches the
  // fixed ids in the table above.
  EXPECT_EQ(fixed, 8);
}
