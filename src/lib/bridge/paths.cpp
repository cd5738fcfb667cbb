/*
 * Works out POSIX paths as text and picks well-known folders and the save dialog's starting point
 * without itself reading disk or environment. Normalizing is the base step: joining and resolving
 * build a raw string and then pass it through path_normalize, and the folder lookups reuse those
 * helpers. What depends on the machine comes in as arguments: the environment values, the text of
 * user-dirs.dirs and the is_folder callback. No state is kept between calls beyond one constant
 * table.
 */
#include "lib/bridge/paths.h"

#include <map>

namespace orvela::bridge {

namespace {

// Keeps empty pieces, so "a//b/" gives "a", "", "b", "" and an empty path gives one empty piece;
// path_normalize drops them. The views point into path and must not outlive it.
std::vector<std::string_view> split_segments(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

bool path_is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// Resolves "." and ".." against a stack of kept segments, so "/a/../../b/" becomes "/b/". One
// trailing slash survives if the input had one.
std::string path_normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = path_is_absolute(path);
  const bool trailing = path.back() == '/';
  std::vector<std::string_view> kept;
  for (const auto segment : split_segments(path)) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // A ".." already kept cannot be cancelled by another, so "../../a" stays as it is.
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        // Only a relative path may climb above its start; at the root of an absolute path ".." is
        // dropped.
        kept.push_back(segment);
      }
      continue;
    }
    kept.push_back(segment);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  // Everything cancelled out: "a/.." gives "." and "a/../" gives "./".
  if (out.empty()) return absolute ? "/" : (trailing ? "./" : ".");
  if (trailing && out != "/") out += '/';
  return out;
}

// A later absolute part does not restart the path: "/a" and "/b" join to "/a/b". With no non-empty
// part the answer is ".".
std::string path_join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return path_normalize(joined);
}

// Walks the parts from right to left and stops at the first absolute one, so "a", "/b", "c"
// resolve to "/b/c" and cwd goes unused.
std::string path_resolve(std::string_view cwd, const std::vector<std::string>& parts) {
  std::string resolved;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (it->empty()) continue;
    if (resolved.empty()) resolved = *it;
    else resolved.insert(0, *it + "/");
    if (path_is_absolute(*it)) break;
  }
  // Still relative or empty, so cwd goes in front; with no parts the answer is cwd itself,
  // normalized.
  if (!path_is_absolute(resolved)) resolved = std::string(cwd) + "/" + resolved;
  auto out = path_normalize(resolved);
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// Purely textual, without normalizing: "/a/b/" gives "/a", "a" gives "." and "/" gives "/".
std::string path_dirname(std::string_view path) {
  if (path.empty()) return ".";
  auto end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;  // trailing slashes do not count
  const auto slash = path.substr(0, end).rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  // rfind hits the last slash of a run, so the rest of the run is cut too: "a//b" gives "a".
  auto dir_end = slash;
  while (dir_end > 1 && path[dir_end - 1] == '/') --dir_end;
  return std::string(path.substr(0, dir_end));
}

// Returns an empty name for a path made only of slashes.
std::string path_basename(std::string_view path, std::string_view drop_suffix) {
  auto end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  auto name = path.substr(0, end);
  const auto slash = name.rfind('/');
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  // The strict size test keeps a name that equals the suffix, so ".txt" without ".txt" is still
  // ".txt".
  if (!drop_suffix.empty() && name.size() > drop_suffix.size() && name.ends_with(drop_suffix)) {
    name.remove_suffix(drop_suffix.size());
  }
  return std::string(name);
}

std::string path_extname(std::string_view path) {
  const auto name = path_basename(path);
  const auto dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".profile" has none, while "a.tar.gz" has
  // ".gz".
  if (dot == std::string::npos || dot == 0) return "";
  return name.substr(dot);
}

std::optional<std::string> resolve_user_directory(std::string_view name,
                                                  const UserDirsEnvironment& env) {
  const std::string home = env.home.empty() ? "/" : env.home;
  // A relative or empty value counts as unset and yields the fallback below home.
  auto or_default = [&](const std::string& value, const char* fallback) {
    return path_is_absolute(value) ? value : path_join({home, fallback});
  };
  if (name == "home") return home;
  if (name == "config") return or_default(env.xdg_config_home, ".config");
  if (name == "data") return or_default(env.xdg_data_home, ".local/share");
  if (name == "cache") return or_default(env.xdg_cache_home, ".cache");
  if (name == "temp") return path_is_absolute(env.tmpdir) ? env.tmpdir : std::string("/tmp");

  // Folders named in user-dirs.dirs, with the usual English names when absent.
  static const std::map<std::string_view, std::pair<std::string_view, std::string_view>> kUserDirs =
      {
          {"desktop", {"XDG_DESKTOP_DIR", "Desktop"}},
          {"download", {"XDG_DOWNLOAD_DIR", "Downloads"}},
          {"document", {"XDG_DOCUMENTS_DIR", "Documents"}},
          {"picture", {"XDG_PICTURES_DIR", "Pictures"}},
          {"video", {"XDG_VIDEOS_DIR", "Videos"}},
          {"audio", {"XDG_MUSIC_DIR", "Music"}},
          {"public", {"XDG_PUBLICSHARE_DIR", "Public"}},
          {"template", {"XDG_TEMPLATES_DIR", "Templates"}},
      };
  const auto it = kUserDirs.find(name);
  if (it == kUserDirs.end()) return std::nullopt;
  const auto [key, fallback] = it->second;

  // Lines look like: XDG_DOWNLOAD_DIR="$HOME/Downloads" (only "$HOME/..." or absolute paths).
  std::optional<std::string> found;
  std::size_t start = 0;
  const std::string_view text = env.user_dirs_file_text;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    auto line = text.substr(start, end - start);
    start = end + 1;
    // The key must start the line and be followed directly by an equals sign and a quote, which
    // also skips comment lines and longer keys.
    if (!line.starts_with(key) || line.substr(key.size()).rfind("=\"", 0) != 0) continue;
    auto value = line.substr(key.size() + 2);
    const auto close = value.find('"');
    if (close == std::string_view::npos) continue;
    value = value.substr(0, close);
    if (value.starts_with("$HOME")) {
      const auto rest = value.substr(5);
      // Refuses a longer variable name such as "$HOMEWORK/x"; a bare "$HOME" leaves rest empty and
      // gives home itself.
      if (!rest.empty() && rest.front() != '/') continue;
      found = path_join({home, std::string(rest)});
    } else if (path_is_absolute(value)) {
      found = path_normalize(value);
    }
  }
  // When several lines match, the last usable one has won.
  return found ? *found : path_join({home, std::string(fallback)});
}

SaveDialogStart save_dialog_start(std::string_view suggested, std::string_view downloads, std::string_view home,
                                  const std::function<bool(const std::string&)>& is_folder) {
  SaveDialogStart start;
  // A folder as an absolute path without a trailing slash ("/" stays itself).
  const auto folder_path = [](std::string_view path) {
    std::string out = path_normalize(path);
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
  };
  // A trailing slash means the suggestion is only a folder, so the name field stays empty.
  const bool names_folder = suggested.empty() || suggested.back() == '/';
  start.name = names_folder ? std::string() : path_basename(suggested);
  const std::string own = names_folder ? folder_path(suggested) : path_dirname(suggested);
  // The absolute check comes first, so is_folder never sees a relative path. The root is not
  // accepted either: "/report.xlsx" keeps its name but opens in downloads or home.
  if (path_is_absolute(suggested) && own != "/" && is_folder(own)) {
    start.folder = own;
  } else if (path_is_absolute(downloads) && is_folder(folder_path(downloads))) {
    start.folder = folder_path(downloads);
  } else {
    start.folder = path_is_absolute(home) ? folder_path(home) : "/";
  }
  return start;
}

}  // namespace orvela::bridge
