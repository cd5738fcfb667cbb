/*
 * Pins down parsing, ordering and printing of semantic versions. Text goes through parse_semver,
 * and the parsed values are then inspected field by field, compared with each other or printed
 * again.
 */
#include "updater/semver.h"

#include <gtest/gtest.h>

namespace orvela::updater {
namespace {

TEST(SemVer, ParsesWellFormedVersions) {
  struct Case { const char* text; std::uint64_t major, minor, patch; std::vector<std::string> pre; const char* build; };
  // In "1.0.0-alpha-1.0+exp.sha.5114f85" the first hyphen opens the pre-release part and the
  // second belongs to an identifier, giving "alpha-1" and "0". The last case is the largest 64-bit
  // value.
  const Case cases[] = {
      {"4.1.8", 4, 1, 8, {}, ""},
      {"v4.2.0", 4, 2, 0, {}, ""},
      {"0.0.0", 0, 0, 0, {}, ""},
      {"10.20.30-rc.1", 10, 20, 30, {"rc", "1"}, ""},
      {"1.0.0-alpha-1.0+exp.sha.5114f85", 1, 0, 0, {"alpha-1", "0"}, "exp.sha.5114f85"},
      {"1.2.3+001", 1, 2, 3, {}, "001"},  // build identifiers may have leading zeros
      {"18446744073709551615.0.0", 18446744073709551615ull, 0, 0, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parse_semver(c.text);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->major, c.major);
    EXPECT_EQ(v->minor, c.minor);
    EXPECT_EQ(v->patch, c.patch);
    EXPECT_EQ(v->pre_release, c.pre);
    EXPECT_EQ(v->build, c.build);
  }
}

TEST(SemVer, RejectsMalformedVersions) {
  // Leading zeros are refused in numeric pre-release identifiers too, as in "-01". The 20-digit
  // number is one above the 64-bit maximum and must fail rather than wrap to 0. Full-width digits
  // do not count as digits.
  for (const char* text : {"", "4", "4.2", "4.2.0.1", "04.2.0", "4.02.0", "4.2.00", "4.2.0-", "4.2.0-01",
                           "4.2.0-rc..1", "4.2.0+", "4.2.0+a..b", "4.2.0 ", " 4.2.0", "4.2.x", "-4.2.0",
                           "vv4.2.0", "4.2.0-rc_1", "18446744073709551616.0.0", "４.２.０"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_semver(text).has_value());
  }
}

// Numeric parts compare as numbers: beta.2 comes before beta.11 and 4.2.0 before 4.10.0, where
// text order would reverse both.
TEST(SemVer, OrdersByPrecedence) {
  // Each version is lower than the next one.
  const char* ascending[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                             "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "4.1.8-rc.2",
                             "4.1.8", "4.1.9", "4.2.0", "4.10.0", "10.0.0"};
  // Fourteen versions give thirteen neighbouring pairs, each checked in both directions.
  for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
    SCOPED_TRACE(std::string(ascending[i]) + " < " + ascending[i + 1]);
    auto lo = *parse_semver(ascending[i]);
    auto hi = *parse_semver(ascending[i + 1]);
    EXPECT_TRUE(is_newer(hi, lo));
    EXPECT_FALSE(is_newer(lo, hi));
  }
}

TEST(SemVer, IgnoresBuildMetadataAndPrefixWhenComparing) {
  auto a = *parse_semver("4.1.8+build.7");
  auto b = *parse_semver("v4.1.8");
  EXPECT_EQ(compare(a, b), std::strong_ordering::equal);
  EXPECT_FALSE(is_newer(a, b));
}

TEST(SemVer, PrintsCanonicalForm) {
  // The leading v is dropped, while build metadata is kept although comparison ignores it.
  EXPECT_EQ(parse_semver("v1.2.3-rc.1+b.2")->to_string(), "1.2.3-rc.1+b.2");
}

}  // namespace
}  // namespace orvela::updater
