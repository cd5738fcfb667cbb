#pragma once
// Addresses of the application's own origin and what a web view may navigate to.
#include <string>
#include <string_view>

namespace orvela::platform {

inline constexpr std::string_view kAppScheme = "orvela";
inline constexpr std::string_view kAppOrigin = "orvela://app";

// "index.html#/x" -> "orvela://app/index.html#/x"; a leading "/" is dropped first.
std::string app_url(std::string_view relative);
// True for addresses of our own origin ("orvela://app/..."), compared case-insensitively on the
// scheme and host the way a URL parser would.
bool is_app_url(std::string_view url);
// True for http:// and https:// addresses with a host: the web addresses a web view may hand on.
bool is_openable_url(std::string_view url);
// What goes to the system's default handler when asked to open it (a link for a new window, the
// tray's web site): web addresses as above, and mail and telephone addresses ("mailto:",
// "tel:") for the mail program and the dialler. Nothing else: no file:, javascript: or other
// scheme, and nothing with spaces or control characters a handler could split or misread.
bool is_system_handler_url(std::string_view url);

enum class NavigationDecision { allow, open_externally, refuse };
// Top-level and frame navigations stay inside our origin; http(s) links go to the default
// handler; everything else (about:blank, file:, data:, javascript:, other schemes) is refused:
// a blank top frame would leave the window empty with no way back to our pages.
NavigationDecision decide_navigation(std::string_view url);

}  // namespace orvela::platform
