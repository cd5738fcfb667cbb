// Semantic versions (major.minor.patch, optional pre-release and build parts) and their order.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvela::updater {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers; empty for a release
  std::string build;                     // kept for display, ignored when comparing

  std::string to_string() const;
};

// Parses "1.2.3", "1.2.3-beta.2", "1.2.3+build.5". A single leading "v" is accepted because
// release tags are often written that way. Leading zeros, empty identifiers and anything after
// the version are rejected.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence order: numeric parts, then a pre-release sorts before its release, then the
// pre-release identifiers one by one. Build metadata has no effect.
std::strong_ordering compare(const SemVer& a, const SemVer& b);

inline bool is_newer(const SemVer& candidate, const SemVer& installed) {
  return compare(candidate, installed) == std::strong_ordering::greater;
}

}  // namespace orvela::updater
