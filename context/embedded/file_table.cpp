#include "embedded/file_table.h"

#include <brotli/decode.h>

#include <cstring>
#include <stdexcept>

#include "embedded/format.h"

namespace orvela::context {

namespace ef = embedded;

namespace {
std::uint64_t read_u64(std::span<const std::uint8_t> blob, std::uint64_t at) {
  std::uint64_t v;
  std::memcpy(&v, blob.data() + at, sizeof v);
  return v;
}
std::uint32_t read_u32(std::span<const std::uint8_t> blob, std::uint64_t at) {
  std::uint32_t v;
  std::memcpy(&v, blob.data() + at, sizeof v);
  return v;
}
// [offset, offset + count * width) lies inside a blob of `size` bytes, without overflow.
bool fits(std::uint64_t offset, std::uint64_t count, std::uint64_t width, std::uint64_t size) {
  if (offset > size) return false;
  if (width != 0 && count > (size - offset) / width) return false;
  return true;
}
// Decompressed content is never larger than this; a record claiming more is corrupt.
constexpr std::uint64_t kMaxRawSize = 1ull << 30;
}  // namespace

EmbeddedFileTable EmbeddedFileTable::from_blob(std::span<const std::uint8_t> blob) {
  if (blob.size() < ef::kHeaderSize || std::memcmp(blob.data(), ef::kMagic, sizeof ef::kMagic) != 0)
    throw std::runtime_error("embedded files: not a file table");
  if (read_u32(blob, 8) != ef::kFormatVersion) throw std::runtime_error("embedded files: unknown format version");
  EmbeddedFileTable t;
  t.blob_ = blob;
  t.record_count_ = read_u32(blob, ef::kOffRecordCount);
  t.hash_key_ = read_u64(blob, ef::kOffHashKey);
  t.pair_count_ = read_u32(blob, ef::kOffPairCount);
  t.script_hash_count_ = read_u32(blob, ef::kOffScriptHashCount);
  t.pairs_ = read_u64(blob, ef::kOffPairs);
  t.records_ = read_u64(blob, ef::kOffRecords);
  t.hashes_ = read_u64(blob, ef::kOffScriptHashes);
  const std::uint64_t size = blob.size();
  if (read_u64(blob, ef::kOffTotalSize) != size) throw std::runtime_error("embedded files: size mismatch");
  if (t.pair_count_ != ef::pair_count_for(t.record_count_)) throw std::runtime_error("embedded files: bad index");
  if (!fits(t.pairs_, t.pair_count_, ef::kPairSize, size) || !fits(t.records_, t.record_count_, ef::kRecordSize, size) ||
      !fits(t.hashes_, t.script_hash_count_, ef::kScriptHashSize, size))
    throw std::runtime_error("embedded files: index out of bounds");
  return t;
}

std::optional<EmbeddedFileTable::Record> EmbeddedFileTable::record_at(std::uint32_t slot) const {
  if (slot >= record_count_) return std::nullopt;
  const std::uint64_t at = records_ + std::uint64_t{slot} * ef::kRecordSize;
  const std::uint64_t key_offset = read_u64(blob_, at);
  const std::uint64_t data_offset = read_u64(blob_, at + 8);
  const std::uint64_t data_size = read_u64(blob_, at + 16);
  const std::uint64_t raw_size = read_u64(blob_, at + 24);
  const std::uint32_t key_size = read_u32(blob_, at + 32);
  const std::uint32_t check = read_u32(blob_, at + 36);
  if (!fits(key_offset, key_size, 1, blob_.size()) || !fits(data_offset, data_size, 1, blob_.size()) ||
      raw_size > kMaxRawSize)
    return std::nullopt;
  Record r;
  r.key = std::string_view(reinterpret_cast<const char*>(blob_.data() + key_offset), key_size);
  r.data = blob_.subspan(data_offset, data_size);
  r.raw_size = raw_size;
  r.check = check;
  return r;
}

std::optional<EmbeddedFileTable::Record> EmbeddedFileTable::find(std::string_view path) const {
  if (record_count_ == 0) return std::nullopt;
  const std::uint32_t bucket = ef::bucket_of(path, hash_key_, pair_count_);
  const std::uint64_t at = pairs_ + std::uint64_t{bucket} * ef::kPairSize;
  const std::uint32_t d0 = read_u32(blob_, at);
  const std::uint32_t d1 = read_u32(blob_, at + 4);
  if (d0 >= record_count_ || d1 >= record_count_) return std::nullopt;
  auto record = record_at(ef::slot_of(path, hash_key_, d0, d1, record_count_));
  if (!record || record->key != path) return std::nullopt;
  return record;
}

bool EmbeddedFileTable::contains(std::string_view path) const { return find(path).has_value(); }

std::optional<std::vector<std::uint8_t>> EmbeddedFileTable::get(std::string_view path) const {
  auto record = find(path);
  if (!record) return std::nullopt;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(record->raw_size));
  std::size_t decoded = out.size();
  // An empty file is an empty stream; a one-byte output buffer keeps the decoder's pointer valid.
  std::uint8_t scratch = 0;
  std::uint8_t* target = out.empty() ? &scratch : out.data();
  if (BrotliDecoderDecompress(record->data.size(), record->data.data(), &decoded, target) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != out.size())
    return std::nullopt;
  const std::string_view raw(reinterpret_cast<const char*>(out.data()), out.size());
  if (ef::content_check(raw) != record->check) return std::nullopt;
  return out;
}

void EmbeddedFileTable::for_each(
    const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit) const {
  for (std::uint32_t slot = 0; slot < record_count_; ++slot) {
    if (auto record = record_at(slot)) visit(record->key, record->data);
  }
}

std::vector<std::string> EmbeddedFileTable::script_hashes() const {
  std::vector<std::string> out;
  out.reserve(script_hash_count_);
  for (std::uint32_t i = 0; i < script_hash_count_; ++i) {
    const auto* p = reinterpret_cast<const char*>(blob_.data() + hashes_ + std::uint64_t{i} * ef::kScriptHashSize);
    out.emplace_back(p, ef::kScriptHashSize);
  }
  return out;
}

}  // namespace orvela::context
