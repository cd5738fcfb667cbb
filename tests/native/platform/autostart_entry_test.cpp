#include "platform/autostart_entry.h"

#include <gtest/gtest.h>

using namespace orvela::platform;

// What GLib makes of these lines is proven in autostart_glib_test.cpp; here the exact text.
TEST(AutostartEntry, ExecQuotesThePathWithoutAShell) {
  struct Case {
    const char* path;
    const char* exec;
  };
  const Case cases[] = {
      {"/opt/orvela/orvela", R"("/opt/orvela/orvela")"},
      {"/home/a b/Orvela App/orvela", R"("/home/a b/Orvela App/orvela")"},
      {"/tmp/$HOME`id`/x", R"("/tmp/\\$HOME\\`id\\`/x")"},
      {"/tmp/quote\"and\\slash", R"("/tmp/quote\\"and\\\\slash")"},
      {"/opt/奥维拉/orvela", R"("/opt/奥维拉/orvela")"},
      {"/tmp/a\nHidden=true/orvela", R"("/tmp/a\nHidden=true/orvela")"},
      // The percent doubled, and the program started through the shell's $0 (see the header).
      {"/opt/100%f/orvela", R"("/bin/sh" -c "exec \\"\\$0\\"" "/opt/100%%f/orvela")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(autostart_exec_value(c.path), c.exec) << c.path;
    const std::string text = autostart_entry_text("Orvela", c.path);
    EXPECT_NE(text.find(std::string("\nExec=") + c.exec + "\n"), std::string::npos) << text;
    EXPECT_TRUE(starts_at_login(text));
  }
}

TEST(AutostartEntry, WhatCountsAsOn) {
  struct Case {
    const char* text;
    bool on;
  };
  const Case cases[] = {
      {"[Desktop Entry]\nType=Application\nExec=/other/copy/orvela\n", true},
      {"[Desktop Entry]\r\nExec = \"/x y/orvela\"\r\n", true},
      {"[Desktop Entry]\nExec=/x\nHidden=true\n", false},
      {"[Desktop Entry]\nExec=/x\nHidden=1\n", false},
      {"[Desktop Entry]\nExec=/x\nHidden=false\n", true},
      {"[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled = false \n", false},
      {"[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled=0\n", false},
      {"[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled=true\n", true},
      {"[Desktop Entry]\nExec=/x\n[Other]\nX-GNOME-Autostart-enabled=false\n", true},
      {"[Desktop Entry]\nExec=\n", false},
      {"[Desktop Entry]\nType=Application\n", false},
      {"[Other]\nExec=/x\n", false},
      {"[Other]\nExec=/x\n[Desktop Entry]\nName=x\n", false},
      {"binary\x01\x02 junk", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(starts_at_login(c.text), c.on) << c.text;
}
