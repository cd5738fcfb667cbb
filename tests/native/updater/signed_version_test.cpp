// The version a signature vouches for, and the rule that keeps an update from rolling back.
#include <gtest/gtest.h>

#include "updater/updater.h"

namespace orvela::updater {
namespace {

// Both the parsed version and its text come from the same string. The parse result is dereferenced
// unchecked, so each string passed here must be a valid semantic version.
Release offered(const std::string& version) {
  Release r;
  r.version = *parse_semver(version);
  r.version_text = version;
  return r;
}

// The accepted shape is strict: lower-case `orvela`, one space, a complete three-part version with
// an optional leading v, and nothing before or after. to_string() gives the version back without
// the v, so `orvela v4.2.0-rc.1+b7` yields `4.2.0-rc.1+b7`.
TEST(SignedVersion, ReadsOnlyACommentThatIsTheProgramNameAndAVersion) {
  struct Case {
    const char* comment;
    const char* version;  // nullptr: names no version
  };
  const Case cases[] = {
      {"orvela 4.2.0", "4.2.0"},
      {"orvela v4.2.0-rc.1+b7", "4.2.0-rc.1+b7"},
      // Anything after the version: the signed text is no longer just that version.
      {"orvela 4.1.9 beta", nullptr},
      {"orvela 4.2.0\ttimestamp:1765670400\tfile:orvela", nullptr},
      {"orvela 4.2.0 ", nullptr},
      {"orvela 4.2.0\n", nullptr},
      {"  orvela   v4.2.0-rc.1+b7 ", nullptr},
      {"orvela  4.2.0", nullptr},
      {"orvela\t4.2.0", nullptr},
      {"orvela", nullptr},
      {"orvela 4.2", nullptr},
      {"orvela 4.2.0.1", nullptr},
      {"orvela4.2.0", nullptr},
      {"Orvela 4.2.0", nullptr},
      {"other 4.2.0", nullptr},
      {"4.2.0", nullptr},
      {"timestamp:1765670400\tfile:orvela-4.2.0", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto v = signed_version(c.comment);
    if (c.version == nullptr) {
      EXPECT_FALSE(v.has_value()) << c.comment;
    } else {
      // ASSERT rather than EXPECT, because the next check dereferences the optional.
      ASSERT_TRUE(v.has_value()) << c.comment;
      EXPECT_EQ(v->to_string(), c.version) << c.comment;
    }
  }
}

// Equality with the offer is judged before age: signed `4.1.0` under an offered `4.2.0` is a
// mismatch, although it is also older than the installed 4.1.8. Equality includes build metadata,
// which precedence ignores, so `+b1` against `+b2` is refused too. `4.1.8-rc.1` matches its offer
// but precedes 4.1.8, hence not_newer.
TEST(SignedVersion, OnlyTheOfferedNewerReleasePasses) {
  const SemVer installed = *parse_semver("4.1.8");
  struct Case {
    const char* name;
    const char* comment;
    const char* manifest_version;
    std::optional<ErrorCode> refusal;
  };
  const Case cases[] = {
      {"the offered, newer release", "orvela 4.2.0", "4.2.0", std::nullopt},
      {"a pre-release above the installed one", "orvela 4.2.0-rc.1", "4.2.0-rc.1", std::nullopt},
      {"an older package under a newer manifest", "orvela 4.1.0", "4.2.0", ErrorCode::signed_version_mismatch},
      {"a newer package than offered", "orvela 4.3.0", "4.2.0", ErrorCode::signed_version_mismatch},
      {"another pre-release", "orvela 4.2.0-rc.1", "4.2.0", ErrorCode::signed_version_mismatch},
      {"another build", "orvela 4.2.0+b1", "4.2.0+b2", ErrorCode::signed_version_mismatch},
      {"no version", "timestamp:1765670400\tfile:package", "4.2.0", ErrorCode::signed_version_mismatch},
      // Matching, but a step back: a manifest that offers an old release is refused too.
      {"the installed version itself", "orvela 4.1.8", "4.1.8", ErrorCode::not_newer},
      {"an older version", "orvela 4.0.0", "4.0.0", ErrorCode::not_newer},
      {"a pre-release of the installed version", "orvela 4.1.8-rc.1", "4.1.8-rc.1", ErrorCode::not_newer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto status = check_signed_version(c.comment, offered(c.manifest_version), installed);
    if (!c.refusal) {
      // The streamed text is evaluated only when the expectation fails, so error() is not asked of
      // a successful status.
      EXPECT_TRUE(status.ok()) << status.error().message;
    } else {
      ASSERT_FALSE(status.ok());
      EXPECT_EQ(error_code_name(status.error().code), error_code_name(*c.refusal)) << status.error().message;
      // Both kinds of refusal must tell the user that the installation was refused, which is what
      // this phrase says.
      EXPECT_NE(status.error().message.find("已拒绝安装"), std::string::npos) << status.error().message;
    }
  }
}

TEST(SignedVersion, AHostileCommentIsQuotedAtAReadableLength) {
  // 100001 characters that name no version: the refusal must quote the start of the comment, yet
  // keep the whole message under 300 bytes.
  const std::string comment = "x" + std::string(100000, 'y');
  const auto status = check_signed_version(comment, offered("4.2.0"), *parse_semver("4.1.8"));
  ASSERT_FALSE(status.ok());
  EXPECT_LT(status.error().message.size(), 300u);
  EXPECT_NE(status.error().message.find("xyyy"), std::string::npos);
}

}  // namespace
}  // namespace orvela::updater
