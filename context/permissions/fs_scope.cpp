#include "fs_scope.h"

#include <vector>

namespace orvela::permissions {

std::optional<std::string> normalize_absolute_path(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  std::size_t start = 1;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const auto part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? std::string("/") : out;
}

void FsScope::allow(std::string_view path) {
  auto normal = normalize_absolute_path(path);
  if (!normal || *normal == "/") return;
  std::lock_guard lock(mutex_);
  paths_.insert(std::move(*normal));
}

bool FsScope::permits(std::string_view path) const {
  const auto normal = normalize_absolute_path(path);
  if (!normal) return false;
  std::lock_guard lock(mutex_);
  return paths_.contains(*normal);
}

std::string forbidden_path_text(std::string_view path) {
  return "forbidden path: " + std::string(path);
}

}  // namespace orvela::permissions
