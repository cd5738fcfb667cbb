// The file scope on a real folder tree: what the user chose, and what links make of a path.
#include "context/permissions/fs_scope.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace perm = orvela::permissions;

namespace {

// <root>/chosen/target.txt is the file the user picked in the save dialog; <root>/elsewhere holds
// what the page must not reach.
class FsScopeOnDisk : public ::testing::Test {
 protected:
  FsScopeOnDisk() {
    tmp_.write("chosen/target.txt", "mine");
    tmp_.write("elsewhere/target.txt", "not mine");
    fs::create_directories(tmp_ / "chosen/sub");
    fs::create_directories(tmp_ / "elsewhere/deeper");
  }

  std::string at(const std::string& relative) const { return (tmp_.path().string() + "/").append(relative); }
  void link(const std::string& relative, const fs::path& target) const { fs::create_symlink(target, tmp_ / relative); }
  std::string real(const std::string& relative) const { return fs::canonical(tmp_ / relative).string(); }

  orvela::test_support::TempDir tmp_{"orvela-scope"};
  perm::FsScope scope_;
};

struct Case {
  const char* path;  // under the root
  bool permitted;
};

}  // namespace

TEST_F(FsScopeOnDisk, StartsEmptyAndHoldsOnlyTheChosenFile) {
  EXPECT_FALSE(scope_.permits(at("chosen/target.txt")));
  EXPECT_FALSE(scope_.permits("/"));

  scope_.allow(at("chosen/target.txt"));
  const Case cases[] = {
      {"chosen/target.txt", true},
      {"chosen/./target.txt", true},
      {"chosen//target.txt", true},
      {"chosen/sub/../target.txt", true},
      {"chosen/missing/../target.txt", false},  // the system stops at the folder that is not there
      {"chosen/target.txt.bak", false},
      {"chosen", false},
      {"chosen/other.xlsx", false},
      {"elsewhere/target.txt", false},
      {"chosen/target.txt/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope_.permits(at(c.path)), c.permitted) << c.path;
  for (const char* outside : {"chosen/target.txt", "", "/", "relative/target.txt"}) {
    EXPECT_FALSE(scope_.permits(outside)) << outside;
  }

  // Choosing the same file again keeps it; a second write there stays allowed.
  scope_.allow(at("chosen/target.txt"));
  EXPECT_EQ(scope_.opened_in_scope(at("chosen/target.txt")), real("chosen/target.txt"));
}

TEST_F(FsScopeOnDisk, IgnoresWhatNamesNoFile) {
  scope_.allow("relative/file.txt");
  scope_.allow("/");
  scope_.allow(at("chosen/target.txt").append(1, '\0').append("x"));
  EXPECT_FALSE(scope_.permits("relative/file.txt"));
  EXPECT_FALSE(scope_.permits("/"));
  EXPECT_FALSE(scope_.permits(at("chosen/target.txt")));
}

// Each path is judged by the file the system reaches when it opens it.
TEST_F(FsScopeOnDisk, LinksAreFollowedBeforeThePathIsJudged) {
  link("chosen/L", "../elsewhere/deeper");              // a folder link inside the chosen folder, leading out
  link("chosen/out", tmp_ / "elsewhere/target.txt");    // a file link inside, leading out
  link("chosen/alias", "target.txt");                   // a file link inside, to the chosen file
  link("door", "chosen");                               // a folder link outside, to the chosen folder
  link("elsewhere/back", tmp_ / "chosen/target.txt");  // a file link outside, to the chosen file
  scope_.allow(at("chosen/target.txt"));

  const Case cases[] = {
      // ".." after a link climbs out of where the link leads: <root>/elsewhere/target.txt.
      {"chosen/L/../target.txt", false},
      {"chosen/L/../../chosen/target.txt", true},
      {"chosen/out", false},
      {"chosen/alias", true},
      {"door/target.txt", true},
      {"door/alias", true},
      {"elsewhere/back", true},
      {"door/L/../target.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope_.permits(at(c.path)), c.permitted) << c.path;
  // The command opens the chosen file itself, not the link's text.
  EXPECT_EQ(scope_.opened_in_scope(at("chosen/alias")), real("chosen/target.txt"));
  EXPECT_EQ(scope_.opened_in_scope(at("door/target.txt")), real("chosen/target.txt"));
}

TEST_F(FsScopeOnDisk, ALinkMadeAfterTheChoiceIsJudgedByWhereItLeads) {
  // A new file: chosen before it exists.
  scope_.allow(at("chosen/new.txt"));
  EXPECT_TRUE(scope_.permits(at("chosen/new.txt")));
  EXPECT_EQ(scope_.opened_in_scope(at("chosen/new.txt")), real("chosen") + "/new.txt");

  // A link put where the new file was to be.
  link("chosen/new.txt", tmp_ / "elsewhere/target.txt");
  EXPECT_FALSE(scope_.permits(at("chosen/new.txt")));

  // The chosen folder swapped for a link to another folder holding a file of the same name.
  scope_.allow(at("chosen/target.txt"));
  EXPECT_TRUE(scope_.permits(at("chosen/target.txt")));
  fs::rename(tmp_ / "chosen", tmp_ / "chosen-before");
  link("chosen", "elsewhere");
  EXPECT_FALSE(scope_.permits(at("chosen/target.txt")));
}

TEST(FsScope, ForbiddenPathText) {
  EXPECT_EQ(perm::forbidden_path_text("/etc/passwd"), "forbidden path: /etc/passwd");
}
