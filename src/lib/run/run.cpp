#include "run/run.h"

#include <iostream>

namespace orvela::shell {

namespace {
// Managed-state wrapper so the context is found by type without exposing a bare shared_ptr type.
struct ContextHolder {
  std::shared_ptr<const context::AppContext> context;
};
}  // namespace

std::shared_ptr<const context::AppContext> context_of(platform::App& app) {
  auto holder = app.state<ContextHolder>();
  return holder ? holder->context : nullptr;
}

int run(RunParts parts) {
  std::ostream& err = parts.err ? *parts.err : std::cerr;

  context::EmbeddedFileTable table;
  try {
    table = parts.file_table ? parts.file_table()
                             : context::EmbeddedFileTable::from_blob(context::compiled_in_files_blob());
  } catch (const std::exception& e) {
    err << "生成的应用上下文在创建过程中失败: " << e.what() << std::endl;
    return kContextFailedExit;
  }

  auto outcome = context::build_context_on_thread(table, parts.context_body, parts.create_thread);
  if (outcome.kind == context::ContextThreadOutcome::Kind::not_started) {
    err << outcome.message << std::endl;
    return kFatalExit;
  }
  if (outcome.kind == context::ContextThreadOutcome::Kind::abnormal) {
    err << "生成的应用上下文在创建过程中失败: " << outcome.message << std::endl;
    return kContextFailedExit;
  }
  auto ctx = std::make_shared<const context::AppContext>(std::move(*outcome.context));

  auto made = parts.make_app(ctx);
  if (!made) {
    err << "运行应用失败: " << made.error() << std::endl;
    return kFatalExit;
  }
  platform::AppHandle app = made.value();
  app->manage(std::make_shared<ContextHolder>(ContextHolder{ctx}));
  if (parts.handle_invoke) app->set_page_message_handler(parts.handle_invoke);
  for (auto& script : parts.page_scripts) app->add_user_script(std::move(script));

  if (parts.claim_instance) {
    auto claimed = parts.claim_instance(app);
    if (!claimed) {
      err << "运行应用失败: " << claimed.error() << std::endl;
      return kFatalExit;
    }
    if (!claimed.value()) return 0;  // handed over: no window, no web process of our own
  }

  for (const platform::WindowOptions& options : ctx->config.windows) {
    auto window = app->create_window(options);
    if (!window) {
      err << "运行应用失败: " << window.error() << std::endl;
      return kFatalExit;
    }
  }

  if (parts.setup) {
    auto setup = std::move(parts.setup);
    std::ostream* err_stream = &err;
    platform::Status queued = app->post([app, setup, err_stream] {
      platform::Status done = setup(app);
      if (!done) {
        *err_stream << "设置应用失败: " << done.error() << std::endl;
        (void)app->exit(kFatalExit);
      }
    });
    if (!queued) {
      err << "运行应用失败: " << queued.error() << std::endl;
      return kFatalExit;
    }
  }
  return app->run();
}

}  // namespace orvela::shell
