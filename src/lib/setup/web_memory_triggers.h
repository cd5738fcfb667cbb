#pragma once
// When the shell asks the web engine to give memory back: the JavaScript engine keeps what its
// collections freed and collects rarely on a machine with much memory, so a program kept open
// all day holds the high-water mark of its busiest moment. A collection is asked for a short
// while after the main window is hidden to the tray (once per hiding; a show before the delay
// cancels it) and after a period without user input (once per quiet period; only new input
// makes another one due). Either release also counts for the quiet period it falls in.
#include <string_view>

#include "platform/app.h"
#include "platform/web_memory_release.h"

namespace orvela::setup {

inline constexpr std::string_view kReleaseReasonHidden = "window hidden";
inline constexpr std::string_view kReleaseReasonIdle = "idle";

// Starts both triggers for `app` (main thread, once): takes the app's window visibility hook and
// checks for idleness on the app's clock. Nothing starts when the settings turn it off.
void start_web_memory_triggers(const platform::AppHandle& app, const platform::WebMemoryReleaseSettings& settings);

}  // namespace orvela::setup
