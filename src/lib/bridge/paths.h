#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvela::bridge {

// Path helpers the page may call; POSIX rules, purely lexical (nothing touches the disk).
std::string path_normalize(std::string_view path);  // "." for an empty result
std::string path_join(const std::vector<std::string>& parts);
std::string path_resolve(std::string_view cwd, const std::vector<std::string>& parts);
std::string path_dirname(std::string_view path);
std::string path_basename(std::string_view path, std::string_view drop_suffix = {});
std::string path_extname(std::string_view path);  // with its dot: ".xlsx"; "" when none
bool path_is_absolute(std::string_view path);

// What the well-known folders are looked up from.
struct UserDirsEnvironment {
  std::string home;                 // never empty in practice; "/" when unknown
  std::string xdg_config_home;      // may be empty
  std::string xdg_data_home;        // may be empty
  std::string xdg_cache_home;       // may be empty
  std::string tmpdir;               // may be empty
  std::string user_dirs_file_text;  // content of user-dirs.dirs, or empty
};

// A well-known folder by name: "home", "download", "document", "desktop", "picture", "video",
// "audio", "public", "template", "config", "data", "cache", "temp". Nothing for other names.
std::optional<std::string> resolve_user_directory(std::string_view name,
                                                  const UserDirsEnvironment& env);

// Where the save dialog opens and what its name field holds. The name is the suggested path's
// last part alone; the folder is the suggested path's own folder when it is absolute and an
// existing folder, else the downloads folder when it exists, else home. A folder the process
// happens to run in is never offered.
struct SaveDialogStart {
  std::string folder;
  std::string name;
};
SaveDialogStart save_dialog_start(std::string_view suggested, std::string_view downloads, std::string_view home,
                                  const std::function<bool(const std::string&)>& is_folder);

}  // namespace orvela::bridge
