#pragma once
// The one value built at start-up and handed to the application: configuration record, the
// embedded files, the default window icon and package information.
#include <optional>

#include "config.h"
#include "embedded/asset_provider.h"
#include "window_icon.h"

namespace orvela::context {

struct AppContext {
  ConfigRecord config;
  AssetProvider assets;
  std::optional<platform::RgbaImage> default_window_icon;
  PackageInfo package;
};

// Builds the context from compiled-in constants; takes over the file table. Throws on a
// malformed constant.
AppContext build_app_context(EmbeddedFileTable table);
// Body of the context thread: only calls build_app_context.
AppContext context_thread_body(EmbeddedFileTable table);

}  // namespace orvela::context
