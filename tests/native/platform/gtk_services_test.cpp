// System services of the desktop backend that need no display: start at login, single instance,
// package identity.
#include "platform/gtk/gtk_services.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/autostart_entry.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace orvela::platform;

namespace {
// GLib reads XDG_CONFIG_HOME once per process, so every test here shares one folder.
struct ConfigHome {
  orvela::test_support::TempDir dir{"orvela-xdg"};
  ConfigHome() { ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
};
const fs::path& config_home() {
  static const ConfigHome home;
  return home.dir.path();
}

using orvela::test_support::read_file;
}  // namespace

TEST(XdgAutostart, EnableReadDisable) {
  const fs::path entry = config_home() / "autostart" / "tech.mervane.ov.desktop";
  fs::remove_all(entry);
  auto store = gtk::make_xdg_autostart("tech.mervane.ov", "Orvela");
  EXPECT_FALSE(store->is_enabled().value());
  EXPECT_FALSE(store->disable()) << "nothing to remove";

  auto written = store->enable();
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(written.value(), fs::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(read_file(entry), autostart_entry_text("Orvela", written.value()));
  EXPECT_TRUE(store->is_enabled().value());

  ASSERT_TRUE(store->disable());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(store->is_enabled().value());
}

TEST(XdgAutostart, WhatIsFoundAtThePlaceDecides) {
  const fs::path entry = config_home() / "autostart" / "tech.mervane.ov.desktop";
  auto store = gtk::make_xdg_autostart("tech.mervane.ov", "Orvela");
  fs::create_directories(entry.parent_path());

  fs::remove_all(entry);
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nExec=/some/other/copy/orvela\n";
  EXPECT_TRUE(store->is_enabled().value()) << "an entry for another copy counts as on";

  fs::remove_all(entry);
  std::ofstream(entry) << "not a launcher";
  EXPECT_FALSE(store->is_enabled().value());
  ASSERT_TRUE(store->enable());
  EXPECT_TRUE(store->is_enabled().value()) << "enabling replaces what was there";

  fs::remove_all(entry);
  fs::create_directories(entry);
  EXPECT_FALSE(store->is_enabled().value()) << "a folder in its place is not an entry";
  EXPECT_FALSE(store->enable());
  fs::remove_all(entry);
}

TEST(SingleInstanceSocket, SecondStartHandsItsArgumentsToTheFirst) {
  const std::string name = "test-" + std::to_string(::getpid());
  std::vector<SecondInstance> received;
  auto first = gtk::claim_instance_socket(name, {}, [&](const SecondInstance& s) { received.push_back(s); });
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first.value()) << "the first claim owns the name";

  auto second = gtk::claim_instance_socket(name, {"--flag", "参数"}, {});
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value()) << "the second claim hands over instead";

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (received.empty() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, (std::vector<std::string>{"--flag", "参数"}));
  EXPECT_EQ(received[0].cwd, fs::current_path().string());

  first.value().reset();  // the name is free again
  auto again = gtk::claim_instance_socket(name, {}, {});
  ASSERT_TRUE(again);
  EXPECT_TRUE(again.value());
}

TEST(PackageIdentity, SandboxedPackagesAreRecognised) {
  ::unsetenv("FLATPAK_ID");
  ::unsetenv("SNAP");
  const bool plain = gtk::running_from_sandboxed_package();
  EXPECT_EQ(plain, fs::exists("/.flatpak-info"));
  ::setenv("FLATPAK_ID", "tech.mervane.ov", 1);
  EXPECT_TRUE(gtk::running_from_sandboxed_package());
  ::unsetenv("FLATPAK_ID");
  ::setenv("SNAP", "/snap/orvela/1", 1);
  EXPECT_TRUE(gtk::running_from_sandboxed_package());
  ::unsetenv("SNAP");
}
