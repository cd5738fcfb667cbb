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

// A top-level window holding one web view. A handle outlives its window: operations on a
// closed window fail with an error text.
class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;

  virtual Status show() = 0;
  virtual Status hide() = 0;
  virtual Status unminimize() = 0;
  virtual Status set_focus() = 0;
  // Queued: succeeds once the close is handed to the event loop; the window goes afterwards.
  // A close requested by code is never offered to the close-request hook.
  virtual Status close() = 0;
  // Queued: starts evaluating a script in the window's page; fails only when it cannot start.
  virtual Status eval(std::string script) = 0;

  // Called on the main thread when the user (title bar, window manager) asks to close the
  // window; returning true keeps the window open. One hook per window; a new one replaces it.
  virtual void set_close_requested_hook(std::function<bool()> prevent_close) = 0;

  virtual Result<bool> is_visible() = 0;
  virtual Result<bool> is_minimized() = 0;
};
using WindowHandle = std::shared_ptr<Window>;

// One entry of a menu. Identifiers are chosen by the shell and reported by menu events;
// submenus without an identifier get one assigned ("submenu-N").
class MenuEntry {
 public:
  enum class Kind { item, check, submenu, separator };
  virtual ~MenuEntry() = default;
  virtual Kind kind() const = 0;
  virtual const std::string& id() const = 0;
  virtual Status set_text(std::string text) = 0;
  virtual Status set_enabled(bool enabled) = 0;
  virtual Status set_checked(bool checked) = 0;  // check items only
  virtual Result<bool> is_checked() = 0;         // check items only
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
  virtual const std::vector<MenuEntryHandle>& entries() const = 0;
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

// The notification-area icon. It may exist without being visible (no tray host).
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual Status set_tooltip(std::string text) = 0;
  virtual Status set_icon(RgbaImage image) = 0;
  virtual Status set_title(std::string text) = 0;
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
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void message(std::string title, std::string text, MessageKind kind, std::function<void()> done) = 0;
  virtual void confirm(std::string title, std::string text, std::function<void(Result<bool>)> done) = 0;
  // Answers the chosen path, or nothing when the user cancelled.
  virtual void save(std::string title, std::string default_name,
                    std::function<void(Result<std::optional<std::string>>)> done) = 0;
  virtual void open(std::string title, std::function<void(Result<std::optional<std::string>>)> done) = 0;
};

// What the first instance is told when another start of the program comes along.
struct SecondInstance {
  std::vector<std::string> args;
  std::string cwd;
};
enum class InstanceRole { primary, secondary };

class App : public std::enable_shared_from_this<App> {
 public:
  virtual ~App() = default;

  // --- event loop -----------------------------------------------------------------------------
  // Runs the event loop on the calling (main) thread until exit(); answers the exit code.
  virtual int run() = 0;
  // Asks the loop to end with `code`; fails when the loop cannot be reached.
  virtual Status exit(int code) = 0;
  // Queues `task` on the main thread without waiting; fails when the loop is gone.
  virtual Status post(std::function<void()> task) = 0;
  // Runs `task` on the main thread after `delay` of the app's clock.
  virtual Status schedule(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  virtual bool on_main_thread() const = 0;

  // --- windows --------------------------------------------------------------------------------
  // Fails when the label is taken or the window cannot be built.
  virtual Result<WindowHandle> create_window(WindowOptions options) = 0;
  virtual WindowHandle window(std::string_view label) = 0;  // nullptr when there is none
  virtual std::vector<std::string> window_labels() = 0;

  // --- page bridge ----------------------------------------------------------------------------
  // Delivers `payload_json` (a JSON text) as event `event` to every page, or to one window.
  // Pages receive it through window.__orvela.__emit(event, payload); see page_events.h.
  Status emit(std::string_view event, std::string_view payload_json);
  Status emit_to(std::string_view label, std::string_view event, std::string_view payload_json);
  // The handler that receives every message a page posts on the bridge channel.
  virtual void set_page_message_handler(PageMessageHandler handler) = 0;
  // Adds a script injected at document start into the top frame of every page loaded afterwards.
  virtual void add_user_script(std::string source) = 0;

  // --- tray and menus -------------------------------------------------------------------------
  virtual Result<MenuEntryHandle> create_menu_entry(MenuEntrySpec spec) = 0;
  virtual Result<MenuHandle> create_menu(std::vector<MenuEntryHandle> entries) = 0;
  virtual Result<TrayIconHandle> create_tray(TrayOptions options) = 0;

  // --- system ---------------------------------------------------------------------------------
  // Nothing when the system names no primary monitor.
  virtual Result<std::optional<Monitor>> primary_monitor() = 0;
  // Makes this process the single instance named `name` (the environment variable
  // ORVELA_INSTANCE, when set, replaces it). A secondary start hands its arguments and working
  // directory to the primary and answers `secondary`; the caller then ends with exit code 0.
  // The primary's callback runs on its main thread.
  virtual Result<InstanceRole> claim_single_instance(std::string name, std::vector<std::string> args,
                                                     std::function<void(const SecondInstance&)> on_second) = 0;
  virtual AutostartStore& autostart() = 0;
  // True when the process runs from a sandboxed package rather than a plain installation.
  virtual Result<bool> has_package_identity() = 0;
  // Opens an http or https address with the user's default handler (argument vector, no shell).
  virtual Status open_url(std::string url) = 0;
  virtual Dialogs& dialogs() = 0;
  virtual Clock& clock() = 0;
  // Starts a detached thread running `body`; fails when the thread cannot be created.
  virtual Status spawn(std::function<void()> body) = 0;
  // Diagnostic lines on the standard output and error streams (a line end is added).
  virtual void print_out(std::string_view line) = 0;
  virtual void print_err(std::string_view line) = 0;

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
  // Evaluates the event script in each target window; an empty label means every window.
  virtual Status deliver_event(std::string_view label, std::string script);

 private:
  std::mutex state_mutex_;
  std::map<std::type_index, std::shared_ptr<void>> managed_;
};

}  // namespace orvela::platform
