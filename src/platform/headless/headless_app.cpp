/*
 * Runs an application without a display, on a virtual clock, keeping windows, menus, tray and
 * dialogs as plain records that can be read back. Operations on them mostly pass through
 * checked(), which notes the call and may return an injected failure, and then change state under
 * the one mutex m_. Tasks, timers and sleeping threads are driven by settle() and advance(): time
 * moves only when no spawned thread is counted as running and the task queue is empty. That rests
 * on runnable_, which each blocking call of a spawned thread lowers and whoever wakes the thread
 * raises again. Callbacks are copied or moved out and called after m_ is released, since they may
 * call back into the app.
 */
#include "platform/headless/headless_app.h"

#include <algorithm>
#include <exception>


namespace orvela::platform::headless {

namespace {
// Thrown inside a spawned thread when the app shuts down while the thread sleeps; the thread's
// wrapper swallows it so the thread simply ends.
struct Cancelled {};

// True only in threads started by do_spawn. Such threads are counted in runnable_ and are ended by
// Cancelled; other threads are neither.
thread_local bool tls_spawned = false;

const Error kGone{"event loop is gone"};

std::string join_target(std::string op, std::string_view target) {
  if (!target.empty()) {
    op += ' ';
    op += target;
  }
  return op;
}
}  // namespace

// --- PageCall ------------------------------------------------------------------------------------
bool PageCall::answered() const {
  std::lock_guard lock(m_);
  return answer_.has_value();
}
// Counts every reply, including those after the first, so a handler that answers twice shows up
// here although answer() keeps the first result.
int PageCall::answer_count() const {
  std::lock_guard lock(m_);
  return count_;
}
std::optional<Result<std::string>> PageCall::answer() const {
  std::lock_guard lock(m_);
  return answer_;
}

// --- parts ---------------------------------------------------------------------------------------
struct HeadlessApp::ThreadRecord {
  std::thread thread;
};

// A handle without state of its own: visibility, focus and scripts live in the app's
// window_states_ under the label. The reference to the app is weak because the app's windows_ map
// owns the window, and a strong one would form a cycle.
class HeadlessApp::HWindow final : public Window {
 public:
  HWindow(const std::shared_ptr<HeadlessApp>& app, std::string label) : Window(app, std::move(label)), app_(app) {}
  bool keeps_open() { return close_request_keeps_open(); }
  bool hooked() const { return has_close_hook(); }

 protected:
  // A window counts as open while its state entry exists, so a handle kept after closing, or after
  // the app is gone, answers false.
  bool is_open() const override {
    auto app = app_.lock();
    if (!app) return false;
    std::lock_guard lock(app->m_);
    return app->window_states_.count(label()) > 0;
  }
  Status do_show() override {
    return op("window.show", [](WindowState& s) { s.visible = true; });
  }
  Status do_hide() override {
    return op("window.hide", [](WindowState& s) {
      s.visible = false;
      // A hidden window gives up the focus; showing it again does not bring the focus back.
      s.focused = false;
    });
  }
  Status do_unminimize() override {
    return op("window.unminimize", [](WindowState& s) { s.minimized = false; });
  }
  Status do_set_focus() override {
    auto app = app_.lock();
    if (Status s = app->checked("window.focus", label()); !s) return s;
    std::lock_guard lock(app->m_);
    // Focus is exclusive, so it is taken from every window before this one gets it.
    for (auto& [label, state] : app->window_states_) state.focused = false;
    app->window_states_[label()].focused = true;
    return {};
  }
  Status do_close() override {
    auto app = app_.lock();
    if (Status s = app->checked("window.close", label()); !s) return s;
    std::weak_ptr<HeadlessApp> weak = app;
    // The removal is queued, so the window still counts as open until the loop runs the task. The
    // task holds the app weakly, because the app owns the queue and a strong reference there would
    // keep it alive. A failure injected for "app.post" comes back from here with the window still
    // open.
    return app->post([weak, label = label()] {
      if (auto a = weak.lock()) {
        std::lock_guard lock(a->m_);
        a->window_states_.erase(label);
        a->windows_.erase(label);
      }
    });
  }
  Status do_eval(std::string script) override {
    // The script is only kept for inspection; nothing evaluates it.
    return op("window.eval", [&](WindowState& s) { s.scripts.push_back(std::move(script)); });
  }
  bool do_is_visible() override {
    return read([](const WindowState& s) { return s.visible; });
  }
  bool do_is_minimized() override {
    return read([](const WindowState& s) { return s.minimized; });
  }

 private:
  // Through the failure switch, then the change (main thread, window open: the base checked).
  template <class F>
  Status op(const char* name, F apply) {
    auto app = app_.lock();
    // checked() takes m_ itself, so it has to run before the lock below. On an injected failure
    // the state stays as it was.
    if (Status s = app->checked(name, label()); !s) return s;
    std::lock_guard lock(app->m_);
    apply(app->window_states_[label()]);
    return {};
  }
  template <class F>
  bool read(F f) {
    auto app = app_.lock();
    std::lock_guard lock(app->m_);
    return f(app->window_states_[label()]);
  }

  std::weak_ptr<HeadlessApp> app_;
};

// The entry's state sits in the app's menu_states_ under its id. An entry with an empty id has no
// state there: setting something on it succeeds without effect, and it reads as unchecked.
class HeadlessApp::HMenuEntry final : public MenuEntry {
 public:
  HMenuEntry(const std::shared_ptr<HeadlessApp>& app, Kind kind, std::string id)
      : MenuEntry(app, kind, std::move(id)), app_(app) {}

 protected:
  Status do_set_text(std::string text) override {
    return op("menu.set_text", [&](MenuEntryState& s) { s.text = std::move(text); });
  }
  Status do_set_enabled(bool enabled) override {
    return op("menu.set_enabled", [&](MenuEntryState& s) { s.enabled = enabled; });
  }
  Status do_set_checked(bool checked) override {
    return op("menu.set_checked", [&](MenuEntryState& s) { s.checked = checked; });
  }
  bool do_is_checked() override {
    auto app = app_.lock();
    std::lock_guard lock(app->m_);
    auto it = app->menu_states_.find(id());
    return it != app->menu_states_.end() && it->second.checked;
  }

 private:
  template <class F>
  Status op(const char* name, F apply) {
    auto app = app_.lock();
    if (!app) return kGone;
    if (Status s = app->checked(name, id()); !s) return s;
    std::lock_guard lock(app->m_);
    auto it = app->menu_states_.find(id());
    if (it != app->menu_states_.end()) apply(it->second);
    return {};
  }

  std::weak_ptr<HeadlessApp> app_;
};

class HeadlessApp::HMenu final : public Menu {
 public:
  explicit HMenu(std::vector<MenuEntryHandle> entries) : Menu(std::move(entries)) {}
};

// Works on the app's single tray slot rather than on a state of its own, so after a second tray is
// created an older handle changes the newer one.
class HeadlessApp::HTray final : public TrayIcon {
 public:
  explicit HTray(const std::shared_ptr<HeadlessApp>& app) : TrayIcon(app), app_(app) {}

 protected:
  Status do_set_tooltip(std::string text) override {
    return op("tray.set_tooltip", [&](TrayState& s) { s.tooltip = std::move(text); });
  }
  Status do_set_icon(RgbaImage image) override {
    return op("tray.set_icon", [&](TrayState& s) { s.icon = std::move(image); });
  }
  Status do_set_title(std::string text) override {
    return op("tray.set_title", [&](TrayState& s) { s.title = std::move(text); });
  }

 private:
  template <class F>
  Status op(const char* name, F apply) {
    auto app = app_.lock();
    if (!app) return kGone;
    if (Status s = app->checked(name, {}); !s) return s;
    std::lock_guard lock(app->m_);
    if (app->tray_) apply(*app->tray_);
    return {};
  }
  std::weak_ptr<HeadlessApp> app_;
};

// Holds a plain reference, since the app owns the clock and outlives it.
class HeadlessApp::HClock final : public Clock {
 public:
  explicit HClock(HeadlessApp& app) : app_(app) {}
  std::int64_t now_ms() override { return app_.now_ms(); }
  // The instant is ignored: one offset holds for all times until set_utc_offset changes it, so
  // there are no daylight-saving jumps.
  int utc_offset_seconds(std::int64_t) override {
    std::lock_guard lock(app_.m_);
    return app_.utc_offset_;
  }
  void sleep_for(std::chrono::milliseconds duration) override { app_.virtual_sleep(duration); }

 private:
  HeadlessApp& app_;
};

// Shows nothing. Each call queues a request with a callback that takes an optional string, and
// answer_dialog later feeds it; the lambdas here translate that one form of answer into what each
// kind of dialog reports.
class HeadlessApp::HDialogs final : public Dialogs {
 public:
  explicit HDialogs(HeadlessApp& app) : app_(app) {}
  void message(std::string title, std::string text, MessageKind kind, std::function<void()> done) override {
    push({DialogRequest::Kind::message, std::move(title), std::move(text), kind},
         [done = std::move(done)](const std::optional<std::string>&) {
           if (done) done();
         });
  }
  void confirm(std::string title, std::string text, std::function<void(Result<bool>)> done) override {
    push({DialogRequest::Kind::confirm, std::move(title), std::move(text), MessageKind::info},
         [done = std::move(done)](const std::optional<std::string>& answer) {
           // Having an answer at all means yes, whatever its text; no value means no.
           if (done) done(answer.has_value());
         });
  }
  void save(SaveDialogOptions options, std::function<void(Result<std::optional<std::string>>)> done) override {
    push({DialogRequest::Kind::save, std::move(options.title), std::move(options.name), MessageKind::info,
          std::move(options.folder), std::move(options.parent)},
         [done = std::move(done)](std::optional<std::string> answer) {
           if (done) done(std::move(answer));
         });
  }
  void open(std::string title, std::function<void(Result<std::optional<std::string>>)> done) override {
    push({DialogRequest::Kind::open, std::move(title), {}, MessageKind::info},
         [done = std::move(done)](std::optional<std::string> answer) {
           if (done) done(std::move(answer));
         });
  }

 private:
  void push(DialogRequest request, std::function<void(std::optional<std::string>)> answer) {
    // Recorded before the lock, because record() takes m_ itself, and before the request is moved
    // away, because its title is still needed.
    app_.record("dialog." + std::string(request.kind == DialogRequest::Kind::message   ? "message"
                                        : request.kind == DialogRequest::Kind::confirm ? "confirm"
                                        : request.kind == DialogRequest::Kind::save    ? "save"
                                                                                       : "open"),
                request.title);
    std::lock_guard lock(app_.m_);
    app_.dialogs_.push_back({std::move(request), std::move(answer)});
  }
  HeadlessApp& app_;
};

// Keeps two facts, the entry's path and whether it starts this program. Only both together read as
// enabled, so a foreign entry is reported as off.
class HeadlessApp::HAutostart final : public AutostartStore {
 public:
  explicit HAutostart(HeadlessApp& app) : app_(app) {}
  Result<bool> is_enabled() override {
    if (Status s = app_.checked("autostart.read", {}); !s) return Error{s.error()};
    std::lock_guard lock(app_.m_);
    return app_.autostart_path_.has_value() && app_.autostart_is_launcher_;
  }
  Result<std::string> enable() override {
    if (Status s = app_.checked("autostart.enable", {}); !s) return Error{s.error()};
    std::lock_guard lock(app_.m_);
    app_.autostart_path_ = app_.options_.executable_path;
    app_.autostart_is_launcher_ = true;
    return app_.options_.executable_path;
  }
  Status disable() override {
    if (Status s = app_.checked("autostart.disable", {}); !s) return s;
    std::lock_guard lock(app_.m_);
    // Looks at the path alone, so a foreign entry is removed too, although is_enabled() answers
    // false for it.
    if (!app_.autostart_path_) return make_error("no start-at-login entry");
    app_.autostart_path_.reset();
    return {};
  }

 private:
  HeadlessApp& app_;
};

// --- construction --------------------------------------------------------------------------------
std::shared_ptr<HeadlessApp> HeadlessApp::create(Options options) {
  // Shared ownership is required: windows, menu entries and the tray are built from
  // shared_from_this().
  return std::shared_ptr<HeadlessApp>(new HeadlessApp(std::move(options)));
}

// The constructing thread becomes the main thread, so the app has to be created where its loop
// will run. The three services get a reference to the unfinished app and only store it here.
HeadlessApp::HeadlessApp(Options options)
    : options_(std::move(options)),
      main_thread_(std::this_thread::get_id()),
      now_(options_.start_ms),
      utc_offset_(options_.utc_offset_seconds),
      clock_(std::make_unique<HClock>(*this)),
      dialog_service_(std::make_unique<HDialogs>(*this)),
      autostart_(std::make_unique<HAutostart>(*this)) {}

HeadlessApp::~HeadlessApp() { shutdown(); }

// Marks the loop as gone, drops pending tasks and timers, wakes every waiter and joins the spawned
// threads. A second call finds no threads left to join.
void HeadlessApp::shutdown() {
  std::vector<std::shared_ptr<ThreadRecord>> threads;
  {
    std::lock_guard lock(m_);
    gone_ = true;
    queue_.clear();
    timers_.clear();
    // The threads are taken out of the member so that joining happens without m_; an ending thread
    // needs that lock for its last bookkeeping and would otherwise block the join for good.
    threads.swap(threads_);
  }
  cv_.notify_all();
  for (auto& t : threads) {
    if (t->thread.joinable()) {
      if (t->thread.get_id() == std::this_thread::get_id()) t->thread.detach();
      else t->thread.join();
    }
  }
}

// Includes threads that sleep or wait for the main thread, unlike runnable_, which leaves those
// out.
std::size_t HeadlessApp::live_threads() const {
  std::lock_guard lock(m_);
  return alive_;
}

// --- main-thread machinery -----------------------------------------------------------------------
bool HeadlessApp::is_main_thread() const { return std::this_thread::get_id() == main_thread_; }

bool HeadlessApp::loop_gone() const {
  std::lock_guard lock(m_);
  return gone_;
}

// Runs the work at once on the main thread; any other thread queues it and blocks until it has
// run. The answer is false when the loop was gone already or went before the work was finished.
bool HeadlessApp::on_main(const std::function<void()>& work) {
  if (on_main_thread()) {
    work();
    return true;
  }
  const bool counted = tls_spawned;
  std::unique_lock lock(m_);
  if (gone_) return false;
  auto done = std::make_shared<bool>(false);
  queue_.push_back([this, &work, done, counted] {
    work();
    std::lock_guard inner(m_);
    *done = true;
    // The main thread counts the caller as running again before the caller wakes. With one spawned
    // thread runnable_ goes 1, 0 while it waits, then 1 here; if the thread raised it itself,
    // settle() could see 0 in between and let time move on too early.
    if (counted) ++runnable_;
    cv_.notify_all();
  });
  if (counted) --runnable_;
  cv_.notify_all();
  cv_.wait(lock, [&] { return *done || gone_; });
  return *done;
}

bool HeadlessApp::run_one_task() {
  std::function<void()> task;
  {
    std::lock_guard lock(m_);
    if (queue_.empty() || gone_) return false;
    task = std::move(queue_.front());
    queue_.pop_front();
  }
  // Runs without the lock, so the task may post, schedule or open windows.
  task();
  return true;
}

// Runs queued tasks on the calling thread until the queue is empty and no counted thread is
// running. A spawned thread that blocks on something other than the app's sleep or on_main still
// counts as running, so this waits for it.
void HeadlessApp::settle() {
  for (;;) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return gone_ || !queue_.empty() || runnable_ <= 0; });
    if (gone_) return;
    if (queue_.empty()) return;
    lock.unlock();
    run_one_task();
  }
}

// Moves the clock from one due moment to the next instead of jumping to the end, so work started
// on the way gets its turn. From 0, advancing by 100 with a timer at 30 that schedules another 30
// ahead fires at 30 and 60, then leaves the clock at 100.
void HeadlessApp::advance(std::chrono::milliseconds duration) {
  std::int64_t target;
  {
    std::lock_guard lock(m_);
    target = now_ + duration.count();
  }
  for (;;) {
    settle();
    std::vector<Timer> due;
    {
      std::lock_guard lock(m_);
      if (gone_) return;
      std::optional<std::int64_t> next;
      if (!sleepers_.empty()) next = sleepers_.begin()->first;
      for (const Timer& t : timers_)
        if (!next || t.due < *next) next = t.due;
      if (!next || *next > target) {
        // A task may have slept on the main thread and pushed the clock beyond the target; taking
        // the larger value keeps time from running backwards.
        now_ = std::max(now_, target);
        return;
      }
      now_ = std::max(now_, *next);
      while (!sleepers_.empty() && sleepers_.begin()->first <= now_) {
        // The value is the number of threads waking at that moment. They are counted as running
        // before they really wake, so the next settle() waits for them rather than finding
        // everything idle.
        runnable_ += sleepers_.begin()->second;
        sleepers_.erase(sleepers_.begin());
      }
      // Timers still in the future stay in front in their old order; those due form the tail,
      // which is moved out before any of them runs.
      auto split = std::stable_partition(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.due > now_; });
      due.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
      timers_.erase(split, timers_.end());
      // Timers collected together run in the order they were scheduled, not by due time. If the
      // main thread slept to 60, a timer due at 50 and scheduled first runs before a later one due
      // at 30.
      std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.seq < b.seq; });
    }
    cv_.notify_all();
    for (Timer& t : due) t.task();
  }
}

// Sleeps in virtual time. On the main thread the clock itself moves; a spawned thread registers
// its wake time and waits until advance() or a main-thread sleep reaches it. Timers passed by a
// main-thread sleep do not fire here but at the next advance().
void HeadlessApp::virtual_sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(m_);
  if (gone_) {
    if (tls_spawned) throw Cancelled{};
    return;
  }
  if (duration.count() <= 0) return;
  const std::int64_t wake = now_ + duration.count();
  if (on_main_thread()) {
    // The main thread never really sleeps; let the time pass for everyone else.
    now_ = wake;
    while (!sleepers_.empty() && sleepers_.begin()->first <= now_) {
      runnable_ += sleepers_.begin()->second;
      sleepers_.erase(sleepers_.begin());
    }
    cv_.notify_all();
    return;
  }
  const bool counted = tls_spawned;
  if (counted) {
    // Threads are counted per wake time: two that sleep until 500 give sleepers_[500] = 2.
    // Registering and lowering runnable_ under the same lock keeps settle() from seeing an idle
    // app without its next wake time. A thread not started by do_spawn is not registered, so the
    // clock does not stop for it.
    ++sleepers_[wake];
    --runnable_;
    cv_.notify_all();
  }
  cv_.wait(lock, [&] { return gone_ || now_ >= wake; });
  // Shutdown unwinds a spawned thread only if its time had not come; a sleep that was already over
  // returns normally.
  if (gone_ && now_ < wake && counted) throw Cancelled{};
}

std::int64_t HeadlessApp::now_ms() const {
  std::lock_guard lock(m_);
  return now_;
}

void HeadlessApp::set_utc_offset(int seconds) {
  std::lock_guard lock(m_);
  utc_offset_ = seconds;
}

// --- App: loop -----------------------------------------------------------------------------------
int HeadlessApp::do_run() {
  // An absolute limit in virtual time, so a timer that keeps rescheduling itself cannot hold the
  // loop forever. Starting at 1000 with a horizon of 60000, work due after 61000 ends the run with
  // -1.
  const std::int64_t horizon = now_ms() + options_.run_horizon_ms;
  for (;;) {
    settle();
    std::optional<std::int64_t> next;
    {
      std::lock_guard lock(m_);
      // Read after settle(), so tasks already queued when the exit was requested still run. A
      // requested code also wins over a loop that is gone.
      if (exit_code_) return *exit_code_;
      if (gone_) return -1;
      if (!sleepers_.empty()) next = sleepers_.begin()->first;
      for (const Timer& t : timers_)
        if (!next || t.due < *next) next = t.due;
      // With no timer and no sleeper left nothing could ever wake the loop, so it ends with -1
      // instead of hanging.
      if (!next || *next > horizon) return -1;
    }
    // The difference is negative for a timer that a main-thread sleep has passed. At 60 with a
    // timer due at 50 it is -10, the target becomes 50, and advance() fires the timer while the
    // clock stays at 60.
    advance(std::chrono::milliseconds(*next - now_ms()));
  }
}

Status HeadlessApp::do_exit(int code) {
  if (Status s = checked("app.exit", std::to_string(code)); !s) return s;
  std::lock_guard lock(m_);
  if (gone_) return kGone;
  // Only notes the code; do_run returns it once the queue has settled.
  exit_code_ = code;
  cv_.notify_all();
  return {};
}

Status HeadlessApp::do_post(std::function<void()> task) {
  // Asks for an injected failure directly instead of through checked(), so posts can be made to
  // fail but do not appear in calls().
  if (auto failure = injected_failure("app.post")) return make_error(*failure);
  std::lock_guard lock(m_);
  if (gone_) return kGone;
  queue_.push_back(std::move(task));
  cv_.notify_all();
  return {};
}

Status HeadlessApp::do_schedule(std::chrono::milliseconds delay, std::function<void()> task) {
  std::lock_guard lock(m_);
  if (gone_) return kGone;
  // A negative delay counts as zero. Even then the task waits for advance() or the run loop;
  // settle() alone does not fire timers. The sequence number keeps the scheduling order for timers
  // that fire together.
  timers_.push_back({now_ + std::max<std::int64_t>(delay.count(), 0), timer_seq_++, std::move(task)});
  return {};
}

Status HeadlessApp::do_spawn(std::function<void()> body) {
  if (Status s = checked("app.spawn", {}); !s) return s;
  std::lock_guard lock(m_);
  if (gone_) return kGone;
  auto record = std::make_shared<ThreadRecord>();
  // Counted before the thread exists, so a settle() right after spawning waits for it even if it
  // has not begun to run.
  ++runnable_;
  ++alive_;
  record->thread = std::thread([this, body = std::move(body)]() mutable {
    tls_spawned = true;
    try {
      body();
    } catch (const Cancelled&) {
    } catch (const std::exception& e) {
      // An exception from the body ends only this thread and leaves a line in err().
      print_err(std::string("thread ended abnormally: ") + e.what());
    }
    body = nullptr;  // release captured handles before the thread counts as finished
    std::lock_guard inner(m_);
    --runnable_;
    --alive_;
    cv_.notify_all();
  });
  threads_.push_back(std::move(record));
  return {};
}

// --- failures and records ------------------------------------------------------------------------
void HeadlessApp::fail(std::string operation, std::string message) {
  std::lock_guard lock(m_);
  // The key is an operation, such as "window.show", or an operation and target, such as
  // "window.show:main". It stays in force for every matching call until clear_failures().
  failures_[std::move(operation)] = std::move(message);
}

void HeadlessApp::clear_failures() {
  std::lock_guard lock(m_);
  failures_.clear();
}

// The entry for the exact target goes first, then the one for the whole operation: with both set,
// "window.show:main" decides for main and "window.show" for the other windows.
std::optional<std::string> HeadlessApp::injected_failure(const std::string& op, std::string_view target) const {
  std::lock_guard lock(m_);
  if (!target.empty()) {
    auto it = failures_.find(op + ":" + std::string(target));
    if (it != failures_.end()) return it->second;
  }
  auto it = failures_.find(op);
  if (it != failures_.end()) return it->second;
  return std::nullopt;
}

void HeadlessApp::record(std::string op, std::string_view target) {
  std::lock_guard lock(m_);
  calls_.push_back(join_target(std::move(op), target));
}

// The call is recorded before the failure is looked up, so refused attempts appear in calls() too.
// Both steps lock m_, so callers use this before taking the lock themselves.
Status HeadlessApp::checked(const std::string& op, std::string_view target) {
  record(op, target);
  if (auto failure = injected_failure(op, target)) return make_error(*failure);
  return {};
}

std::vector<std::string> HeadlessApp::calls() const {
  std::lock_guard lock(m_);
  return calls_;
}

void HeadlessApp::clear_calls() {
  std::lock_guard lock(m_);
  calls_.clear();
}

std::string HeadlessApp::out() const {
  std::lock_guard lock(m_);
  return out_;
}

std::string HeadlessApp::err() const {
  std::lock_guard lock(m_);
  return err_;
}

std::optional<int> HeadlessApp::exit_code() const {
  std::lock_guard lock(m_);
  return exit_code_;
}

void HeadlessApp::do_print_out(std::string_view line) {
  std::lock_guard lock(m_);
  out_ += line;
  out_ += '\n';
}

void HeadlessApp::do_print_err(std::string_view line) {
  std::lock_guard lock(m_);
  err_ += line;
  err_ += '\n';
}

// --- windows -------------------------------------------------------------------------------------
Result<WindowHandle> HeadlessApp::do_create_window(WindowOptions options) {
  if (Status s = checked("app.create_window", options.label); !s) return Error{s.error()};
  std::lock_guard lock(m_);
  auto window = std::make_shared<HWindow>(std::static_pointer_cast<HeadlessApp>(shared_from_this()), options.label);
  WindowState state;
  state.options = options;
  state.visible = options.visible;
  // A window created hidden does not start with the focus, even if the options ask for it.
  state.focused = options.visible && options.focused;
  windows_[options.label] = window;
  window_states_[options.label] = std::move(state);
  // This list keeps the options of windows that have since closed. The move comes last because the
  // label is still used as a key above.
  created_.push_back(std::move(options));
  return WindowHandle(window);
}

WindowHandle HeadlessApp::do_window(std::string_view label) {
  std::lock_guard lock(m_);
  auto it = windows_.find(label);
  // An unknown or already closed label gives a null handle.
  return it == windows_.end() ? nullptr : it->second;
}

std::vector<std::string> HeadlessApp::do_window_labels() {
  std::lock_guard lock(m_);
  std::vector<std::string> labels;
  for (const auto& [label, w] : windows_) labels.push_back(label);
  return labels;
}

std::optional<WindowState> HeadlessApp::window_state(std::string_view label) const {
  std::lock_guard lock(m_);
  auto it = window_states_.find(label);
  if (it == window_states_.end()) return std::nullopt;
  WindowState state = it->second;
  // The hook belongs to the window object, not to the stored state, so the flag is filled into the
  // copy at each read.
  if (auto w = windows_.find(label); w != windows_.end()) state.has_close_hook = w->second->hooked();
  return state;
}

std::vector<WindowOptions> HeadlessApp::created_windows() const {
  std::lock_guard lock(m_);
  return created_;
}

// Plays the user's click on the close button. The answer is true only if the window really closed;
// an unknown label or a hook that keeps it open gives false.
bool HeadlessApp::user_closes(std::string_view label) {
  std::shared_ptr<HWindow> target;
  {
    std::lock_guard lock(m_);
    auto it = windows_.find(label);
    if (it == windows_.end()) return false;
    target = it->second;
  }
  // Asked without m_ held, on a shared copy that keeps the window alive even if the hook removes
  // it from the map.
  if (target->keeps_open()) return false;
  std::lock_guard lock(m_);
  window_states_.erase(std::string(label));
  windows_.erase(std::string(label));
  return true;
}

void HeadlessApp::user_minimizes(std::string_view label) {
  std::lock_guard lock(m_);
  auto it = window_states_.find(label);
  if (it != window_states_.end()) {
    // Only focus and the minimized flag change; the window still reads as visible.
    it->second.minimized = true;
    it->second.focused = false;
  }
}

void HeadlessApp::user_input() {
  std::lock_guard lock(m_);
  // Stamped with virtual time, so idle periods can be played by calling advance() afterwards.
  last_input_ms_ = now_;
}

std::optional<std::int64_t> HeadlessApp::do_last_user_input_ms() {
  std::lock_guard lock(m_);
  return last_input_ms_;
}

// The reason serves as the target, so a failure can be injected for one reason alone.
Status HeadlessApp::do_release_web_memory(std::string reason) { return checked("web_memory.release", reason); }

// --- page bridge ---------------------------------------------------------------------------------
void HeadlessApp::do_set_page_message_handler(PageMessageHandler handler) {
  std::lock_guard lock(m_);
  page_handler_ = std::move(handler);
}

void HeadlessApp::do_add_user_script(std::string source) {
  std::lock_guard lock(m_);
  user_scripts_.push_back(std::move(source));
}

std::vector<std::string> HeadlessApp::user_scripts() const {
  std::lock_guard lock(m_);
  return user_scripts_;
}

// Plays a message from the page and returns a record that fills in when the handler replies, at
// once or later. The reply shares the record, so a late answer still has a place to go.
std::shared_ptr<PageCall> HeadlessApp::page_posts(const PageMessage& message) {
  auto call = std::make_shared<PageCall>();
  PageReply reply = [call](Result<std::string> answer) {
    std::lock_guard lock(call->m_);
    ++call->count_;
    // The first answer stands; later ones raise only the count.
    if (!call->answer_) call->answer_ = std::move(answer);
  };
  PageMessageHandler handler;
  {
    std::lock_guard lock(m_);
    handler = page_handler_;
  }
  // Without a handler the call is answered immediately with an error rather than left open.
  if (!handler) reply(make_error("no page message handler"));
  else handler(message, std::move(reply));
  return call;
}

// --- menus and tray ------------------------------------------------------------------------------
Result<MenuEntryHandle> HeadlessApp::do_create_menu_entry(MenuEntrySpec spec) {
  if (Status s = checked("menu.create_entry", spec.id); !s) return Error{s.error()};
  std::lock_guard lock(m_);
  // The checked flag is taken over only for check entries; on other kinds it is dropped.
  MenuEntryState state{spec.kind, spec.id, spec.text, spec.enabled, spec.kind == MenuEntry::Kind::check && spec.checked, {}};
  for (const auto& child : spec.children) state.children.push_back(child ? child->id() : std::string());
  auto entry = std::make_shared<HMenuEntry>(std::static_pointer_cast<HeadlessApp>(shared_from_this()), spec.kind, spec.id);
  // An entry without an id gets a working handle but is not stored, so menu_entry() and
  // user_picks() cannot find it.
  if (!spec.id.empty()) {
    menu_states_[spec.id] = std::move(state);
    menu_entries_[spec.id] = entry;
  }
  return MenuEntryHandle(entry);
}

Result<MenuHandle> HeadlessApp::do_create_menu(std::vector<MenuEntryHandle> entries) {
  if (Status s = checked("menu.create", {}); !s) return Error{s.error()};
  return MenuHandle(std::make_shared<HMenu>(std::move(entries)));
}

Result<TrayIconHandle> HeadlessApp::do_create_tray(TrayOptions options) {
  if (Status s = checked("tray.create", {}); !s) return Error{s.error()};
  std::lock_guard lock(m_);
  TrayState state;
  state.tooltip = options.tooltip;
  state.icon = options.icon;
  state.menu_on_left_click = options.menu_on_left_click;
  if (options.menu)
    for (const auto& e : options.menu->entries()) state.menu.push_back(e ? e->id() : std::string());
  tray_ = std::move(state);
  // The options are kept whole for their event handlers, which user_picks() and user_tray_event()
  // call later.
  tray_options_ = std::move(options);
  return TrayIconHandle(std::make_shared<HTray>(std::static_pointer_cast<HeadlessApp>(shared_from_this())));
}

std::optional<MenuEntryState> HeadlessApp::menu_entry(std::string_view id) const {
  std::lock_guard lock(m_);
  auto it = menu_states_.find(id);
  if (it == menu_states_.end()) return std::nullopt;
  return it->second;
}

std::optional<TrayState> HeadlessApp::tray() const {
  std::lock_guard lock(m_);
  return tray_;
}

// Plays a click on a menu entry and tells whether a handler received it. Unknown or disabled
// entries, submenus and separators are refused before anything changes.
bool HeadlessApp::user_picks(std::string_view id) {
  MenuEventHandler handler;
  {
    std::lock_guard lock(m_);
    auto it = menu_states_.find(id);
    if (it == menu_states_.end() || !it->second.enabled) return false;
    MenuEntryState& state = it->second;
    if (state.kind == MenuEntry::Kind::submenu || state.kind == MenuEntry::Kind::separator) return false;
    // The mark flips before the handler runs, so a handler that asks for the checked state gets
    // the new one.
    if (state.kind == MenuEntry::Kind::check) state.checked = !state.checked;
    handler = tray_options_.on_menu_event;
  }
  if (!handler) return false;
  handler(std::string(id));
  return true;
}

// Without a tray the event is dropped. Otherwise the handler gets it whether or not it also opens
// the menu.
void HeadlessApp::user_tray_event(const TrayIconEvent& event) {
  TrayIconEventHandler handler;
  {
    std::lock_guard lock(m_);
    if (!tray_) return;
    // Only the press counts, so a press and release pair opens the menu once. The right button
    // opens it in any case, the left one only when the tray was created that way.
    const bool opens_menu = event.kind == TrayIconEvent::Kind::click && event.state == ButtonState::pressed &&
                            (event.button == MouseButton::right ||
                             (event.button == MouseButton::left && tray_->menu_on_left_click));
    if (opens_menu) ++tray_->menu_opened;
    handler = tray_options_.on_icon_event;
  }
  if (handler) handler(event);
}

// --- system --------------------------------------------------------------------------------------
Result<std::optional<Monitor>> HeadlessApp::do_primary_monitor() {
  if (Status s = checked("monitor.primary", {}); !s) return Error{s.error()};
  std::lock_guard lock(m_);
  return options_.primary_monitor;
}

void HeadlessApp::set_primary_monitor(std::optional<Monitor> monitor) {
  std::lock_guard lock(m_);
  options_.primary_monitor = monitor;
}

Result<InstanceRole> HeadlessApp::do_claim_single_instance(std::string name, std::vector<std::string> args,
                                                        std::function<void(const SecondInstance&)> on_second) {
  if (Status s = checked("instance.claim", {}); !s) return Error{s.error()};
  std::lock_guard lock(m_);
  instance_name_ = std::move(name);
  // As the secondary instance the arguments are kept as forwarded and the callback is dropped; as
  // the primary the callback is kept for second_instance_starts().
  if (options_.other_instance_running) {
    forwarded_ = std::move(args);
    return InstanceRole::secondary;
  }
  on_second_ = std::move(on_second);
  return InstanceRole::primary;
}

std::string HeadlessApp::claimed_instance_name() const {
  std::lock_guard lock(m_);
  return instance_name_;
}

std::vector<std::string> HeadlessApp::forwarded_args() const {
  std::lock_guard lock(m_);
  return forwarded_;
}

void HeadlessApp::second_instance_starts(const SecondInstance& second) {
  std::function<void(const SecondInstance&)> callback;
  {
    std::lock_guard lock(m_);
    callback = on_second_;
  }
  if (callback) callback(second);
}

AutostartStore& HeadlessApp::do_autostart() { return *autostart_; }

// Sets up an entry as if made outside the program. A path with is_launcher false is returned by
// autostart_entry() while is_enabled() says false.
void HeadlessApp::set_autostart_entry(std::optional<std::string> path, bool is_launcher) {
  std::lock_guard lock(m_);
  autostart_path_ = std::move(path);
  autostart_is_launcher_ = is_launcher;
}

std::optional<std::string> HeadlessApp::autostart_entry() const {
  std::lock_guard lock(m_);
  return autostart_path_;
}

Result<bool> HeadlessApp::do_has_package_identity() {
  if (Status s = checked("package.identity", {}); !s) return Error{s.error()};
  std::lock_guard lock(m_);
  return options_.package_identity;
}

Status HeadlessApp::do_open_url(std::string url) {
  if (Status s = checked("open_url", url); !s) return s;
  std::lock_guard lock(m_);
  // Holds only the addresses that passed the failure switch, while calls() also has the refused
  // ones.
  opened_.push_back(std::move(url));
  return {};
}

std::vector<std::string> HeadlessApp::opened_urls() const {
  std::lock_guard lock(m_);
  return opened_;
}

Dialogs& HeadlessApp::do_dialogs() { return *dialog_service_; }

std::vector<DialogRequest> HeadlessApp::pending_dialogs() const {
  std::lock_guard lock(m_);
  std::vector<DialogRequest> out;
  for (const auto& d : dialogs_) out.push_back(d.request);
  return out;
}

// Answers the oldest open dialog; no value stands for cancelling, or for no in a confirmation.
// With none open the call does nothing.
void HeadlessApp::answer_dialog(std::optional<std::string> answer) {
  std::function<void(std::optional<std::string>)> callback;
  {
    std::lock_guard lock(m_);
    if (dialogs_.empty()) return;
    callback = std::move(dialogs_.front().answer);
    // Removed before the callback runs, so a dialog opened from within it queues up as a new
    // request and is not taken for the one just answered.
    dialogs_.pop_front();
  }
  callback(std::move(answer));
}

Clock& HeadlessApp::do_clock() { return *clock_; }

}  // namespace orvela::platform::headless
