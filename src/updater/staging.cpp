#include "updater/staging.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace orvela::updater {
namespace fs = std::filesystem;
namespace {

Error failed(const std::string& what, int err) {
  return make_error(ErrorCode::staging_failed,
                    "could not stage the update: " + what + ": " + std::strerror(err));
}

// Written beside `target` and renamed over it: a reader sees the old file or the whole new one.
Status write_atomically(const fs::path& target, std::span<const std::uint8_t> bytes, mode_t mode = 0600) {
  const auto written = platform::write_file(
      target.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
  if (!written) return make_error(ErrorCode::staging_failed, "could not stage the update: " + written.error());
  return Ok{};
}

void sync_directory(const fs::path& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);  // best effort: the renames are already visible; this makes them durable
    close(fd);
  }
}

// The package name of an earlier staged update, when its record can be read.
std::string previous_package(const fs::path& record) {
  std::ifstream in(record);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object() || !doc.contains("file") || !doc["file"].is_string()) return {};
  return doc["file"].get<std::string>();
}

}  // namespace

std::string package_file_name(std::string_view url) {
  if (size_t cut = url.find_first_of("?#"); cut != std::string_view::npos) url = url.substr(0, cut);
  if (size_t slash = url.rfind('/'); slash != std::string_view::npos) url = url.substr(slash + 1);
  std::string name;
  for (char c : url) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == '_';
    if (ok) name += c;
  }
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  if (name.empty() || name == std::string(kPendingRecordName)) return "update-package";
  return name;
}

Result<StagedUpdate> stage_package(const fs::path& dir, const std::string& file_name,
                                   std::span<const std::uint8_t> bytes, const std::string& version) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    if (!fs::create_directories(dir, ec) && ec) return failed("creating " + dir.string(), ec.value());
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  StagedUpdate staged{dir / file_name, dir / std::string(kPendingRecordName), version};
  std::string earlier = previous_package(staged.record);

  if (auto ok = write_atomically(staged.package, bytes); !ok) return ok.error();
  nlohmann::json record = {{"version", version}, {"file", file_name}, {"size", bytes.size()}};
  std::string text = record.dump(2) + "\n";
  if (auto ok = write_atomically(staged.record, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
      !ok) {
    fs::remove(staged.package, ec);
    return ok.error();
  }
  // The record now names the new package; an earlier one it replaced is no longer wanted.
  // Only a plain name that staging itself could have chosen is removed.
  if (!earlier.empty() && earlier != file_name && package_file_name(earlier) == earlier) {
    fs::remove(dir / earlier, ec);
  }
  sync_directory(dir);
  return staged;
}

Result<StagedUpdate> replace_program_file(const fs::path& program, std::span<const std::uint8_t> bytes,
                                          const std::string& version, const fs::path& staging_dir) {
  const fs::path dir = program.parent_path();
  struct stat current {};
  if (stat(program.c_str(), &current) != 0 || !S_ISREG(current.st_mode)) {
    return failed("reading " + program.string(), errno ? errno : ENOENT);
  }
  if (access(dir.c_str(), W_OK) != 0) {
    return make_error(ErrorCode::folder_not_writable,
                      "无法安装更新：程序所在的文件夹 " + dir.string() +
                          " 不可写入（程序可能由软件包管理器安装），请通过软件包管理器更新");
  }
  // Beside the running program, then renamed over it: the old file stays whole until the rename,
  // and the running process keeps its own (now unnamed) copy.
  if (auto ok = write_atomically(program, bytes, current.st_mode & 0777); !ok) return ok.error();
  sync_directory(dir);

  // Nothing is waiting any more: a package staged earlier goes with its record.
  std::error_code ec;
  const fs::path record = staging_dir / std::string(kPendingRecordName);
  if (!staging_dir.empty()) {
    const std::string earlier = previous_package(record);
    if (!earlier.empty() && package_file_name(earlier) == earlier) fs::remove(staging_dir / earlier, ec);
    fs::remove(record, ec);
  }
  return StagedUpdate{program, {}, version};
}

}  // namespace orvela::updater
