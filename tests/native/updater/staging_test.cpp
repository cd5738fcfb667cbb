/*
 * Exercises the staging of a downloaded package on a real temporary directory, from deriving a
 * file name out of the address to writing the package and its JSON record. Each stage_package()
 * call is judged by what the directory holds afterwards: the package and `pending-update.json` on
 * success, nothing newly written on failure. Directory listings come in no fixed order, so they
 * are sorted before several names are compared.
 */
#include "updater/staging.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/temp_dir.h"

namespace orvela::updater {
namespace {

using test_support::entries;
using test_support::read_file;
using test_support::TempDir;
namespace fs = std::filesystem;

// A view, not a copy: the characters behind `s` must outlive the span.
std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The name is the last path segment without query or fragment, stripped of unwanted characters and
// leading dots: `..%2F..%2Fetc%2Fpasswd` becomes `2F..2Fetc2Fpasswd`. An empty remainder falls
// back to `update-package`, and so does `pending-update.json`, since such a package would collide
// with the record.
TEST(Staging, PackageFileNameComesFromTheAddressAndIsSafe) {
  struct Case { const char* url; const char* name; };
  const Case cases[] = {
      {"https://h/releases/orvela-4.2.0-x86_64.tar.gz", "orvela-4.2.0-x86_64.tar.gz"},
      {"https://h/dl/Orvela_4.2.0.AppImage?token=abc#frag", "Orvela_4.2.0.AppImage"},
      {"https://h/dl/..%2F..%2Fetc%2Fpasswd", "2F..2Fetc2Fpasswd"},
      {"https://h/dl/..", "update-package"},
      {"https://h/dl/", "update-package"},
      {"https://h/dl/.hidden", "hidden"},
      {"https://h/dl/pending-update.json", "update-package"},
      {"https://h/dl/a b;c$(x).deb", "abcx.deb"},
  };
  for (const auto& c : cases) EXPECT_EQ(package_file_name(c.url), c.name) << c.url;
}

TEST(Staging, WritesPackageAndRecordAndNothingElse) {
  TempDir tmp;
  fs::path dir = tmp.path() / "staging" / "nested";
  std::string payload(100000, '\0');
  // The pattern contains NUL bytes (at 0, 251, 502 and so on), so a write that stopped at the
  // first NUL would be noticed.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 31 % 251);

  auto staged = stage_package(dir, "pkg.tar.gz", as_bytes(payload), "4.2.0");
  ASSERT_TRUE(staged.ok()) << staged.error().message;
  EXPECT_EQ(staged->package, dir / "pkg.tar.gz");
  EXPECT_EQ(read_file(staged->package), payload);
  auto record = nlohmann::json::parse(read_file(staged->record));
  EXPECT_EQ(record, (nlohmann::json{{"version", "4.2.0"}, {"file", "pkg.tar.gz"}, {"size", payload.size()}}));
  auto names = entries(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pending-update.json", "pkg.tar.gz"}));
  // The mask drops the setuid, setgid and sticky bits; what remains must give the owner full
  // access and group and others none.
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(Staging, ANewerStagedUpdateReplacesTheEarlierOne) {
  TempDir tmp;
  ASSERT_TRUE(stage_package(tmp.path(), "old.bin", as_bytes("old"), "4.2.0").ok());
  ASSERT_TRUE(stage_package(tmp.path(), "new.bin", as_bytes("new"), "4.3.0").ok());
  auto names = entries(tmp.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"new.bin", "pending-update.json"}));
  EXPECT_EQ(nlohmann::json::parse(read_file(tmp.path() / "pending-update.json"))["version"], "4.3.0");
}

TEST(Staging, AFailureLeavesNothingBehind) {
  TempDir tmp;
  // The staging directory's place is taken by a file: nothing can be created there.
  fs::path blocked = tmp.path() / "blocked";
  // The temporary stream closes at the end of this statement, so the file exists before staging
  // runs into it.
  std::ofstream(blocked) << "x";
  auto staged = stage_package(blocked / "staging", "pkg.bin", as_bytes("bytes"), "4.2.0");
  ASSERT_FALSE(staged.ok());
  EXPECT_EQ(staged.error().code, ErrorCode::staging_failed);
  EXPECT_NE(staged.error().message.find("could not stage the update"), std::string::npos);
  EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"blocked"});

  // The record's name is taken by a directory: the package written before it is removed again.
  fs::path dir = tmp.path() / "dir";
  // The inner directory matters: a plain remove could delete an empty `pending-update.json`
  // directory and let the record be written.
  fs::create_directories(dir / "pending-update.json" / "occupied");
  staged = stage_package(dir, "pkg.bin", as_bytes("bytes"), "4.2.0");
  ASSERT_FALSE(staged.ok());
  EXPECT_EQ(staged.error().code, ErrorCode::staging_failed);
  EXPECT_EQ(entries(dir), std::vector<std::string>{"pending-update.json"});
}

}  // namespace
}  // namespace orvela::updater
