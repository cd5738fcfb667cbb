// System services of the desktop backend that need no display: start at login, single instance,
// package identity.
#include "platform/gtk/gtk_services.h"

#include <gio/gdesktopappinfo.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <thread>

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

TEST(XdgAutostart, SwitchedOffInTheDesktopSettingsCountsAsOff) {
  const fs::path entry = config_home() / "autostart" / "tech.mervane.ov.desktop";
  auto store = gtk::make_xdg_autostart("tech.mervane.ov", "Orvela");
  ASSERT_TRUE(store->enable());
  std::string text = read_file(entry);
  const std::string on = "X-GNOME-Autostart-enabled=true";
  text.replace(text.find(on), on.size(), "X-GNOME-Autostart-enabled=false");
  std::ofstream(entry) << text;
  EXPECT_FALSE(store->is_enabled().value());
  ASSERT_TRUE(store->enable());
  EXPECT_TRUE(store->is_enabled().value()) << "switching on writes a fresh entry";
  std::ofstream(entry, std::ios::app) << "Hidden=true\n";
  EXPECT_FALSE(store->is_enabled().value());
  fs::remove_all(entry);
}

// The entry as GLib's own launcher-file reader takes it and its launcher starts it: the program
// is found and started under its exact path, with no arguments, whatever the path holds.
TEST(XdgAutostart, GlibReadsAndStartsTheEntryForAnyPath) {
  orvela::test_support::TempDir root{"orvela-exec"};
  const fs::path marker = root / "started";
  ::setenv("ORVELA_TEST_MARKER", marker.c_str(), 1);
  // The launcher tells the session bus about each start; no bus of its own is started for that.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvela-test-bus", 1);
  const std::string folders[] = {
      "plain",   "with space",  "quote\"d",    "single'quote", "100%f", "%U %%u", "$HOME${x}", "back\\slash",
      "tick`id`", "semi;colon&", "a\nHidden=true", "奥维拉",
  };
  for (const std::string& folder : folders) {
    const fs::path program = root / folder / "orvela app";
    root.write(program.lexically_relative(root.path()),
               "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > \"$ORVELA_TEST_MARKER\"\n");
    fs::permissions(program, fs::perms::owner_all);
    const fs::path entry = root / "entry.desktop";
    const std::string text = autostart_entry_text("Orvela", program.string());
    root.write("entry.desktop", text);
    fs::remove(marker);

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    ASSERT_NE(info, nullptr) << "GLib refused:\n" << text;
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    const std::string message = error ? error->message : "";
    g_clear_error(&error);
    g_object_unref(info);
    ASSERT_TRUE(launched) << message << "\n" << text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(marker) || read_file(marker).empty()) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "never started:\n" << text;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(read_file(marker), program.string() + "|0") << text;
  }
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

// What a listener of another account takes in on the name of the user the program runs for.
class ForeignListener {
 public:
  explicit ForeignListener(const std::string& socket_name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, socket_name.data(), socket_name.size());  // abstract: a leading NUL
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socket_name.size());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0;
  }
  ~ForeignListener() {
    if (fd_ >= 0) ::close(fd_);
  }
  ForeignListener(const ForeignListener&) = delete;
  ForeignListener& operator=(const ForeignListener&) = delete;
  bool bound() const { return bound_; }

  // Everything the first connection sent until it closed; nothing when none came.
  std::optional<std::string> first_connection() const {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 1) return std::nullopt;
    const int peer = ::accept(fd_, nullptr, nullptr);
    if (peer < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(peer);
    return text;
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

TEST(SingleInstanceSocket, ANameHeldByAnotherAccountIsHandedNothing) {
  // The program runs for an account other than the test's own, so the listener the test makes is
  // another account's, as the kernel reports it to the program.
  const uid_t user = ::getuid() + 1000;
  const std::string name = "test-foreign-" + std::to_string(::getpid());
  ForeignListener foreign("orvela-instance." + name + "." + std::to_string(user));
  ASSERT_TRUE(foreign.bound());

  auto start = gtk::claim_instance_socket(name, {"--secret", "参数"}, {}, user);
  ASSERT_TRUE(start) << start.error();
  EXPECT_TRUE(start.value()) << "the start runs as an instance of its own instead of ending";
  const auto taken = foreign.first_connection();
  ASSERT_TRUE(taken) << "the start looked who holds its name";
  EXPECT_EQ(*taken, "") << "and handed it neither arguments nor folder";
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
