// When the shell asks the web engine to give memory back, on the headless backend's virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/setup/web_memory_triggers.h"
#include "platform/headless/headless_app.h"

namespace {

using namespace std::chrono_literals;
using orvela::platform::WebMemoryReleaseSettings;
using orvela::platform::headless::ScopedApp;

const std::string kHidden = "web_memory.release window hidden";
const std::string kIdle = "web_memory.release idle";

// The releases asked for so far, in order.
std::vector<std::string> releases(ScopedApp& app) {
  std::vector<std::string> out;
  for (const auto& call : app->calls())
    if (call.rfind("web_memory.release", 0) == 0) out.push_back(call);
  return out;
}

struct Triggers {
  explicit Triggers(WebMemoryReleaseSettings settings = {true, 5s, 5min}) {
    for (const char* label : {"main", "popup"}) {
      orvela::platform::WindowOptions options;
      options.label = label;
      options.visible = true;
      EXPECT_TRUE(app->create_window(options).ok());
    }
    orvela::setup::start_web_memory_triggers(app.handle(), settings);
    app->settle();
  }
  void hide(const char* label = "main") { ASSERT_TRUE(app->window(label)->hide().ok()); }
  void show(const char* label = "main") { ASSERT_TRUE(app->window(label)->show().ok()); }
  ScopedApp app;
};

TEST(WebMemoryTriggers, HidingTheMainWindowReleasesOnceAfterTheDelay) {
  Triggers t;
  t.app->advance(1min);
  t.hide();
  t.app->advance(4999ms);
  EXPECT_TRUE(releases(t.app).empty()) << "not before the delay";
  t.app->advance(1ms);
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kHidden});
  t.hide();  // hidden again without being shown: the same hiding
  t.app->advance(1min);
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kHidden});
}

TEST(WebMemoryTriggers, AShowBeforeTheDelayCancelsTheRelease) {
  Triggers t;
  t.hide();
  t.app->advance(3s);
  t.show();
  t.app->advance(10s);
  EXPECT_TRUE(releases(t.app).empty());
}

TEST(WebMemoryTriggers, AHidingCountsItsDelayFromItsOwnStart) {
  Triggers t;
  t.hide();  // at 0 s: due at 5 s, but shown again before
  t.app->advance(3s);
  t.show();
  t.app->advance(1s);
  t.hide();  // at 4 s: due at 9 s
  t.app->advance(1s);
  EXPECT_TRUE(releases(t.app).empty()) << "the first hiding's timer is spent";
  t.app->advance(4s - 1ms);
  EXPECT_TRUE(releases(t.app).empty());
  t.app->advance(1ms);
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kHidden});
}

TEST(WebMemoryTriggers, EveryHidingAfterAShowReleasesAgain) {
  Triggers t;
  for (int i = 0; i < 3; ++i) {
    t.hide();
    t.app->advance(6s);
    t.show();
    t.app->user_input();
  }
  EXPECT_EQ(releases(t.app), std::vector<std::string>(3, kHidden));
}

TEST(WebMemoryTriggers, OtherWindowsHidingReleaseNothing) {
  Triggers t;
  t.hide("popup");
  t.app->advance(1min);
  EXPECT_TRUE(releases(t.app).empty());
}

TEST(WebMemoryTriggers, AQuietPeriodReleasesOnceAndNewInputStartsAnother) {
  Triggers t;
  t.app->advance(4min);
  t.app->user_input();  // at 4 min: quiet until 9 min
  t.app->advance(5min - 1ms);
  EXPECT_TRUE(releases(t.app).empty()) << "input restarts the quiet period";
  t.app->advance(1ms);
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kIdle});
  t.app->advance(1h);
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kIdle}) << "once per quiet period";
  t.app->user_input();
  t.app->advance(5min);
  EXPECT_EQ(releases(t.app), std::vector<std::string>(2, kIdle));
}

TEST(WebMemoryTriggers, WithoutAnyInputTheStartBeginsTheQuietPeriod) {
  Triggers t({true, 5s, 2min});
  t.app->advance(2min - 1ms);
  EXPECT_TRUE(releases(t.app).empty());
  t.app->advance(1ms);
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kIdle});
}

TEST(WebMemoryTriggers, AReleaseOnHidingCountsForItsQuietPeriod) {
  Triggers t;
  t.app->advance(1min);
  t.hide();
  t.app->advance(1h);  // hidden all that while, no input
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kHidden});
  t.show();
  t.app->user_input();
  t.app->advance(5min);
  EXPECT_EQ(releases(t.app), (std::vector<std::string>{kHidden, kIdle}));
}

TEST(WebMemoryTriggers, ZeroDelayReleasesAsSoonAsTheHideIsHandled) {
  Triggers t({true, 0s, 5min});
  t.hide();
  t.app->advance(0ms);  // runs what is due now, time standing still
  EXPECT_EQ(releases(t.app), std::vector<std::string>{kHidden});
}

TEST(WebMemoryTriggers, TurnedOffNothingIsReleased) {
  Triggers t({false, 5s, 1min});
  t.hide();
  t.app->advance(1h);
  EXPECT_TRUE(releases(t.app).empty());
}

TEST(WebMemoryTriggers, AFailedReleaseIsNamedOnStderrAndTheTriggersGoOn) {
  Triggers t;
  t.app->fail("web_memory.release", "no web process");
  t.hide();
  t.app->advance(5s);
  EXPECT_NE(t.app->err().find("web memory release failed: no web process"), std::string::npos) << t.app->err();
  t.app->clear_failures();
  t.show();
  t.hide();
  t.app->advance(5s);
  EXPECT_EQ(releases(t.app), std::vector<std::string>(2, kHidden));
}

}  // namespace
