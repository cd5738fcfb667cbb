#pragma once
// How the tray code treats failures of platform calls.
#include <cstdlib>
#include <string_view>

#include "platform/app.h"

namespace orvela::tray {

// Window, tray and menu operations fail softly: the user sees nothing and the next step runs.
inline void ignore_failure(const platform::Status&) {}

// What cannot be carried on from (no thread for the ticker, no icon for the tray) stops the
// process with a message on the error stream.
[[noreturn]] inline void fatal_error(platform::App& app, std::string_view message) {
  app.print_err(message);
  std::abort();
}

}  // namespace orvela::tray
