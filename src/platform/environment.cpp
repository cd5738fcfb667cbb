#include "platform/environment.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace orvela::platform {

std::string environment_variable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : std::string(value);
}

std::string home_directory() {
  if (auto home = environment_variable("HOME"); !home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return {};
}

std::string current_directory() {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  return buffer.c_str();
}

}  // namespace orvela::platform
