#include "wiring.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "lib/bridge/bridge.h"
#include "lib/bridge/updater_route.h"
#include "lib/setup/program_setup.h"
#include "platform/environment.h"
#include "platform/gtk/gtk_app.h"
#include "platform/url_policy.h"
#include "updater/settings.h"
#include "updater/updater_module.h"

namespace orvela::app {

namespace {

// Set by the updater's relaunch hook; the process starts itself again once the loop has ended.
std::atomic<bool> relaunch_requested{false};

// The program file as it was started. Read once at start: after an update renamed a new file over
// it, /proc/self/exe still names the old, unlinked one.
std::string program_file() {
  static const std::string path = [] {
    std::error_code ec;
    auto resolved = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : resolved.string();
  }();
  return path;
}

// The update address: ORVELA_UPDATE_URL when set (a run-time setting; it may hold "{{target}}" and
// "{{arch}}"), else the build's. Plain http is accepted for a loopback address only (the stand-in
// service of `make run`).
void apply_update_address(updater::UpdaterConfig& config) {
  const std::string configured = platform::environment_variable("ORVELA_UPDATE_URL");
  if (configured.empty()) return;
  config.endpoints = {configured};
  config.transport.allow_plain_http = configured.starts_with("http://");
  // A local update server (plain http, which the client accepts for loopback hosts only) may sign
  // with its own key: ORVELA_UPDATE_PUBKEY (Base64 of a minisign public key file). Releases from
  // an https address are always checked against the build's key.
  const std::string key = platform::environment_variable("ORVELA_UPDATE_PUBKEY");
  if (config.transport.allow_plain_http && !key.empty()) config.public_key = key;
}

// The update client over the record's "updater" settings. Without usable settings (or without a
// staging folder) the updater commands answer "not found" and the rest of the program runs.
std::shared_ptr<updater::UpdaterModule> make_updater(const context::AppContext& ctx, const platform::AppHandle& app) {
  auto settings = ctx.config.plugins.find("updater");
  if (settings == ctx.config.plugins.end()) return nullptr;
  auto staging = updater::default_staging_dir(ctx.config.identity.identifier);
  if (staging.empty()) return nullptr;
  auto config = updater::config_from_settings(settings->second, ctx.config.identity.version, staging);
  if (!config) {
    app->print_err("更新配置无效: " + config.error().message);
    return nullptr;
  }
  apply_update_address(config.value());
  // On Linux the update package is the new program file itself.
  config.value().program_file = program_file();
  auto client = updater::Updater::create(std::move(config.value()));
  if (!client) {
    app->print_err("更新配置无效: " + client.error().message);
    return nullptr;
  }
  std::weak_ptr<platform::App> weak = app;
  return std::make_shared<updater::UpdaterModule>(
      std::move(client.value()),
      [weak](std::function<void()> task) {
        if (auto live = weak.lock()) (void)live->post(std::move(task));  // a gone loop drops the task
      },
      [weak] {
        relaunch_requested = true;
        if (auto live = weak.lock()) (void)live->exit(0);
      });
}

void relaunch_self(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string self = program_file();
  if (self.empty()) return;
  argv.push_back(self.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(self.c_str(), argv.data());  // only returns on failure; the process then just ends
}

// The back-end service's address for the page, from ORVELA_SERVICE_URL (else the build's default).
// The page reads it before its own scripts run; only web addresses are handed over.
std::vector<std::string> service_address_scripts() {
  std::string url = platform::environment_variable("ORVELA_SERVICE_URL");
  if (url.empty()) url = ORVELA_DEFAULT_SERVICE_URL;
  if (url.empty() || !platform::is_openable_url(url)) return {};
  return {"window.__ORVELA_SERVICE_URL__ = " + nlohmann::json(url).dump() + ";"};
}

}  // namespace

shell::LaunchOptions parse_launch_options(const std::vector<std::string>& args) {
  shell::LaunchOptions launch;
  for (const std::string& arg : args)
    if (arg == "--automation") launch.automation = true;
  return launch;
}

int run_program(const shell::LaunchOptions& launch, const std::vector<std::string>& args) {
  auto updater_module = std::make_shared<std::shared_ptr<updater::UpdaterModule>>();

  shell::RunParts parts;
  parts.make_app = [launch, updater_module](
                       const std::shared_ptr<const context::AppContext>& ctx) -> platform::Result<platform::AppHandle> {
    platform::gtk::Options options;
    options.application_name = ctx->config.identity.product_name;
    options.application_id = ctx->config.identity.identifier;
    options.version_major = static_cast<int>(ctx->package.version.major);
    options.version_minor = static_cast<int>(ctx->package.version.minor);
    options.version_patch = static_cast<int>(ctx->package.version.patch);
    options.automation = launch.automation;
    if (ctx->default_window_icon) {
      options.default_window_icon = *ctx->default_window_icon;
    }
    options.serve = [ctx](std::string_view path) -> std::optional<platform::gtk::SchemeResponse> {
      auto served = ctx->assets.serve(path);
      if (!served) return std::nullopt;
      return platform::gtk::SchemeResponse{std::move(served->bytes), std::move(served->mime)};
    };
    auto app = platform::gtk::create_app(std::move(options));
    if (!app) return app;
    app.value()->manage(std::make_shared<shell::LaunchOptions>(launch));
    // The bridge goes in before "main" exists so that the first page already gets the shim.
    *updater_module = make_updater(*ctx, app.value());
    bridge::BridgeSetup bridge_setup;
    if (*updater_module) bridge_setup.updater = bridge::updater_module_call(*updater_module);
    bridge::install_bridge(app.value(), std::move(bridge_setup));
    return app;
  };
  parts.page_scripts = service_address_scripts();
  parts.file_table = [] { return context::EmbeddedFileTable::from_blob(context::compiled_in_files_blob()); };
  parts.claim_instance = [args, launch](const platform::AppHandle& app) -> platform::Result<bool> {
    auto options = setup::program_setup_options(*shell::context_of(*app), args);
    // A WebDriver run never hands over to (or takes over from) a program the user is running.
    if (launch.automation) options.instance_name += ".automation." + std::to_string(::getpid());
    return setup::claim_instance(app, options);
  };
  parts.setup = [args](const platform::AppHandle& app) -> platform::Status {
    return setup::make_setup_hook(setup::program_setup_options(*shell::context_of(*app), args))(app);
  };
  int code = shell::run(std::move(parts));
  updater_module->reset();  // cancels a running transfer before the process goes on
  if (relaunch_requested) relaunch_self(args);
  return code;
}

}  // namespace orvela::app
