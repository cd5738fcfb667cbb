#pragma once
// Whole-file reads and writes and an existence check: the shell's file work goes through these,
// so that nothing outside the platform layer opens files itself. Errors are the text the page
// sees ("cannot open <path>: <reason>").
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace orvela::platform {

// The whole file, bytes as they are.
Result<std::string> read_file(const std::string& path);

// Replaces `path` with a file holding exactly `bytes`, whole or not at all: the bytes go to a new
// file beside it, reach the disk, and that file is renamed over `path`. On any failure the new
// file is removed and what was at `path` stays as it was. The file keeps the mode of the one it
// replaces (a new one gets 0666 less the umask) unless `mode` is given; a link at `path` is
// followed, so the file it points to is replaced.
Status write_file(const std::string& path, std::string_view bytes, std::optional<unsigned> mode = std::nullopt);

// The file the system reaches when it opens the absolute `path`: every link on the way followed
// and each ".." taken after the link before it, as the kernel walks a path (so "/a/L/../f" with L a
// link to /x/y is /x/f), and a link at the end followed to what it points to. Folders and a file
// that do not exist yet are named as they would be made, in the deepest folder that exists (a
// dangling link at the end is itself the place). Nothing when the walk cannot end in a file: a
// relative path or one holding NUL, a ".." or a trailing "/" below a folder that does not exist,
// a file in the middle, a loop of links, a folder it may not look into.
std::optional<std::string> opened_path(const std::string& path);

// True when something (file, folder, or what a link points to) exists at `path`.
bool path_exists(const std::string& path);

// True when `path` is a folder (or a link to one).
bool is_folder(const std::string& path);

}  // namespace orvela::platform
