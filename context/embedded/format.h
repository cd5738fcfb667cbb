#pragma once
// Layout of the embedded file blob, shared by the build-time packer and the run-time reader.
// All integers are little-endian; offsets count from the start of the blob.
//
//   header (64 bytes)
//   displacement pairs: pair_count x {u32 d0, u32 d1}
//   records:            record_count x 40 bytes, in slot order
//                       {u64 key_offset, u64 data_offset, u64 data_size, u64 raw_size, u32 key_size, u32 check}
//   script hashes:      script_hash_count x 53 bytes ("'sha256-" + 44 Base64 characters + "'")
//   keys and Brotli streams
//
// A key is placed by a hash-and-displace perfect hash: bucket = h1 % pair_count, and the pair
// (d0, d1) of that bucket gives slot = (lo(h2) + d0 * hi(h2) + d1) % record_count.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvela::context::embedded {

inline constexpr char kMagic[8] = {'O', 'R', 'V', 'F', 'I', 'L', 'E', 'S'};
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kPairSize = 8;
inline constexpr std::size_t kRecordSize = 40;
inline constexpr std::size_t kScriptHashSize = 53;
inline constexpr std::uint32_t kKeysPerBucket = 5;
inline constexpr int kBrotliWindowBits = 22;
inline constexpr std::uint64_t kSecondHashTweak = 0x9E3779B97F4A7C15ull;
// The largest file the table holds (the packer refuses a larger one). A record that claims more is
// corrupt; the bound also caps the buffer a lookup allocates up front for a record's content.
inline constexpr std::uint64_t kMaxRawSize = 64ull << 20;
// raw_size of a record whose uncompressed size was not recorded; the packer always records it.
inline constexpr std::uint64_t kUnknownRawSize = ~std::uint64_t{0};

// Header field offsets.
inline constexpr std::size_t kOffRecordCount = 12;
inline constexpr std::size_t kOffHashKey = 16;
inline constexpr std::size_t kOffPairCount = 24;
inline constexpr std::size_t kOffScriptHashCount = 28;
inline constexpr std::size_t kOffPairs = 32;
inline constexpr std::size_t kOffRecords = 40;
inline constexpr std::size_t kOffScriptHashes = 48;
inline constexpr std::size_t kOffTotalSize = 56;

// FNV-1a over the bytes, seeded, then a 64-bit finaliser so every output bit depends on every
// input bit (FNV alone leaves the low bits weak for short keys).
constexpr std::uint64_t hash64(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ seed;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  return h;
}

constexpr std::uint32_t bucket_of(std::string_view key, std::uint64_t hash_key, std::uint32_t pair_count) {
  return static_cast<std::uint32_t>(hash64(key, hash_key) % pair_count);
}

constexpr std::uint32_t slot_of(std::string_view key, std::uint64_t hash_key, std::uint32_t d0, std::uint32_t d1,
                                std::uint32_t record_count) {
  const std::uint64_t h2 = hash64(key, hash_key ^ kSecondHashTweak);
  const std::uint64_t lo = h2 & 0xffffffffu;
  const std::uint64_t hi = h2 >> 32;
  // d0 and d1 stay below record_count, so the sum cannot overflow 64 bits.
  return static_cast<std::uint32_t>((lo + std::uint64_t{d0} * (hi % record_count) + d1) % record_count);
}

// Check value of a record's uncompressed content: a corrupted stream that still decodes is caught.
// Eight bytes per step keep it cheap next to the decompression it guards.
inline std::uint32_t content_check(std::string_view raw) {
  std::uint64_t h = 0x6f7276656c61ull ^ (raw.size() * 0x9E3779B97F4A7C15ull);
  std::size_t i = 0;
  for (; i + 8 <= raw.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 7; b >= 0; --b) word = (word << 8) | static_cast<unsigned char>(raw[i + static_cast<std::size_t>(b)]);
    h = (h ^ word) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  return static_cast<std::uint32_t>(hash64(raw.substr(i), h));
}

constexpr std::uint32_t pair_count_for(std::uint32_t record_count) {
  return record_count == 0 ? 0 : (record_count + kKeysPerBucket - 1) / kKeysPerBucket;
}

}  // namespace orvela::context::embedded
