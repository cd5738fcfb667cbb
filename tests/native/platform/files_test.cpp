#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace orvela::platform;

class Files : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return (dir_ / name).string(); }

  orvela::test_support::TempDir tmp_{"orvela-files"};
  const fs::path& dir_ = tmp_.path();
};

TEST_F(Files, WriteThenReadGivesTheSameBytes) {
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

}  // namespace
