#include "context/permissions/fs_scope.h"

#include <gtest/gtest.h>

namespace perm = orvela::permissions;

TEST(FsScope, StartsEmptyAndGrowsOnlyByExactChosenPaths) {
  perm::FsScope scope;
  EXPECT_FALSE(scope.permits("/root/Downloads/report.xlsx"));
  EXPECT_FALSE(scope.permits("/"));

  scope.allow("/root/Downloads/report.xlsx");
  struct Case {
    const char* path;
    bool permitted;
  };
  const Case cases[] = {
      {"/root/Downloads/report.xlsx", true},
      {"/root/Downloads/./report.xlsx", true},
      {"//root//Downloads/report.xlsx", true},
      {"/root/Downloads/x/../report.xlsx", true},
      {"/root/Downloads/report.xlsx.bak", false},
      {"/root/Downloads", false},
      {"/root/Downloads/other.xlsx", false},
      {"root/Downloads/report.xlsx", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.permits(c.path), c.permitted) << c.path;

  // Choosing the same path again keeps it; a second write there stays allowed.
  scope.allow("/root/Downloads/report.xlsx");
  EXPECT_TRUE(scope.permits("/root/Downloads/report.xlsx"));
}

TEST(FsScope, IgnoresPathsWithoutANormalForm) {
  perm::FsScope scope;
  scope.allow("relative/file.txt");
  scope.allow("/");
  scope.allow(std::string("/tmp/a\0b", 8));
  EXPECT_FALSE(scope.permits("relative/file.txt"));
  EXPECT_FALSE(scope.permits("/"));
  EXPECT_FALSE(scope.permits("/tmp/a"));
}

TEST(FsScope, Normalisation) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: no normal form
  };
  const Case cases[] = {
      {"/a/b/c", "/a/b/c"}, {"/a/./b/../c", "/a/c"}, {"/../../etc/passwd", "/etc/passwd"},
      {"/a/b/", "/a/b"},    {"/", "/"},              {"a/b", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = perm::normalize_absolute_path(c.in);
    if (c.out == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.in;
    } else {
      ASSERT_TRUE(got.has_value()) << c.in;
      EXPECT_EQ(*got, c.out) << c.in;
    }
  }
}

TEST(FsScope, ForbiddenPathText) {
  EXPECT_EQ(perm::forbidden_path_text("/etc/passwd"), "forbidden path: /etc/passwd");
}
