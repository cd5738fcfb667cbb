#pragma once
// Build-time packer: a folder of front-end files -> one blob of Brotli records with a
// perfect-hash index and the SHA-256 hashes of the scripts (layout in context/embedded/format.h).
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvela::embedgen {

struct PackError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SourceFile {
  std::string key;  // "/" + path relative to the folder, "/" separators
  std::vector<std::uint8_t> bytes;
};

struct PackOptions {
  int quality = 11;  // Brotli quality 0..11
  unsigned jobs = 4;  // compression threads
  // Folder of compressed streams from earlier runs, keyed by content and settings; an unchanged
  // file is then not compressed again. Empty: no cache.
  std::filesystem::path cache_dir;
};

// Reads every regular file under `root`, sorted by key. Throws PackError for an unreadable file,
// a symbolic link that leads outside `root` or loops, a name that is not UTF-8, or a special file.
std::vector<SourceFile> collect_files(const std::filesystem::path& root);

std::vector<std::uint8_t> pack(const std::vector<SourceFile>& files, const PackOptions& options = {});

// "'sha256-" + Base64 of the SHA-256 digest + "'".
std::string script_hash_entry(const std::vector<std::uint8_t>& bytes);

// Assembler source that places the blob file in read-only data between two symbols; it names
// the blob's digest so that a changed blob always changes the source.
std::string assembler_source(const std::filesystem::path& blob_path, const std::vector<std::uint8_t>& blob);

// The command line: embedgen --input DIR --blob OUT.bin --asm OUT.S [--quality N] [--jobs N] [--cache DIR].
// Answers the exit code; problems are written to `err`.
int run(const std::vector<std::string>& args, std::ostream& err);

}  // namespace orvela::embedgen
