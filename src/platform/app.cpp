/*
 * Carries calls on the application, its windows, menus and tray through shared checks into the
 * backend's `do_` hooks. Calls that need an answer go through on_main, which waits for the main
 * thread, while exit, post and schedule test loop_gone and call their hook on the caller's thread.
 * Windows, menu entries and the tray icon hold the app weakly and lock it per call, so a handle
 * that outlives the app answers kGone. Events become a script that reaches the pages through
 * Window::eval. The flags and identifiers behind the duplicate checks are touched only inside
 * on_main, so they have no mutex.
 */
#include "platform/app.h"

#include <cstdlib>

#include "platform/menu_ids.h"
#include "platform/page_events.h"
#include "platform/url_policy.h"

namespace orvela::platform {

std::string refusal::label_taken(std::string_view label) {
  return "a window labelled " + std::string(label) + " already exists";
}

namespace {
const Error kGone{refusal::loop_gone};
}  // namespace

// --- the application -----------------------------------------------------------------------------
void App::report_escaped(std::string_view what) noexcept {
  // Building the text or printing it may throw, and an exception leaving this noexcept function
  // would end the process, so a failed report is dropped.
  try {
    print_err("platform callback failed: " + std::string(what));
  } catch (...) {
  }
}

Status App::exit(int code) {
  if (loop_gone()) return kGone;
  return do_exit(code);
}

Status App::post(std::function<void()> task) {
  if (loop_gone()) return kGone;
  // The wrapper puts the guard around the task when it runs, not when it is queued. It captures a
  // plain `this`, so the app must outlive its queued tasks.
  return do_post([this, task = std::move(task)] { guard(task); });
}

Status App::schedule(std::chrono::milliseconds delay, std::function<void()> task) {
  if (loop_gone()) return kGone;
  // A negative delay counts as none: -5 ms reaches the backend as 0.
  if (delay.count() < 0) delay = std::chrono::milliseconds(0);
  return do_schedule(delay, [this, task = std::move(task)] { guard(task); });
}

Result<WindowHandle> App::create_window(WindowOptions options) {
  // The label test and the creation share one main-thread step. Split apart, two threads could
  // both find the same label free.
  return on_main([&]() -> Result<WindowHandle> {
    if (options.label.empty()) return make_error(refusal::no_window_label);
    if (do_window(options.label)) return make_error(refusal::label_taken(options.label));
    return do_create_window(std::move(options));
  });
}

WindowHandle App::window(std::string_view label) {
  // A failed hop to the main thread also reads as nullptr, so callers cannot tell a missing window
  // from an ended loop.
  return on_main([&]() -> Result<WindowHandle> { return do_window(label); }).value_or(nullptr);
}

std::vector<std::string> App::window_labels() {
  return on_main([&]() -> Result<std::vector<std::string>> { return do_window_labels(); }).value_or({});
}

// The outcome is dropped: once the loop is gone the handler is not installed and the caller is not
// told.
void App::set_page_message_handler(PageMessageHandler handler) {
  (void)on_main([&] {
    do_set_page_message_handler(std::move(handler));
    return Status{};
  });
}

void App::add_user_script(std::string source) {
  (void)on_main([&] {
    do_add_user_script(std::move(source));
    return Status{};
  });
}

Result<MenuEntryHandle> App::create_menu_entry(MenuEntrySpec spec) {
  return on_main([&]() -> Result<MenuEntryHandle> {
    auto id = claim_menu_id(spec.kind, spec.id, submenu_counter_,
                            [&](std::string_view taken) { return menu_ids_.count(taken) > 0; });
    if (!id) return Error{id.error()};
    // The claimed identifier replaces the requested one before the backend sees the spec, so the
    // entry is created under the name that is recorded below.
    spec.id = id.value();
    auto made = do_create_menu_entry(spec);
    // Recorded only after success, so a failed creation leaves the identifier free. Empty
    // identifiers are not recorded and never count as taken. Nothing removes a recorded one, so it
    // stays taken even after its entry is destroyed.
    if (made && !spec.id.empty()) menu_ids_.insert(spec.id);
    return made;
  });
}

Result<MenuHandle> App::create_menu(std::vector<MenuEntryHandle> entries) {
  return on_main([&] { return do_create_menu(std::move(entries)); });
}

Result<TrayIconHandle> App::create_tray(TrayOptions options) {
  return on_main([&]() -> Result<TrayIconHandle> {
    if (tray_created_) return make_error(refusal::tray_exists);
    if (!options.icon.valid()) return make_error(refusal::bad_tray_icon);
    auto made = do_create_tray(std::move(options));
    // Set only once the backend has made the icon, so a failed attempt can be repeated. It is
    // never reset, even if the icon's handle is dropped.
    if (made) tray_created_ = true;
    return made;
  });
}

Result<std::optional<Monitor>> App::primary_monitor() {
  return on_main([&] { return do_primary_monitor(); });
}

Result<InstanceRole> App::claim_single_instance(std::string name, std::vector<std::string> args,
                                                std::function<void(const SecondInstance&)> on_second) {
  return on_main([&]() -> Result<InstanceRole> {
    if (instance_claimed_) return make_error(refusal::instance_claimed);
    auto role = do_claim_single_instance(effective_instance_name(std::move(name)), std::move(args),
                                         std::move(on_second));
    // Only the primary role uses up the claim. After an error or a secondary answer the call may
    // be made again.
    if (role && role.value() == InstanceRole::primary) instance_claimed_ = true;
    return role;
  });
}

Status App::open_url(std::string url) {
  // Tested on the caller's thread before the hop, so a refused address never reaches the main
  // thread.
  if (!is_system_handler_url(url)) return make_error(refusal::not_openable);
  return on_main([&] { return do_open_url(std::move(url)); });
}

// --- web engine memory ---------------------------------------------------------------------------
Status App::release_web_memory(std::string reason) {
  if (loop_gone()) return kGone;
  return on_main([&] { return do_release_web_memory(std::move(reason)); });
}

// Runs on the caller's thread without on_main, so a backend has to make this value readable from
// any thread.
std::optional<std::int64_t> App::last_user_input_ms() { return do_last_user_input_ms(); }

void App::set_window_visibility_hook(std::function<void(const std::string& label, bool visible)> hook) {
  std::lock_guard lock(visibility_mutex_);
  visibility_hook_ = std::move(hook);
}

void App::visibility_changed(const std::string& label, bool visible) {
  std::function<void(const std::string&, bool)> hook;
  {
    std::lock_guard lock(visibility_mutex_);
    // The hook is copied under the lock and called after its release. It may therefore install
    // another hook without deadlocking, and a replacement from another thread cannot destroy the
    // function while it runs.
    hook = visibility_hook_;
  }
  if (hook) guard([&] { hook(label, visible); });
}

// --- windows -------------------------------------------------------------------------------------
template <class R, class F>
R Window::while_open(F&& f) {
  // Locking the weak pointer keeps the app alive until the call returns. is_open() is asked in the
  // same main-thread step as `f`, so no other main-thread task can close the window in between. R
  // is Status or a Result, and both can be built from an Error.
  auto app = app_.lock();
  if (!app) return R(kGone);
  return app->on_main([&]() -> R {
    if (!is_open()) return R(make_error(refusal::window_closed));
    return f();
  });
}

Status Window::show() {
  return while_open<Status>([&]() -> Status {
    // The visibility hook hears only of successful calls and runs before show() returns, also when
    // the caller waits on another thread. The earlier state is not compared, so showing a visible
    // window again reports again.
    Status shown = do_show();
    if (auto app = app_.lock(); app && shown.ok()) app->visibility_changed(label_, true);
    return shown;
  });
}
Status Window::hide() {
  return while_open<Status>([&]() -> Status {
    Status hidden = do_hide();
    if (auto app = app_.lock(); app && hidden.ok()) app->visibility_changed(label_, false);
    return hidden;
  });
}
Status Window::unminimize() {
  return while_open<Status>([&] { return do_unminimize(); });
}
Status Window::set_focus() {
  return while_open<Status>([&] { return do_set_focus(); });
}
Status Window::close() {
  return while_open<Status>([&] { return do_close(); });
}
Status Window::eval(std::string script) {
  return while_open<Status>([&] { return do_eval(std::move(script)); });
}
Result<bool> Window::is_visible() {
  // A closed window gives an error here, not false, so callers must test the result before its
  // value.
  return while_open<Result<bool>>([&] { return Result<bool>(do_is_visible()); });
}
Result<bool> Window::is_minimized() {
  return while_open<Result<bool>>([&] { return Result<bool>(do_is_minimized()); });
}

void Window::set_close_requested_hook(std::function<bool()> prevent_close) {
  std::lock_guard lock(hook_mutex_);
  close_hook_ = std::move(prevent_close);
}

bool Window::has_close_hook() const {
  std::lock_guard lock(hook_mutex_);
  return static_cast<bool>(close_hook_);
}

bool Window::close_request_keeps_open() {
  std::function<bool()> hook;
  {
    std::lock_guard lock(hook_mutex_);
    hook = close_hook_;
  }
  if (!hook) return false;
  // Stays false when the hook throws inside the guard, so a failing hook lets the window close.
  bool keep = false;
  auto app = app_.lock();
  if (app) app->guard([&] { keep = hook(); });
  else keep = hook();
  return keep;
}

// --- menus and tray ------------------------------------------------------------------------------
Status MenuEntry::set_text(std::string text) {
  auto app = app_.lock();
  if (!app) return kGone;
  return app->on_main([&]() -> Status {
    if (kind_ == Kind::separator) return make_error(refusal::separator_text);
    return do_set_text(std::move(text));
  });
}

Status MenuEntry::set_enabled(bool enabled) {
  auto app = app_.lock();
  if (!app) return kGone;
  return app->on_main([&] { return do_set_enabled(enabled); });
}

Status MenuEntry::set_checked(bool checked) {
  auto app = app_.lock();
  if (!app) return kGone;
  return app->on_main([&]() -> Status {
    if (kind_ != Kind::check) return make_error(refusal::not_check_item);
    return do_set_checked(checked);
  });
}

Result<bool> MenuEntry::is_checked() {
  auto app = app_.lock();
  if (!app) return kGone;
  return app->on_main([&]() -> Result<bool> {
    if (kind_ != Kind::check) return make_error(refusal::not_check_item);
    return do_is_checked();
  });
}

Status TrayIcon::set_tooltip(std::string text) {
  auto app = app_.lock();
  if (!app) return kGone;
  return app->on_main([&] { return do_set_tooltip(std::move(text)); });
}

Status TrayIcon::set_icon(RgbaImage image) {
  // Checked before the app is locked, so a bad image gets this refusal even when the app is
  // already gone.
  if (!image.valid()) return make_error(refusal::bad_icon);
  auto app = app_.lock();
  if (!app) return kGone;
  return app->on_main([&] { return do_set_icon(std::move(image)); });
}

Status TrayIcon::set_title(std::string text) {
  auto app = app_.lock();
  if (!app) return kGone;
  return app->on_main([&] { return do_set_title(std::move(text)); });
}

// --- events --------------------------------------------------------------------------------------

Status App::emit(std::string_view event, std::string_view payload_json) {
  auto script = event_dispatch_script(event, payload_json);
  if (!script) return make_error("event payload is not valid JSON");
  return deliver_event("", std::move(*script));
}

Status App::emit_to(std::string_view label, std::string_view event, std::string_view payload_json) {
  // deliver_event reads an empty label as every window, so without this test a missing label would
  // turn into a broadcast.
  if (label.empty()) return make_error("no window label given");
  auto script = event_dispatch_script(event, payload_json);
  if (!script) return make_error("event payload is not valid JSON");
  return deliver_event(label, std::move(*script));
}

Status App::deliver_event(std::string_view label, std::string script) {
  if (!label.empty()) {
    WindowHandle target = window(label);
    if (!target) return make_error("no window labelled " + std::string(label));
    return target->eval(std::move(script));
  }
  Status first_failure;
  for (const std::string& each : window_labels()) {
    WindowHandle target = window(each);
    if (!target) continue;  // closed meanwhile
    Status sent = target->eval(script);
    // A Status is true on success, so only the first error is kept while the loop goes on. If the
    // second and third of three windows fail, all three are tried and the second's error is
    // returned. With no windows the answer is success.
    if (!sent && first_failure) first_failure = sent;
  }
  return first_failure;
}

LocalTime Clock::local_time(std::int64_t epoch_ms) {
  const int offset = utc_offset_seconds(epoch_ms);
  // Floor division so that times before 1970 still land on the right day.
  std::int64_t seconds = epoch_ms / 1000;
  // Division truncates toward zero: -1 ms gives 0 seconds with remainder -1, and the step down
  // makes it second -1, which is 23:59:59 on 1969-12-31 in UTC.
  if (epoch_ms % 1000 < 0) --seconds;
  seconds += offset;
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // The same correction for days: second -1 gives day 0 and rest -1, which becomes day -1 and rest
  // 86399.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  std::int64_t z = days + 719468;
  // The shift counts days from 0000-03-01, and an era is 400 years of 146097 days. Years starting
  // in March put the leap day last, so month lengths follow one formula. Subtracting 146096 floors
  // negative values: z = -1 gives era -1, not 0.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Traced for 1970-01-01: z = 719468 gives era 4 and doe 135080, then yoe 369, doy 306, mp 10,
  // hence day 1, month 1.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year: 369
  // + 1600 + 1 = 1970.
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  LocalTime t;
  t.year = static_cast<int>(y);
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  t.utc_offset_seconds = offset;
  return t;
}

}  // namespace orvela::platform

namespace orvela::platform {
std::string effective_instance_name(std::string name) {
  const char* override_name = std::getenv("ORVELA_INSTANCE");
  // The null test must come first, since an unset variable has no characters to read.
  if (override_name != nullptr && *override_name != '\0') return override_name;
  return name;
}
}  // namespace orvela::platform
