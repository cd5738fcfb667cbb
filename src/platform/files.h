#pragma once
// Whole-file reads and writes and an existence check: the shell's file work goes through these,
// so that nothing outside the platform layer opens files itself. Errors are the text the page
// sees ("cannot open <path>: <reason>").
#include <string>
#include <string_view>

#include "platform/result.h"

namespace orvela::platform {

// The whole file, bytes as they are.
Result<std::string> read_file(const std::string& path);

// Creates or truncates `path` and writes all of `bytes` (an interrupted write goes on where it
// stopped). A failure to close counts as a failed write: the data may not have reached the disk.
Status write_file(const std::string& path, std::string_view bytes);

// True when something (file, folder, or what a link points to) exists at `path`.
bool path_exists(const std::string& path);

// True when `path` is a folder (or a link to one).
bool is_folder(const std::string& path);

}  // namespace orvela::platform
