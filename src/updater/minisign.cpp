#include "updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvela::updater::minisign {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

void ensure_sodium() {
  // sodium_init is idempotent and thread-safe; a negative answer means no usable RNG/CPU setup,
  // which verification does not need, so only the initialisation itself matters here.
  [[maybe_unused]] int rc = sodium_init();
}

bool base64_decode(std::string_view in, std::vector<std::uint8_t>& out) {
  if (in.empty()) {  // nothing to decode; libsodium must not see an empty buffer
    out.clear();
    return true;
  }
  out.assign(in.size(), 0);
  size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), in.data(), in.size(), " \t\r\n", &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != in.data() + in.size()) {
    return false;
  }
  out.resize(len);
  return true;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Returns the file text, unwrapping the Base64 form when the text is not the file itself.
bool unwrap(std::string_view text, std::string& file) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  if (text.starts_with(kUntrusted)) {
    file = std::string(text);
    return true;
  }
  std::vector<std::uint8_t> bytes;
  if (!base64_decode(text, bytes)) return false;
  file.assign(bytes.begin(), bytes.end());
  return std::string_view(file).starts_with(kUntrusted);
}

Error sig_error(const std::string& detail) {
  return make_error(ErrorCode::signature_malformed, "update signature is malformed: " + detail);
}

}  // namespace

std::string key_id_hex(const KeyId& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    s += kHex[*it >> 4];
    s += kHex[*it & 0x0f];
  }
  return s;
}

Result<PublicKey> parse_public_key(std::string_view text) {
  auto bad = [](const std::string& detail) {
    return make_error(ErrorCode::invalid_config, "updater public key is invalid: " + detail);
  };
  std::string file;
  if (!unwrap(text, file)) return bad("not a minisign public key");
  auto lines = split_lines(file);
  if (lines.size() < 2) return bad("the key line is missing");
  std::vector<std::uint8_t> rec;
  if (!base64_decode(lines[1], rec) || rec.size() != 42) return bad("the key line is not a key record");
  if (rec[0] != 'E' || rec[1] != 'd') return bad("not an Ed25519 key");
  PublicKey key;
  std::copy_n(rec.begin() + 2, 8, key.key_id.begin());
  std::copy_n(rec.begin() + 10, 32, key.key.begin());
  return key;
}

Result<Signature> parse_signature(std::string_view text) {
  ensure_sodium();
  std::string file;
  if (!unwrap(text, file)) return sig_error("not a minisign signature");
  auto lines = split_lines(file);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() != 4) return sig_error("expected 4 lines, found " + std::to_string(lines.size()));
  std::vector<std::uint8_t> rec;
  if (!base64_decode(lines[1], rec) || rec.size() != 74) return sig_error("the signature line is not a signature record");
  Signature sig;
  if (rec[0] == 'E' && rec[1] == 'D') {
    sig.prehashed = true;
  } else if (rec[0] == 'E' && rec[1] == 'd') {
    sig.prehashed = false;
  } else {
    return sig_error("unknown signature algorithm");
  }
  std::copy_n(rec.begin() + 2, 8, sig.key_id.begin());
  std::copy_n(rec.begin() + 10, 64, sig.signature.begin());
  if (!lines[2].starts_with(kTrusted)) return sig_error("the trusted comment line is missing");
  sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  std::vector<std::uint8_t> global;
  if (!base64_decode(lines[3], global) || global.size() != 64) return sig_error("the global signature line is not a signature");
  std::copy_n(global.begin(), 64, sig.global_signature.begin());
  return sig;
}

Status verify(const PublicKey& key, const Signature& sig, std::span<const std::uint8_t> data) {
  ensure_sodium();
  if (sig.key_id != key.key_id) {
    return make_error(ErrorCode::key_id_mismatch,
                      "update was signed with key " + key_id_hex(sig.key_id) +
                          ", but the trusted key is " + key_id_hex(key.key_id));
  }
  int rc;
  if (sig.prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(sig.signature.data(), digest.data(), digest.size(), key.key.data());
  } else {
    rc = crypto_sign_verify_detached(sig.signature.data(), data.data(), data.size(), key.key.data());
  }
  if (rc != 0) {
    return make_error(ErrorCode::signature_invalid, "update signature does not match the downloaded file");
  }
  std::vector<std::uint8_t> global_msg(sig.signature.begin(), sig.signature.end());
  global_msg.insert(global_msg.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global_msg.data(), global_msg.size(),
                                  key.key.data()) != 0) {
    return make_error(ErrorCode::trusted_comment_invalid,
                      "update signature's trusted comment has been altered");
  }
  return Ok{};
}

}  // namespace orvela::updater::minisign
