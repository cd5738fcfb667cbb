/*
 * Adding and asking both go through platform::opened_path first, so the set holds resolved names
 * and a lookup is an exact comparison.
 */
#include "fs_scope.h"

#include "platform/files.h"

namespace orvela::permissions {

void FsScope::allow(std::string_view path) {
  auto file = platform::opened_path(std::string(path));
  if (!file || *file == "/") return;
  std::lock_guard lock(mutex_);
  files_.insert(std::move(*file));
}

std::optional<std::string> FsScope::opened_in_scope(std::string_view path) const {
  auto file = platform::opened_path(std::string(path));
  if (!file) return std::nullopt;
  // The lock guards only the set; the path is resolved before it is taken.
  std::lock_guard lock(mutex_);
  if (!files_.contains(*file)) return std::nullopt;
  return file;
}

std::string forbidden_path_text(std::string_view path) {
  return "forbidden path: " + std::string(path);
}

}  // namespace orvela::permissions
