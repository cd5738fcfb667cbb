#pragma once
// What every backend must refuse, in the same words: the base class of the platform layer checks
// it, so one table runs against each backend (headless here, GTK under Xvfb).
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

// Menu entries and the tray: what only some kinds accept, and images of the wrong size.
inline void expect_menu_and_tray_refusals(platform::App& app) {
  using Kind = platform::MenuEntry::Kind;
  auto item = app.create_menu_entry({Kind::item, "plain", "普通", true, false, {}});
  auto line = app.create_menu_entry({Kind::separator, "", "", true, false, {}});
  auto check = app.create_menu_entry({Kind::check, "mark", "勾选", true, true, {}});
  ASSERT_TRUE(item.ok() && line.ok() && check.ok());
  EXPECT_EQ(item.value()->set_checked(true).error(), "not a check item");
  EXPECT_EQ(item.value()->is_checked().error(), "not a check item");
  EXPECT_EQ(line.value()->set_text("x").error(), "a separator has no text");
  EXPECT_TRUE(item.value()->set_text("改名").ok());
  ASSERT_TRUE(check.value()->set_checked(false).ok());
  EXPECT_EQ(check.value()->is_checked().value_or(true), false);

  platform::RgbaImage good{std::vector<std::uint8_t>(std::size_t{4} * 4 * 4, 0xff), 4, 4};
  platform::RgbaImage short_by_one{std::vector<std::uint8_t>(std::size_t{4} * 4 * 4 - 1, 0xff), 4, 4};
  platform::TrayOptions bad;
  bad.icon = short_by_one;
  EXPECT_EQ(app.create_tray(bad).error(), "tray icon image has the wrong size");
  platform::TrayOptions options;
  options.icon = good;
  options.menu = app.create_menu({item.value(), line.value(), check.value()}).value();
  auto tray = app.create_tray(options);
  ASSERT_TRUE(tray.ok()) << tray.error();
  EXPECT_EQ(app.create_tray(options).error(), "the tray icon already exists");
  EXPECT_EQ(tray.value()->set_icon(short_by_one).error(), "icon image has the wrong size");
  EXPECT_TRUE(tray.value()->set_icon(good).ok());
}

// Windows: labels that cannot be used, and a handle that outlives its window. Runs the loop.
inline void expect_window_refusals(platform::App& app) {
  platform::WindowOptions options;
  options.label = "";
  options.visible = false;
  EXPECT_EQ(app.create_window(options).error(), "a window needs a label");
  options.label = "only";
  auto window = app.create_window(options);
  ASSERT_TRUE(window.ok()) << window.error();
  EXPECT_EQ(app.create_window(options).error(), "a window labelled only already exists");
  EXPECT_EQ(app.open_url("file:///etc/passwd").error(), "only http, https, mailto and tel addresses are opened");

  ASSERT_TRUE(window.value()->close().ok());
  std::vector<std::string> after_close;
  ASSERT_TRUE(app.post([&] {
    platform::WindowHandle w = window.value();
    for (auto status : {w->show(), w->hide(), w->set_focus(), w->close(), w->eval("1")})
      after_close.push_back(status ? "ok" : status.error());
    after_close.push_back(w->is_visible() ? "ok" : w->is_visible().error());
    after_close.push_back(app.window("only") ? "still listed" : "gone");
    (void)app.exit(0);
  }));
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(after_close, (std::vector<std::string>{"window is closed", "window is closed", "window is closed",
                                                   "window is closed", "window is closed", "window is closed", "gone"}));
}

}  // namespace orvela::testing
