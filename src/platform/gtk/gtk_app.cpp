#include "platform/gtk/gtk_app.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "platform/gtk/compat.h"
#include "platform/gtk/gtk_services.h"
#include "platform/gtk/sni_tray.h"
#include "platform/gtk/web_engine_setup.h"
#include "platform/gtk/web_memory.h"
#include "platform/environment.h"
#include "platform/memory_pressure.h"
#include "platform/window_fit.h"
#include "platform/page_events.h"
#include "platform/url_policy.h"
#include "platform/web_memory_release.h"

namespace orvela::platform::gtk {

namespace {

// Shrinks and moves a window into its monitor's work area when it does not fit there; read once
// it is on screen, when the window system has told the size of its frame.
void fit_to_work_area(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdk_window) return;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk_window), gdk_window);
  if (!monitor) return;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk_window, &frame);
  int inner_width = 0, inner_height = 0;
  gtk_window_get_size(window, &inner_width, &inner_height);
  const Rect outer{frame.x, frame.y, frame.width, frame.height};
  const Rect fitted = fit_frame_to_work_area(outer, Rect{area.x, area.y, area.width, area.height},
                                             frame.width - inner_width + 1, frame.height - inner_height + 1);
  if (fitted == outer) return;
  gtk_window_resize(window, inner_width - (outer.width - fitted.width), inner_height - (outer.height - fitted.height));
  gtk_window_move(window, fitted.x, fitted.y);
}

// Fits a window into the work area the first time it is mapped only: where the user later moves or
// resizes it stays theirs, also across hiding and showing.
gboolean fit_on_first_map(GtkWidget* widget, GdkEvent*, gpointer) {
  fit_to_work_area(GTK_WINDOW(widget));
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&fit_on_first_map), nullptr);
  return FALSE;
}

// Runs a std::function once on the main loop (always queued, never inline).
gboolean run_task(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}
void delete_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

class GtkApp;

// --- windows -------------------------------------------------------------------------------------
class GtkWin final : public Window, public std::enable_shared_from_this<GtkWin> {
 public:
  GtkWin(std::weak_ptr<App> owner, GtkApp* app, std::string label) : Window(std::move(owner), std::move(label)), app_(app) {}
  // The user or the page asks to close: the close-request hook may keep the window.
  bool keeps_open() { return close_request_keeps_open(); }

  GtkApp* app_;
  GtkWidget* window_ = nullptr;  // null once destroyed
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  bool minimized_ = false;

 protected:
  bool is_open() const override { return window_ != nullptr && view_ != nullptr; }
  Status do_show() override;
  Status do_hide() override;
  Status do_unminimize() override;
  Status do_set_focus() override;
  Status do_close() override;
  Status do_eval(std::string script) override;
  bool do_is_visible() override { return gtk_widget_get_visible(window_); }
  bool do_is_minimized() override { return minimized_; }
};

// --- menus ---------------------------------------------------------------------------------------
// What an entry's activate handler needs. The widget owns it (object data), so it lives exactly
// as long as the widget that can fire the handler, whoever holds or drops the entry handles: a
// submenu keeps its children's widgets alive after their handles are gone.
struct EntryCore {
  GtkApp* app;
  MenuEntry::Kind kind;
  std::string id;
  bool programmatic = false;  // a check mark set by code is not a user's pick
};
constexpr const char* kEntryCoreKey = "orvela-menu-entry";

class GtkEntry final : public MenuEntry {
 public:
  // Takes the widget's floating reference; the core must already be attached to the widget.
  GtkEntry(std::weak_ptr<App> app, GtkWidget* widget, EntryCore* core)
      : MenuEntry(std::move(app), core->kind, core->id), widget_(widget), core_(core) {
    g_object_ref_sink(widget_);
  }
  ~GtkEntry() override { g_object_unref(widget_); }

  GtkWidget* widget_;  // referenced: the core below stays valid while this handle exists
  EntryCore* core_;

 protected:
  Status do_set_text(std::string text) override;
  Status do_set_enabled(bool enabled) override;
  Status do_set_checked(bool checked) override;
  bool do_is_checked() override;
};

class GtkMenuHandle final : public Menu {
 public:
  GtkMenuHandle(GtkWidget* menu, std::vector<MenuEntryHandle> entries) : Menu(std::move(entries)), menu_(menu) {
    g_object_ref_sink(menu_);
  }
  ~GtkMenuHandle() override { g_object_unref(menu_); }
  GtkWidget* menu_;
};

// The tray is one of two kinds, whichever the StatusNotifier watcher calls for now (tray_kind.h):
// the item on the session bus or the XEmbed status icon. Both are kept current, so either shows
// the same icon, tooltip and title the moment it takes over.
class GtkTray final : public TrayIcon {
 public:
  GtkTray(std::weak_ptr<App> app, GtkStatusIcon* icon, SniItem* sni) : TrayIcon(std::move(app)), icon_(icon), sni_(sni) {}
  GtkStatusIcon* icon_;
  SniItem* sni_;  // null without a session bus; owned by the app, which outlives every handle's use

 protected:
  Status do_set_tooltip(std::string text) override;
  Status do_set_icon(RgbaImage image) override;
  Status do_set_title(std::string text) override;
};

class RealClock final : public Clock {
 public:
  std::int64_t now_ms() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  int utc_offset_seconds(std::int64_t epoch_ms) override {
    std::time_t t = static_cast<std::time_t>(epoch_ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
  }
  void sleep_for(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

GdkPixbuf* pixbuf_from(const RgbaImage& image) {
  if (!image.valid()) return nullptr;
  GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                static_cast<int>(image.height), static_cast<int>(image.width * 4));
  g_bytes_unref(bytes);
  return pixbuf;
}

// --- the application -----------------------------------------------------------------------------
class GtkApp final : public App {
 public:
  explicit GtkApp(Options options) : options_(std::move(options)), main_thread_(std::this_thread::get_id()) {}
  ~GtkApp() override;
  Status init();


  void forget_window(const std::string& label) { windows_.erase(label); }
  void deliver_menu_event(const std::string& id) {
    if (menu_handler_) menu_handler_(id);
  }
  WebKitWebView* automation_view();

 protected:
  bool run_on_main(const std::function<void()>& work) override;
  bool is_main_thread() const override { return std::this_thread::get_id() == main_thread_; }
  bool loop_gone() const override { return gone_; }
  int do_run() override;
  Status do_exit(int code) override;
  Status do_post(std::function<void()> task) override;
  Status do_schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
  Result<WindowHandle> do_create_window(WindowOptions options) override;
  WindowHandle do_window(std::string_view label) override;
  std::vector<std::string> do_window_labels() override;
  void do_set_page_message_handler(PageMessageHandler handler) override { page_handler_ = std::move(handler); }
  void do_add_user_script(std::string source) override;
  Result<MenuEntryHandle> do_create_menu_entry(MenuEntrySpec spec) override;
  Result<MenuHandle> do_create_menu(std::vector<MenuEntryHandle> entries) override;
  Result<TrayIconHandle> do_create_tray(TrayOptions options) override;
  Result<std::optional<Monitor>> do_primary_monitor() override;
  Result<InstanceRole> do_claim_single_instance(std::string name, std::vector<std::string> args,
                                                std::function<void(const SecondInstance&)> on_second) override;
  AutostartStore& do_autostart() override { return *autostart_; }
  Result<bool> do_has_package_identity() override { return running_from_sandboxed_package(); }
  Status do_open_url(std::string url) override;
  Dialogs& do_dialogs() override { return *dialogs_; }
  Clock& do_clock() override { return clock_; }
  Status do_spawn(std::function<void()> body) override;
  void do_print_out(std::string_view line) override { write_line(stdout, line); }
  void do_print_err(std::string_view line) override { write_line(stderr, line); }
  Status do_release_web_memory(std::string reason) override;
  std::optional<std::int64_t> do_last_user_input_ms() override {
    const std::int64_t last = last_input_ms_.load(std::memory_order_relaxed);
    return last > 0 ? std::optional<std::int64_t>(last) : std::nullopt;
  }

 private:
  friend class GtkWin;
  friend class GtkTray;
  friend class GtkEntry;
  void deliver_icon_event(const TrayIconEvent& e) {
    if (icon_handler_) guard([&] { icon_handler_(e); });
  }
  // The tray menu at a screen point a StatusNotifier host names; a host that names none (0, 0)
  // gets it at the pointer.
  void show_tray_menu_at(int x, int y) {
    if (!tray_menu_) return;
    if (x == 0 && y == 0) {
      GdkDisplay* display = gdk_display_get_default();
      if (GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr) {
        gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
      }
    }
    compat::popup_menu_at_point(GTK_MENU(tray_menu_->menu_), x, y);
  }
  void write_line(FILE* stream, std::string_view line) {
    std::lock_guard lock(print_mutex_);
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
  }
  void build_view(GtkWin& win, const WindowOptions& options);
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static gboolean on_page_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                  gpointer win);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);

  Options options_;
  std::thread::id main_thread_;
  std::atomic<bool> gone_{false};
  GMainLoop* loop_ = nullptr;
  std::atomic<int> exit_code_{0};
  std::mutex print_mutex_;
  // ORVELA_LOG_REQUESTS=1: every request of the page's own scheme on stderr ("ORVELA-REQUEST
  // <path>"), so a benchmark or test can count how often each file is fetched.
  bool log_requests_ = false;
  // ORVELA_WEB_MEMORY_LOG=1: a line on stderr for every page that answered a release.
  bool log_web_memory_ = false;
  // Clock time of the last user input in any window (0: none yet).
  std::atomic<std::int64_t> last_input_ms_{0};
  WebKitWebContext* web_context_ = nullptr;
  std::map<std::string, std::shared_ptr<GtkWin>, std::less<>> windows_;
  std::vector<std::string> user_scripts_;
  PageMessageHandler page_handler_;
  MenuEventHandler menu_handler_;
  TrayIconEventHandler icon_handler_;
  TrayOptions tray_options_;
  std::shared_ptr<GtkMenuHandle> tray_menu_;
  GtkStatusIcon* status_icon_ = nullptr;
  std::unique_ptr<SniItem> sni_;
  int automation_windows_ = 0;
  RealClock clock_;
  std::unique_ptr<AutostartStore> autostart_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<SingleInstance> instance_;
};

GtkApp::~GtkApp() {
  if (loop_) g_main_loop_unref(loop_);
}

Status GtkApp::init() {
  if (!gtk_init_check(nullptr, nullptr)) return make_error("cannot open the display");
  loop_ = g_main_loop_new(nullptr, FALSE);
  autostart_ = make_xdg_autostart(options_.application_id, options_.application_name);
  dialogs_ = make_gtk_dialogs([this](std::function<void()> task) { return post(std::move(task)); },
                              [this](const std::string& label) -> GtkWindow* {
                                auto it = windows_.find(label);
                                if (it == windows_.end() || it->second->window_ == nullptr) return nullptr;
                                return GTK_WINDOW(it->second->window_);
                              });

  if (GdkPixbuf* icon = pixbuf_from(options_.default_window_icon)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }

  // One web context for every window, with website data (local storage) kept on disk.
  std::string data_dir = options_.data_dir;
  if (data_dir.empty()) {
    const char* env = g_getenv("ORVELA_DATA_DIR");
    data_dir = env && *env ? env : std::string(g_get_user_data_dir()) + "/" + options_.application_id;
  }
  const JavaScriptMemorySettings javascript = parse_javascript_memory(&environment_variable);
  for (const std::string& refusal : javascript.refusals) g_printerr("%s\n", refusal.c_str());
  tell_javascript_engine(javascript);
  web_context_ = new_lean_web_context(data_dir);
  load_web_memory_extension(web_context_, [this](const std::string& line) { print_err(line); });
  log_web_memory_ = environment_variable(kReleaseLogVariable) == "1";
  note_user_input(&last_input_ms_);
  log_requests_ = g_strcmp0(g_getenv("ORVELA_LOG_REQUESTS"), "1") == 0;

  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(web_context_, scheme.c_str(), &GtkApp::on_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(&GtkApp::on_automation_started), this);
  }
  return {};
}

// --- loop ----------------------------------------------------------------------------------------
bool GtkApp::run_on_main(const std::function<void()>& work) {
  if (is_main_thread()) {
    work();
    return true;
  }
  if (gone_) return false;
  auto done = std::make_shared<std::promise<void>>();
  auto answered = done->get_future();
  // What the work throws goes back to the waiting caller, never into the event loop.
  Status queued = do_post([&work, done] {
    try {
      work();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  if (!queued) return false;
  while (answered.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    if (gone_) return false;
  }
  answered.get();
  return true;
}

int GtkApp::do_run() {
  g_main_loop_run(loop_);
  gone_ = true;
  if (sni_) sni_->flush();
  return exit_code_;
}

Status GtkApp::do_exit(int code) {
  exit_code_ = code;
  g_main_loop_quit(loop_);  // safe from any thread
  return {};
}

Status GtkApp::do_post(std::function<void()> task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, &run_task, new std::function<void()>(std::move(task)), &delete_task);
  return {};
}

Status GtkApp::do_schedule(std::chrono::milliseconds delay, std::function<void()> task) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), &run_task,
                     new std::function<void()>(std::move(task)), &delete_task);
  return {};
}

Status GtkApp::do_spawn(std::function<void()> body) {
  try {
    std::thread([this, body = std::move(body)] { guard(body); }).detach();
  } catch (const std::system_error& e) {
    return make_error(e.what());
  }
  return {};
}

// --- scheme --------------------------------------------------------------------------------------
void GtkApp::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (app->log_requests_) app->write_line(stderr, std::string("ORVELA-REQUEST ") + (path ? path : ""));
  std::optional<SchemeResponse> answer;
  if (uri && path && is_app_url(uri) && app->options_.serve) {
    app->guard([&] { answer = app->options_.serve(path); });
  }
  if (!answer) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path ? path : "");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* bytes = new std::vector<std::uint8_t>(std::move(answer->bytes));
  GBytes* body = g_bytes_new_with_free_func(
      bytes->data(), bytes->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_content_type(response, answer->content_type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  // Pages (fetch, module loader) read the type from the headers, not from the response's MIME.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer->content_type.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(body);
}

gboolean GtkApp::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* app = static_cast<GtkApp*>(self);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const std::string uri = webkit_uri_request_get_uri(request) ? webkit_uri_request_get_uri(request) : "";
  const NavigationDecision verdict = decide_navigation(uri);
  if (verdict == NavigationDecision::allow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  if (verdict == NavigationDecision::refuse) {
    // One line per refusal, naming the scheme only (an address may carry a token).
    app->print_err("已拒绝页面导航: " + uri.substr(0, std::min(uri.find(':'), std::size_t{32})) + ":");
  }
  // Only a link the user followed goes out to the default browser, never a script's redirect.
  if (verdict == NavigationDecision::open_externally && webkit_navigation_action_is_user_gesture(action)) {
    Status opened = app->open_url(uri);
    if (!opened) app->print_err("打开链接失败: " + opened.error());
  }
  return TRUE;
}

// --- page bridge ---------------------------------------------------------------------------------
namespace {
// Holds one pending reply; answers it exactly once, on the main thread.
struct PendingReply {
  GtkApp* app;
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::atomic<bool> answered{false};
  ~PendingReply() {
    // WebKit objects are released on the main thread, wherever the last holder lets go.
    auto release = [reply = reply, context = context] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    };
    if (app->on_main_thread() || !app->post(release)) release();
  }
};
}  // namespace

gboolean GtkApp::on_page_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                 gpointer data) {
  auto* win = static_cast<GtkWin*>(data);
  GtkApp* app = win->app_;
  PageMessage message;
  message.window_label = win->label();
  const char* uri = win->view_ ? webkit_web_view_get_uri(win->view_) : nullptr;
  message.page_uri = uri ? uri : "";
  message.main_frame = true;  // the channel does not say; navigation is confined to our origin
  message.our_scheme = is_app_url(message.page_uri);
  if (jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    message.body = text ? text : "";
    g_free(text);
  } else {
    char* json = jsc_value_to_json(value, 0);
    message.body = json ? json : "null";
    g_free(json);
  }

  auto pending = std::shared_ptr<PendingReply>(new PendingReply{
      app, webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)))});
  PageReply answer = [pending](Result<std::string> result) {
    if (pending->answered.exchange(true)) return;
    auto deliver = [pending, result = std::move(result)] {
      if (result.ok()) {
        JSCValue* v = jsc_value_new_from_json(pending->context, result.value().c_str());
        if (!v) {
          webkit_script_message_reply_return_error_message(pending->reply, "reply is not valid JSON");
          return;
        }
        webkit_script_message_reply_return_value(pending->reply, v);
        g_object_unref(v);
      } else {
        webkit_script_message_reply_return_error_message(pending->reply, result.error().c_str());
      }
    };
    if (pending->app->on_main_thread()) deliver();
    else (void)pending->app->post(deliver);
  };
  if (!app->page_handler_) {
    answer(make_error("no handler for page messages"));
    return TRUE;
  }
  app->guard([&] { app->page_handler_(message, answer); });
  return TRUE;
}

void GtkApp::do_add_user_script(std::string source) {
  for (auto& [label, win] : windows_) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(win->content_, script);
    webkit_user_script_unref(script);
  }
  user_scripts_.push_back(std::move(source));
}

// --- automation ----------------------------------------------------------------------------------
void GtkApp::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->options_.application_name.c_str());
  webkit_application_info_set_version(info, static_cast<guint64>(app->options_.version_major),
                                      static_cast<guint64>(app->options_.version_minor),
                                      static_cast<guint64>(app->options_.version_patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) -> WebKitWebView* {
                     return static_cast<GtkApp*>(self)->automation_view();
                   }),
                   app);
}

// The first browsing context WebDriver asks for is the main window; later ones get windows of
// their own.
WebKitWebView* GtkApp::automation_view() {
  if (auto main = windows_.find("main"); main != windows_.end() && main->second->view_ && automation_windows_ == 0) {
    ++automation_windows_;
    return main->second->view_;
  }
  WindowOptions o;
  o.label = "automation-" + std::to_string(++automation_windows_);
  o.url = "index.html";
  auto made = create_window(o);
  if (!made) return nullptr;
  return static_cast<GtkWin*>(made.value().get())->view_;
}

// --- windows -------------------------------------------------------------------------------------
void GtkApp::build_view(GtkWin& win, const WindowOptions& options) {
  win.content_ = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(win.content_, kPageChannel, nullptr);
  g_signal_connect(win.content_, (std::string("script-message-with-reply-received::") + kPageChannel).c_str(),
                   G_CALLBACK(&GtkApp::on_page_message), &win);
  for (const std::string& source : user_scripts_) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(win.content_, script);
    webkit_user_script_unref(script);
  }
  // Every view after the first shares the web process of a living one (the main window's when it
  // is there): a pop-up costs a view, not a whole web process.
  WebKitWebView* related = nullptr;
  if (auto main = windows_.find("main"); main != windows_.end() && main->second->view_) related = main->second->view_;
  for (auto it = windows_.begin(); !related && it != windows_.end(); ++it) related = it->second->view_;
  if (related) {
    // A related view takes the context and the automation flag from the view it relates to.
    win.view_ = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager", win.content_, nullptr));
  } else {
    win.view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_,
                                             "user-content-manager", win.content_, "is-controlled-by-automation",
                                             static_cast<gboolean>(options_.automation), nullptr));
  }
  WebKitSettings* settings = webkit_web_view_get_settings(win.view_);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, options_.automation);
  // The page's console goes to stdout when asked for, and when timing is asked for: the page
  // prints its own start-up marks (sign-in form shown, desktop shown) there.
  const bool console = g_strcmp0(g_getenv("ORVELA_PAGE_CONSOLE"), "1") == 0 || g_strcmp0(g_getenv("ORVELA_TIMING"), "1") == 0;
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, console);
  apply_lean_view_settings(settings);
  if (options.transparent) {
    GdkRGBA clear = {0, 0, 0, 0};
    webkit_web_view_set_background_color(win.view_, &clear);
  }
  g_signal_connect(win.view_, "decide-policy", G_CALLBACK(&GtkApp::on_decide_policy), this);
  // ORVELA_TIMING=1 reports when each page finished loading (start-up benchmark).
  if (g_strcmp0(g_getenv("ORVELA_TIMING"), "1") == 0) {
    g_signal_connect(win.view_, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
                       if (event != WEBKIT_LOAD_FINISHED) return;
                       const char* uri = webkit_web_view_get_uri(view);
                       auto* app = static_cast<GtkApp*>(self);
                       app->print_err("TIMING load-finished " + std::to_string(app->clock().now_ms()) + " " +
                                      (uri ? uri : ""));
                     }),
                     this);
  }
  g_signal_connect(win.view_, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char* uri, GError* error, gpointer self) -> gboolean {
                     static_cast<GtkApp*>(self)->print_err(std::string("页面加载失败: ") + (uri ? uri : "") + ": " +
                                                          (error ? error->message : ""));
                     return FALSE;
                   }),
                   this);
  // window.close() in a page, and WebDriver ending its session, ask to close the window the way
  // the title bar does: the close hook may keep it (the main window only hides).
  g_signal_connect(win.view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     auto* w = static_cast<GtkWin*>(data);
                     if (!w->keeps_open() && w->window_) gtk_widget_destroy(w->window_);
                   }),
                   &win);
}

Result<WindowHandle> GtkApp::do_create_window(WindowOptions options) {
  {
    auto win = std::make_shared<GtkWin>(weak_from_this(), this, options.label);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    win->window_ = window;
    gtk_window_set_title(GTK_WINDOW(window), options.title.c_str());
    const int width = static_cast<int>(std::lround(options.width)), height = static_cast<int>(std::lround(options.height));
    if (options.resizable) gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    else gtk_widget_set_size_request(window, width, height);
    gtk_window_set_resizable(GTK_WINDOW(window), options.resizable);
    gtk_window_set_decorated(GTK_WINDOW(window), options.decorations);
    gtk_window_set_keep_above(GTK_WINDOW(window), options.always_on_top);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), options.skip_taskbar);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window), options.skip_taskbar);
    gtk_window_set_focus_on_map(GTK_WINDOW(window), options.focused);
    if (options.position) {
      gtk_window_move(GTK_WINDOW(window), static_cast<int>(std::lround(options.position->x)),
                      static_cast<int>(std::lround(options.position->y)));
    }
    if (options.transparent) {
      GdkScreen* screen = gtk_widget_get_screen(window);
      if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(window, visual);
      gtk_widget_set_app_paintable(window, TRUE);
    }
    build_view(*win, options);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(win->view_));
    gtk_widget_show(GTK_WIDGET(win->view_));

    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                       return static_cast<GtkWin*>(data)->keeps_open() ? TRUE : FALSE;
                     }),
                     win.get());
    if (options.resizable) g_signal_connect(window, "map-event", G_CALLBACK(&fit_on_first_map), nullptr);
    g_signal_connect(window, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, gpointer data) -> gboolean {
                       static_cast<GtkWin*>(data)->minimized_ = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
                       return FALSE;
                     }),
                     win.get());
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                       auto* w = static_cast<GtkWin*>(data);
                       auto keep_alive = w->shared_from_this();
                       w->window_ = nullptr;
                       w->view_ = nullptr;
                       if (w->content_) {
                         g_signal_handlers_disconnect_by_data(w->content_, w);
                         g_object_unref(w->content_);
                         w->content_ = nullptr;
                       }
                       w->app_->forget_window(w->label());
                     }),
                     win.get());

    webkit_web_view_load_uri(win->view_, app_url(options.url).c_str());
    if (options.visible) gtk_widget_show(window);
    else gtk_widget_realize(window);
    windows_[options.label] = win;
    return WindowHandle(win);
  }
}

WindowHandle GtkApp::do_window(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? WindowHandle() : WindowHandle(it->second);
}

std::vector<std::string> GtkApp::do_window_labels() {
  std::vector<std::string> labels;
  for (const auto& [label, w] : windows_) labels.push_back(label);
  return labels;
}

Status GtkApp::do_release_web_memory(std::string reason) {
  for (const auto& [label, win] : windows_) {
    if (!win->view_) continue;
    request_web_memory_release(win->view_, label, reason, log_web_memory_,
                               [this](const std::string& line) { print_err(line); });
  }
  return {};
}

Status GtkWin::do_show() {
  gtk_widget_show(window_);
  return {};
}

Status GtkWin::do_hide() {
  gtk_widget_hide(window_);
  return {};
}

Status GtkWin::do_unminimize() {
  gtk_window_deiconify(GTK_WINDOW(window_));
  minimized_ = false;  // asked for; the window manager's word follows as a state event
  return {};
}

Status GtkWin::do_set_focus() {
  // Presenting asks the window manager to activate the window, which restores a minimized one;
  // focusing leaves that to unminimize(), so a minimized window stays minimized.
  if (!minimized_) gtk_window_present_with_time(GTK_WINDOW(window_), GDK_CURRENT_TIME);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  return {};
}

Status GtkWin::do_close() {
  std::weak_ptr<GtkWin> weak = shared_from_this();
  return app_->post([weak] {
    if (auto w = weak.lock(); w && w->window_) gtk_widget_destroy(w->window_);
  });
}

Status GtkWin::do_eval(std::string script) {
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
  return {};
}

// --- menus ---------------------------------------------------------------------------------------
Result<MenuEntryHandle> GtkApp::do_create_menu_entry(MenuEntrySpec spec) {
  {
    GtkWidget* widget = nullptr;
    switch (spec.kind) {
      case MenuEntry::Kind::separator:
        widget = gtk_separator_menu_item_new();
        break;
      case MenuEntry::Kind::check:
        widget = gtk_check_menu_item_new_with_label(spec.text.c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), spec.checked);
        break;
      case MenuEntry::Kind::item:
        widget = gtk_menu_item_new_with_label(spec.text.c_str());
        break;
      case MenuEntry::Kind::submenu: {
        widget = gtk_menu_item_new_with_label(spec.text.c_str());
        GtkWidget* sub = gtk_menu_new();
        for (const auto& child : spec.children) {
          if (auto* entry = dynamic_cast<GtkEntry*>(child.get())) gtk_menu_shell_append(GTK_MENU_SHELL(sub), entry->widget_);
        }
        gtk_widget_show_all(sub);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), sub);
        break;
      }
    }
    gtk_widget_set_sensitive(widget, spec.enabled);
    gtk_widget_show(widget);
    auto* core = new EntryCore{this, spec.kind, spec.id};
    g_object_set_data_full(G_OBJECT(widget), kEntryCoreKey, core,
                           [](gpointer data) { delete static_cast<EntryCore*>(data); });
    if (spec.kind == MenuEntry::Kind::item || spec.kind == MenuEntry::Kind::check) {
      // After the default handler, so a check item's mark has already turned over.
      g_signal_connect_after(widget, "activate", G_CALLBACK(+[](GtkMenuItem* item, gpointer) {
                               auto* c = static_cast<EntryCore*>(g_object_get_data(G_OBJECT(item), kEntryCoreKey));
                               if (!c || c->programmatic) return;
                               // A greyed item is no choice: the exported D-Bus menu activates the
                               // widget for a host's event whatever its state.
                               if (!gtk_widget_is_sensitive(GTK_WIDGET(item))) return;
                               c->app->guard([&] { c->app->deliver_menu_event(c->id); });
                             }),
                             nullptr);
    }
    return MenuEntryHandle(std::make_shared<GtkEntry>(weak_from_this(), widget, core));
  }
}

Result<MenuHandle> GtkApp::do_create_menu(std::vector<MenuEntryHandle> entries) {
  GtkWidget* menu = gtk_menu_new();
  for (const auto& e : entries) {
    if (auto* entry = dynamic_cast<GtkEntry*>(e.get())) gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry->widget_);
  }
  gtk_widget_show_all(menu);
  return MenuHandle(std::make_shared<GtkMenuHandle>(menu, std::move(entries)));
}

Status GtkEntry::do_set_text(std::string text) {
  gtk_menu_item_set_label(GTK_MENU_ITEM(widget_), text.c_str());
  return {};
}

Status GtkEntry::do_set_enabled(bool enabled) {
  gtk_widget_set_sensitive(widget_, enabled);
  return {};
}

Status GtkEntry::do_set_checked(bool checked) {
  core_->programmatic = true;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_), checked);
  core_->programmatic = false;
  return {};
}

bool GtkEntry::do_is_checked() { return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget_)); }

// --- tray ----------------------------------------------------------------------------------------
Result<TrayIconHandle> GtkApp::do_create_tray(TrayOptions options) {
  {
    menu_handler_ = options.on_menu_event;
    icon_handler_ = options.on_icon_event;
    tray_menu_ = std::dynamic_pointer_cast<GtkMenuHandle>(options.menu);

    SniItem::Hooks hooks;
    hooks.activate = [this](int x, int y) {
      // The icon form of a left click: one click, as a press and its release would give.
      TrayIconEvent e;
      e.kind = TrayIconEvent::Kind::click;
      e.button = MouseButton::left;
      e.state = ButtonState::released;
      e.x = x;
      e.y = y;
      deliver_icon_event(e);
      if (tray_options_.menu_on_left_click) show_tray_menu_at(x, y);
    };
    hooks.context_menu = [this](int x, int y) { show_tray_menu_at(x, y); };
    hooks.kind_changed = [this](TrayKind kind) { compat::status_icon_set_visible(status_icon_, kind == TrayKind::xembed); };

    GdkPixbuf* pixbuf = pixbuf_from(options.icon);
    if (!pixbuf) return make_error(refusal::bad_tray_icon);
    status_icon_ = compat::status_icon_new(pixbuf);
    g_object_unref(pixbuf);
    compat::status_icon_set_tooltip(status_icon_, options.tooltip.c_str());
    compat::status_icon_set_title(status_icon_, options_.application_name.c_str());
    sni_ = SniItem::create_on_session_bus(options_.application_id, options_.application_name, options.icon,
                                          options.tooltip, tray_menu_ ? tray_menu_->menu_ : nullptr, std::move(hooks));
    compat::status_icon_set_visible(status_icon_, !sni_ || sni_->kind() == TrayKind::xembed);
    tray_options_ = std::move(options);

    auto on_button = +[](GtkStatusIcon*, GdkEventButton* event, gpointer self) -> gboolean {
      auto* app = static_cast<GtkApp*>(self);
      TrayIconEvent e;
      e.kind = event->type == GDK_2BUTTON_PRESS ? TrayIconEvent::Kind::double_click : TrayIconEvent::Kind::click;
      e.button = event->button == 3 ? MouseButton::right : event->button == 2 ? MouseButton::middle : MouseButton::left;
      e.state = event->type == GDK_BUTTON_RELEASE ? ButtonState::released : ButtonState::pressed;
      e.x = event->x_root;
      e.y = event->y_root;
      if (event->type == GDK_3BUTTON_PRESS) return FALSE;
      app->deliver_icon_event(e);
      const bool opens = event->type == GDK_BUTTON_PRESS &&
                         (event->button == 3 || (event->button == 1 && app->tray_options_.menu_on_left_click));
      if (opens && app->tray_menu_) {
        compat::popup_menu_at_status_icon(GTK_MENU(app->tray_menu_->menu_), app->status_icon_, event->button,
                                          event->time);
      }
      return TRUE;  // the icon's own activate/popup handling stays out of the way
    };
    g_signal_connect(status_icon_, "button-press-event", G_CALLBACK(on_button), this);
    g_signal_connect(status_icon_, "button-release-event", G_CALLBACK(on_button), this);
    return TrayIconHandle(std::make_shared<GtkTray>(weak_from_this(), status_icon_, sni_.get()));
  }
}

Status GtkTray::do_set_tooltip(std::string text) {
  if (sni_) sni_->set_tooltip(text);
  compat::status_icon_set_tooltip(icon_, text.c_str());
  return {};
}

Status GtkTray::do_set_icon(RgbaImage image) {
  GdkPixbuf* pixbuf = pixbuf_from(image);
  if (!pixbuf) return make_error(refusal::bad_icon);
  compat::status_icon_set_pixbuf(icon_, pixbuf);
  g_object_unref(pixbuf);
  if (sni_) sni_->set_icon(image);
  return {};
}

Status GtkTray::do_set_title(std::string text) {
  if (sni_) sni_->set_title(text);
  compat::status_icon_set_title(icon_, text.c_str());
  return {};
}

// --- system --------------------------------------------------------------------------------------
Result<std::optional<Monitor>> GtkApp::do_primary_monitor() {
  {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return make_error("no display");
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) return std::optional<Monitor>();
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    Monitor m;
    m.x = geometry.x * scale;
    m.y = geometry.y * scale;
    m.width = static_cast<std::uint32_t>(geometry.width * scale);
    m.height = static_cast<std::uint32_t>(geometry.height * scale);
    m.scale_factor = scale;
    return std::optional<Monitor>(m);
  }
}

Result<InstanceRole> GtkApp::do_claim_single_instance(std::string name, std::vector<std::string> args,
                                                      std::function<void(const SecondInstance&)> on_second) {
  auto claimed = claim_instance_socket(name, args, std::move(on_second));
  if (!claimed) return Error{claimed.error()};
  if (!claimed.value()) return InstanceRole::secondary;
  instance_ = std::move(claimed.value());
  return InstanceRole::primary;
}

Status GtkApp::do_open_url(std::string url) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "no handler";
    if (error) g_error_free(error);
    return make_error(message);
  }
  return {};
}

Result<AppHandle> create_app(Options options) {
  auto app = std::make_shared<GtkApp>(std::move(options));
  if (Status ready = app->init(); !ready) return Error{ready.error()};
  return AppHandle(app);
}

}  // namespace orvela::platform::gtk
