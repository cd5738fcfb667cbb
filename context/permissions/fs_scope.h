#pragma once
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace orvela::permissions {

// The file-system module's reach. It starts empty: no path is readable or writable. A file the
// user picks in a save dialog joins it for the rest of the process; nothing ever leaves it.
//
// The scope holds files, not texts: a path is judged by the file the system reaches when it opens
// it (links followed, ".." taken after them; platform::opened_path), read when the path is judged.
// So "<chosen folder>/L/../f" with L a link elsewhere, or a link put in place of the chosen file
// after the choice, is outside, and a link that leads to the chosen file is inside.
class FsScope {
 public:
  // Adds the file `path` reaches now. Relative or unusable paths, and "/", are ignored.
  void allow(std::string_view path);
  // The path to open for `path`, links resolved, when it reaches a file the user chose; the
  // command opens that one, so what was judged is what is opened.
  std::optional<std::string> opened_in_scope(std::string_view path) const;
  bool permits(std::string_view path) const { return opened_in_scope(path).has_value(); }

 private:
  mutable std::mutex mutex_;
  std::set<std::string> files_;
};

// The text a write or read outside the scope is rejected with.
std::string forbidden_path_text(std::string_view path);

}  // namespace orvela::permissions
