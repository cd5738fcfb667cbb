#pragma once
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace orvela::permissions {

// The file-system module's reach. It starts empty: no path is readable or writable. A path the
// user picks in a save dialog joins it for the rest of the process; nothing ever leaves it.
class FsScope {
 public:
  // Adds one exact path (after lexical normalisation). Relative or unusable paths are ignored.
  void allow(std::string_view path);
  // Whether the path, normalised the same way, was added before.
  bool permits(std::string_view path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

// "/a/./b/../c" -> "/a/c". Only absolute paths without NUL bytes have a normal form; ".." never
// climbs above the root.
std::optional<std::string> normalize_absolute_path(std::string_view path);

// The text a write or read outside the scope is rejected with.
std::string forbidden_path_text(std::string_view path);

}  // namespace orvela::permissions
