#pragma once

// How the program sets up the web engine to keep its web process lean: one web context (website
// data on disk, memory-pressure limits, cache model) and the settings of every view. The program
// and the engine-floor benchmark (bench/engine_floor.cpp) both use these, so the benchmark's bare
// view costs what the program's views cost before any page of ours is loaded.

#include <webkit2/webkit2.h>

#include <string>

#include "platform/memory_pressure.h"

namespace orvela::platform::gtk {

// A new web context keeping website data (local storage) under data_dir and caches under
// data_dir/cache. The caller owns the reference.
WebKitWebContext* new_lean_web_context(const std::string& data_dir);

// The settings each view gets for its memory: software painting, no WebGL, no page cache.
void apply_lean_view_settings(WebKitSettings* settings);

// Tells the JavaScript engine of every web process started from now on what memory to size its
// collections by (variables the engine reads when it starts). Call before the first web context.
void tell_javascript_engine(const JavaScriptMemorySettings& settings);

}  // namespace orvela::platform::gtk
