#pragma once
// System services of the desktop backend that need no window: start at login, dialogs,
// single instance, package identity.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "platform/app.h"

// GTK's own struct tag, declared here so that users of this header need no GTK header.
typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier)

namespace orvela::platform::gtk {

// Start-at-login entry under $XDG_CONFIG_HOME/autostart (or ~/.config/autostart), named after
// the application identifier.
std::unique_ptr<AutostartStore> make_xdg_autostart(std::string application_id, std::string application_name);

// Native dialogs; `post` hands work to the main thread, where `window_of` answers the window of a
// label (null when there is none) that a dialog is made modal to.
std::unique_ptr<Dialogs> make_gtk_dialogs(std::function<Status(std::function<void()>)> post,
                                          std::function<GtkWindow*(const std::string&)> window_of);

// The listening end of the single-instance socket; closing it releases the name.
class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
};

// Binds the abstract socket named after `name` and `owner`, the user this program runs for.
// Answers the listener when this process is the first, or nullptr after handing `args` and the
// working directory to the first. Both ends check that the other runs for `owner`: the first
// instance's callback (on the main thread) hears only such peers, and a name held by anyone else
// is handed nothing; this process then runs as an instance of its own, with no listener.
Result<std::unique_ptr<SingleInstance>> claim_instance_socket(const std::string& name,
                                                               const std::vector<std::string>& args,
                                                               std::function<void(const SecondInstance&)> on_second,
                                                               uid_t owner = getuid());

// True inside a sandboxed package (Flatpak, Snap).
bool running_from_sandboxed_package();

}  // namespace orvela::platform::gtk
