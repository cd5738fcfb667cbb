/*
 * Exercises minisign public key parsing, signature parsing and verification with keys generated
 * during the test. Tables pair an input with the expected outcome, and damaged inputs are made by
 * replacing one line of a genuine signature file. Verification runs in two stages, parse_signature
 * and then verify, and a refusal by either counts as the result. No fixed key or signature file is
 * needed.
 */
#include "updater/minisign.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "test_signing.h"

namespace orvela::updater {
namespace {

using testing::base64;
using testing::TestKey;

// The span points into the caller's text without copying, so that text must outlive it.
std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Replaces line `index` (0-based) of a signature file.
std::string with_line(std::string file, size_t index, const std::string& replacement) {
  // Each round moves start past one newline: for index 2 it ends up after the second, at the third
  // line. The file must contain at least that many newlines. The newline ending the replaced line
  // is kept, so later lines keep their positions.
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) start = file.find('\n', start) + 1;
  size_t end = file.find('\n', start);
  return file.replace(start, end - start, replacement);
}

TEST(Minisign, PublicKeySettingForms) {
  TestKey key = TestKey::generate();
  struct Case { const char* name; std::string text; bool ok; };
  const Case cases[] = {
      {"base64 of the file (the configured form)", key.public_key_setting(), true},
      {"the two-line file", key.public_key_file(), true},
      {"empty", "", false},
      {"not base64", "!!!!", false},
      {"base64 of something else", base64(std::string_view("hello world")), false},
      {"key line too short", base64(std::string_view("untrusted comment: k\nRWQAAAA=\n")), false},
      {"comment only", base64(std::string_view("untrusted comment: minisign public key 00\n")), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = minisign::parse_public_key(c.text);
    EXPECT_EQ(parsed.ok(), c.ok);
    if (parsed) {
      // The key id shows that the right bytes were taken from the record, not merely that parsing
      // succeeded.
      EXPECT_EQ(parsed->key_id, key.key_id());
    } else {
      EXPECT_EQ(parsed.error().code, ErrorCode::invalid_config);
    }
  }
}

TEST(Minisign, RejectsAKeyOfAnotherAlgorithm) {
  // A minisign key record is 2 algorithm bytes, 8 key id bytes and 32 key bytes, 42 in all. The
  // length is right here, so the algorithm is what the parser has to object to.
  std::vector<std::uint8_t> rec(42, 7);
  rec[0] = 'E';
  rec[1] = 'C';
  auto parsed = minisign::parse_public_key("untrusted comment: x\n" + base64(rec) + "\n");
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().message.find("not an Ed25519 key"), std::string::npos);
}

TEST(Minisign, VerifiesOrRefusesSignatures) {
  TestKey key = TestKey::generate();
  // The second key provides signatures that are valid in themselves but do not come from the
  // trusted key.
  TestKey other = TestKey::generate();
  const std::string data = "package bytes \x01\x02\x03";
  const std::string good_file = key.signature_file(as_bytes(data));

  // An empty error means the signature must verify. Otherwise both the code and a part of the
  // message are compared.
  struct Case {
    const char* name;
    std::string signature;  // as the manifest carries it
    std::string data;
    std::optional<ErrorCode> error;
    const char* message_part;
  };
  const Case cases[] = {
      {"prehashed ED signature", key.sign(data, true), data, std::nullopt, ""},
      {"plain Ed signature", key.sign(data, false), data, std::nullopt, ""},
      {"the unwrapped signature file", good_file, data, std::nullopt, ""},
      {"empty data signed and checked", key.sign(std::string_view("")), "", std::nullopt, ""},
      {"signature for other bytes", key.sign(std::string_view("other bytes")), data,
       ErrorCode::signature_invalid, "does not match the downloaded file"},
      {"one byte changed", key.sign(data), "package bytes \x01\x02\x04", ErrorCode::signature_invalid, ""},
      {"signed by a different key", other.sign(data), data, ErrorCode::key_id_mismatch,
       "but the trusted key is"},
      {"different key claiming the trusted key id", other.sign_claiming(key, as_bytes(data)), data,
       ErrorCode::signature_invalid, ""},
      {"trusted comment altered", base64(with_line(good_file, 2, "trusted comment: timestamp:0\tfile:evil")), data,
       ErrorCode::trusted_comment_invalid, "trusted comment"},
      {"trusted comment line missing its prefix", base64(with_line(good_file, 2, "comment: x")), data,
       ErrorCode::signature_malformed, "trusted comment line is missing"},
      {"global signature cut", base64(with_line(good_file, 3, "AAAA")), data, ErrorCode::signature_malformed,
       "global signature"},
      {"signature line not base64", base64(with_line(good_file, 1, "%%%%")), data,
       ErrorCode::signature_malformed, "signature line"},
      {"unknown algorithm", base64(with_line(good_file, 1, base64(std::vector<std::uint8_t>(74, 'X')))), data,
       ErrorCode::signature_malformed, "unknown signature algorithm"},
      {"three lines", base64(std::string_view("untrusted comment: a\nRWQ=\ntrusted comment: b\n")), data,
       ErrorCode::signature_malformed, "expected 4 lines"},
      {"not base64 at all", "not a signature", data, ErrorCode::signature_malformed, "not a minisign signature"},
      {"empty", "", data, ErrorCode::signature_malformed, ""},
  };
  // Parsed once and used for all cases, so differing results come from the signature or the data
  // alone.
  auto trusted = *minisign::parse_public_key(key.public_key_setting());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Status result = Ok{};
    auto sig = minisign::parse_signature(c.signature);
    // Errors from parsing and from verifying end up in the same result, so the table need not say
    // which stage refuses.
    if (!sig) {
      result = sig.error();
    } else {
      result = minisign::verify(trusted, *sig, as_bytes(c.data));
    }
    // This has to be an ASSERT: a mismatch ends the test before error() is read from a successful
    // result.
    ASSERT_EQ(result.ok(), !c.error.has_value()) << (result ? "" : result.error().message);
    if (c.error) {
      EXPECT_EQ(result.error().code, *c.error) << result.error().message;
      // An empty message_part is found at position 0 of any message, so those cases check the code
      // alone.
      EXPECT_NE(result.error().message.find(c.message_part), std::string::npos) << result.error().message;
    }
  }
}

TEST(Minisign, PrintsKeyIdAsLittleEndianHex) {
  minisign::KeyId id = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  // The bytes are printed from last to first: 0xef gives the leading "EF" and 0x01 the closing
  // "01".
  EXPECT_EQ(minisign::key_id_hex(id), "EFCDAB8967452301");
}

}  // namespace
}  // namespace orvela::updater
