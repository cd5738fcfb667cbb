// Puts a verified package where the shell applies it: the staging directory holds the package
// under its own file name and "pending-update.json", a record of what is waiting. Both are written
// to a temporary file first and renamed into place, so a reader sees either nothing or a complete
// file, and a failure leaves nothing of the new update behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "updater/result.h"

namespace orvela::updater {

inline constexpr std::string_view kPendingRecordName = "pending-update.json";

struct StagedUpdate {
  std::filesystem::path package;  // the staged package file
  std::filesystem::path record;   // the pending-update record beside it
  std::string version;
};

// A safe file name for the package taken from the last path segment of its address: only letters,
// digits, '.', '-' and '_', not starting with '.'; "update-package" when nothing usable is left.
std::string package_file_name(std::string_view url);

// Writes `bytes` as `dir`/`file_name` and then the record {"version", "file", "size"}; creates `dir`
// (mode 0700) when missing. On failure removes what this call wrote.
Result<StagedUpdate> stage_package(const std::filesystem::path& dir, const std::string& file_name,
                                   std::span<const std::uint8_t> bytes, const std::string& version);

// Installs a verified program file: writes it beside `program` (same mode), flushes it and renames
// it over `program` in one step, then clears what was staged in `staging_dir`. A folder that
// cannot be written (a package manager's installation) is refused and nothing changes.
Result<StagedUpdate> replace_program_file(const std::filesystem::path& program, std::span<const std::uint8_t> bytes,
                                          const std::string& version, const std::filesystem::path& staging_dir);

}  // namespace orvela::updater
