#include "updater/semver.h"

#include <algorithm>
#include <charconv>

namespace orvela::updater {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
bool all_digits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), is_digit); }

std::optional<std::uint64_t> parse_number(std::string_view s) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t n = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return n;
}

std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

bool valid_identifiers(std::string_view s, bool numeric_no_leading_zero) {
  for (auto id : split_dots(s)) {
    if (id.empty() || !std::all_of(id.begin(), id.end(), is_ident_char)) return false;
    if (numeric_no_leading_zero && all_digits(id) && id.size() > 1 && id[0] == '0') return false;
  }
  return true;
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  if (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  std::string_view core = text, pre, build;
  bool has_pre = false, has_build = false;
  if (size_t plus = text.find('+'); plus != std::string_view::npos) {
    build = text.substr(plus + 1);
    core = text.substr(0, plus);
    has_build = true;
  }
  if (size_t dash = core.find('-'); dash != std::string_view::npos) {
    pre = core.substr(dash + 1);
    core = core.substr(0, dash);
    has_pre = true;
  }
  auto nums = split_dots(core);
  if (nums.size() != 3) return std::nullopt;
  SemVer v;
  auto ma = parse_number(nums[0]), mi = parse_number(nums[1]), pa = parse_number(nums[2]);
  if (!ma || !mi || !pa) return std::nullopt;
  v.major = *ma;
  v.minor = *mi;
  v.patch = *pa;
  if (has_pre) {
    if (!valid_identifiers(pre, true)) return std::nullopt;
    for (auto id : split_dots(pre)) v.pre_release.emplace_back(id);
  }
  if (has_build) {
    if (!valid_identifiers(build, false)) return std::nullopt;
    v.build = std::string(build);
  }
  return v;
}

std::string SemVer::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (size_t i = 0; i < pre_release.size(); ++i) s += (i == 0 ? "-" : ".") + pre_release[i];
  if (!build.empty()) s += "+" + build;
  return s;
}

std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release outranks any of its pre-releases.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    return a.pre_release.empty() <=> b.pre_release.empty();
  }
  size_t n = std::min(a.pre_release.size(), b.pre_release.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string& x = a.pre_release[i];
    const std::string& y = b.pre_release[i];
    bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      // Compare as numbers without overflow: longer digit strings are larger (no leading zeros).
      if (auto c = x.size() <=> y.size(); c != 0) return c;
      if (auto c = x <=> y; c != 0) return c;
    } else if (xn != yn) {
      return xn ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = x <=> y; c != 0) {
      return c;
    }
  }
  return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace orvela::updater
