#pragma once
// The run routine: builds the application context on its own thread, creates the platform
// application over it, opens "main" from the configuration record, runs the set-up hook once
// the event loop is ready, and runs the loop.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app_context.h"
#include "context_thread.h"
#include "platform/app.h"

namespace orvela::shell {

// How the program was started, registered as managed state by the executable. Automation mode
// (WebDriver drives the windows) claims an instance name of its own run.
struct LaunchOptions {
  bool automation = false;
};

struct RunParts {
  // Creates the platform application over the finished context (the GTK backend on the desktop,
  // the headless one in tests). The context stays alive for the whole run.
  std::function<platform::Result<platform::AppHandle>(std::shared_ptr<const context::AppContext>)> make_app;
  // Runs before any window exists: true when this process goes on, false when it handed over to
  // a running instance (the run then ends with code 0); an error ends the process.
  std::function<platform::Result<bool>(platform::AppHandle)> claim_instance;
  // Runs once on the main thread when the loop is ready; an error ends the process.
  std::function<platform::Status(platform::AppHandle)> setup;
  // Receives every message the pages post on the bridge (the command dispatcher).
  platform::PageMessageHandler handle_invoke;
  // Scripts injected at document start into every page, in order (page-side module glue).
  std::vector<std::string> page_scripts;
  // Where the file table comes from; by default the one linked into the executable.
  std::function<context::EmbeddedFileTable()> file_table;
  // Seams for tests: the context thread's body and how its thread is created.
  context::ContextBody context_body = context::context_thread_body;
  platform::ThreadCreator create_thread = platform::kSystemThreadCreator;
  std::ostream* err = nullptr;  // standard error by default
};

// Exit codes besides the loop's own: a context that could not be built, or a fatal start-up error.
inline constexpr int kContextFailedExit = 101;
inline constexpr int kFatalExit = 101;

// Answers the process exit code. The context is registered with the application as managed
// state; context_of() finds it.
int run(RunParts parts);

// The context the run routine registered with the application (nullptr outside a run).
std::shared_ptr<const context::AppContext> context_of(platform::App& app);

}  // namespace orvela::shell
