/*
 * Checks how a release manifest is turned into a release for one platform, and which error each
 * defect produces. The tests start from one valid JSON document, change a single thing, serialise
 * it and pass the text to parse_release. The date check is also exercised directly through
 * is_rfc3339, including with very long input.
 */
#include "updater/manifest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orvela::updater {
namespace {

using nlohmann::json;

// Builds a fresh valid manifest on every call, so a test can edit its copy freely. The Windows
// entry is deliberately text rather than an object: parsing for linux-x86_64 must succeed in spite
// of it.
json good_manifest() {
  return json{{"version", "4.2.0"},
              {"notes", "修复若干问题"},
              {"pub_date", "2026-12-01T08:00:00Z"},
              {"platforms",
               {{"linux-x86_64", {{"url", "https://updates.test/orvela-4.2.0.tar.gz"}, {"signature", "c2ln"}}},
                {"windows-x86_64", "entries of other platforms are not read"}}}};
}

TEST(Manifest, ReadsTheEntryOfThisPlatform) {
  auto r = parse_release(good_manifest().dump(), "linux-x86_64");
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->version_text, "4.2.0");
  EXPECT_EQ(r->version.minor, 2u);
  EXPECT_EQ(r->notes, "修复若干问题");
  EXPECT_EQ(r->pub_date, "2026-12-01T08:00:00Z");
  EXPECT_EQ(r->url, "https://updates.test/orvela-4.2.0.tar.gz");
  EXPECT_EQ(r->signature, "c2ln");
  EXPECT_EQ(r->platform, "linux-x86_64");
}

TEST(Manifest, NotesAndDateAreOptional) {
  json m = good_manifest();
  m.erase("notes");
  // One field is removed and the other set to null, so both ways of leaving a value out are
  // covered. Each must come back as an empty string.
  m["pub_date"] = nullptr;
  auto r = parse_release(m.dump(), "linux-x86_64");
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->notes, "");
  EXPECT_EQ(r->pub_date, "");
}

TEST(Manifest, RefusesBadManifestsWithTheirOwnError) {
  // One defect with the error it must cause. A case supplies either an edit of the good manifest
  // or raw text that could not be made by editing it, such as broken JSON.
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    std::string raw;  // used instead of the edited manifest when set
    ErrorCode code;
    const char* message_part;
  };
  const Case cases[] = {
      {"not JSON", nullptr, "{\"version\": ", ErrorCode::manifest_malformed, "not valid JSON"},
      {"an array", nullptr, "[1, 2]", ErrorCode::manifest_malformed, "not a JSON object"},
      {"no version", [](json& m) { m.erase("version"); }, "", ErrorCode::manifest_missing_field, "\"version\""},
      {"version is a number", [](json& m) { m["version"] = 4.2; }, "", ErrorCode::manifest_malformed,
       "\"version\" is not a string"},
      {"version does not parse", [](json& m) { m["version"] = "4.2"; }, "", ErrorCode::version_invalid,
       "\"4.2\" is not a semantic version"},
      {"notes are not text", [](json& m) { m["notes"] = json::array(); }, "", ErrorCode::manifest_malformed,
       "\"notes\""},
      {"pub_date is not a date", [](json& m) { m["pub_date"] = "yesterday"; }, "", ErrorCode::manifest_malformed,
       "RFC 3339"},
      {"no platforms", [](json& m) { m.erase("platforms"); }, "", ErrorCode::manifest_missing_field,
       "\"platforms\""},
      {"platforms is a list", [](json& m) { m["platforms"] = json::array(); }, "", ErrorCode::manifest_malformed,
       "\"platforms\" is not an object"},
      {"nothing for this platform", [](json& m) { m["platforms"].erase("linux-x86_64"); }, "",
       ErrorCode::no_platform_entry, "linux-x86_64"},
      {"entry is text", [](json& m) { m["platforms"]["linux-x86_64"] = "x"; }, "", ErrorCode::manifest_malformed,
       "is not an object"},
      {"entry without url", [](json& m) { m["platforms"]["linux-x86_64"].erase("url"); }, "",
       ErrorCode::manifest_missing_field, "\"linux-x86_64\" has no \"url\""},
      {"entry without signature", [](json& m) { m["platforms"]["linux-x86_64"].erase("signature"); }, "",
       ErrorCode::manifest_missing_field, "has no \"signature\""},
      {"empty url", [](json& m) { m["platforms"]["linux-x86_64"]["url"] = ""; }, "", ErrorCode::manifest_malformed,
       "\"url\" is empty"},
      {"signature is a number", [](json& m) { m["platforms"]["linux-x86_64"]["signature"] = 5; }, "",
       ErrorCode::manifest_malformed, "\"signature\" is not a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.raw;
    // The presence of edit decides the input: when it is set, the raw text is overwritten by the
    // edited manifest. The cases without an edit are parsed exactly as written.
    if (c.edit) {
      json m = good_manifest();
      c.edit(m);
      text = m.dump();
    }
    auto r = parse_release(text, "linux-x86_64");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, c.code) << r.error().message;
    // Many cases share manifest_malformed or manifest_missing_field, so the code alone would not
    // show that the intended check fired. The message fragment names the field or the reason.
    EXPECT_NE(r.error().message.find(c.message_part), std::string::npos) << r.error().message;
  }
}

TEST(Manifest, RecognisesRfc3339DateTimes) {
  // The accepted forms cover lower-case separators, a fraction of a second, a blank in place of
  // the T, and offsets on both sides of UTC.
  for (const char* ok : {"2026-12-01T08:00:00Z", "2026-12-01t08:00:00z", "2026-12-01T16:00:00.125+08:00",
                         "2026-12-01 08:00:00-05:30"}) {
    EXPECT_TRUE(is_rfc3339(ok)) << ok;
  }
  // In order, these have no time, month 13, hour 24, no offset, a one-digit offset hour, and a
  // different date layout.
  for (const char* bad : {"2026-12-01", "2026-13-01T08:00:00Z", "2026-12-01T24:00:00Z", "2026-12-01T08:00:00",
                          "2026-12-01T08:00:00+8:00", "12/01/2026 08:00"}) {
    EXPECT_FALSE(is_rfc3339(bad)) << bad;
  }
  // Outside input of any length is scanned without recursion: a 40,000-digit fraction or year.
  const std::string digits(40000, '7');
  // The same 40,000 digits are tried in a valid fraction, as the entire text, and in a fraction
  // with no offset after it. Only the first is a date-time.
  EXPECT_TRUE(is_rfc3339("2026-12-01T08:00:00." + digits + "Z"));
  EXPECT_FALSE(is_rfc3339(digits));
  EXPECT_FALSE(is_rfc3339("2026-12-01T08:00:00." + digits));
  // The platforms object is empty, which on its own would be reported as no_platform_entry.
  // Expecting manifest_malformed therefore also fixes that the date is judged before the platform
  // lookup.
  json manifest{{"version", "9.0.0"}, {"pub_date", digits}, {"platforms", json::object()}};
  const auto r = parse_release(manifest.dump(), "linux-x86_64");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().code, ErrorCode::manifest_malformed);
}

}  // namespace
}  // namespace orvela::updater
