/*
 * Checks the text of the launcher entry that starts the program at login: how a path is quoted
 * into Exec, the whole entry built from it, which existing entries count as on, and UTF-8
 * validation. The entry built for a path must also read back as on, which ties writer and reader
 * together.
 */
#include "lib/commands/autostart_entry.h"

#include <gtest/gtest.h>

namespace cmd = orvela::commands;

TEST(AutostartEntry, ExecQuotesThePath) {
  struct Case {
    std::string path;
    const char* exec;  // nullptr: no entry can be written
  };
  // Two layers of escaping add up. Quoting puts a backslash before a quote, dollar, backtick or
  // backslash, and the file's string escaping doubles the backslashes: "$" ends as two backslashes
  // and "$", one backslash as four. "%" is doubled because a single one starts a field code.
  const Case cases[] = {
      {"/usr/bin/orvela", R"("/usr/bin/orvela")"},
      {"/opt/My Apps/orvela", R"("/opt/My Apps/orvela")"},
      {"/home/u/应用/orvela", R"("/home/u/应用/orvela")"},
      {"/tmp/100%/orvela", R"("/tmp/100%%/orvela")"},
      {"/tmp/a\"b", R"("/tmp/a\\"b")"},
      {"/tmp/$HOME/`x`", R"("/tmp/\\$HOME/\\`x\\`")"},
      {"/tmp/back\\slash", R"("/tmp/back\\\\slash")"},
      {"/tmp/new\nline", nullptr},
      {"/tmp/tab\there", nullptr},
      {"/tmp/\xff\xfe", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto exec = cmd::quoted_exec_value(c.path);
    if (c.exec == nullptr) {
      EXPECT_FALSE(exec.has_value()) << c.path;
      EXPECT_FALSE(cmd::autostart_entry_text(c.path).has_value()) << c.path;
    } else {
      ASSERT_TRUE(exec.has_value()) << c.path;
      EXPECT_EQ(*exec, c.exec) << c.path;
    }
  }
}

TEST(AutostartEntry, EntryTextTurnsStartAtLoginOn) {
  const auto text = cmd::autostart_entry_text("/opt/My Apps/orvela");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text,
            "[Desktop Entry]\nType=Application\nName=Orvela\nExec=\"/opt/My Apps/orvela\"\n"
            "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
  EXPECT_TRUE(cmd::autostart_entry_enabled(*text));
}

TEST(AutostartEntry, WhichEntriesCountAsOn) {
  struct Case {
    const char* text;
    bool on;
  };
  // The path in Exec is not compared with this program's own; it must just be non-empty and stand
  // in the [Desktop Entry] group.
  const Case cases[] = {
      {"[Desktop Entry]\nExec=/other/copy/orvela\n", true},
      {"# comment\n[Desktop Entry]\r\nType=Application\r\nExec = /x\r\n", true},
      {"", false},
      {"[Desktop Entry]\nName=Orvela\n", false},
      {"[Desktop Entry]\nExec=\n", false},
      {"[Other Group]\nExec=/x\n", false},
      {"[Desktop Entry]\nExec=/x\nHidden=true\n", false},
      {"[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nExec=/x\nHidden=false\n", true},
      {"\x01\x02\x03 binary", false},
  };
  for (const auto& c : cases) EXPECT_EQ(cmd::autostart_entry_enabled(c.text), c.on) << c.text;
}

TEST(AutostartEntry, Utf8Validation) {
  struct Case {
    std::string text;
    bool valid;
  };
  // The refused rows are overlong forms of "/", a surrogate half, a value above U+10FFFF, a
  // character cut short and a lone continuation byte.
  const Case cases[] = {
      {"plain", true},           {"提醒", true},          {"\xF0\x9F\x98\x80", true},
      {"\xC0\xAF", false},       {"\xE0\x80\xAF", false}, {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false}, {"\xE6\x8F", false},    {"\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(cmd::is_valid_utf8(c.text), c.valid) << c.text;
}
