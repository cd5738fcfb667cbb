#include "app_context.h"

namespace orvela::context {

AppContext build_app_context(EmbeddedFileTable table) {
  ConfigRecord config = default_config_record();
  PackageInfo package{config.identity.product_name, parse_semver(config.identity.version), "tech.mervane.ov",
                      "Kestrune", "Kestrune"};
  std::string pattern = config.security.pattern;
  return AppContext{std::move(config),
                    AssetProvider(std::move(table)),
                    draw_default_window_icon(),
                    std::move(package),
                    std::move(pattern),
                    {"core", "dialog", "fs", "global-shortcut", "shell", "updater"}};
}

AppContext context_thread_body(EmbeddedFileTable table) { return build_app_context(std::move(table)); }

}  // namespace orvela::context
