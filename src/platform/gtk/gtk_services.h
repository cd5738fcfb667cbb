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

// The listening end of the single-instance socket, holding its lock; closing it releases both.
class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
};

// Folders the single-instance files may live in, most preferred first.
struct InstanceFolderCandidates {
  std::string runtime_dir;  // $XDG_RUNTIME_DIR: used as it is, only when it is private already
  std::string temp_dir;     // <temp_dir>/orvela-<uid> is made for the purpose
  std::string cache_dir;    // <cache_dir>/orvela is made for the purpose
};

// The candidates this process sees in its environment.
InstanceFolderCandidates instance_folder_candidates();

// Whether `path` is a folder (not a link) that `owner` owns and nobody else may enter.
bool folder_is_private(const std::string& path, uid_t owner);

// The first candidate that is private to `owner` (a folder made for the purpose is created 0700,
// or narrowed to 0700 when it is already the owner's) and short enough for a socket address.
// An error when none is.
Result<std::string> private_instance_folder(const InstanceFolderCandidates& candidates, uid_t owner = getuid());

// The part of the file names that stands for instance `name`: the name itself when it is a plain
// file name of at most 40 characters, else a digest of it (so a name never reaches another folder).
std::string instance_file_stem(const std::string& name);

// Claims instance `name` in `folder` (a private one): whoever holds the lock file
// orvela-instance.<stem>.lock is the first instance and listens on orvela-instance.<stem>.sock.
// Answers the listener when this process takes the lock, or nullptr after handing `args` and the
// working directory to the holder. A socket left by a holder that ended is replaced; a start that
// finds the lock held waits (a few seconds at most) for the holder to listen. Both ends check that
// the other runs for `owner`: the first instance's callback (on the main thread) hears only such
// peers, and a listener of anyone else is handed nothing; this process then runs as an instance of
// its own, with no listener.
Result<std::unique_ptr<SingleInstance>> claim_instance_socket(const std::string& folder, const std::string& name,
                                                               const std::vector<std::string>& args,
                                                               std::function<void(const SecondInstance&)> on_second,
                                                               uid_t owner = getuid());

// The same in this user's private folder (private_instance_folder of the environment's
// candidates). When no folder can be made private the process runs as an instance of its own.
Result<std::unique_ptr<SingleInstance>> claim_instance_socket(const std::string& name,
                                                               const std::vector<std::string>& args,
                                                               std::function<void(const SecondInstance&)> on_second);

// True inside a sandboxed package (Flatpak, Snap).
bool running_from_sandboxed_package();

}  // namespace orvela::platform::gtk
