/*
 * Puts three desktop facilities behind the platform's interfaces: a desktop entry file for start
 * at login, GTK dialogs shown through posted work, and a lock file with a Unix socket for the
 * single instance. Autostart calls act on the file at once, while dialogs return and answer later
 * through a callback. A claim finds a private folder, then tries the lock in a loop: the winner
 * listens, and a loser sends its arguments as JSON and closes, which ends the message. The
 * listener collects those bytes on the main loop and passes them to its callback.
 */
#include "platform/gtk/gtk_services.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/autostart_entry.h"

namespace orvela::platform::gtk {

// --- start at login ------------------------------------------------------------------------------
namespace {
// Remembers only the two names: each call goes to the entry file itself, so a change made by
// another program is seen by the next is_enabled().
class XdgAutostart final : public AutostartStore {
 public:
  XdgAutostart(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}

  Result<bool> is_enabled() override {
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path().c_str(), &contents, &length, &error)) {
      // No file, or a folder in its place, means not enabled; other read failures are reported as
      // errors. The message is copied before g_error_free because the error owns its text.
      const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT) ||
                           g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_ISDIR);
      std::string message = error->message;
      g_error_free(error);
      if (missing) return false;
      return make_error(message);
    }
    const bool on = starts_at_login(std::string_view(contents, length));
    g_free(contents);
    return on;
  }

  Result<std::string> enable() override {
    gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
    if (!exe) return make_error("cannot find the running executable");
    std::string exe_path = exe;
    g_free(exe);
    // A Linux path is plain bytes, but a desktop entry is UTF-8 text, so any other path is refused
    // before anything is written.
    if (!g_utf8_validate(exe_path.c_str(), -1, nullptr)) return make_error("executable path is not valid text");
    const std::string dir = folder();
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return make_error("cannot create " + dir + ": " + std::strerror(errno));
    const std::string text = autostart_entry_text(name_, exe_path);
    GError* error = nullptr;
    // g_file_set_contents writes a temporary file and renames it over the old entry, so a reader
    // finds either the old text or the new one, not half of it.
    if (!g_file_set_contents(path().c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
      std::string message = error->message;
      g_error_free(error);
      return make_error(message);
    }
    return exe_path;
  }

  Status disable() override {
    if (::unlink(path().c_str()) != 0) return make_error(std::strerror(errno));
    return {};
  }

 private:
  std::string folder() const { return std::string(g_get_user_config_dir()) + "/autostart"; }
  std::string path() const { return folder() + "/" + id_ + ".desktop"; }
  std::string id_;
  std::string name_;
};

// --- dialogs -------------------------------------------------------------------------------------
class GtkDialogs final : public Dialogs {
 public:
  GtkDialogs(std::function<Status(std::function<void()>)> post, std::function<GtkWindow*(const std::string&)> window_of)
      : post_(std::move(post)), window_of_(std::move(window_of)) {}

  // The arguments are copied into the posted work, which may run after this call has returned. The
  // callback ignores the response code, so closing the window counts as much as pressing OK.
  void message(std::string title, std::string text, MessageKind kind, std::function<void()> done) override {
    (void)post_([title, text, kind, done] {
      const GtkMessageType type = kind == MessageKind::error     ? GTK_MESSAGE_ERROR
                                  : kind == MessageKind::warning ? GTK_MESSAGE_WARNING
                                                                 : GTK_MESSAGE_INFO;
      GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", text.c_str());
      gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
      auto* callback = new std::function<void(int)>([done](int) {
        if (done) done();
      });
      connect_response(dialog, callback);
      gtk_widget_show(dialog);
    });
  }

  void confirm(std::string title, std::string text, std::function<void(Result<bool>)> done) override {
    (void)post_([title, text, done] {
      GtkWidget* dialog =
          gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, "%s", text.c_str());
      gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
      auto* callback = new std::function<void(int)>([done](int response) {
        if (done) done(response == GTK_RESPONSE_OK);
      });
      connect_response(dialog, callback);
      gtk_widget_show(dialog);
    });
  }

  void save(SaveDialogOptions options, std::function<void(Result<std::optional<std::string>>)> done) override {
    choose(GTK_FILE_CHOOSER_ACTION_SAVE, options, done);
  }

  void open(std::string title, std::function<void(Result<std::optional<std::string>>)> done) override {
    choose(GTK_FILE_CHOOSER_ACTION_OPEN, SaveDialogOptions{std::move(title), {}, {}, {}}, done);
  }

 private:
  // Takes ownership of callback. GLib deletes it through the closure's destroy notify once
  // gtk_widget_destroy has dropped the handler; the closure stays alive while it runs, so the
  // function is not freed during its own call.
  static void connect_response(GtkWidget* dialog, std::function<void(int)>* callback) {
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
          (*static_cast<std::function<void(int)>*>(data))(response);
          gtk_widget_destroy(GTK_WIDGET(d));
        }),
        callback, [](gpointer data, GClosure*) { delete static_cast<std::function<void(int)>*>(data); },
        GConnectFlags(0));
  }

  // The posted work captures this to reach window_of_, so the object must still exist when the
  // work runs. The options and done are copied because the references may be gone by then.
  void choose(GtkFileChooserAction action, const SaveDialogOptions& options,
              const std::function<void(Result<std::optional<std::string>>)>& done) {
    (void)post_([this, action, options, done] {
      GtkWindow* parent = options.parent.empty() ? nullptr : window_of_(options.parent);
      GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
          options.title.c_str(), parent, action, action == GTK_FILE_CHOOSER_ACTION_SAVE ? "保存" : "打开", "取消");
      // open() fills in only the title, so its chooser has no parent and is not modal.
      gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), parent != nullptr);
      if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
        gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
        // The folder is set first: setting it does not touch the name field.
        if (!options.folder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), options.folder.c_str());
        if (!options.name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), options.name.c_str());
      }
      auto* callback = new std::function<void(GtkNativeDialog*, int)>([done](GtkNativeDialog* d, int response) {
        std::optional<std::string> path;
        if (response == GTK_RESPONSE_ACCEPT) {
          // Null when the chosen file has no local path; done then gets an empty optional, the
          // same answer as for a cancelled dialog.
          if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
            path = file;
            g_free(file);
          }
        }
        if (done) done(path);
      });
      g_signal_connect_data(
          chooser, "response", G_CALLBACK(+[](GtkNativeDialog* d, int response, gpointer data) {
            (*static_cast<std::function<void(GtkNativeDialog*, int)>*>(data))(d, response);
            g_object_unref(d);
          }),
          callback, [](gpointer data, GClosure*) { delete static_cast<std::function<void(GtkNativeDialog*, int)>*>(data); },
          GConnectFlags(0));
      gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    });
  }

  std::function<Status(std::function<void()>)> post_;
  std::function<GtkWindow*(const std::string&)> window_of_;
};

// --- single instance -----------------------------------------------------------------------------
constexpr gsize kMaxHandOver = gsize{64} * 1024;
// A second start writes its few hundred bytes at once; a peer slower than this is dropped.
constexpr guint kHandOverDeadlineMs = 2000;

class SocketInstance;

// Whether the process at the other end of `connection` runs as `owner` (its credentials as the
// kernel gave them when it connected or listened).
bool peer_runs_for(GSocketConnection* connection, uid_t owner) {
  GCredentials* credentials = g_socket_get_credentials(g_socket_connection_get_socket(connection), nullptr);
  const bool same = credentials && g_credentials_get_unix_user(credentials, nullptr) == owner;
  if (credentials) g_object_unref(credentials);
  return same;
}

// A program that runs alone (another user's program answered on its name, or it has no private
// folder): it listens to nobody.
class AloneInstance final : public SingleInstance {};

// One incoming hand-over, read without blocking the main loop: bounded in size and in time.
struct HandOver {
  SocketInstance* owner;  // null once the listener is gone
  GSocketConnection* connection;
  // Cancelled by the deadline or by the listener's destructor; either way the pending read ends
  // with an error and its callback does the cleaning up.
  GCancellable* cancel = g_cancellable_new();
  // GLib source id of the timeout, 0 when none is pending: finish() must not remove a source that
  // has already fired.
  guint deadline = 0;
  std::string text;
  // The asynchronous read writes here, so a HandOver must stay allocated until on_read has been
  // called.
  char buffer[4096];
};

// Owns the service, the lock descriptor and the socket file. GLib's signal handler and the pending
// hand-overs hold its plain address, so it cannot be copied.
class SocketInstance final : public SingleInstance {
 public:
  SocketInstance(GSocketService* service, int lock, std::string socket_path, uid_t owner,
                 std::function<void(const SecondInstance&)> on_second)
      : service_(service),
        lock_(lock),
        socket_path_(std::move(socket_path)),
        owner_(owner),
        on_second_(std::move(on_second)) {
    g_signal_connect(service_, "incoming", G_CALLBACK(&SocketInstance::on_incoming), this);
    g_socket_service_start(service_);
  }
  ~SocketInstance() override {
    // Cancelling does not free anything during this loop: on_read comes later from the main loop,
    // when this object is gone. The cleared owner then keeps finish() away from pending_ and
    // on_second_.
    for (HandOver* h : pending_) {
      h->owner = nullptr;  // the read's callback still runs and frees it
      g_cancellable_cancel(h->cancel);
    }
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
    // The path goes while the lock is still held, so it never removes a successor's socket.
    ::unlink(socket_path_.c_str());
    ::close(lock_);
  }
  SocketInstance(const SocketInstance&) = delete;
  SocketInstance& operator=(const SocketInstance&) = delete;

 private:
  // The folder is private, but a peer's user is checked all the same (root may connect anywhere).
  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self) {
    auto* instance = static_cast<SocketInstance*>(self);
    if (!peer_runs_for(connection, instance->owner_)) return TRUE;
    auto* h = new HandOver{instance, G_SOCKET_CONNECTION(g_object_ref(connection))};
    instance->pending_.insert(h);
    // The timer covers the whole hand-over and is not restarted by a read, so a peer sending one
    // byte a second is cut off after 2 seconds too. It cancels instead of freeing, because a read
    // may still be writing into h.
    h->deadline = g_timeout_add(kHandOverDeadlineMs, +[](gpointer data) -> gboolean {
      auto* late = static_cast<HandOver*>(data);
      late->deadline = 0;
      g_cancellable_cancel(late->cancel);
      return G_SOURCE_REMOVE;
    }, h);
    read_more(h);
    return TRUE;
  }

  static void read_more(HandOver* h) {
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(h->connection));
    g_input_stream_read_async(in, h->buffer, sizeof h->buffer, G_PRIORITY_DEFAULT, h->cancel, &on_read, h);
  }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    auto* h = static_cast<HandOver*>(data);
    // Above 0 is data, 0 is the peer's close, and -1 is an error or a cancellation. Only the close
    // makes a hand-over complete.
    const gssize got = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
    if (got > 0 && h->owner) {
      h->text.append(h->buffer, static_cast<std::size_t>(got));
      // Checked after appending, so the text can grow to 65536 + 4096 bytes before it is dropped.
      // Sixteen full reads give exactly 65536, which is still accepted if the peer then closes;
      // one byte more is not.
      if (h->text.size() <= kMaxHandOver) {
        read_more(h);
        return;
      }
    }
    finish(h, got == 0);
  }

  // Ends one hand-over; a complete one (the peer closed its end in time) is delivered.
  static void finish(HandOver* h, bool complete) {
    if (h->deadline) g_source_remove(h->deadline);
    SocketInstance* owner = h->owner;
    if (owner) owner->pending_.erase(h);
    g_io_stream_close_async(G_IO_STREAM(h->connection), G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
    g_object_unref(h->connection);
    g_object_unref(h->cancel);
    // The text is moved out and h freed first, so by the time the callback runs this hand-over is
    // gone from pending_ and from memory.
    std::string text = std::move(h->text);
    delete h;
    if (!complete || !owner) return;
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return;
    SecondInstance second;
    try {
      // A missing key takes the default, but a value of the wrong type throws. A message with args
      // ["x"] and no cwd is delivered with an empty cwd, while one whose args is 5 is dropped.
      second.args = parsed.value("args", std::vector<std::string>{});
      second.cwd = parsed.value("cwd", std::string());
    } catch (const nlohmann::json::exception&) {
      return;
    }
    if (owner->on_second_) owner->on_second_(second);
  }

  GSocketService* service_;
  int lock_;
  std::string socket_path_;
  uid_t owner_;
  std::function<void(const SecondInstance&)> on_second_;
  std::set<HandOver*> pending_;
};

// How long a start waits for the lock's holder to listen, and how often it looks.
constexpr gint64 kReachFirstUs = gint64{5} * G_USEC_PER_SEC;
constexpr gulong kReachAgainUs = gulong{20} * 1000;
// Leaves room for the 33 characters of a digest stem. Where sun_path has 108 bytes, as on Linux,
// kMaxFolder comes to 108 - 1 - 17 - 40 - 5 = 45 characters.
constexpr std::size_t kMaxPlainStem = 40;
// "/orvela-instance." + a stem + ".sock" must fit a socket address with its final NUL.
constexpr std::size_t kMaxFolder = sizeof(sockaddr_un::sun_path) - 1 - 17 - kMaxPlainStem - 5;

// ASCII only, whatever the locale. The slash is left out, so a name cannot lead into another
// folder, and so is the ~ that marks a digest.
bool plain_file_name_char(char c) {
  return g_ascii_isalnum(c) || c == '.' || c == '_' || c == '-';
}

// A folder this program makes for itself: created 0700 when missing, narrowed to 0700 when it is
// already the owner's; whether it is private then.
bool make_private_folder(const std::string& path, uid_t owner) {
  // EEXIST only says that something has this name; it may be a link, a file or another user's
  // folder, so the checks below run in both cases.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != owner) return false;
  // A folder of mode 0755 gives 0755 & 077 = 055 and is narrowed; 0700 gives 0 and is left alone.
  // The final call reads owner and mode afresh.
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
  return folder_is_private(path, owner);
}

// Hands `args` and the working directory to the listener at the other end of `connection`, when
// it runs for `owner`. Answers whether it did.
Result<bool> hand_over(GSocketConnection* connection, const std::vector<std::string>& args, uid_t owner) {
  if (!peer_runs_for(connection, owner)) {
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return false;
  }
  gchar* cwd = g_get_current_dir();
  const std::string text = nlohmann::json{{"args", args}, {"cwd", cwd ? cwd : ""}}.dump();
  g_free(cwd);
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  gsize written = 0;
  GError* error = nullptr;
  const bool sent = g_output_stream_write_all(out, text.data(), text.size(), &written, nullptr, &error);
  // The close is part of the message: the listener delivers only once it has read the end of the
  // stream, and until then its deadline keeps running.
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  if (!sent) {
    std::string message = error ? error->message : "write failed";
    g_clear_error(&error);
    return make_error("single instance: " + message);
  }
  return true;
}

// Listens on `socket_path` for the holder of `lock`; a socket file there is a former holder's.
Result<std::unique_ptr<SingleInstance>> listen_as_first(int lock, const std::string& socket_path, uid_t owner,
                                                        std::function<void(const SecondInstance&)> on_second) {
  ::unlink(socket_path.c_str());
  GSocketAddress* address = g_unix_socket_address_new(socket_path.c_str());
  GSocketService* service = g_socket_service_new();
  GError* error = nullptr;
  const bool bound = g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                                   G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error);
  g_object_unref(address);
  // The reason can come from either call: error is set when binding failed, errno when only chmod
  // did. Closing the lock on this path lets another start become the first.
  if (!bound || ::chmod(socket_path.c_str(), 0600) != 0) {
    std::string message = error ? error->message : std::strerror(errno);
    g_clear_error(&error);
    g_object_unref(service);
    ::unlink(socket_path.c_str());
    ::close(lock);
    return make_error("single instance: " + message);
  }
  return std::unique_ptr<SingleInstance>(
      std::make_unique<SocketInstance>(service, lock, socket_path, owner, std::move(on_second)));
}

// GLib sets up a type's class on its first use. Starts racing in one process (threads of a test,
// a library starting us twice) each set up the socket classes at once, and GLib can deadlock there:
// one thread adds an interface to a type while another initialises a class that needs it. The
// classes are set up once here, under C++'s own once, before any start touches a socket.
void set_up_socket_classes() {
  // The initialiser of a local static runs once, and threads arriving meanwhile wait for it, so no
  // caller goes on with the classes half set up.
  static const bool ready = [] {
    for (const GType type : {G_TYPE_SOCKET, G_TYPE_SOCKET_CLIENT, G_TYPE_SOCKET_SERVICE, G_TYPE_SOCKET_LISTENER,
                             G_TYPE_SOCKET_CONNECTION, G_TYPE_UNIX_CONNECTION, G_TYPE_UNIX_SOCKET_ADDRESS}) {
      g_type_class_ref(type);  // held for the process's life: the classes are never torn down
    }
    return true;
  }();
  static_cast<void>(ready);
}

// Null when nobody answers, be it that no socket file exists yet or that its holder has ended; the
// claim then looks again. Otherwise the caller owns the reference.
GSocketConnection* connect_to(const std::string& socket_path) {
  GSocketAddress* address = g_unix_socket_address_new(socket_path.c_str());
  GSocketClient* client = g_socket_client_new();
  // The timeout stays with the connection's socket, so it bounds the write in hand_over() as well.
  g_socket_client_set_timeout(client, 5);  // a stuck first instance does not hold this start forever
  GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
  g_object_unref(address);
  g_object_unref(client);
  return connection;
}
}  // namespace

std::unique_ptr<AutostartStore> make_xdg_autostart(std::string application_id, std::string application_name) {
  return std::make_unique<XdgAutostart>(std::move(application_id), std::move(application_name));
}

std::unique_ptr<Dialogs> make_gtk_dialogs(std::function<Status(std::function<void()>)> post,
                                          std::function<GtkWindow*(const std::string&)> window_of) {
  return std::make_unique<GtkDialogs>(std::move(post), std::move(window_of));
}

InstanceFolderCandidates instance_folder_candidates() {
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  return {runtime ? runtime : "", g_get_tmp_dir(), g_get_user_cache_dir()};
}

// lstat looks at a link itself and not at its target, so even a link to a private folder is
// refused. Mode 0700 passes; 0750 leaves 050 under the mask and fails.
bool folder_is_private(const std::string& path, uid_t owner) {
  struct stat st {};
  return !path.empty() && path.front() == '/' && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == owner && (st.st_mode & 077) == 0;
}

Result<std::string> private_instance_folder(const InstanceFolderCandidates& candidates, uid_t owner) {
  auto fits = [](const std::string& path) { return !path.empty() && path.front() == '/' && path.size() <= kMaxFolder; };
  if (fits(candidates.runtime_dir) && folder_is_private(candidates.runtime_dir, owner)) return candidates.runtime_dir;
  // For user 1000 and /tmp this is /tmp/orvela-1000, 16 characters. The number keeps the users of
  // a shared folder apart.
  const std::string temp = candidates.temp_dir + "/orvela-" + std::to_string(owner);
  if (fits(temp) && make_private_folder(temp, owner)) return temp;
  const std::string cache = candidates.cache_dir + "/orvela";
  // make_private_folder() creates a single level, so the cache folder itself has to exist first.
  if (fits(cache) && g_mkdir_with_parents(candidates.cache_dir.c_str(), 0700) == 0 &&
      make_private_folder(cache, owner)) {
    return cache;
  }
  return make_error("no private folder for the single-instance socket (tried " + candidates.runtime_dir + ", " +
                    temp + ", " + cache + ")");
}

std::string instance_file_stem(const std::string& name) {
  const bool plain = !name.empty() && name.size() <= kMaxPlainStem && name.front() != '.' &&
                     std::all_of(name.begin(), name.end(), plain_file_name_char);
  if (plain) return name;
  // SHA-256 gives 64 hex characters; the first 32 with the ~ in front make 33, within
  // kMaxPlainStem. Empty names, names such as a/b and names starting with a dot end up here.
  gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(name.data()),
                                              name.size());
  // "~" never starts a plain stem, so a digest never meets a name.
  std::string stem = "~" + std::string(digest, 32);
  g_free(digest);
  return stem;
}

Result<std::unique_ptr<SingleInstance>> claim_instance_socket(const std::string& folder, const std::string& name,
                                                               const std::vector<std::string>& args,
                                                               std::function<void(const SecondInstance&)> on_second,
                                                               uid_t owner) {
  set_up_socket_classes();
  const std::string base = folder + "/orvela-instance." + instance_file_stem(name);
  const std::string lock_path = base + ".lock";
  const std::string socket_path = base + ".sock";
  const gint64 give_up = g_get_monotonic_time() + kReachFirstUs;
  for (;;) {
    // O_CLOEXEC keeps the descriptor out of programs started later, which could otherwise hold the
    // lock after this process ends. The lock file is left in place: were it deleted, two starts
    // could each lock a different file of the same name.
    const int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return make_error("single instance: " + lock_path + ": " + std::strerror(errno));
    // The kernel drops the lock when its holder ends, even by a crash, so whoever gets it may
    // replace the socket file. on_second is moved only on this path, which returns, so a later
    // round still has it.
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return listen_as_first(lock, socket_path, owner, std::move(on_second));
    const int held = errno;
    ::close(lock);
    if (held != EWOULDBLOCK) return make_error("single instance: " + lock_path + ": " + std::strerror(held));

    // The holder listens once it has bound; until then (or after it ended) nobody answers.
    if (GSocketConnection* connection = connect_to(socket_path)) {
      auto handed = hand_over(connection, args, owner);
      g_object_unref(connection);
      if (!handed) return Error{handed.error()};
      // A non-null instance tells the caller to carry on running; the null one below tells it that
      // its arguments were delivered.
      if (!handed.value()) return std::unique_ptr<SingleInstance>(std::make_unique<AloneInstance>());
      return std::unique_ptr<SingleInstance>();
    }
    // Checked after an attempt, so at least one is made. Each round tries the lock again, so when
    // the holder ends meanwhile this process takes its place.
    if (g_get_monotonic_time() >= give_up) return make_error("single instance: the running instance does not answer");
    g_usleep(kReachAgainUs);
  }
}

Result<std::unique_ptr<SingleInstance>> claim_instance_socket(const std::string& name,
                                                               const std::vector<std::string>& args,
                                                               std::function<void(const SecondInstance&)> on_second) {
  auto folder = private_instance_folder(instance_folder_candidates());
  if (!folder) {
    g_printerr("%s; running without single instance\n", folder.error().c_str());
    return std::unique_ptr<SingleInstance>(std::make_unique<AloneInstance>());
  }
  return claim_instance_socket(folder.value(), name, args, std::move(on_second));
}

// One sign is enough, and the variables count as soon as they are set, even to nothing.
bool running_from_sandboxed_package() {
  return g_getenv("FLATPAK_ID") != nullptr || g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS) ||
         g_getenv("SNAP") != nullptr;
}

}  // namespace orvela::platform::gtk
