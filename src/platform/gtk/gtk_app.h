#pragma once
// The desktop backend: GTK 3 windows with WebKitGTK 4.1 web views sharing one web context with
// persistent website data, the application's own scheme served from memory, a status icon,
// native dialogs, XDG start at login and a single-instance socket.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"

namespace orvela::platform::gtk {

// One answer of the application's scheme.
struct SchemeResponse {
  std::vector<std::uint8_t> bytes;
  std::string content_type;
};

struct Options {
  std::string application_name = "Orvela";  // also the WebDriver browser name
  std::string application_id;                // names the data folders and the start-at-login entry
  int version_major = 0, version_minor = 0, version_patch = 0;
  // Answers a request path of orvela://app/ (percent-escapes as received); nothing is a 404.
  std::function<std::optional<SchemeResponse>(std::string_view path)> serve;
  RgbaImage default_window_icon;
  // WebDriver may drive the web views (desktop tests only; off in a normal run).
  bool automation = false;
  // Website data (local storage) lives here; empty: $ORVELA_DATA_DIR, else the user data folder.
  std::string data_dir;
};

// Initialises GTK on the calling thread, which becomes the main thread. Fails when no display
// can be opened.
Result<AppHandle> create_app(Options options);

}  // namespace orvela::platform::gtk
