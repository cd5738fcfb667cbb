#pragma once
// In-memory backend for tests: windows, menus, tray, monitors, dialogs, single instance and start
// at login are plain records; time is a virtual clock; threads are real but only move when the
// test lets time pass, so every run is deterministic.
//
//   auto app = HeadlessApp::create();
//   app->spawn([&] { app->clock().sleep_for(1min); app->create_window({...}); });
//   app->advance(1min);              // wakes the sleeper, runs its main-thread calls, settles
//   EXPECT_TRUE(app->window_state("x"));
//
// The test thread is the main thread. Calls that spawned threads hand to the main thread run
// while the test is inside settle(), advance() or run(). shutdown() (also run by the destructor
// of the last owner) cancels sleeping threads and joins every spawned thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/app.h"

namespace orvela::platform::headless {

struct Options {
  std::int64_t start_ms = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
  int utc_offset_seconds = 8 * 3600;           // Asia/Shanghai, no daylight saving
  std::optional<Monitor> primary_monitor = Monitor{0, 0, 1920, 1080, 1.0};
  bool package_identity = false;
  std::string executable_path = "/opt/orvela/orvela";
  bool other_instance_running = false;  // claim_single_instance answers `secondary`
  std::int64_t run_horizon_ms = 7LL * 24 * 3600 * 1000;  // run() gives up after this much virtual time
};

struct WindowState {
  WindowOptions options;  // as created
  bool visible = false;
  bool minimized = false;
  bool focused = false;
  bool closed = false;
  bool has_close_hook = false;
  std::vector<std::string> scripts;  // evaluated, in order
};

struct MenuEntryState {
  MenuEntry::Kind kind = MenuEntry::Kind::item;
  std::string id;
  std::string text;
  bool enabled = true;
  bool checked = false;
  std::vector<std::string> children;  // ids
};

struct TrayState {
  std::string tooltip;
  std::string title;
  RgbaImage icon;
  std::vector<std::string> menu;  // top-level ids
  bool menu_on_left_click = false;
  int menu_opened = 0;  // times a click opened the menu
};

struct DialogRequest {
  enum class Kind { message, confirm, save, open } kind = Kind::message;
  std::string title;
  std::string text;  // message text, or the file name a save dialog proposes
  MessageKind message_kind = MessageKind::info;
  std::string folder;  // where a save dialog opens
  std::string parent;  // the window a save dialog is modal to
};

// What a page received as the answer to one posted message.
class PageCall {
 public:
  bool answered() const;
  int answer_count() const;
  std::optional<Result<std::string>> answer() const;

 private:
  friend class HeadlessApp;
  mutable std::mutex m_;
  std::optional<Result<std::string>> answer_;
  int count_ = 0;
};

class HeadlessApp final : public App {
 public:
  static std::shared_ptr<HeadlessApp> create(Options options = {});
  ~HeadlessApp() override;
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // --- time and threads -----------------------------------------------------------------------
  // Runs main-thread tasks until every spawned thread is finished or waiting (virtual sleep or a
  // main-thread call) and nothing is queued.
  void settle();
  // Moves virtual time forward by `duration`, step by step through due timers and sleepers.
  void advance(std::chrono::milliseconds duration);
  std::int64_t now_ms() const;
  void set_utc_offset(int seconds);
  // Cancels sleepers, joins spawned threads; later calls fail with "event loop is gone".
  void shutdown();
  std::size_t live_threads() const;  // spawned threads not yet finished

  // --- failure injection and call record ------------------------------------------------------
  // Every later call of `operation` fails with `message`. Operation names are those in calls():
  // "window.show", "window.hide", "window.unminimize", "window.focus", "window.close",
  // "window.eval", "app.create_window", "web_memory.release", "app.exit", "app.post", "app.spawn", "menu.create_entry",
  // "menu.create", "menu.set_text", "menu.set_enabled", "menu.set_checked", "tray.create",
  // "tray.set_tooltip", "tray.set_icon", "tray.set_title", "monitor.primary", "instance.claim",
  // "autostart.read", "autostart.enable", "autostart.disable", "package.identity", "open_url".
  // "<operation>:<label or id>" fails only for that window or menu entry.
  void fail(std::string operation, std::string message);
  void clear_failures();
  // Every platform call so far, "<operation> <label, id or argument>", in order.
  std::vector<std::string> calls() const;
  void clear_calls();
  std::string out() const;  // captured standard output
  std::string err() const;  // captured standard error
  std::optional<int> exit_code() const;

  // --- windows --------------------------------------------------------------------------------
  std::optional<WindowState> window_state(std::string_view label) const;  // open windows only
  std::vector<WindowOptions> created_windows() const;  // every window ever created, in order
  // The user asks to close the window: the close hook may keep it; answers whether it closed.
  bool user_closes(std::string_view label);
  void user_minimizes(std::string_view label);
  // The user types, clicks, scrolls or moves the pointer in a window, now (virtual time).
  void user_input();

  // --- menus and tray -------------------------------------------------------------------------
  std::optional<MenuEntryState> menu_entry(std::string_view id) const;
  std::optional<TrayState> tray() const;  // the last tray icon created
  // The user picks an entry: a check item turns its mark over first; a disabled entry, a
  // submenu or a separator delivers nothing. Answers whether an event was delivered.
  bool user_picks(std::string_view id);
  void user_tray_event(const TrayIconEvent& event);

  // --- page bridge ----------------------------------------------------------------------------
  std::shared_ptr<PageCall> page_posts(const PageMessage& message);
  std::vector<std::string> user_scripts() const;

  // --- system ---------------------------------------------------------------------------------
  void set_primary_monitor(std::optional<Monitor> monitor);
  std::string claimed_instance_name() const;
  std::vector<std::string> forwarded_args() const;  // what a secondary start handed over
  void second_instance_starts(const SecondInstance& second);
  std::vector<std::string> opened_urls() const;
  // Start-at-login entry: absent, a launcher entry naming a path, or something else at its place.
  void set_autostart_entry(std::optional<std::string> path, bool is_launcher = true);
  std::optional<std::string> autostart_entry() const;
  std::vector<DialogRequest> pending_dialogs() const;
  // Answers the oldest pending dialog: confirm -> has_value(); save/open -> the path.
  void answer_dialog(std::optional<std::string> answer);

 private:
  class HWindow;
  class HMenuEntry;
  class HMenu;
  class HTray;
  class HClock;
  class HDialogs;
  class HAutostart;
  struct ThreadRecord;
  struct Timer {
    std::int64_t due;
    std::uint64_t seq;
    std::function<void()> task;
  };
  struct Dialog {
    DialogRequest request;
    std::function<void(std::optional<std::string>)> answer;
  };

  explicit HeadlessApp(Options options);
  // Runs `work` on the main thread (inline when already there) and waits; false when gone.
  bool on_main(const std::function<void()>& work);

  // --- App hooks ------------------------------------------------------------------------------
  // run(): runs queued main-thread tasks and lets virtual time jump to the next timer or sleeper
  // until exit() is called; answers its code, or -1 when nothing is left to happen.
  bool run_on_main(const std::function<void()>& work) override { return on_main(work); }
  bool is_main_thread() const override;
  bool loop_gone() const override;
  int do_run() override;
  Status do_exit(int code) override;
  Status do_post(std::function<void()> task) override;
  Status do_schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
  Result<WindowHandle> do_create_window(WindowOptions options) override;
  WindowHandle do_window(std::string_view label) override;
  std::vector<std::string> do_window_labels() override;
  void do_set_page_message_handler(PageMessageHandler handler) override;
  void do_add_user_script(std::string source) override;
  Result<MenuEntryHandle> do_create_menu_entry(MenuEntrySpec spec) override;
  Result<MenuHandle> do_create_menu(std::vector<MenuEntryHandle> entries) override;
  Result<TrayIconHandle> do_create_tray(TrayOptions options) override;
  Result<std::optional<Monitor>> do_primary_monitor() override;
  Result<InstanceRole> do_claim_single_instance(std::string name, std::vector<std::string> args,
                                                std::function<void(const SecondInstance&)> on_second) override;
  AutostartStore& do_autostart() override;
  Result<bool> do_has_package_identity() override;
  Status do_open_url(std::string url) override;
  Dialogs& do_dialogs() override;
  Clock& do_clock() override;
  Status do_spawn(std::function<void()> body) override;
  void do_print_out(std::string_view line) override;
  void do_print_err(std::string_view line) override;
  Status do_release_web_memory(std::string reason) override;  // recorded as "web_memory.release <reason>"
  std::optional<std::int64_t> do_last_user_input_ms() override;
  std::optional<std::string> injected_failure(const std::string& op, std::string_view target = {}) const;
  void record(std::string op, std::string_view target = {});
  Status checked(const std::string& op, std::string_view target);
  void virtual_sleep(std::chrono::milliseconds duration);
  bool run_one_task();
  void deliver_menu_event(const std::string& id);

  Options options_;
  std::thread::id main_thread_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::int64_t now_;
  int utc_offset_;
  bool gone_ = false;
  std::optional<int> exit_code_;
  std::deque<std::function<void()>> queue_;
  std::vector<Timer> timers_;
  std::uint64_t timer_seq_ = 0;
  int runnable_ = 0;  // spawned threads that are neither finished nor waiting
  std::size_t alive_ = 0;  // spawned threads not yet finished
  std::vector<std::shared_ptr<ThreadRecord>> threads_;
  std::map<std::int64_t, int> sleepers_;  // wake time -> count
  std::map<std::string, std::string> failures_;
  std::vector<std::string> calls_;
  std::string out_, err_;

  std::map<std::string, std::shared_ptr<HWindow>, std::less<>> windows_;
  std::map<std::string, WindowState, std::less<>> window_states_;
  std::vector<WindowOptions> created_;
  std::map<std::string, std::weak_ptr<HMenuEntry>, std::less<>> menu_entries_;
  std::map<std::string, MenuEntryState, std::less<>> menu_states_;
  std::optional<TrayState> tray_;
  TrayOptions tray_options_;
  PageMessageHandler page_handler_;
  std::vector<std::string> user_scripts_;
  std::string instance_name_;
  std::vector<std::string> forwarded_;
  std::function<void(const SecondInstance&)> on_second_;
  std::vector<std::string> opened_;
  std::optional<std::string> autostart_path_;
  bool autostart_is_launcher_ = true;
  std::deque<Dialog> dialogs_;
  std::optional<std::int64_t> last_input_ms_;

  std::unique_ptr<HClock> clock_;
  std::unique_ptr<HDialogs> dialog_service_;
  std::unique_ptr<HAutostart> autostart_;
};

// Owns a HeadlessApp for one test and shuts it down at the end, so spawned threads never outlive it.
class ScopedApp {
 public:
  explicit ScopedApp(Options options = {}) : app_(HeadlessApp::create(std::move(options))) {}
  ~ScopedApp() { app_->shutdown(); }
  ScopedApp(const ScopedApp&) = delete;
  ScopedApp& operator=(const ScopedApp&) = delete;
  HeadlessApp* operator->() const { return app_.get(); }
  HeadlessApp& operator*() const { return *app_; }
  const std::shared_ptr<HeadlessApp>& handle() const { return app_; }

 private:
  std::shared_ptr<HeadlessApp> app_;
};

}  // namespace orvela::platform::headless
