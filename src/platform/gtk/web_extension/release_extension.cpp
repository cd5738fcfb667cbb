// The web extension the program's web processes load: on the program's request it collects the
// page's unreachable JavaScript objects and hands the freed C heap pages back to the system, then
// replies with what it did and the process's private dirty memory around it.
#include <dlfcn.h>
#include <malloc.h>
#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <cstring>

#include "platform/gtk/web_extension/release_message.h"

namespace {

using orvela::platform::gtk::kCollectedFully;
using orvela::platform::gtk::kCollectionHastened;
using orvela::platform::gtk::kReleaseReplyType;
using orvela::platform::gtk::kReleaseWebMemoryMessage;

// Private dirty memory of this process in kB (what the system cannot reclaim without us), or 0.
guint64 private_dirty_kb() {
  gchar* text = nullptr;
  if (!g_file_get_contents("/proc/self/smaps_rollup", &text, nullptr, nullptr)) return 0;
  guint64 kb = 0;
  if (const char* line = std::strstr(text, "\nPrivate_Dirty:")) kb = g_ascii_strtoull(line + std::strlen("\nPrivate_Dirty:"), nullptr, 10);
  g_free(text);
  return kb;
}

// The public call only tells the collector that a large object graph was dropped, which brings
// the next full collection forward without running one. The engine also exports a synchronous
// full collection (not in its public headers); it is used when present, so the release happens
// now, while the program is hidden or idle, rather than at some later allocation.
using SynchronousCollection = void (*)(JSContextRef);

const char* collect(JSGlobalContextRef context) {
  static const auto synchronous =
      reinterpret_cast<SynchronousCollection>(dlsym(RTLD_DEFAULT, "JSSynchronousGarbageCollectForDebugging"));
  if (synchronous) {
    synchronous(context);
    return kCollectedFully;
  }
  JSGarbageCollect(context);
  return kCollectionHastened;
}

gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), kReleaseWebMemoryMessage) != 0) return FALSE;
  const guint64 before = private_dirty_kb();
  const char* how = kCollectionHastened;
  // Deprecated in favour of the GLib wrapper of the JavaScript context, which offers no
  // collection; the C context is the only handle the collector's calls take.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  WebKitFrame* frame = webkit_web_page_get_main_frame(page);
  JSGlobalContextRef context = frame ? webkit_frame_get_javascript_global_context(frame) : nullptr;
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (context) how = collect(context);
  const guint64 collected = private_dirty_kb();
  // What the collection freed outside the JavaScript heap (strings, buffers, the toolkit's own
  // allocations) sits in free pages of the C heap until they are handed back.
  malloc_trim(0);
  const guint64 trimmed = private_dirty_kb();
  GVariant* answer = g_variant_new(kReleaseReplyType, how, before, collected, trimmed);
  webkit_user_message_send_reply(message, webkit_user_message_new(kReleaseWebMemoryMessage, answer));
  return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
