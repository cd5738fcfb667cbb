// System services of the desktop backend that need no display: start at login, single instance,
// package identity.
#include "platform/gtk/gtk_services.h"

#include <gio/gdesktopappinfo.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "platform/autostart_entry.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace orvela::platform;

namespace {
// GLib reads XDG_CONFIG_HOME once per process, so every test here shares one folder.
struct ConfigHome {
  orvela::test_support::TempDir dir{"orvela-xdg"};
  // The variable has to be set before GLib first looks up the configuration folder; a later change
  // would go unnoticed.
  ConfigHome() { ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
};
// The folder is made on the first call and lives until the process ends. Each autostart test that
// uses the shared entry calls this before it makes a store, so the variable is in place whichever
// test runs first.
const fs::path& config_home() {
  static const ConfigHome home;
  return home.dir.path();
}

using orvela::test_support::read_file;
}  // namespace

TEST(XdgAutostart, EnableReadDisable) {
  const fs::path entry = config_home() / "autostart" / "tech.mervane.ov.desktop";
  // The folder is shared, so an entry left by another test is cleared before the "off" state is
  // checked.
  fs::remove_all(entry);
  auto store = gtk::make_xdg_autostart("tech.mervane.ov", "Orvela");
  EXPECT_FALSE(store->is_enabled().value());
  EXPECT_FALSE(store->disable()) << "nothing to remove";

  auto written = store->enable();
  ASSERT_TRUE(written) << written.error();
  // enable returns the program path it wrote, which is the running executable with links resolved,
  // here the test binary itself.
  EXPECT_EQ(written.value(), fs::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(read_file(entry), autostart_entry_text("Orvela", written.value()));
  EXPECT_TRUE(store->is_enabled().value());

  ASSERT_TRUE(store->disable());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(store->is_enabled().value());
}

// The store keeps no answer of its own: between the calls the test changes the file behind its
// back, and the same store object has to report what is there now.
TEST(XdgAutostart, WhatIsFoundAtThePlaceDecides) {
  const fs::path entry = config_home() / "autostart" / "tech.mervane.ov.desktop";
  auto store = gtk::make_xdg_autostart("tech.mervane.ov", "Orvela");
  fs::create_directories(entry.parent_path());

  fs::remove_all(entry);
  // The unnamed stream closes at the end of the statement, so the text is on disk before the store
  // reads it.
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nExec=/some/other/copy/orvela\n";
  EXPECT_TRUE(store->is_enabled().value()) << "an entry for another copy counts as on";

  fs::remove_all(entry);
  std::ofstream(entry) << "not a launcher";
  EXPECT_FALSE(store->is_enabled().value());
  ASSERT_TRUE(store->enable());
  EXPECT_TRUE(store->is_enabled().value()) << "enabling replaces what was there";

  fs::remove_all(entry);
  // A folder cannot be replaced by a file as the broken text above was, so enable has to report
  // failure here instead of claiming success.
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
  // This relies on enable having written exactly this key: were it absent, find would give npos
  // and replace would throw.
  text.replace(text.find(on), on.size(), "X-GNOME-Autostart-enabled=false");
  std::ofstream(entry) << text;
  EXPECT_FALSE(store->is_enabled().value());
  ASSERT_TRUE(store->enable());
  EXPECT_TRUE(store->is_enabled().value()) << "switching on writes a fresh entry";
  // The entry was just written afresh and counts as on, so the added Hidden key alone turns the
  // answer to off.
  std::ofstream(entry, std::ios::app) << "Hidden=true\n";
  EXPECT_FALSE(store->is_enabled().value());
  fs::remove_all(entry);
}

// The entry as GLib's own launcher-file reader takes it and its launcher starts it: the program
// is found and started under its exact path, with no arguments, whatever the path holds.
TEST(XdgAutostart, GlibReadsAndStartsTheEntryForAnyPath) {
  orvela::test_support::TempDir root{"orvela-exec"};
  // The started script writes its own path and its argument count here. It learns the place from
  // the environment it inherits, so nothing has to be passed on the command line under test.
  const fs::path marker = root / "started";
  ::setenv("ORVELA_TEST_MARKER", marker.c_str(), 1);
  // The launcher tells the session bus about each start; no bus of its own is started for that.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvela-test-bus", 1);
  // Each name holds something that one layer could misread: spaces and quotes in the Exec line,
  // percent codes of launcher files, shell characters, or a line break that, written raw, would
  // make Hidden=true a key of its own.
  const std::string folders[] = {
      "plain",   "with space",  "quote\"d",    "single'quote", "100%f", "%U %%u", "$HOME${x}", "back\\slash",
      "tick`id`", "semi;colon&", "a\nHidden=true", "奥维拉",
  };
  for (const std::string& folder : folders) {
    // The file name has a space as well, so even the folder "plain" yields a path that needs
    // quoting.
    const fs::path program = root / folder / "orvela app";
    root.write(program.lexically_relative(root.path()),
               "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > \"$ORVELA_TEST_MARKER\"\n");
    fs::permissions(program, fs::perms::owner_all);
    const fs::path entry = root / "entry.desktop";
    const std::string text = autostart_entry_text("Orvela", program.string());
    root.write("entry.desktop", text);
    // Without this the marker of the previous folder would end the wait below at once, and the old
    // path would be compared.
    fs::remove(marker);

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    ASSERT_NE(info, nullptr) << "GLib refused:\n" << text;
    GError* error = nullptr;
    // Success only says that the program was started; it runs on its own, so its result is waited
    // for below.
    const bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    // The message is copied first because clearing the error frees it.
    const std::string message = error ? error->message : "";
    g_clear_error(&error);
    g_object_unref(info);
    ASSERT_TRUE(launched) << message << "\n" << text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The shell creates the file before printf fills it, so existence alone is not enough; an
    // empty marker means the script is still at work.
    while (!fs::exists(marker) || read_file(marker).empty()) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "never started:\n" << text;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // For "with space" the marker must end in "/with space/orvela app|0": the path in one piece
    // and zero arguments.
    EXPECT_EQ(read_file(marker), program.string() + "|0") << text;
  }
}

// Runs the main loop until `done` or five seconds have passed.
template <class Done>
void iterate_until(Done done) {
  // Running out of time is not reported here, so callers check their condition again afterwards.
  // The loop is turned without blocking, which lets the deadline be noticed even when no event
  // comes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
}

// The files of instance `name` in `folder`.
fs::path instance_file(const fs::path& folder, const std::string& name, const char* ext) {
  // For tech.mervane.ov and ".sock" this gives orvela-instance.tech.mervane.ov.sock. The stem
  // comes from the code under test, so names it rewrites are found too.
  return folder / ("orvela-instance." + gtk::instance_file_stem(name) + ext);
}

TEST(SingleInstanceSocket, SecondStartHandsItsArgumentsToTheFirst) {
  const orvela::test_support::TempDir folder("orvela-inst");
  const std::string name = "tech.mervane.ov";
  std::vector<SecondInstance> received;
  // A claim has three outcomes: an error, an object that owns the name for as long as it lives, or
  // a null pointer when another instance has taken over the arguments. Hence the two separate
  // checks below.
  auto first = gtk::claim_instance_socket(folder.path(), name, {}, [&](const SecondInstance& s) { received.push_back(s); });
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first.value()) << "the first claim owns the name";
  const auto socket_file = instance_file(folder.path(), name, ".sock");
  struct stat st {};
  // lstat looks at the entry itself, so a link leading to a socket would not pass.
  ASSERT_EQ(::lstat(socket_file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto second = gtk::claim_instance_socket(folder.path(), name, {"--flag", "参数"}, {});
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value()) << "the second claim hands over instead";

  // The hand-over is delivered through the main loop, so the loop has to turn before anything can
  // be expected in received.
  iterate_until([&] { return !received.empty(); });
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].args, (std::vector<std::string>{"--flag", "参数"}));
  EXPECT_EQ(received[0].cwd, fs::current_path().string());

  first.value().reset();  // the name is free again, and its socket gone
  // symlink_status does not follow links, so even a dangling link left at this place would count
  // as still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(socket_file)));
  auto again = gtk::claim_instance_socket(folder.path(), name, {}, {});
  ASSERT_TRUE(again);
  EXPECT_TRUE(again.value());
}

// A Unix socket bound at `path` by the test: listening, or closed at once (a crashed program's).
class PathListener {
 public:
  // Binding creates the socket file, and closing the descriptor does not remove it. With listening
  // false this leaves what a crash leaves: a file that nobody answers on.
  PathListener(const fs::path& path, bool listening) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte less than the array is copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A constructor cannot return a failure, so the outcome is kept and the tests assert bound()
    // before relying on the socket.
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             (!listening || ::listen(fd_, 4) == 0);
    if (!listening && fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~PathListener() {
    if (fd_ >= 0) ::close(fd_);
  }
  PathListener(const PathListener&) = delete;
  PathListener& operator=(const PathListener&) = delete;
  bool bound() const { return bound_; }

  // Everything the first connection sent until it closed; nothing when none came.
  std::optional<std::string> first_connection() const {
    // With a timeout of 0 this looks once and does not wait, so it is called after the start under
    // test has returned; its connection is then already queued.
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 1) return std::nullopt;
    const int peer = ::accept(fd_, nullptr, nullptr);
    if (peer < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    // Reading goes on until the peer closes, and would block while it stays open.
    for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(peer);
    // An empty string means that somebody connected and sent nothing, while nullopt means that
    // nobody was accepted. The test of foreign accounts depends on this difference.
    return text;
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// The instance lock, held by the test as a running program holds it.
class HeldLock {
 public:
  // An flock lock belongs to the opened file, not to the process. The test and the code it calls
  // open the path separately, so they exclude each other as two programs would.
  explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    // LOCK_NB makes a lock that is already taken show up as held() being false instead of hanging
    // the test.
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() {
    // Closing the only descriptor releases the lock; the file itself stays behind.
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

TEST(SingleInstanceSocket, AListenerOfAnotherAccountIsHandedNothing) {
  // The program runs for an account other than the test's own, so the listener the test makes is
  // another account's, as the kernel reports it to the program.
  const uid_t user = ::getuid() + 1000;
  const orvela::test_support::TempDir folder("orvela-inst");
  const std::string name = "foreign";
  // Both lock and listener are in place before the claim, so the start finds the name taken and
  // has to look at who is listening.
  const HeldLock lock(instance_file(folder.path(), name, ".lock"));
  const PathListener foreign(instance_file(folder.path(), name, ".sock"), true);
  ASSERT_TRUE(lock.held());
  ASSERT_TRUE(foreign.bound());

  // The last argument is the account the start runs for. With a user id of 1000 it would be 2000,
  // while the listener belongs to 1000.
  auto start = gtk::claim_instance_socket(folder.path(), name, {"--secret", "参数"}, {}, user);
  ASSERT_TRUE(start) << start.error();
  EXPECT_TRUE(start.value()) << "the start runs as an instance of its own instead of ending";
  const auto taken = foreign.first_connection();
  ASSERT_TRUE(taken) << "the start looked who holds its name";
  EXPECT_EQ(*taken, "") << "and handed it neither arguments nor folder";
}

TEST(SingleInstanceSocket, ASocketLeftByAnEndedInstanceIsReplaced) {
  const orvela::test_support::TempDir folder("orvela-inst");
  const std::string name = "stale";
  // The lock file stays behind too, held by nobody.
  std::ofstream(instance_file(folder.path(), name, ".lock")).put('\n');
  // The temporary is gone at the end of this statement, but its socket file remains, so the claim
  // below meets a path where a plain bind would fail.
  ASSERT_TRUE(PathListener(instance_file(folder.path(), name, ".sock"), false).bound());

  std::vector<SecondInstance> received;
  auto first = gtk::claim_instance_socket(folder.path(), name, {}, [&](const SecondInstance& s) { received.push_back(s); });
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first.value()) << "nobody holds the lock: this start is the instance";
  // A second start shows that the socket was really replaced: it can only hand over if the new
  // instance listens at the same path.
  auto second = gtk::claim_instance_socket(folder.path(), name, {"again"}, {});
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value());
  iterate_until([&] { return !received.empty(); });
  ASSERT_EQ(received.size(), 1u) << "the new instance listens where the dead one did";
  EXPECT_EQ(received[0].args, std::vector<std::string>{"again"});
}

TEST(SingleInstanceSocket, AStartGivesUpWhenTheLockHolderNeverListens) {
  const orvela::test_support::TempDir folder("orvela-inst");
  const std::string name = "early";
  auto lock = std::make_unique<HeldLock>(instance_file(folder.path(), name, ".lock"));
  ASSERT_TRUE(lock->held());
  // The holder has not bound yet and never will: the start gives up with an error, neither taking
  // the name nor running alone.
  auto start = gtk::claim_instance_socket(folder.path(), name, {}, {});
  // A false result here is an error, unlike a null pointer inside a good result, which would mean
  // that the arguments had been handed over.
  ASSERT_FALSE(start);
  EXPECT_NE(start.error().find("does not answer"), std::string::npos) << start.error();
}

TEST(SingleInstanceSocket, OfStartsAtTheSameTimeOneIsTheInstanceAndTheOthersHandOver) {
  const orvela::test_support::TempDir folder("orvela-inst");
  constexpr std::size_t kStarts = 4;
  for (int round = 0; round < 20; ++round) {
    // A fresh name for each round keeps the files of earlier rounds out of the race.
    const std::string name = "race-" + std::to_string(round);
    std::vector<SecondInstance> received;
    // The vector has its full size before the threads start, so each writes to a slot of its own
    // and no lock is needed. The optional lets a slot exist before there is a result to put in it.
    std::vector<std::optional<Result<std::unique_ptr<gtk::SingleInstance>>>> claims(kStarts);
    std::atomic<std::size_t> ready{0};
    std::vector<std::thread> starts;
    for (std::size_t i = 0; i < kStarts; ++i) {
      starts.emplace_back([&, i] {
        // Each thread counts itself in and then spins until all four are there, so that the claims
        // overlap as closely as possible.
        ready.fetch_add(1);
        while (ready.load() < kStarts) std::this_thread::yield();
        claims[i] = gtk::claim_instance_socket(folder.path(), name, {std::to_string(i)},
                                               [&](const SecondInstance& s) { received.push_back(s); });
      });
    }
    // All claims have to be finished before their slots are read and before the loop is run for
    // the hand-overs.
    for (auto& start : starts) start.join();

    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < kStarts; ++i) {
      ASSERT_TRUE(*claims[i]) << "round " << round << ": " << claims[i]->error();
      // A null pointer marks a start that handed over; the one left holding an object is the
      // instance.
      if (!claims[i]->value()) continue;
      EXPECT_FALSE(first) << "round " << round << ": two instances";
      first = i;
    }
    ASSERT_TRUE(first) << "round " << round << ": no instance";
    // With four starts and one instance, three hand-overs are due.
    iterate_until([&] { return received.size() == kStarts - 1; });
    std::set<std::vector<std::string>> handed;
    for (const auto& second : received) handed.insert(second.args);
    std::set<std::vector<std::string>> others;
    for (std::size_t i = 0; i < kStarts; ++i) {
      if (i != *first) others.insert({std::to_string(i)});
    }
    // Sets are compared because the order of arrival is open. If start 2 wins, both sides must
    // hold {"0"}, {"1"} and {"3"}.
    EXPECT_EQ(handed, others) << "round " << round;
  }
}

TEST(InstanceFolder, OnlyAFolderOfTheOwnerAloneIsPrivate) {
  const orvela::test_support::TempDir dir("orvela-inst");
  fs::create_directory(dir / "open");
  fs::permissions(dir / "open", fs::perms(0755));
  fs::create_directory(dir / "group");
  // 0710 gives the group no more than passage through the folder, and that alone is enough to
  // refuse it.
  fs::permissions(dir / "group", fs::perms(0710));
  fs::create_directory_symlink(dir.path(), dir / "link");
  std::ofstream(dir / "file").put('x');
  // The file's mode would be fine for a private folder's contents, so it is refused for its type
  // and not for its permissions.
  fs::permissions(dir / "file", fs::perms(0600));
  const uid_t me = ::getuid();
  struct Case {
    fs::path path;
    uid_t owner;
    bool private_folder;
  };
  // Each refused row departs from the first in one respect, such as owner, mode or type. The
  // relative path even names that same private folder and is still refused.
  const Case cases[] = {
      {dir.path(), me, true},
      {dir.path(), me + 1000, false},  // another account's
      {dir / "open", me, false},
      {dir / "group", me, false},
      {dir / "link", me, false},  // a link to a private folder
      {dir / "file", me, false},
      {dir / "missing", me, false},
      {fs::relative(dir.path()), me, false},
      {"", me, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gtk::folder_is_private(c.path.string(), c.owner), c.private_folder) << c.path << " for " << c.owner;
  }
}

TEST(InstanceFolder, ARuntimeFolderThatIsNotPrivateFallsBackToAFolderMadeForThePurpose) {
  const orvela::test_support::TempDir dir("orvela-inst");
  fs::create_directory(dir / "run");
  fs::permissions(dir / "run", fs::perms(0700));
  fs::create_directory(dir / "open");
  fs::permissions(dir / "open", fs::perms(0755));
  fs::create_directory_symlink(dir / "run", dir / "link");
  const uid_t me = ::getuid();
  // For user id 1000 this is orvela-1000, so accounts sharing one temporary folder get different
  // names.
  const std::string own = "orvela-" + std::to_string(me);
  struct Case {
    const char* what;
    std::string runtime;
    std::function<void()> prepare;
    fs::path chosen;
  };
  // The expected order is the runtime folder, then a folder named after the user under the
  // temporary one, then orvela under the cache. An unsuitable candidate leads on to the next and
  // is no error in itself.
  const Case cases[] = {
      {"private runtime folder", (dir / "run").string(), {}, dir / "run"},
      {"unset", "", {}, dir / "tmp" / own},
      {"open to others", (dir / "open").string(), {}, dir / "tmp" / own},
      {"a link", (dir / "link").string(), {}, dir / "tmp" / own},
      {"relative", "run", {}, dir / "tmp" / own},
      {"temp folder taken by a link", "",
       [&] { fs::create_directory_symlink(dir / "run", dir / "tmp" / own); }, dir / "cache" / "orvela"},
      {"temp folder of ours left open", "",
       [&] {
         fs::create_directory(dir / "tmp" / own);
         // The folder belongs to the right account and is only too open, so it is kept and has to
         // be narrowed: the loop below checks that the chosen folder is private afterwards.
         fs::permissions(dir / "tmp" / own, fs::perms(0755));
       },
       dir / "tmp" / own},
  };
  for (const auto& c : cases) {
    // Both places are emptied for each case, or a folder made by one would be found by the next.
    // The cache folder is not made again, so choosing it means creating it together with its
    // parent.
    fs::remove_all(dir / "tmp");
    fs::remove_all(dir / "cache");
    fs::create_directory(dir / "tmp");
    // Most cases leave prepare empty, and calling an empty std::function throws.
    if (c.prepare) c.prepare();
    const gtk::InstanceFolderCandidates candidates{c.runtime, (dir / "tmp").string(), (dir / "cache").string()};
    auto folder = gtk::private_instance_folder(candidates, me);
    ASSERT_TRUE(folder) << c.what << ": " << folder.error();
    EXPECT_EQ(folder.value(), c.chosen.string()) << c.what;
    EXPECT_TRUE(gtk::folder_is_private(folder.value(), me)) << c.what;
  }
  // Nothing the test made is the other account's: no folder at all, rather than one of ours.
  const gtk::InstanceFolderCandidates candidates{(dir / "run").string(), (dir / "tmp").string(),
                                                 (dir / "cache").string()};
  // Here the runtime folder is private but belongs to the test's account, so for any other user id
  // it is refused like the rest.
  EXPECT_FALSE(gtk::private_instance_folder(candidates, me + 1000));
}

TEST(InstanceFolder, NamesStayInsideTheFolder) {
  struct Case {
    std::string name;
    bool kept;
  };
  const Case cases[] = {
      {"tech.mervane.ov", true},
      {"instance-123-1700000000000", true},
      {std::string(40, 'a'), true},
      {std::string(41, 'a'), false},
      {"../escape", false},
      {"a/b", false},
      {".hidden", false},
      {"", false},
      {"名字", false},
  };
  std::set<std::string> stems;
  for (const auto& c : cases) {
    const std::string stem = gtk::instance_file_stem(c.name);
    stems.insert(stem);
    if (c.kept) {
      EXPECT_EQ(stem, c.name);
    } else {
      // A name that cannot be kept gets a stem of fixed length, "~" and 32 more characters,
      // however long it was: both the empty name and the one of 41 letters give 33.
      EXPECT_EQ(stem.size(), 33u) << c.name;
      EXPECT_EQ(stem.front(), '~') << c.name;
    }
    EXPECT_EQ(stem.find('/'), std::string::npos) << c.name;
  }
  // The nine names must give nine different stems; if two fell together, unrelated instances would
  // share a lock and a socket.
  EXPECT_EQ(stems.size(), std::size(cases)) << "every name has stems of its own";

  const orvela::test_support::TempDir dir("orvela-inst");
  fs::create_directory(dir / "private");
  auto claimed = gtk::claim_instance_socket((dir / "private").string(), "../escape", {}, {});
  ASSERT_TRUE(claimed) << claimed.error();
  ASSERT_TRUE(claimed.value());
  std::vector<std::string> outside;
  // The claim is still held at this point, so whatever files it made are there to be seen.
  for (const auto& entry : fs::directory_iterator(dir.path())) outside.push_back(entry.path().filename());
  EXPECT_EQ(outside, std::vector<std::string>{"private"});
}

TEST(PackageIdentity, SandboxedPackagesAreRecognised) {
  ::unsetenv("FLATPAK_ID");
  ::unsetenv("SNAP");
  const bool plain = gtk::running_from_sandboxed_package();
  // With both variables unset only the marker file is left to decide, so the expectation also
  // holds when the tests themselves run inside such a package.
  EXPECT_EQ(plain, fs::exists("/.flatpak-info"));
  ::setenv("FLATPAK_ID", "tech.mervane.ov", 1);
  EXPECT_TRUE(gtk::running_from_sandboxed_package());
  ::unsetenv("FLATPAK_ID");
  ::setenv("SNAP", "/snap/orvela/1", 1);
  // FLATPAK_ID was unset first, so SNAP has to be enough on its own.
  EXPECT_TRUE(gtk::running_from_sandboxed_package());
  ::unsetenv("SNAP");
}
