/*
 * Checks the path helpers against tables of made-up paths and the exact text expected for them.
 * The first test covers joining, normalizing, resolving and splitting. The second turns folder
 * names into paths from an environment struct filled by hand, and the third picks the folder and
 * name a save dialog starts with, asking a callback which folders exist. Since both the
 * environment and the folder check are passed in, the expected values do not depend on the machine
 * that runs the tests.
 */
#include "lib/bridge/paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace br = orvela::bridge;

TEST(Paths, LexicalHelpers) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // In "/a/b/../../../c" the first two ".." take off b and a, the third has nothing left to remove
  // at the root, and "/c" remains. A relative path keeps its leading "..". An absolute part
  // restarts path_resolve but not path_join. A trailing slash survives path_normalize and is
  // dropped by path_resolve.
  const Case cases[] = {
      {br::path_join({"/root/Downloads", "report.xlsx"}), "/root/Downloads/report.xlsx"},
      {br::path_join({"/a/", "/b", "../c"}), "/a/c"},
      {br::path_join({"a", "", "b"}), "a/b"},
      {br::path_join({}), "."},
      {br::path_join({"..", "x"}), "../x"},
      {br::path_normalize("/a/./b/../../../c"), "/c"},
      {br::path_normalize("a/b/"), "a/b/"},
      {br::path_normalize(""), "."},
      {br::path_normalize("./"), "./"},
      {br::path_resolve("/home/u", {"docs", "f.txt"}), "/home/u/docs/f.txt"},
      {br::path_resolve("/home/u", {"/etc", "x/"}), "/etc/x"},
      {br::path_resolve("/home/u", {}), "/home/u"},
      {br::path_dirname("/a/b/c.txt"), "/a/b"},
      {br::path_dirname("/a/b/"), "/a"},
      {br::path_dirname("/a"), "/"},
      {br::path_dirname("a"), "."},
      {br::path_dirname("/"), "/"},
      {br::path_dirname(""), "."},
      {br::path_basename("/a/b/c.txt"), "c.txt"},
      {br::path_basename("/a/b/c.txt", ".txt"), "c"},
      {br::path_basename("/a/b/"), "b"},
      {br::path_basename(".txt", ".txt"), ".txt"},
      {br::path_extname("/a/b/c.tar.gz"), ".gz"},
      {br::path_extname("/a/.profile"), ""},
      {br::path_extname("/a.b/c"), ""},
      {br::path_extname("report."), "."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_TRUE(br::path_is_absolute("/x"));
  EXPECT_FALSE(br::path_is_absolute("x/y"));
  EXPECT_FALSE(br::path_is_absolute(""));
}

TEST(Paths, WellKnownFolders) {
  br::UserDirsEnvironment env;
  env.home = "/home/u";
  // Two values here must be refused: "$HOMEevil" has no slash after the variable, and
  // "relative/videos" is not absolute. Both names then fall back to the English folder under home,
  // as "picture" does, which has no line at all.
  env.user_dirs_file_text =
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n"
      "XDG_DOCUMENTS_DIR=\"/data/docs\"\n"
      "XDG_MUSIC_DIR=\"$HOMEevil\"\n"
      "XDG_VIDEOS_DIR=\"relative/videos\"\n";
  env.xdg_config_home = "/cfg";
  // A relative temp folder is not taken, so "temp" is expected to be "/tmp".
  env.tmpdir = "relative";

  struct Case {
    const char* name;
    const char* expected;  // nullptr: unknown name
  };
  const Case cases[] = {
      {"home", "/home/u"},
      {"desktop", "/home/u/桌面"},
      {"download", "/home/u/下载"},
      {"document", "/data/docs"},
      {"audio", "/home/u/Music"},
      {"video", "/home/u/Videos"},
      {"picture", "/home/u/Pictures"},
      {"config", "/cfg"},
      {"data", "/home/u/.local/share"},
      {"cache", "/home/u/.cache"},
      {"temp", "/tmp"},
      {"Download", nullptr},
      {"root", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = br::resolve_user_directory(c.name, env);
    if (c.expected == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.name;
    } else {
      // ASSERT ends the test here, because the next line dereferences the optional.
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_EQ(*got, c.expected) << c.name;
    }
  }
}

TEST(Paths, SaveDialogOpensInAFolderThatExistsWithTheNameAlone) {
  // The folders that exist on this imagined disk.
  const std::set<std::string> folders = {"/home/u", "/home/u/Downloads", "/home/u/文档"};
  // The lookup compares exact text, so "/home/u/" with its slash would count as missing. "/" is
  // not in the set either, yet it is the answer when nothing is known: the last resort need not
  // pass this check.
  const auto is_folder = [&](const std::string& path) { return folders.count(path) > 0; };
  struct Case {
    const char* suggested;
    const char* downloads;
    const char* home;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      // The page's suggestion: the downloads folder joined with the name.
      {"/home/u/Downloads/复盘-2026W50.md", "/home/u/Downloads", "/home/u", "/home/u/Downloads", "复盘-2026W50.md"},
      // An existing folder of the suggestion's own is kept.
      {"/home/u/文档/a b.csv", "/home/u/Downloads", "/home/u", "/home/u/文档", "a b.csv"},
      // A bare name: the downloads folder, never the folder the program runs in.
      {"运营统计数据.csv", "/home/u/Downloads", "/home/u", "/home/u/Downloads", "运营统计数据.csv"},
      {"sub/x.md", "/home/u/Downloads", "/home/u", "/home/u/Downloads", "x.md"},
      // No downloads folder on the disk: home, whatever the suggestion's folder was.
      {"/home/u/下载/x.md", "/home/u/下载", "/home/u", "/home/u", "x.md"},
      {"/nowhere/x.md", "", "/home/u", "/home/u", "x.md"},
      {"x.md", "relative/Downloads", "/home/u/", "/home/u", "x.md"},
      // Nothing known at all: the root, and no name.
      {"", "", "", "/", ""},
      {"/home/u/Downloads/", "/home/u/Downloads", "/home/u", "/home/u/Downloads", ""},
      // The root as the suggestion's folder is not taken for a chosen one.
      {"/x.md", "/home/u/Downloads", "/home/u", "/home/u/Downloads", "x.md"},
  };
  for (const auto& c : cases) {
    // A suggestion ending in a slash gives an empty name, whereas path_basename gives "b" for
    // "/a/b/".
    const auto start = br::save_dialog_start(c.suggested, c.downloads, c.home, is_folder);
    EXPECT_EQ(start.folder, c.folder) << c.suggested;
    EXPECT_EQ(start.name, c.name) << c.suggested;
  }
}
