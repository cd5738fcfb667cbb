#pragma once
// The menu identifier rule as every backend must apply it; run against each backend.
#include <gtest/gtest.h>

#include "platform/app.h"

namespace orvela::testing {

inline void expect_menu_identifier_rule(platform::App& app) {
  using Kind = platform::MenuEntry::Kind;
  auto first = app.create_menu_entry({Kind::item, "same", "一", true, false, {}});
  ASSERT_TRUE(first.ok()) << first.error();
  for (Kind kind : {Kind::item, Kind::check, Kind::submenu}) {
    auto again = app.create_menu_entry({kind, "same", "二", true, false, {}});
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "menu id same is already used");
  }
  // Submenus without an identifier are named, never onto a name in use.
  ASSERT_TRUE(app.create_menu_entry({Kind::item, "submenu-2", "占用", true, false, {}}).ok());
  auto a = app.create_menu_entry({Kind::submenu, "", "甲", true, false, {}});
  auto b = app.create_menu_entry({Kind::submenu, "", "乙", true, false, {}});
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.value()->id(), "submenu-1");
  EXPECT_EQ(b.value()->id(), "submenu-3");
  // Separators carry no identifier and may repeat.
  EXPECT_TRUE(app.create_menu_entry({Kind::separator, "", "", true, false, {}}).ok());
  EXPECT_TRUE(app.create_menu_entry({Kind::separator, "", "", true, false, {}}).ok());
}

}  // namespace orvela::testing
