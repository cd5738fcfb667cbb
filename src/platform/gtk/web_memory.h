#pragma once
// The desktop side of giving web memory back: the web extension each web process loads (found
// next to the program), the request to a page and its answer, and the user input that tells the
// shell whether the program is in use.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace orvela::platform::gtk {

using WebMemoryLog = std::function<void(const std::string& line)>;

// Has every web process the context starts from now on load the release extension from
// <folder of the running program>/web-extensions. When it is not there, `log` is told once and
// the program goes on without it (a release request is then answered by no one).
void load_web_memory_extension(WebKitWebContext* context, WebMemoryLog log);

// Asks the page in `view` to collect its JavaScript objects and give freed memory back. When the
// page answers and `report` is set, one line naming `label`, `reason`, how it collected and the
// private dirty memory before and after goes to `log`; a failed request always goes there, once
// per kind of failure for the program's life.
void request_web_memory_release(WebKitWebView* view, const std::string& label, const std::string& reason, bool report,
                                WebMemoryLog log);

// From now on notes the time (ms since the epoch) of every key, button, scroll, touch and pointer
// motion in any window of the program in `last_input_ms`, which must outlive the event loop.
// Call once, after GTK is initialised (GTK's own dispatch still handles every event).
void note_user_input(std::atomic<std::int64_t>* last_input_ms);

}  // namespace orvela::platform::gtk
