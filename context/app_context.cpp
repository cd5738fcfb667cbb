#include "app_context.h"

namespace orvela::context {

AppContext build_app_context(EmbeddedFileTable table) {
  ConfigRecord config = default_config_record();
  PackageInfo package{parse_record_version(config.identity.version)};
  return AppContext{std::move(config), AssetProvider(table), draw_default_window_icon(), std::move(package)};
}

AppContext context_thread_body(EmbeddedFileTable table) { return build_app_context(table); }

}  // namespace orvela::context
