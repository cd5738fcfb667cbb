#pragma once
// What the application protocol asks of the embedded files: exact-match get, iteration, the
// script hashes, and serving a request with content type and fall-back chain.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/file_table.h"

namespace orvela::context {

struct ServedFile {
  std::string key;   // the record that answered
  std::string mime;  // content type
  std::vector<std::uint8_t> bytes;
};

class AssetProvider {
 public:
  explicit AssetProvider(EmbeddedFileTable table) : table_(table) {}

  void setup() {}  // nothing to prepare: the table is ready-made data
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const { return table_.get(path); }
  void iterate(const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit) const {
    table_.for_each(visit);
  }
  // Every script hash, then the page's own inline-script hashes (none are packed).
  std::vector<std::string> script_hashes(std::string_view page_path) const;

  // Answers a request path as received from the web view (percent-escapes still in it):
  // the path itself, then path + ".html", then path + "/index.html", then "/index.html".
  // A path that does not decode to clean UTF-8 without NUL skips straight to the index
  // document. Nothing when not even the index document can be read.
  std::optional<ServedFile> serve(std::string_view request_path) const;

  const EmbeddedFileTable& table() const { return table_; }

 private:
  EmbeddedFileTable table_;
};

// Percent-decodes a request path once; nothing when an escape is malformed or the result holds
// NUL or is not valid UTF-8.
std::optional<std::string> decode_request_path(std::string_view raw);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool valid_utf8(std::string_view text);

// Content type from the key's extension, and from the first bytes for images.
std::string content_type(std::string_view key, std::span<const std::uint8_t> bytes);

}  // namespace orvela::context
