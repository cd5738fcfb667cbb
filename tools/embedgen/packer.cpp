/*
 * Turns a folder of files into one binary blob plus an assembler source that embeds it. Control
 * runs from run to collect_files, which yields sorted keys and bytes, then to pack and
 * assembler_source. Inside pack, threads compress the files, place assigns each key a slot, and
 * the tables and payload are laid out around those slots. File order is the shared thread:
 * compressed streams, cache entry names and slots are all indexed like the sorted file list.
 * Failures travel as exceptions up to run, which turns them into exit codes.
 */
#include "packer.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "embedded/asset_provider.h"
#include "embedded/format.h"

namespace orvela::embedgen {

namespace fs = std::filesystem;
namespace ef = orvela::context::embedded;

namespace {
// Compares whole path components, so with root /a/web the target /a/web2 is outside, though it
// shares the text prefix. The root itself counts as inside. Both paths must already be resolved,
// because ".." is not interpreted here.
bool inside(const fs::path& root, const fs::path& target) {
  auto r = root.begin(), t = target.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  return true;
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError("cannot read " + path.string() + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw PackError("cannot read " + path.string() + ": " + std::strerror(errno));
  return bytes;
}

// Builds keys from the names met on the way down, not from resolved paths: prefix "" and name "js"
// give "/js", then "/js/a.js". A file below a linked folder is therefore keyed by the link's name
// but read from its target.
void walk(const fs::path& root, const fs::path& dir, const std::string& prefix, std::set<fs::path>& visited,
          std::vector<SourceFile>& out) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) throw PackError("cannot read folder " + dir.string() + ": " + ec.message());
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!orvela::context::valid_utf8(name)) throw PackError("file name is not UTF-8: " + entry.path().string());
    const std::string key = (prefix + "/").append(name);
    fs::path real = entry.path();
    if (entry.is_symlink(ec)) {
      real = fs::weakly_canonical(entry.path(), ec);
      if (ec || !fs::exists(real) || !inside(root, real))
        throw PackError("symbolic link leads outside " + root.string() + ": " + entry.path().string());
    }
    const fs::file_status st = fs::status(real, ec);
    if (ec) throw PackError("cannot read " + entry.path().string() + ": " + ec.message());
    if (fs::is_directory(st)) {
      // The set holds canonical paths and keeps them after the recursion returns. A folder reached
      // a second time by another route is refused too, not just a true cycle.
      const fs::path canonical = fs::canonical(real, ec);
      if (ec || !visited.insert(canonical).second)
        throw PackError("symbolic link loop at " + entry.path().string());
      walk(root, real, key, visited, out);
    } else if (fs::is_regular_file(st)) {
      out.push_back({key, read_file(real)});
    } else {
      throw PackError("not a regular file: " + entry.path().string());
    }
  }
}

// Copies the value in the byte order of the building machine. The buffer must already reach past
// the field, since nothing here grows it.
void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }
void put_u64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) { std::memcpy(&b[at], &v, 8); }

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& raw, int quality) {
  // BrotliEncoderCompress reads size as the buffer's capacity and overwrites it with the stream's
  // length, hence the resize afterwards.
  std::size_t size = std::max<std::size_t>(BrotliEncoderMaxCompressedSize(raw.size()), 64);
  std::vector<std::uint8_t> out(size);
  if (!BrotliEncoderCompress(quality, ef::kBrotliWindowBits, BROTLI_MODE_GENERIC, raw.size(), raw.data(), &size,
                             out.data()))
    throw PackError("Brotli compression failed");
  out.resize(size);
  return out;
}

std::string hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// True when `stream` decodes to exactly `raw`: a damaged cache entry is never packed.
bool decodes_to(const std::vector<std::uint8_t>& stream, const std::vector<std::uint8_t>& raw) {
  // The spare byte exposes a stream that decodes to more than raw: one extra byte gives a
  // differing size, and more than that makes the decoder report something other than success. It
  // also keeps the buffer non-empty for an empty file.
  std::vector<std::uint8_t> out(raw.size() + 1);
  std::size_t size = out.size();
  if (BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data()) != BROTLI_DECODER_RESULT_SUCCESS)
    return false;
  return size == raw.size() && std::equal(raw.begin(), raw.end(), out.begin());
}

// Compression through the cache: the stream of identical content and settings is reused.
// `entry_name` receives the cache entry used, so stale entries can be pruned afterwards.
std::vector<std::uint8_t> compress_cached(const std::vector<std::uint8_t>& raw, const PackOptions& options,
                                          std::string& entry_name) {
  // Without a cache folder entry_name stays as the caller passed it.
  if (options.cache_dir.empty()) return compress(raw, options.quality);
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, raw.data(), raw.size());
  // The name depends on content and settings, not on the file's key, so identical files share one
  // entry and a new quality selects another. At quality 11 the name is 64 hex digits followed by
  // ".q11.w", the window bits and ".br".
  entry_name = hex(digest, sizeof digest) + ".q" + std::to_string(options.quality) + ".w" +
               std::to_string(ef::kBrotliWindowBits) + ".br";
  const fs::path entry = options.cache_dir / entry_name;
  {
    std::ifstream in(entry, std::ios::binary);
    if (in) {
      std::vector<std::uint8_t> cached((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.bad() && decodes_to(cached, raw)) return cached;
    }
  }
  std::vector<std::uint8_t> out = compress(raw, options.quality);
  // Threads packing identical content would target the same entry, so the thread id keeps their
  // temporary files apart. Renaming then swaps in a finished file. Should an entry still be cut
  // short, the next run's decode check rejects it and compresses again.
  const fs::path tmp = entry.string() + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  }
  std::error_code ec;
  fs::rename(tmp, entry, ec);  // a cache that cannot be written only costs time
  if (ec) fs::remove(tmp, ec);
  return out;
}

// Result of the perfect-hash search: hash_key selects a key's bucket, the bucket's pair then
// selects its slot. On success slot_of_file, indexed like the file list, gives each of the n files
// a different slot in 0..n-1.
struct Placement {
  std::uint64_t hash_key = 0;
  std::vector<std::uint32_t> pairs;  // d0, d1 per bucket
  std::vector<std::uint32_t> slot_of_file;
};

// Hash and displace: buckets with most keys first, each gets the first (d0, d1) that puts all its
// keys in free slots; a new hash key is tried when some bucket finds none.
Placement place(const std::vector<SourceFile>& files) {
  const auto n = static_cast<std::uint32_t>(files.size());
  const std::uint32_t m = ef::pair_count_for(n);
  Placement p;
  p.slot_of_file.assign(n, 0);
  if (n == 0) return p;
  for (std::uint64_t attempt = 0; attempt < 64; ++attempt) {
    // The hash key comes from the attempt number rather than a random source, so the same file
    // names produce the same table on each build.
    p.hash_key = ef::hash64(std::string_view(reinterpret_cast<const char*>(&attempt), sizeof attempt), 0x5eed);
    std::vector<std::vector<std::uint32_t>> buckets(m);
    for (std::uint32_t i = 0; i < n; ++i) buckets[ef::bucket_of(files[i].key, p.hash_key, m)].push_back(i);
    std::vector<std::uint32_t> order(m);
    for (std::uint32_t b = 0; b < m; ++b) order[b] = b;
    // Large buckets are hardest to fit, so they choose while most slots are free. The stable sort
    // leaves equal-sized buckets in number order, which keeps the result reproducible.
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return buckets[a].size() > buckets[b].size(); });
    std::vector<bool> used(n, false);
    // Clears pairs left by a failed attempt; empty buckets keep 0, 0.
    p.pairs.assign(std::size_t{m} * 2, 0);
    bool ok = true;
    for (std::uint32_t b : order) {
      if (buckets[b].empty()) continue;
      bool found = false;
      std::vector<std::uint32_t> slots;
      for (std::uint32_t d0 = 0; d0 < n && !found; ++d0) {
        for (std::uint32_t d1 = 0; d1 < n && !found; ++d1) {
          slots.clear();
          bool fits = true;
          for (std::uint32_t i : buckets[b]) {
            std::uint32_t s = ef::slot_of(files[i].key, p.hash_key, d0, d1, n);
            // A slot may be free yet already claimed by another key of this bucket. If two keys
            // both land on free slot 3, the pair is rejected, and used alone would not show it.
            if (used[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) {
              fits = false;
              break;
            }
            slots.push_back(s);
          }
          if (!fits) continue;
          found = true;
          p.pairs[std::size_t{b} * 2] = d0;
          p.pairs[std::size_t{b} * 2 + 1] = d1;
          // Slots are marked only after the whole bucket fits, so a rejected pair leaves nothing
          // to undo. slots[k] belongs to buckets[b][k] because both follow the same order.
          for (std::size_t k = 0; k < slots.size(); ++k) {
            used[slots[k]] = true;
            p.slot_of_file[buckets[b][k]] = slots[k];
          }
        }
      }
      if (!found) {
        ok = false;
        break;
      }
    }
    if (ok) return p;
  }
  // Two equal keys would also end here, since they share a bucket and a slot under every pair.
  // Keys must be unique.
  throw PackError("no perfect hash found for these keys");
}
}  // namespace

std::vector<SourceFile> collect_files(const fs::path& root_in) {
  std::error_code ec;
  if (!fs::is_directory(root_in, ec)) throw PackError("input folder does not exist: " + root_in.string());
  // walk compares resolved link targets with this path, so the root must be canonical as well;
  // otherwise links inside a root that is itself reached through a link would look foreign.
  const fs::path root = fs::canonical(root_in, ec);
  if (ec) throw PackError("cannot read folder " + root_in.string() + ": " + ec.message());
  std::vector<SourceFile> files;
  // Seeding the set with the root catches a link that points back to it.
  std::set<fs::path> visited{root};
  walk(root, root, "", visited, files);
  // Directory iteration has no defined order. Sorting makes the blob independent of the file
  // system.
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.key < b.key; });
  return files;
}

// Produces the quoted form used in a Content-Security-Policy source list. The 32-byte digest
// becomes 44 Base64 characters, so with the 8-character prefix and closing quote each entry is 53
// characters long, which allows fixed-size storage in the blob.
std::string script_hash_entry(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes.data(), bytes.size());
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + b64 + "'";
}

std::vector<std::uint8_t> pack(const std::vector<SourceFile>& files, const PackOptions& options) {
  // sodium_init returns 1 when the library is already initialised, so only a negative result is a
  // failure. It runs before the worker threads start hashing.
  if (sodium_init() < 0) throw PackError("libsodium failed to start");
  if (!options.cache_dir.empty()) {
    std::error_code ec;
    // The error is ignored: without a usable folder each file is simply compressed anew.
    fs::create_directories(options.cache_dir, ec);
  }
  if (files.size() > 0xffffffffu) throw PackError("too many files");
  for (const SourceFile& f : files) {
    if (f.bytes.size() > ef::kMaxRawSize) throw PackError("file larger than the table holds: " + f.key);
  }
  const auto n = static_cast<std::uint32_t>(files.size());

  // Sized before the threads start; each worker writes only the elements of the index it drew, so
  // these vectors need no lock.
  std::vector<std::vector<std::uint8_t>> compressed(n);
  std::vector<std::string> cache_entries(n);
  {
    std::atomic<std::uint32_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_mutex;
    auto worker = [&] {
      for (std::uint32_t i = next++; i < n; i = next++) {
        try {
          compressed[i] = compress_cached(files[i].bytes, options, cache_entries[i]);
        } catch (...) {
          std::lock_guard lock(failure_mutex);
          failure = std::current_exception();
        }
      }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 4 jobs mean 3 extra threads, and
    // 0 is treated as 1.
    for (unsigned j = 1; j < std::max(1u, options.jobs); ++j) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
  }
  if (!options.cache_dir.empty()) {
    // Entries of files that are gone or changed would only pile up.
    const std::set<std::string> used(cache_entries.begin(), cache_entries.end());
    std::error_code ec;
    // Reached only when every file was compressed, so the list of used names is complete. Entries
    // from another input folder count as stale, so a cache folder shared between inputs loses the
    // other's entries.
    for (const auto& entry : fs::directory_iterator(options.cache_dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".br") && !used.count(name)) fs::remove(entry.path(), ec);
    }
  }

  std::vector<std::string> hashes;
  for (const SourceFile& f : files) {
    // The length test keeps the subtraction from wrapping below zero. Hashes follow the sorted key
    // order.
    if (f.key.size() >= 3 && f.key.compare(f.key.size() - 3, 3, ".js") == 0) hashes.push_back(script_hash_entry(f.bytes));
  }
  const Placement placement = place(files);
  const std::uint32_t m = ef::pair_count_for(n);

  const std::size_t pairs_at = ef::kHeaderSize;
  const std::size_t records_at = pairs_at + std::size_t{m} * ef::kPairSize;
  const std::size_t hashes_at = records_at + std::size_t{n} * ef::kRecordSize;
  std::size_t payload_at = hashes_at + hashes.size() * ef::kScriptHashSize;
  // The fixed-size tables are allocated as zeros and filled by offset; keys and streams are
  // appended behind them.
  std::vector<std::uint8_t> blob(payload_at, 0);

  std::memcpy(blob.data(), ef::kMagic, sizeof ef::kMagic);
  put_u32(blob, 8, ef::kFormatVersion);
  put_u32(blob, ef::kOffRecordCount, n);
  put_u64(blob, ef::kOffHashKey, placement.hash_key);
  put_u32(blob, ef::kOffPairCount, m);
  put_u32(blob, ef::kOffScriptHashCount, static_cast<std::uint32_t>(hashes.size()));
  put_u64(blob, ef::kOffPairs, pairs_at);
  put_u64(blob, ef::kOffRecords, records_at);
  put_u64(blob, ef::kOffScriptHashes, hashes_at);
  for (std::uint32_t b = 0; b < m; ++b) {
    put_u32(blob, pairs_at + b * ef::kPairSize, placement.pairs[std::size_t{b} * 2]);
    put_u32(blob, pairs_at + b * ef::kPairSize + 4, placement.pairs[std::size_t{b} * 2 + 1]);
  }
  for (std::size_t i = 0; i < hashes.size(); ++i) std::memcpy(&blob[hashes_at + i * ef::kScriptHashSize], hashes[i].data(), ef::kScriptHashSize);
  for (std::uint32_t i = 0; i < n; ++i) {
    const SourceFile& f = files[i];
    // Records are stored by slot, not in file order, so a lookup can go straight from the computed
    // slot to the record. The payload itself stays in file order.
    const std::size_t rec = records_at + std::size_t{placement.slot_of_file[i]} * ef::kRecordSize;
    const std::size_t key_at = blob.size();
    blob.insert(blob.end(), f.key.begin(), f.key.end());
    const std::size_t data_at = blob.size();
    blob.insert(blob.end(), compressed[i].begin(), compressed[i].end());
    // Fields are written by offset after the inserts, because growing the vector may move its
    // storage. The record holds the key's position, the stream's position, compressed size, raw
    // size, key length and a check value.
    put_u64(blob, rec, key_at);
    put_u64(blob, rec + 8, data_at);
    put_u64(blob, rec + 16, compressed[i].size());
    put_u64(blob, rec + 24, f.bytes.size());
    put_u32(blob, rec + 32, static_cast<std::uint32_t>(f.key.size()));
    // The check covers the raw bytes, so it applies to the decompressed content, not to the stored
    // stream.
    put_u32(blob, rec + 36,
            ef::content_check(std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size())));
  }
  // The total is known only once the last stream has been appended.
  put_u64(blob, ef::kOffTotalSize, blob.size());
  return blob;
}

std::string assembler_source(const fs::path& blob_path, const std::vector<std::uint8_t>& blob) {
  std::ostringstream s;
  // Sixteen zero-padded hex digits plus the terminator.
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx",
                static_cast<unsigned long long>(
                    ef::hash64(std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()), 1)));
  std::string path = blob_path.string();
  std::string escaped;
  for (char c : path) {
    // The path sits inside a quoted assembler string, so a"b must be written as a\"b.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  // The end symbol directly follows the included bytes, so the distance between the two symbols is
  // the blob's size. The closing note section tells the linker that this object needs no
  // executable stack.
  s << "# Embedded front-end files, " << blob.size() << " bytes, digest " << digest << "\n"
    << "  .section .rodata.orvela_files,\"a\"\n"
    << "  .balign 16\n"
    << "  .globl orvela_compiled_in_files\n"
    << "  .type orvela_compiled_in_files, @object\n"
    << "orvela_compiled_in_files:\n"
    << "  .incbin \"" << escaped << "\"\n"
    << "  .globl orvela_compiled_in_files_end\n"
    << "orvela_compiled_in_files_end:\n"
    << "  .section .note.GNU-stack,\"\",@progbits\n";
  return s.str();
}

namespace {
// Writes only when the content changed, so an unchanged page does not relink the program.
void write_if_changed(const fs::path& path, const std::string& content) {
  {
    // The inner block closes the reader before the file is replaced.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == content) return;
    }
  }
  // Writing beside the target and renaming means a failed write leaves the previous output in
  // place.
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw PackError("cannot write " + tmp.string());
  }
  fs::rename(tmp, path);
}
}  // namespace

// Returns 0 on success, 1 when collecting, packing or writing fails, and 2 for a wrong command
// line.
int run(const std::vector<std::string>& args, std::ostream& err) {
  std::string input, blob_out, asm_out;
  PackOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Advances the loop's own index, so the value is not parsed as an option: for "--input web" i
    // goes from 0 to 1, and the loop continues at 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw PackError("missing value after " + args[i]);
      return args[++i];
    };
    try {
      if (args[i] == "--input") input = value();
      else if (args[i] == "--blob") blob_out = value();
      else if (args[i] == "--asm") asm_out = value();
      else if (args[i] == "--quality") options.quality = std::clamp(std::stoi(value()), 0, 11);
      else if (args[i] == "--cache") options.cache_dir = value();
      else if (args[i] == "--jobs") options.jobs = static_cast<unsigned>(std::clamp(std::stoi(value()), 1, 64));
      else throw PackError("unknown argument " + args[i]);
    } catch (const std::exception& e) {
      err << "embedgen: " << e.what() << "\nusage: embedgen --input DIR --blob OUT.bin --asm OUT.S [--quality N] [--jobs N] [--cache DIR]\n";
      return 2;
    }
  }
  if (input.empty() || blob_out.empty() || asm_out.empty()) {
    err << "usage: embedgen --input DIR --blob OUT.bin --asm OUT.S [--quality N] [--jobs N] [--cache DIR]\n";
    return 2;
  }
  try {
    const auto files = collect_files(input);
    const auto blob = pack(files, options);
    write_if_changed(blob_out, std::string(blob.begin(), blob.end()));
    // The absolute path lets the assembler find the blob from any working directory. The blob is
    // written first, so the source does not name a file still to be created.
    write_if_changed(asm_out, assembler_source(fs::absolute(blob_out), blob));
  } catch (const std::exception& e) {
    err << "embedgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace orvela::embedgen
