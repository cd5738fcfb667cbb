// Verification of minisign signatures (Ed25519), the format in which releases are signed.
//
// Public key file (two lines):     "untrusted comment: <text>" / Base64("Ed" | key id[8] | key[32])
// Signature file (four lines):     "untrusted comment: <text>"
//                                  Base64(algorithm[2] | key id[8] | signature[64])
//                                  "trusted comment: <text>"
//                                  Base64(global signature[64])
// algorithm "Ed" signs the file itself, "ED" signs its BLAKE2b-512 hash (the form current signing
// tools write). The global signature signs signature[64] followed by the trusted comment text, so
// the trusted comment cannot be altered either. The configuration and the release manifest carry
// each file Base64-encoded as a whole; both forms are accepted here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "updater/result.h"

namespace orvela::updater::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = true;  // "ED"
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// The key id as minisign prints it: 16 upper-case hex digits of the little-endian number.
std::string key_id_hex(const KeyId& id);

// Accepts the two-line public key file or its Base64 form (the configured setting).
Result<PublicKey> parse_public_key(std::string_view text);

// Accepts the four-line signature file or its Base64 form (the manifest's field).
Result<Signature> parse_signature(std::string_view text);

// Checks key id, the signature over the data and the global signature over the trusted comment.
Status verify(const PublicKey& key, const Signature& sig, std::span<const std::uint8_t> data);

}  // namespace orvela::updater::minisign
