#include "wiring.h"

#include "platform/gtk/gtk_app.h"

namespace orvela::app {

shell::LaunchOptions parse_launch_options(const std::vector<std::string>& args) {
  shell::LaunchOptions launch;
  for (const std::string& arg : args)
    if (arg == "--automation") launch.automation = true;
  return launch;
}

platform::Status minimal_setup(platform::AppHandle app) {
  platform::WindowHandle main = app->window("main");
  if (!main) {
    app->print_err("主窗口（ID: main）未创建！");
    return {};
  }
  main->set_close_requested_hook([app] {
    (void)app->exit(0);
    return false;
  });
  return main->show();
}

int run_program(const shell::LaunchOptions& launch) {
  shell::RunParts parts;
  parts.make_app = [launch](std::shared_ptr<const context::AppContext> ctx) -> platform::Result<platform::AppHandle> {
    platform::gtk::Options options;
    options.application_name = ctx->config.identity.product_name;
    options.application_id = ctx->config.identity.identifier;
    options.version_major = static_cast<int>(ctx->package.version.major);
    options.version_minor = static_cast<int>(ctx->package.version.minor);
    options.version_patch = static_cast<int>(ctx->package.version.patch);
    options.automation = launch.automation;
    if (ctx->default_window_icon) {
      options.default_window_icon = {ctx->default_window_icon->rgba, ctx->default_window_icon->width,
                                     ctx->default_window_icon->height};
    }
    options.serve = [ctx](std::string_view path) -> std::optional<platform::gtk::SchemeResponse> {
      auto served = ctx->assets.serve(path);
      if (!served) return std::nullopt;
      return platform::gtk::SchemeResponse{std::move(served->bytes), std::move(served->mime)};
    };
    auto app = platform::gtk::create_app(std::move(options));
    if (app) app.value()->manage(std::make_shared<shell::LaunchOptions>(launch));
    return app;
  };
  parts.file_table = [] { return context::EmbeddedFileTable::from_blob(context::compiled_in_files_blob()); };
  parts.setup = &minimal_setup;
  return shell::run(std::move(parts));
}

}  // namespace orvela::app
