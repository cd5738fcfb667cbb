#include "run/run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "orvela_identity.h"
#include "platform/headless/headless_app.h"

using namespace orvela;
using platform::headless::HeadlessApp;

namespace {
int refuse_thread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

// A run over the headless backend that keeps the app for inspection afterwards.
struct HeadlessRun {
  std::shared_ptr<HeadlessApp> app;
  std::ostringstream err;
  int make_app_calls = 0;
  shell::RunParts parts;

  HeadlessRun() {
    parts.err = &err;
    parts.make_app = [this](const std::shared_ptr<const context::AppContext>&) -> platform::Result<platform::AppHandle> {
      ++make_app_calls;
      app = HeadlessApp::create();
      return platform::AppHandle(app);
    };
  }
  ~HeadlessRun() {
    if (app) app->shutdown();
  }
};
}  // namespace

TEST(RunRoutine, OpensMainFromTheRecordThenRunsSetUpOnTheLoop) {
  HeadlessRun r;
  bool saw_context = false;
  r.parts.setup = [&](const platform::AppHandle& app) -> platform::Status {
    app->print_out("setup");
    saw_context = shell::context_of(*app) != nullptr;
    return app->exit(0);
  };
  EXPECT_EQ(shell::run(r.parts), 0);
  ASSERT_TRUE(r.app);
  auto created = r.app->created_windows();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].label, "main");
  EXPECT_EQ(created[0].url, "index.html");
  EXPECT_EQ(created[0].title, std::string("Orvela——珍惜此刻，慢慢变好 V") + orvela::identity::kVersion);
  EXPECT_EQ(created[0].width, 1200);
  EXPECT_EQ(created[0].height, 900);
  EXPECT_FALSE(created[0].position.has_value());
  EXPECT_TRUE(created[0].visible && created[0].focused && created[0].resizable && created[0].decorations);
  EXPECT_EQ(r.app->calls().front(), "app.create_window main") << "the window exists before set-up runs";
  EXPECT_EQ(r.app->out(), "setup\n");
  EXPECT_TRUE(saw_context);
  EXPECT_TRUE(r.err.str().empty());
}

TEST(RunRoutine, FailuresBeforeTheLoopEndWith101AndNoWindow) {
  struct Case {
    const char* what;
    std::function<void(shell::RunParts&)> arrange;
    const char* message;
  };
  const Case cases[] = {
      {"context body ends abnormally",
       [](shell::RunParts& p) {
         p.context_body = [](context::EmbeddedFileTable) -> context::AppContext {
           throw std::runtime_error("invalid version: 4.1");
         };
       },
       "生成的应用上下文在创建过程中失败: invalid version: 4.1"},
      {"context thread cannot start", [](shell::RunParts& p) { p.create_thread = &refuse_thread; },
       "unable to create thread with 8MiB stack"},
      {"compiled-in files are malformed",
       [](shell::RunParts& p) {
         p.file_table = [] {
           static const std::uint8_t junk[80] = {'n', 'o', 't'};
           return context::EmbeddedFileTable::from_blob(junk);
         };
       },
       "生成的应用上下文在创建过程中失败: embedded files: not a file table"},
  };
  for (const Case& c : cases) {
    HeadlessRun r;
    bool setup_ran = false;
    r.parts.setup = [&](const platform::AppHandle&) -> platform::Status {
      setup_ran = true;
      return {};
    };
    c.arrange(r.parts);
    EXPECT_EQ(shell::run(r.parts), 101) << c.what;
    EXPECT_EQ(r.make_app_calls, 0) << c.what << ": no application, so no window";
    EXPECT_FALSE(setup_ran) << c.what;
    EXPECT_EQ(r.err.str(), std::string(c.message) + "\n") << c.what;
  }
}

TEST(RunRoutine, FatalErrorsAfterTheContextEndWith101) {
  {
    HeadlessRun r;
    r.parts.make_app = [](const std::shared_ptr<const context::AppContext>&) -> platform::Result<platform::AppHandle> {
      return platform::make_error("cannot open display");
    };
    EXPECT_EQ(shell::run(r.parts), 101);
    EXPECT_EQ(r.err.str(), "运行应用失败: cannot open display\n");
  }
  {
    HeadlessRun r;
    r.parts.make_app = [&r](const std::shared_ptr<const context::AppContext>&) -> platform::Result<platform::AppHandle> {
      r.app = HeadlessApp::create();
      r.app->fail("app.create_window", "no display");
      return platform::AppHandle(r.app);
    };
    EXPECT_EQ(shell::run(r.parts), 101);
    EXPECT_EQ(r.err.str(), "运行应用失败: no display\n");
  }
  {
    HeadlessRun r;
    r.parts.setup = [](const platform::AppHandle&) -> platform::Status { return platform::make_error("tray failed"); };
    EXPECT_EQ(shell::run(r.parts), 101);
    EXPECT_EQ(r.err.str(), "设置应用失败: tray failed\n");
  }
}

TEST(RunRoutine, BridgeHandlerAndPageScriptsAreInstalled) {
  HeadlessRun r;
  r.parts.page_scripts = {"window.__first = 1", "window.__second = 2"};
  r.parts.handle_invoke = [](const platform::PageMessage& m, const platform::PageReply& reply) {
    reply(platform::Result<std::string>("\"" + m.window_label + "\""));
  };
  r.parts.setup = [](const platform::AppHandle& app) { return app->exit(0); };
  ASSERT_EQ(shell::run(r.parts), 0);
  EXPECT_EQ(r.app->user_scripts(), (std::vector<std::string>{"window.__first = 1", "window.__second = 2"}));
  EXPECT_EQ(r.app->page_posts({.window_label = "main"})->answer()->value(), "\"main\"");
}

TEST(RunRoutine, SingleInstanceIsClaimedBeforeAnyWindow) {
  struct Case {
    const char* what;
    platform::Result<bool> claimed;
    int exit_code;
    std::size_t windows;
  };
  const Case cases[] = {
      {"the first start goes on", true, 0, 1},
      {"a second start hands over and ends with 0", false, 0, 0},
      {"a claim that fails ends with 101", platform::make_error("socket refused"), shell::kFatalExit, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessRun r;
    std::size_t windows_at_claim = 99;
    r.parts.claim_instance = [&](const platform::AppHandle& app) {
      windows_at_claim = app->window_labels().size();
      return c.claimed;
    };
    bool set_up = false;
    r.parts.setup = [&](const platform::AppHandle& app) -> platform::Status {
      set_up = true;
      return app->exit(0);
    };
    EXPECT_EQ(shell::run(r.parts), c.exit_code);
    EXPECT_EQ(windows_at_claim, 0u);
    EXPECT_EQ(r.app->created_windows().size(), c.windows);
    EXPECT_EQ(set_up, c.windows == 1);
  }
}
