/*
 * Produces minisign public keys and signature files in memory with libsodium, so the tests need
 * neither stored keys nor the minisign tool. One shared routine lays out the signature file, and
 * the signing methods wrap its result in a second Base64 layer. That routine takes the key id
 * apart from the secret key, which lets a signature name a key that did not make it. Generating a
 * key also initialises libsodium, so it comes before any signing.
 */
#include "test_signing.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

#include "updater/minisign.h"

namespace orvela::updater::testing {

std::string base64(std::span<const std::uint8_t> bytes) {
  // The macro counts the terminating NUL that sodium_bin2base64 writes: 3 input bytes need 5
  // characters here and leave 4 after the trim.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string base64(std::string_view text) {
  return base64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TestKey TestKey::generate() {
  // A negative result alone means failure; sodium_init() returns 1 when the library is already
  // initialised, so later keys pass here too.
  if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
  TestKey k;
  randombytes_buf(k.id_.data(), k.id_.size());
  crypto_sign_keypair(k.pk_.data(), k.sk_.data());
  return k;
}

std::string TestKey::public_key_file() const {
  // The record is 42 bytes: 2 for the algorithm, 8 for the key id, 32 for the public key.
  std::vector<std::uint8_t> rec = {'E', 'd'};
  rec.insert(rec.end(), id_.begin(), id_.end());
  rec.insert(rec.end(), pk_.begin(), pk_.end());
  return "untrusted comment: minisign public key " + minisign::key_id_hex(id_) + "\n" + base64(rec) + "\n";
}

std::string TestKey::public_key_setting() const { return base64(public_key_file()); }

namespace {

std::string make_signature_file(const std::array<std::uint8_t, 64>& sk, const std::array<std::uint8_t, 8>& id,
                                std::span<const std::uint8_t> data, bool prehashed,
                                std::string_view trusted_comment) {
  std::array<std::uint8_t, 64> sig{};
  // The prehashed form signs a 64-byte BLAKE2b digest instead of the data. The `D` or `d` in the
  // record tells a verifier which was signed, so both choices must follow the same flag.
  if (prehashed) {
    std::array<std::uint8_t, 64> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    crypto_sign_detached(sig.data(), nullptr, digest.data(), digest.size(), sk.data());
  } else {
    crypto_sign_detached(sig.data(), nullptr, data.data(), data.size(), sk.data());
  }
  std::vector<std::uint8_t> rec = {'E', static_cast<std::uint8_t>(prehashed ? 'D' : 'd')};
  rec.insert(rec.end(), id.begin(), id.end());
  rec.insert(rec.end(), sig.begin(), sig.end());

  // The second signature covers the 64 raw signature bytes followed by the trusted comment, so the
  // comment can be neither edited nor moved to another signature. The untrusted comment is not
  // covered.
  std::vector<std::uint8_t> global_msg(sig.begin(), sig.end());
  global_msg.insert(global_msg.end(), trusted_comment.begin(), trusted_comment.end());
  std::array<std::uint8_t, 64> global{};
  crypto_sign_detached(global.data(), nullptr, global_msg.data(), global_msg.size(), sk.data());

  return "untrusted comment: signature from test key\n" + base64(rec) + "\ntrusted comment: " +
         std::string(trusted_comment) + "\n" + base64(global) + "\n";
}

}  // namespace

std::string TestKey::signature_file(std::span<const std::uint8_t> data, bool prehashed,
                                    std::string_view trusted_comment) const {
  return make_signature_file(sk_, id_, data, prehashed, trusted_comment);
}

std::string TestKey::sign(std::span<const std::uint8_t> data, bool prehashed, std::string_view trusted_comment) const {
  return base64(signature_file(data, prehashed, trusted_comment));
}

std::string TestKey::sign(std::string_view data, bool prehashed, std::string_view trusted_comment) const {
  return sign(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), prehashed, trusted_comment);
}

// The record names `other` while both signatures come from sk_, so a comparison of key ids alone
// would accept it; checking against the other public key fails.
std::string TestKey::sign_claiming(const TestKey& other, std::span<const std::uint8_t> data) const {
  return base64(make_signature_file(sk_, other.id_, data, true, "timestamp:1765670400\tfile:package"));
}

}  // namespace orvela::updater::testing
