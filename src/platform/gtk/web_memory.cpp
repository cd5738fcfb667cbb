/*
 * Finds the extension library next to the running executable, points a web context at it, and
 * sends a page the request to give memory back. The request travels as a user message: its
 * heap-allocated record goes along as callback data, and the answer callback logs the outcome and
 * frees the record. Separately, it takes over GDK's event handler to stamp the time of user input
 * before passing events on to GTK. The extension has to be set up before the context starts a web
 * process, since a running one does not load it later.
 */
#include "platform/gtk/web_memory.h"

#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/gtk/web_extension/release_message.h"

namespace orvela::platform::gtk {

namespace {

// Failures are logged once per kind: a missing extension would otherwise say so on every release.
bool first_time(const std::string& kind) {
  // The set lives as long as the program and may be reached from several threads, so the lookup
  // and the insertion happen under one lock.
  static std::mutex mutex;
  static std::set<std::string> told;
  std::lock_guard lock(mutex);
  return told.insert(kind).second;
}

// Resolves the executable's own link, so the answer does not depend on the working directory or on
// how the program was started. An unreadable link gives an empty string, which the caller treats
// as unknown.
std::string program_folder() {
  gchar* program = g_file_read_link("/proc/self/exe", nullptr);
  if (!program) return {};
  gchar* folder = g_path_get_dirname(program);
  std::string answer = folder;
  g_free(folder);
  g_free(program);
  return answer;
}

struct ExtensionPlace {
  std::string folder;
  WebMemoryLog log;
};

// WebKit emits this signal when a web process is about to start, which is the moment the extension
// directory has to be known. The file is tested again at each emission.
void on_initialize_web_extensions(WebKitWebContext* context, gpointer data) {
  const auto* place = static_cast<const ExtensionPlace*>(data);
  gchar* library = g_build_filename(place->folder.c_str(), kWebExtensionFile, nullptr);
  const bool present = g_file_test(library, G_FILE_TEST_IS_REGULAR);
  if (present) {
    webkit_web_context_set_web_extensions_directory(context, place->folder.c_str());
  } else if (first_time("missing extension") && place->log) {
    place->log(std::string("web memory: no web extension at ") + library +
               "; the web process gives memory back only on its own");
  }
  g_free(library);
}

// Holds its own copies of the strings, because the answer arrives after the requesting call has
// returned.
struct PendingRelease {
  std::string label;
  std::string reason;
  bool report;
  WebMemoryLog log;
};

void on_release_answered(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes ownership back from the callback data, so each return path below frees the record.
  const std::unique_ptr<PendingRelease> pending(static_cast<PendingRelease*>(data));
  GError* error = nullptr;
  WebKitUserMessage* answer =
      webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!answer) {
    const bool unhandled = g_error_matches(error, WEBKIT_USER_MESSAGE_ERROR, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE);
    // The error's text is part of the kind, so two different failures get a line each while a
    // repeated one stays quiet.
    const std::string kind = unhandled ? "unhandled" : std::string("failed: ") + (error ? error->message : "");
    if (first_time(kind) && pending->log) {
      pending->log(unhandled ? "web memory release unanswered: the web process has no release extension"
                             : "web memory release " + kind);
    }
    if (error) g_error_free(error);
    return;
  }
  GVariant* parameters = webkit_user_message_get_parameters(answer);
  // The type is checked before unpacking, because g_variant_get needs a value that matches its
  // format. The sizes come in kB and are cut to whole MB: 2047 kB prints as 1 MB.
  if (pending->report && pending->log && parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE(kReleaseReplyType))) {
    const gchar* how = nullptr;
    guint64 before = 0, collected = 0, trimmed = 0;
    g_variant_get(parameters, kReleaseReplyType, &how, &before, &collected, &trimmed);
    pending->log("web memory released (" + pending->reason + "): " + pending->label + ", " + how +
                 ", private dirty " + std::to_string(before / 1024) + " MB, after the collection " +
                 std::to_string(collected / 1024) + " MB, after the C heap's trim " + std::to_string(trimmed / 1024) +
                 " MB");
  }
  g_object_unref(answer);
}

std::atomic<std::int64_t>* input_time = nullptr;

// Sees every event of the program's windows before GTK hands it to a widget (the web view takes
// most of them, so a signal of the window would miss them), notes user input, and hands it on.
void note_and_dispatch(GdkEvent* event, gpointer) {
  switch (gdk_event_get_event_type(event)) {
    case GDK_KEY_PRESS:
    case GDK_BUTTON_PRESS:
    case GDK_SCROLL:
    case GDK_MOTION_NOTIFY:
    case GDK_TOUCH_BEGIN:
      // Microseconds become milliseconds. Relaxed order is enough, as the number stands alone and
      // publishes no other data.
      if (input_time) input_time->store(g_get_real_time() / 1000, std::memory_order_relaxed);
      break;
    default:
      break;
  }
  // Our handler replaces GTK's own, so without this call no widget would receive its events.
  gtk_main_do_event(event);
}

}  // namespace

void load_web_memory_extension(WebKitWebContext* context, WebMemoryLog log) {
  std::string folder = program_folder();
  if (folder.empty()) {
    if (log) log("web memory: the program's folder is unknown; no web extension is loaded");
    return;
  }
  auto* place = new ExtensionPlace{folder + "/" + kWebExtensionFolder, std::move(log)};
  // The closure's destroy function deletes the place when the handler is disconnected or the
  // context goes away.
  g_signal_connect_data(context, "initialize-web-extensions", G_CALLBACK(on_initialize_web_extensions), place,
                        +[](gpointer data, GClosure*) { delete static_cast<ExtensionPlace*>(data); },
                        GConnectFlags{});
}

void request_web_memory_release(WebKitWebView* view, const std::string& label, const std::string& reason, bool report,
                                WebMemoryLog log) {
  auto* pending = new PendingRelease{label, reason, report, std::move(log)};
  webkit_web_view_send_message_to_page(view, webkit_user_message_new(kReleaseWebMemoryMessage, nullptr), nullptr,
                                       &on_release_answered, pending);
}

void note_user_input(std::atomic<std::int64_t>* last_input_ms) {
  // The target is stored before the handler is installed, so the first event already finds it.
  input_time = last_input_ms;
  gdk_event_handler_set(&note_and_dispatch, nullptr, nullptr);
}

}  // namespace orvela::platform::gtk
