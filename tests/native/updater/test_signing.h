// A throw-away minisign key pair made at test time, and a signer for it. No signing key is ever
// stored anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvela::updater::testing {

std::string base64(std::span<const std::uint8_t> bytes);
std::string base64(std::string_view text);

class TestKey {
 public:
  static TestKey generate();

  // The configured form: Base64 of the two-line public key file.
  std::string public_key_setting() const;
  // The two-line public key file itself.
  std::string public_key_file() const;

  // The four-line signature file.
  std::string signature_file(std::span<const std::uint8_t> data, bool prehashed = true,
                             std::string_view trusted_comment = "timestamp:1765670400\tfile:package") const;
  // The manifest's form: Base64 of the signature file. A release's trusted comment names its
  // version ("orvela 4.2.0").
  std::string sign(std::span<const std::uint8_t> data, bool prehashed = true,
                   std::string_view trusted_comment = "timestamp:1765670400\tfile:package") const;
  std::string sign(std::string_view data, bool prehashed = true,
                   std::string_view trusted_comment = "timestamp:1765670400\tfile:package") const;

  // Signs with this key but claims `other`'s key id (a forged record).
  std::string sign_claiming(const TestKey& other, std::span<const std::uint8_t> data) const;

  const std::array<std::uint8_t, 8>& key_id() const { return id_; }

 private:
  std::array<std::uint8_t, 8> id_{};
  std::array<std::uint8_t, 32> pk_{};
  std::array<std::uint8_t, 64> sk_{};
};

}  // namespace orvela::updater::testing
