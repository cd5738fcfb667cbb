/*
 * Writes, reads and inspects real files in a temporary folder that each test gets for itself. The
 * write tests hold to one rule: the target ends up with either all the new bytes or what it had
 * before, and its folder gains no stray files. A full disk is imitated by a limit on file size,
 * set for the duration of a single write. Further tests fix the error texts, the file modes, and
 * how links and paths not there yet are followed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace orvela::platform;

class Files : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return (dir_ / name).string(); }

  orvela::test_support::TempDir tmp_{"orvela-files"};
  // A reference into tmp_, so tmp_ has to be declared first: members are built in that order.
  const fs::path& dir_ = tmp_.path();
};

TEST_F(Files, WriteThenReadGivesTheSameBytes) {
  // The length is given because a C string would stop at the zero byte. It takes 10 of the
  // literal's 11 bytes in UTF-8, so the data also ends inside a character.
  const std::string bytes("a\0b\xff\n文本", 10);
  ASSERT_TRUE(write_file(file("x.bin"), bytes));
  auto back = read_file(file("x.bin"));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value(), bytes);

  // A second write replaces the whole file, also when it is shorter.
  ASSERT_TRUE(write_file(file("x.bin"), "z"));
  EXPECT_EQ(read_file(file("x.bin")).value(), "z");
  ASSERT_TRUE(write_file(file("x.bin"), ""));
  EXPECT_EQ(read_file(file("x.bin")).value(), "");
}

TEST_F(Files, ReadsAFileLargerThanOneBuffer) {
  std::string big(std::size_t{300} * 1024, '\0');
  // 251 divides no power of two, so a block lost or repeated at a buffer edge changes the data:
  // the byte at 4096 is 80, not the 0 the file starts with.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  ASSERT_TRUE(write_file(file("big"), big));
  auto back = read_file(file("big"));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), big);
}

TEST_F(Files, FailuresNameTheStepThePathAndTheReason) {
  const std::string missing = file("missing");
  EXPECT_EQ(read_file(missing).error(), "cannot open " + missing + ": No such file or directory");
  const std::string in_missing_dir = file("no-dir/x.txt");
  EXPECT_EQ(write_file(in_missing_dir, "x").error(),
            "cannot open " + in_missing_dir + ": No such file or directory");
  // A folder opens but cannot be read as a file: that is a failure, not an empty file.
  EXPECT_EQ(read_file(dir_.string()).error(), "cannot read " + dir_.string() + ": Is a directory");
  EXPECT_EQ(write_file(dir_.string(), "x").error(), "cannot open " + dir_.string() + ": Is a directory");
}

// Files of the process may grow to `bytes` at most while this lives: a write beyond fails with
// EFBIG, as on a full disk, instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // The signal is ignored before the limit drops, since by default it would end the process at
    // the first write beyond it.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again without
    // privileges.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = nullptr;
};

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Files, AWriteCutShortLeavesTheOldFileWhole) {
  const std::string big(std::size_t{1} << 20, 'n');
  const struct {
    const char* name;
    std::string old_bytes;
  } cases[] = {
      {"a short old file", "the old file, whole\n"},
      {"an old file as large as the limit allows", std::string(std::size_t{64} * 1024, 'o')},
      {"an empty old file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(write_file(file("chosen.txt"), c.old_bytes));
    Status written = ok_status();
    {
      // The block ends the limit before the checks, so it covers this one write: 1 MiB against 64
      // KiB, which cannot finish.
      const FileSizeLimit limit(rlim_t{64} * 1024);
      written = write_file(file("chosen.txt"), big);
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "cannot write " + file("chosen.txt") + ": File too large");
    EXPECT_EQ(read_file(file("chosen.txt")).value(), c.old_bytes);
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"chosen.txt"}) << "nothing of the new file is left";
  }
  // A new file that cannot be written whole is not there at all.
  {
    const FileSizeLimit limit(rlim_t{64} * 1024);
    EXPECT_FALSE(write_file(file("new.txt"), big).ok());
  }
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"chosen.txt"});
}

TEST_F(Files, AReplacedFileKeepsItsModeAndALinkKeepsPointingAtIt) {
  // The mask can only be read by setting another, so it is swapped and put straight back. With 022
  // a fresh file gets 0666 & ~022 = 0644.
  const mode_t umask_now = ::umask(022);
  ::umask(umask_now);
  ASSERT_TRUE(write_file(file("fresh"), "x"));
  EXPECT_EQ(fs::status(file("fresh")).permissions(), fs::perms(0666 & ~umask_now));

  ASSERT_TRUE(write_file(file("private"), "old"));
  // 0640 differs from the 0644 a new file gets under the usual mask, so a replacement that did not
  // take over the old mode would show.
  ASSERT_EQ(::chmod(file("private").c_str(), 0640), 0);
  ASSERT_TRUE(write_file(file("private"), "new"));
  EXPECT_EQ(fs::status(file("private")).permissions(), fs::perms(0640));
  EXPECT_EQ(read_file(file("private")).value(), "new");

  ASSERT_TRUE(write_file(file("explicit"), "x", 0600));
  EXPECT_EQ(fs::status(file("explicit")).permissions(), fs::perms(0600));

  fs::create_symlink(dir_ / "private", dir_ / "link");
  ASSERT_TRUE(write_file(file("link"), "through the link"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(read_file(file("private")).value(), "through the link");
  EXPECT_EQ(fs::status(file("private")).permissions(), fs::perms(0640));
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"explicit", "fresh", "link", "private"}));
}

TEST_F(Files, PathExists) {
  ASSERT_TRUE(write_file(file("present"), "x"));
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(dir_ / "present", dir_ / "link");
  fs::create_symlink(dir_ / "gone", dir_ / "dangling");
  struct Case {
    const char* name;
    bool exists;
  };
  for (auto [name, exists] : {Case{"present", true}, {"folder", true}, {"link", true}, {"dangling", false},
                              {"missing", false}, {"present/below", false}}) {
    EXPECT_EQ(path_exists(file(name)), exists) << name;
  }
}

// Where the system's walk through a path ends: links followed as it meets them, ".." taken after.
TEST_F(Files, OpenedPathWalksAPathAsTheSystemDoes) {
  // The folder x holds no f, which tells two readings of a/L/../f apart: folding the text first
  // gives a/f, following L to x/y and then going up gives x/f.
  fs::create_directories(dir_ / "a");
  ASSERT_TRUE(write_file(file("a/f"), "x"));
  fs::create_directories(dir_ / "x/y");
  fs::create_symlink(dir_ / "x/y", dir_ / "a/L");
  fs::create_symlink("f", dir_ / "a/to-f");
  fs::create_symlink(dir_ / "gone", dir_ / "a/dangling");
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  const std::string real = fs::canonical(dir_).string();
  struct Case {
    std::string path;
    std::optional<std::string> opened;
  };
  const Case cases[] = {
      {file("a/f"), real + "/a/f"},
      {file("a/./f"), real + "/a/f"},
      {file("a/to-f"), real + "/a/f"},
      {file("a/L/../f"), real + "/x/f"},  // ".." after the link: the folder above where it leads
      {file("a/L/../../a/f"), real + "/a/f"},
      {file("a/new.txt"), real + "/a/new.txt"},
      {file("a/new/deeper/n.txt"), real + "/a/new/deeper/n.txt"},
      {file("a/dangling"), real + "/a/dangling"},
      {file("a/missing/../f"), std::nullopt},
      {file("a/new.txt/"), std::nullopt},
      {file("a/f/below"), std::nullopt},
      {file("loop1"), std::nullopt},
      {"a/f", std::nullopt},
      {"", std::nullopt},
      {file("a/f").append(1, '\0'), std::nullopt},
  };
  // Names not there yet are kept as written, as in a/new/deeper/n.txt. No path comes back when
  // ".." follows a missing folder, a missing name ends in a slash, or the path runs through a
  // file, loops, is relative or empty, or holds a zero byte.
  for (const auto& c : cases) EXPECT_EQ(opened_path(c.path), c.opened) << c.path;
}

}  // namespace
