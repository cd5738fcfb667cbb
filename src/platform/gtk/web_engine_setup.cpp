#include "platform/gtk/web_engine_setup.h"

#include "platform/environment.h"
#include "platform/memory_pressure.h"

namespace orvela::platform::gtk {

namespace {

// Each setting below is a lever measured by bench/side-by-side.sh. Naming one in
// ORVELA_WEBVIEW_DEFAULTS ("compositing,cache-model,...") leaves WebKit's default in place, so the
// benchmark can weigh each lever against the same binary.

bool lever_on(const char* lever) {
  const char* defaults = g_getenv("ORVELA_WEBVIEW_DEFAULTS");
  if (!defaults || !*defaults) return true;
  gchar** names = g_strsplit(defaults, ",", -1);
  const bool listed = g_strv_contains(const_cast<const gchar* const*>(names), lever);
  g_strfreev(names);
  return !listed;
}

}  // namespace

WebKitWebContext* new_lean_web_context(const std::string& data_dir) {
  g_mkdir_with_parents(data_dir.c_str(), 0700);
  const std::string cache_dir = data_dir + "/cache";
  // The web and network processes give memory back early: a limit each measures itself against
  // (caches are dropped from the conservative threshold on, compiled code and the like from the
  // strict one; nothing is ever killed). The values are settings (ORVELA_WEB_MEMORY_*).
  WebKitMemoryPressureSettings* pressure = nullptr;
  // The class is looked at before any web context exists, so it is referenced, not peeked.
  auto* context_class = static_cast<GObjectClass*>(g_type_class_ref(WEBKIT_TYPE_WEB_CONTEXT));
  const bool has_pressure_settings = g_object_class_find_property(context_class, "memory-pressure-settings") != nullptr;
  g_type_class_unref(context_class);
  if (lever_on("memory-pressure") && has_pressure_settings) {
    const ParsedMemoryPressure parsed = parse_memory_pressure(&environment_variable);
    for (const std::string& refusal : parsed.refusals) g_printerr("%s\n", refusal.c_str());
    const MemoryPressureSettings& values = parsed.settings;
    pressure = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(pressure, values.limit_mb);
    // Each setter refuses a value that is out of order with the other threshold as it stands, so
    // the one that keeps the order is set first.
    if (values.strict_threshold > webkit_memory_pressure_settings_get_conservative_threshold(pressure)) {
      webkit_memory_pressure_settings_set_strict_threshold(pressure, values.strict_threshold);
      webkit_memory_pressure_settings_set_conservative_threshold(pressure, values.conservative_threshold);
    } else {
      webkit_memory_pressure_settings_set_conservative_threshold(pressure, values.conservative_threshold);
      webkit_memory_pressure_settings_set_strict_threshold(pressure, values.strict_threshold);
    }
    webkit_memory_pressure_settings_set_kill_threshold(pressure, 0);
    webkit_memory_pressure_settings_set_poll_interval(pressure, values.poll_interval_seconds);
    // The network process takes its settings from a process-wide call that must come before the
    // first data manager; its periodic check is off unless settings are given here.
    webkit_website_data_manager_set_memory_pressure_settings(pressure);
  }
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  auto* context = WEBKIT_WEB_CONTEXT(pressure ? g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                             "memory-pressure-settings", pressure, nullptr)
                                              : g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, nullptr));
  if (pressure) webkit_memory_pressure_settings_free(pressure);
  g_object_unref(data);
  // A small memory cache, no back-forward pages. Not the document-viewer model: that one turns the
  // web process's memory cache off, so every file the page preloads (the chunks of a lazily loaded
  // route) is fetched and decoded again when the module loader asks for it; measured, the two
  // leave the same PSS on the sign-in page and on the desktop.
  if (lever_on("cache-model")) webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  return context;
}

void tell_javascript_engine(const JavaScriptMemorySettings& settings) {
  if (!lever_on("js-memory")) return;
  // Set before any thread of ours or of the engine reads the environment; the engine's own
  // variables, where the user set them, were left out of the list and stay as they are.
  for (const EngineVariable& variable : settings.engine_variables)
    g_setenv(variable.name.c_str(), variable.value.c_str(), FALSE);
}

void apply_lean_view_settings(WebKitSettings* settings) {
  // Software painting: the page is flat forms and lists; accelerated compositing on this kind of
  // machine (llvmpipe) costs the web process about 75 MB and start-up time for nothing visible.
  if (lever_on("compositing"))
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // Nothing in the page uses WebGL or the page cache (one document, never navigated away from).
  if (lever_on("webgl")) webkit_settings_set_enable_webgl(settings, FALSE);
  if (lever_on("page-cache")) webkit_settings_set_enable_page_cache(settings, FALSE);
}

}  // namespace orvela::platform::gtk
