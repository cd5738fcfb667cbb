#include "embedded/file_table.h"

#include <brotli/decode.h>

#include <algorithm>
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
using ef::kMaxRawSize;
constexpr std::size_t kFirstChunk = std::size_t{64} * 1024;

// The stream into a buffer of exactly the recorded size, in one call. One byte of room beyond it
// lets a stream longer than recorded show itself; the instance (not the one-shot call) reports
// bytes left after the stream's end, which mean a damaged record too.
std::optional<std::vector<std::uint8_t>> decode_sized(std::span<const std::uint8_t> data, std::uint64_t raw_size) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!decoder) return std::nullopt;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(raw_size) + 1);
  std::size_t avail_in = data.size();
  const std::uint8_t* next_in = data.data();
  std::size_t avail_out = out.size();
  std::uint8_t* next_out = out.data();
  const BrotliDecoderResult result =
      BrotliDecoderDecompressStream(decoder, &avail_in, &next_in, &avail_out, &next_out, nullptr);
  BrotliDecoderDestroyInstance(decoder);
  if (result != BROTLI_DECODER_RESULT_SUCCESS || avail_in != 0 || avail_out != 1) return std::nullopt;
  out.pop_back();
  return out;
}

// A record that does not say its size: the output grows only as fast as the stream really
// produces bytes, up to the largest size a record may have.
std::optional<std::vector<std::uint8_t>> decode_streaming(std::span<const std::uint8_t> data) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!decoder) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::size_t avail_in = data.size();
  const std::uint8_t* next_in = data.data();
  bool complete = false;
  for (;;) {
    const std::size_t before = out.size();
    const std::uint64_t room = kMaxRawSize + 1 - before;
    const std::size_t grow = static_cast<std::size_t>(std::min<std::uint64_t>(room, std::max<std::size_t>(before, kFirstChunk)));
    out.resize(before + grow);
    std::size_t avail_out = grow;
    std::uint8_t* next_out = out.data() + before;
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.resize(before + grow - avail_out);
    if (out.size() > kMaxRawSize) break;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      complete = avail_in == 0;  // trailing bytes after the stream mean a damaged record
      break;
    }
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) break;
  }
  BrotliDecoderDestroyInstance(decoder);
  if (!complete) return std::nullopt;
  return out;
}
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
      (raw_size > kMaxRawSize && raw_size != ef::kUnknownRawSize))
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
  // A record's size is bounded above (record_at), so the buffer of the recorded size is too.
  auto out = record->raw_size == ef::kUnknownRawSize ? decode_streaming(record->data)
                                                     : decode_sized(record->data, record->raw_size);
  if (!out) return std::nullopt;
  const std::string_view raw(reinterpret_cast<const char*>(out->data()), out->size());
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
