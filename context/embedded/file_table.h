#pragma once
// Read side of the embedded front-end files: a ready-made perfect-hash table over Brotli
// records, used in place without building anything at start-up.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvela::context {

class EmbeddedFileTable {
 public:
  // An empty table: every get misses.
  EmbeddedFileTable() = default;
  // Reads the header of a blob made by the packer; throws std::runtime_error when the header or
  // the array bounds are malformed. Records are checked only when they are looked up.
  static EmbeddedFileTable from_blob(std::span<const std::uint8_t> blob);

  std::size_t size() const { return record_count_; }
  // The record's uncompressed bytes in a fresh buffer, or nothing for a miss. The path is
  // compared byte for byte with the keys ("/index.html"). A record whose bounds, stream or
  // content check is wrong is a miss.
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;
  // True when a key equals `path` (no decompression).
  bool contains(std::string_view path) const;
  // Every (key, compressed bytes) pair in table order. Records with bad bounds are skipped.
  void for_each(const std::function<void(std::string_view key, std::span<const std::uint8_t> compressed)>& visit) const;
  // The "'sha256-...'" entries of every script, as packed.
  std::vector<std::string> script_hashes() const;

 private:
  struct Record {
    std::string_view key;
    std::span<const std::uint8_t> data;
    std::uint64_t raw_size;
    std::uint32_t check;
  };
  std::optional<Record> record_at(std::uint32_t slot) const;
  std::optional<Record> find(std::string_view path) const;

  std::span<const std::uint8_t> blob_;
  std::uint32_t record_count_ = 0;
  std::uint32_t pair_count_ = 0;
  std::uint32_t script_hash_count_ = 0;
  std::uint64_t hash_key_ = 0;
  std::uint64_t pairs_ = 0;
  std::uint64_t records_ = 0;
  std::uint64_t hashes_ = 0;
};

// The blob linked into this executable (web/dist for the program, a fixture for tests).
std::span<const std::uint8_t> compiled_in_files_blob();

}  // namespace orvela::context
