#include "platform/url_policy.h"

#include <cctype>

namespace orvela::platform {

namespace {
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// The authority ends at the first "/", "?" or "#"; "orvela://app.evil/" or "orvela://app@x/" is
// another host.
bool has_exact_authority(std::string_view url, std::string_view scheme_and_host) {
  if (!starts_with_nocase(url, scheme_and_host)) return false;
  if (url.size() == scheme_and_host.size()) return true;
  char next = url[scheme_and_host.size()];
  return next == '/' || next == '?' || next == '#';
}

bool has_no_controls(std::string_view url) {
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || c == ' ' || c == '\\') return false;
  }
  return true;
}
}  // namespace

std::string app_url(std::string_view relative) {
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  std::string url(kAppOrigin);
  url += '/';
  url += relative;
  return url;
}

bool is_app_url(std::string_view url) {
  return has_no_controls(url) && has_exact_authority(url, "orvela://app");
}

bool is_openable_url(std::string_view url) {
  if (!has_no_controls(url)) return false;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (starts_with_nocase(url, scheme) && url.size() > scheme.size()) {
      char first = url[scheme.size()];
      return first != '/' && first != '?' && first != '#';
    }
  }
  return false;
}

bool is_system_handler_url(std::string_view url) {
  if (is_openable_url(url)) return true;
  if (!has_no_controls(url)) return false;
  for (std::string_view scheme : {std::string_view("mailto:"), std::string_view("tel:")}) {
    if (starts_with_nocase(url, scheme)) return url.size() > scheme.size();
  }
  return false;
}

NavigationDecision decide_navigation(std::string_view url) {
  if (is_app_url(url)) return NavigationDecision::allow;
  if (is_openable_url(url)) return NavigationDecision::open_externally;
  return NavigationDecision::refuse;
}

}  // namespace orvela::platform
