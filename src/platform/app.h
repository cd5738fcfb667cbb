#pragma once
// The application as the shell sees it: windows with web views, the event loop, tray, menus,
// monitors, single instance, start at login, dialogs, clock and threads.
//
// Threads: every method of App, Window, MenuEntry and TrayIcon may be called from any thread.
// Called on the main thread it takes effect at once; called on another thread it is handed to
// the main thread and the caller waits for the result, unless the method says it is queued.
// Never call one while holding a lock that the main thread may be waiting for. Once the event
// loop has ended, calls from other threads fail with an error instead of waiting.
//
// Backends: src/platform/gtk (the desktop) and src/platform/headless (tests). Shell code links
// only to this interface.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/result.h"
#include "platform/types.h"

namespace orvela::platform {

class App;
using AppHandle = std::shared_ptr<App>;

// Name of the single-instance lock: ORVELA_INSTANCE from the environment when set and not empty
// (parallel test runs), else `name`.
std::string effective_instance_name(std::string name);

// The refusals every backend gives in the same words; the base class checks them, so a rule that
// holds on the headless backend holds on the desktop one.
namespace refusal {
inline constexpr const char* loop_gone = "event loop is gone";
inline constexpr const char* window_closed = "window is closed";
inline constexpr const char* no_window_label = "a window needs a label";
inline constexpr const char* bad_tray_icon = "tray icon image has the wrong size";
inline constexpr const char* bad_icon = "icon image has the wrong size";
inline constexpr const char* tray_exists = "the tray icon already exists";
inline constexpr const char* not_check_item = "not a check item";
inline constexpr const char* separator_text = "a separator has no text";
inline constexpr const char* not_openable = "only http, https, mailto and tel addresses are opened";
inline constexpr const char* instance_claimed = "single instance already claimed";
std::string label_taken(std::string_view label);  // "a window labelled <label> already exists"
}  // namespace refusal

// A top-level window holding one web view. A handle outlives its window: operations on a
// closed window fail with an error text.
//
// The public methods are the same for every backend: each runs on the main thread, refuses a
// closed window, then calls the backend's hook of the same name (`do_show` for `show`).
class Window {
 public:
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  const std::string& label() const { return label_; }

  Status show();
  Status hide();
  Status unminimize();
  Status set_focus();
  // Queued: succeeds once the close is handed to the event loop; the window goes afterwards.
  // A close requested by code is never offered to the close-request hook.
  Status close();
  // Queued: starts evaluating a script in the window's page; fails only when it cannot start.
  Status eval(std::string script);

  // Called on the main thread when the user (title bar, window manager) asks to close the
  // window; returning true keeps the window open. One hook per window; a new one replaces it.
  void set_close_requested_hook(std::function<bool()> prevent_close);

  Result<bool> is_visible();
  Result<bool> is_minimized();

 protected:
  Window(std::weak_ptr<App> app, std::string label) : app_(std::move(app)), label_(std::move(label)) {}
  // Hooks: called on the main thread, only while is_open() answers true.
  virtual bool is_open() const = 0;
  virtual Status do_show() = 0;
  virtual Status do_hide() = 0;
  virtual Status do_unminimize() = 0;
  virtual Status do_set_focus() = 0;
  virtual Status do_close() = 0;
  virtual Status do_eval(std::string script) = 0;
  virtual bool do_is_visible() = 0;
  virtual bool do_is_minimized() = 0;
  // The user asks to close: answers whether the close-request hook keeps the window (main thread).
  bool close_request_keeps_open();
  bool has_close_hook() const;

 private:
  template <class R, class F>
  R while_open(F&& f);
  std::weak_ptr<App> app_;
  std::string label_;
  mutable std::mutex hook_mutex_;
  std::function<bool()> close_hook_;
};
using WindowHandle = std::shared_ptr<Window>;

// One entry of a menu. Identifiers are chosen by the shell and reported by menu events;
// submenus without an identifier get one assigned ("submenu-N"). Every call runs on the main
// thread; texts of separators and marks of anything but check items are refused here, for
// every backend.
class MenuEntry {
 public:
  enum class Kind { item, check, submenu, separator };
  virtual ~MenuEntry() = default;
  MenuEntry(const MenuEntry&) = delete;
  MenuEntry& operator=(const MenuEntry&) = delete;
  Kind kind() const { return kind_; }
  const std::string& id() const { return id_; }
  Status set_text(std::string text);
  Status set_enabled(bool enabled);
  Status set_checked(bool checked);  // check items only
  Result<bool> is_checked();         // check items only

 protected:
  MenuEntry(std::weak_ptr<App> app, Kind kind, std::string id)
      : app_(std::move(app)), kind_(kind), id_(std::move(id)) {}
  virtual Status do_set_text(std::string text) = 0;
  virtual Status do_set_enabled(bool enabled) = 0;
  virtual Status do_set_checked(bool checked) = 0;
  virtual bool do_is_checked() = 0;

 private:
  std::weak_ptr<App> app_;
  Kind kind_;
  std::string id_;
};
using MenuEntryHandle = std::shared_ptr<MenuEntry>;

// The description a menu entry is created from.
struct MenuEntrySpec {
  MenuEntry::Kind kind = MenuEntry::Kind::item;
  std::string id;
  std::string text;
  bool enabled = true;
  bool checked = false;                   // check items
  std::vector<MenuEntryHandle> children;  // submenus, in order
};

class Menu {
 public:
  virtual ~Menu() = default;
  const std::vector<MenuEntryHandle>& entries() const { return entries_; }

 protected:
  explicit Menu(std::vector<MenuEntryHandle> entries) : entries_(std::move(entries)) {}

 private:
  std::vector<MenuEntryHandle> entries_;
};
using MenuHandle = std::shared_ptr<Menu>;

// Menu events carry the identifier of the activated entry. A check item turns its own mark over
// before its event is delivered; disabled entries deliver no event.
using MenuEventHandler = std::function<void(const std::string& id)>;
using TrayIconEventHandler = std::function<void(const TrayIconEvent&)>;

struct TrayOptions {
  RgbaImage icon;
  std::string tooltip;
  MenuHandle menu;
  bool menu_on_left_click = false;  // the menu opens on the right button only unless set
  MenuEventHandler on_menu_event;
  TrayIconEventHandler on_icon_event;
};

// The notification-area icon. It may exist without being visible (no tray host). Calls run on
// the main thread; an image of the wrong size is refused here, for every backend.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  Status set_tooltip(std::string text);
  Status set_icon(RgbaImage image);
  Status set_title(std::string text);

 protected:
  explicit TrayIcon(std::weak_ptr<App> app) : app_(std::move(app)) {}
  virtual Status do_set_tooltip(std::string text) = 0;
  virtual Status do_set_icon(RgbaImage image) = 0;
  virtual Status do_set_title(std::string text) = 0;

 private:
  std::weak_ptr<App> app_;
};
using TrayIconHandle = std::shared_ptr<TrayIcon>;

// Start-at-login entry of the current user.
class AutostartStore {
 public:
  virtual ~AutostartStore() = default;
  // True when an entry exists and reads as a launcher entry; its target is not compared.
  virtual Result<bool> is_enabled() = 0;
  // Writes the entry for the running executable; answers the executable path written.
  virtual Result<std::string> enable() = 0;
  // Removes the entry; fails when there was none or it cannot be removed.
  virtual Status disable() = 0;
};

// Wall clock and time zone. sleep_for blocks the calling (non-main) thread; the headless
// backend drives both from a virtual clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now_ms() = 0;  // milliseconds since the Unix epoch, UTC
  virtual int utc_offset_seconds(std::int64_t epoch_ms) = 0;  // of the local zone at that time
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
  LocalTime local_time(std::int64_t epoch_ms);
};

// Native dialogs. Each answers through its callback on the main thread, exactly once.
// A save dialog: it opens in `folder` with `name` alone in its name field, modal to the window
// labelled `parent` (none when that window is gone or the label is empty).
struct SaveDialogOptions {
  std::string title;
  std::string folder;
  std::string name;
  std::string parent;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void message(std::string title, std::string text, MessageKind kind, std::function<void()> done) = 0;
  virtual void confirm(std::string title, std::string text, std::function<void(Result<bool>)> done) = 0;
  // Answers the chosen path, or nothing when the user cancelled.
  virtual void save(SaveDialogOptions options, std::function<void(Result<std::optional<std::string>>)> done) = 0;
  virtual void open(std::string title, std::function<void(Result<std::optional<std::string>>)> done) = 0;
};

// What the first instance is told when another start of the program comes along.
struct SecondInstance {
  std::vector<std::string> args;
  std::string cwd;
};
enum class InstanceRole { primary, secondary };

// The public methods are the same for every backend and do the shared work: the checks every
// backend must refuse alike (loop gone, label or identifier taken, bad icon, address not
// http(s)), the move to the main thread, and the one guard that keeps exceptions out of the
// event loop. Then they call the backend's hook, named after the method (`do_create_window`).
class App : public std::enable_shared_from_this<App> {
 public:
  virtual ~App() = default;

  // --- event loop -----------------------------------------------------------------------------
  // Runs the event loop on the calling (main) thread until exit(); answers the exit code.
  int run() { return do_run(); }
  // Asks the loop to end with `code`; fails when the loop cannot be reached.
  Status exit(int code);
  // Queues `task` on the main thread without waiting; fails when the loop is gone. An exception
  // thrown by the task is reported on the error stream and goes no further.
  Status post(std::function<void()> task);
  // Runs `task` on the main thread after `delay` of the app's clock (guarded like post).
  Status schedule(std::chrono::milliseconds delay, std::function<void()> task);
  bool on_main_thread() const { return is_main_thread(); }

  // --- windows --------------------------------------------------------------------------------
  // Fails when the label is empty or taken, or the window cannot be built.
  Result<WindowHandle> create_window(WindowOptions options);
  WindowHandle window(std::string_view label);  // nullptr when there is none
  std::vector<std::string> window_labels();

  // --- page bridge ----------------------------------------------------------------------------
  // Delivers `payload_json` (a JSON text) as event `event` to every page, or to one window.
  // Pages receive it through window.__orvela.__emit(event, payload); see page_events.h.
  Status emit(std::string_view event, std::string_view payload_json);
  Status emit_to(std::string_view label, std::string_view event, std::string_view payload_json);
  // The handler that receives every message a page posts on the bridge channel.
  void set_page_message_handler(PageMessageHandler handler);
  // Adds a script injected at document start into the top frame of every page loaded afterwards.
  void add_user_script(std::string source);

  // --- tray and menus -------------------------------------------------------------------------
  // Fails when the identifier is already used by an entry of this app (see menu_ids.h).
  Result<MenuEntryHandle> create_menu_entry(MenuEntrySpec spec);
  Result<MenuHandle> create_menu(std::vector<MenuEntryHandle> entries);
  // One tray icon per app; its image must have the size it claims.
  Result<TrayIconHandle> create_tray(TrayOptions options);

  // --- web engine memory ----------------------------------------------------------------------
  // Asks the web process behind every window to collect its unreachable JavaScript objects now
  // and give what that freed back to the system, without waiting for the answers; `reason`
  // ("window hidden", "idle") names the cause in the line the desktop backend writes per
  // answering page when asked to (ORVELA_WEB_MEMORY_LOG=1). Fails only when it cannot start.
  Status release_web_memory(std::string reason);
  // The app clock's time (ms since the epoch) of the last key, button, scroll or pointer motion
  // in any window of the program; nothing before the first.
  std::optional<std::int64_t> last_user_input_ms();
  // Called on the main thread after code showed or hid a window (Window::show, Window::hide, a
  // close hook that hides instead): the label and whether it is now shown. One hook per app; a
  // new one replaces it.
  void set_window_visibility_hook(std::function<void(const std::string& label, bool visible)> hook);

  // --- system ---------------------------------------------------------------------------------
  // Nothing when the system names no primary monitor.
  Result<std::optional<Monitor>> primary_monitor();
  // Makes this process the single instance named `name` (the environment variable
  // ORVELA_INSTANCE, when set, replaces it). A secondary start hands its arguments and working
  // directory to the primary and answers `secondary`; the caller then ends with exit code 0.
  // The primary's callback runs on its main thread. Claimed once per app.
  Result<InstanceRole> claim_single_instance(std::string name, std::vector<std::string> args,
                                             std::function<void(const SecondInstance&)> on_second);
  AutostartStore& autostart() { return do_autostart(); }
  // True when the process runs from a sandboxed package rather than a plain installation.
  Result<bool> has_package_identity() { return do_has_package_identity(); }
  // Opens an http or https address with the user's default handler (argument vector, no shell).
  Status open_url(std::string url);
  Dialogs& dialogs() { return do_dialogs(); }
  Clock& clock() { return do_clock(); }
  // Starts a detached thread running `body`; fails when the thread cannot be created.
  Status spawn(std::function<void()> body) { return do_spawn(std::move(body)); }
  // Diagnostic lines on the standard output and error streams (a line end is added).
  void print_out(std::string_view line) { do_print_out(line); }
  void print_err(std::string_view line) { do_print_err(line); }

  // Runs `f`, reporting what it throws on the error stream instead of letting it go on: every
  // posted task and every toolkit callback runs inside it, since nothing may unwind through the
  // event loop's C frames. Answers whether `f` returned normally.
  template <class F>
  bool guard(F&& f) noexcept {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      report_escaped(e.what());
    } catch (...) {
      report_escaped("unknown exception");
    }
    return false;
  }

  // --- managed state, one instance per type ---------------------------------------------------
  // Registers `state` for type T; false (and nothing changes) when T already has one.
  template <class T>
  bool manage(std::shared_ptr<T> state) {
    std::lock_guard lock(state_mutex_);
    return managed_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(state))).second;
  }
  // The state registered for T, or nullptr.
  template <class T>
  std::shared_ptr<T> state() {
    std::lock_guard lock(state_mutex_);
    auto it = managed_.find(std::type_index(typeid(T)));
    return it == managed_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

 protected:
  App() = default;
  // Runs `work` on the main thread (at once when called there) and waits for it; false when the
  // loop is gone and `work` did not run.
  virtual bool run_on_main(const std::function<void()>& work) = 0;
  virtual bool is_main_thread() const = 0;
  virtual bool loop_gone() const = 0;

  // Hooks, one per public method. The ones that change state run on the main thread, after the
  // base's checks.
  virtual int do_run() = 0;
  virtual Status do_exit(int code) = 0;
  virtual Status do_post(std::function<void()> task) = 0;
  virtual Status do_schedule(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  virtual Result<WindowHandle> do_create_window(WindowOptions options) = 0;  // label free
  virtual WindowHandle do_window(std::string_view label) = 0;
  virtual std::vector<std::string> do_window_labels() = 0;
  virtual void do_set_page_message_handler(PageMessageHandler handler) = 0;
  virtual void do_add_user_script(std::string source) = 0;
  virtual Result<MenuEntryHandle> do_create_menu_entry(MenuEntrySpec spec) = 0;  // id claimed
  virtual Result<MenuHandle> do_create_menu(std::vector<MenuEntryHandle> entries) = 0;
  virtual Result<TrayIconHandle> do_create_tray(TrayOptions options) = 0;  // first, icon valid
  virtual Result<std::optional<Monitor>> do_primary_monitor() = 0;
  virtual Result<InstanceRole> do_claim_single_instance(std::string name, std::vector<std::string> args,
                                                        std::function<void(const SecondInstance&)> on_second) = 0;
  virtual AutostartStore& do_autostart() = 0;
  virtual Result<bool> do_has_package_identity() = 0;
  virtual Status do_open_url(std::string url) = 0;  // http or https
  virtual Dialogs& do_dialogs() = 0;
  virtual Clock& do_clock() = 0;
  virtual Status do_spawn(std::function<void()> body) = 0;
  virtual void do_print_out(std::string_view line) = 0;
  virtual void do_print_err(std::string_view line) = 0;
  virtual Status do_release_web_memory(std::string reason) = 0;  // main thread
  virtual std::optional<std::int64_t> do_last_user_input_ms() = 0;

  // Evaluates the event script in each target window; an empty label means every window.
  virtual Status deliver_event(std::string_view label, std::string script);

  // Runs `f` on the main thread and answers its result, or "event loop is gone".
  template <class F>
  auto on_main(F&& f) -> decltype(f()) {
    using R = decltype(f());
    std::optional<R> out;
    if (!run_on_main([&] { out.emplace(f()); }) || !out) return R(Error{refusal::loop_gone});
    return std::move(*out);
  }

 private:
  friend class Window;
  friend class MenuEntry;
  friend class TrayIcon;
  void report_escaped(std::string_view what) noexcept;
  // Tells the visibility hook, if any, that code showed or hid a window (main thread).
  void visibility_changed(const std::string& label, bool visible);

  // Main thread only: identifiers of every menu entry made, and the names given to submenus.
  std::set<std::string, std::less<>> menu_ids_;
  int submenu_counter_ = 0;
  bool tray_created_ = false;
  bool instance_claimed_ = false;

  std::mutex state_mutex_;
  std::map<std::type_index, std::shared_ptr<void>> managed_;

  std::mutex visibility_mutex_;
  std::function<void(const std::string&, bool)> visibility_hook_;
};

}  // namespace orvela::platform
