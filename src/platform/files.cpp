#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace orvela::platform {

namespace {

Error errno_error(std::string_view what, const std::string& path, int error) {
  return make_error(std::string(what) + " " + path + ": " + std::strerror(error));
}

}  // namespace

Result<std::string> read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno_error("cannot open", path, errno);
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return errno_error("cannot read", path, error);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

namespace {

// The file a write to `path` replaces: a link is followed to its target.
std::string replaced_path(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) return path;  // a dangling link: written as a new file in its place
  std::string resolved(target);
  std::free(target);  // NOLINT(cppcoreguidelines-no-malloc): realpath allocates with malloc
  return resolved;
}

// A new, empty file beside `path` under a name nobody else uses; answers its name and descriptor.
int create_beside(const std::string& path, mode_t mode, std::string& name) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // Cut, so that the longest name a folder takes still leaves room for the marks around it.
  const std::string base = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 200);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder;
    name.append(".").append(base).append(".").append(std::to_string(::getpid()));
    name.append("-").append(std::to_string(counter++)).append(".tmp");
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void sync_folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);  // best effort: the rename is already visible, this makes it last
  ::close(fd);
}

}  // namespace

Status write_file(const std::string& path, std::string_view bytes, std::optional<unsigned> mode) {
  const std::string target = replaced_path(path);
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return errno_error("cannot open", path, EISDIR);
  if (!mode && replacing) mode = old.st_mode & 07777;

  std::string temporary;
  const int fd = create_beside(target, static_cast<mode_t>(mode.value_or(0666)), temporary);
  if (fd < 0) return errno_error("cannot open", path, errno);
  const auto fail = [&](const char* what, int error, bool open) {
    if (open) ::close(fd);
    ::unlink(temporary.c_str());
    return errno_error(what, path, error);
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write", n < 0 ? errno : EIO, true);
    written += static_cast<std::size_t>(n);
  }
  if (replacing) (void)::fchown(fd, old.st_uid, old.st_gid);  // works where the rights allow it
  // An explicit or inherited mode holds whatever the umask says.
  if (mode && ::fchmod(fd, static_cast<mode_t>(*mode)) != 0) return fail("cannot write", errno, true);
  if (::fsync(fd) != 0) return fail("cannot write", errno, true);
  if (::close(fd) != 0) return fail("cannot write", errno, false);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot write", errno, false);
  sync_folder_of(target);
  return ok_status();
}

std::optional<std::string> opened_path(const std::string& path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
  // The deepest part of the path that exists is resolved by the system itself; the names below it
  // (a new file, new folders) are taken as they are.
  std::string head = path;
  std::vector<std::string> missing;  // deepest first
  for (;;) {
    errno = 0;
    if (char* real = ::realpath(head.c_str(), nullptr)) {
      std::string out(real);
      std::free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath allocates with malloc
      for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (out.back() != '/') out += '/';
        out += *it;
      }
      return out;
    }
    // A folder named with a trailing "/" must exist; anything but "does not exist" ends the walk.
    if (errno != ENOENT || head.back() == '/') return std::nullopt;
    const auto slash = head.rfind('/');
    std::string name = head.substr(slash + 1);
    // The system cannot step back out of a folder that is not there.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    missing.push_back(std::move(name));
    head.erase(slash == 0 ? 1 : slash);
    while (head.size() > 1 && head.back() == '/') head.pop_back();
  }
}

bool path_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace orvela::platform
