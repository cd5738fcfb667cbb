// The program's own commands on the headless backend, called the way a page calls them.
#include "../bridge/page_call.h"
#include "lib/bridge/bridge.h"
#include "lib/commands/scripts.h"
#include "lib/commands/shell_commands.h"
#include "lib/tray/runtime.h"
#include "lib/tray/tray_app.h"
#include "lib/text/percent_encode.h"
#include "orvela_shell_routes.h"
#include "platform/page_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace cmd = orvela::commands;
namespace hl = orvela::platform::headless;
using namespace std::chrono_literals;
using nlohmann::json;
using orvela::testing::invoke;
using orvela::testing::PageOrigin;

namespace {

// 2026-01-01 14:58:00 in Shanghai.
constexpr std::int64_t kAt1458 = 1'767'250'680'000;
// Pop-up labels end in the clock's whole seconds at the moment the window opens. Tests build the
// labels they expect from this number, 1767250680, plus the seconds they have advanced since.
constexpr std::int64_t kAt1458Seconds = kAt1458 / 1000;

// Gives each test its own headless app with the bridge installed and a "main" window open. The
// clock starts at a fixed time and the tests move it with advance; they call settle before looking
// at results that come from queued work. A derived fixture can pass other options, as
// ClockBefore1970 does with its start time.
class CommandFlow : public ::testing::Test {
 protected:
  explicit CommandFlow(hl::Options options = with_start(kAt1458)) : app_(std::move(options)) {
    bridge_ = orvela::bridge::install_bridge(app_.handle());
    orvela::platform::WindowOptions main;
    main.label = "main";
    // EXPECT, not ASSERT: a fatal assertion returns from the function, which gtest does not allow
    // in a constructor.
    EXPECT_TRUE(app_->create_window(main).ok());
  }

  static hl::Options with_start(std::int64_t ms) {
    hl::Options o;
    o.start_ms = ms;
    return o;
  }

  // Windows created since the start, main excluded.
  std::vector<orvela::platform::WindowOptions> popups() const {
    // This is a record of creations, not of what is on screen: a closed pop-up stays in it, so the
    // count does not go down. To learn whether a window is still open, ask window_state, which is
    // empty after the close.
    std::vector<orvela::platform::WindowOptions> out;
    for (auto& w : app_->created_windows()) {
      if (w.label != "main") out.push_back(w);
    }
    return out;
  }

  // Dereferences the state of "main" without a check, so a test that has really closed that window
  // must not call this.
  std::vector<std::string> main_scripts() const { return app_->window_state("main")->scripts; }

  // The expected script comes from the platform's own builder, so comparing with it checks the
  // event name and payload, not the wording of the script. The payload must already be JSON: a
  // number is passed as 5, a string with its own quotes. The result is dereferenced unchecked.
  static std::string event_script(std::string_view event, std::string_view payload_json) {
    return *orvela::platform::event_dispatch_script(event, payload_json);
  }

  // Members are destroyed in reverse order, so the bridge pointer is released before the app goes.
  hl::ScopedApp app_;
  std::shared_ptr<orvela::bridge::Bridge> bridge_;
};

}  // namespace

TEST_F(CommandFlow, ReminderConfirmsAtOnceAndFallsDueAfterItsMinutes) {
  const auto answer = invoke(*app_, "set_custom_reminder", {{"minutes", 5}});
  EXPECT_EQ(answer.text(), "resolve \"已设置 5 分钟后的提醒\"");
  app_->settle();

  auto windows = popups();
  ASSERT_EQ(windows.size(), 1u);
  // Refers into the vector, which is assigned anew after the clock moves. Nothing may read it past
  // that point.
  const auto& confirmation = windows[0];
  EXPECT_EQ(confirmation.label, "notification-success-" + std::to_string(kAt1458Seconds));
  EXPECT_EQ(confirmation.url,
            "index.html#/notification?title=%E6%8F%90%E9%86%92%E8%AE%BE%E7%BD%AE%E6%88%90%E5%8A%9F"
            "&body=" + orvela::text::percent_encode("已设置 5 分钟后的提醒，将于 15:03 提醒您") +
                "&type=success");
  EXPECT_EQ(confirmation.title, "Orvela提醒");
  EXPECT_FALSE(confirmation.visible);
  EXPECT_FALSE(confirmation.decorations);
  EXPECT_TRUE(confirmation.transparent);
  EXPECT_TRUE(confirmation.always_on_top);
  EXPECT_TRUE(confirmation.skip_taskbar);
  EXPECT_FALSE(confirmation.focused);
  EXPECT_FALSE(confirmation.resizable);
  EXPECT_EQ(confirmation.width, 400);
  EXPECT_EQ(confirmation.height, 150);
  EXPECT_EQ(confirmation.position, (orvela::platform::LogicalPosition{1500, 870}));

  // Waiting costs no thread.
  EXPECT_EQ(app_->live_threads(), 0u);
  // Stopping one millisecond short and then adding it pins the due time exactly: no second pop-up
  // at 299,999 ms, and one at 300,000 ms. Its label carries the start second plus 300, the time it
  // opened and not the time it was asked for.
  app_->advance(5min - 1ms);
  EXPECT_EQ(popups().size(), 1u);
  app_->advance(1ms);
  windows = popups();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[1].label, "notification-reminder-" + std::to_string(kAt1458Seconds + 300));
  EXPECT_EQ(windows[1].url, "index.html#/notification?title=Orvela%E6%8F%90%E9%86%92&body=" +
                                orvela::text::percent_encode("您设置的 5 分钟提醒时间已到！") +
                                "&type=reminder");
  EXPECT_EQ(main_scripts().back(), event_script("reminder-triggered", "5"));
}

TEST_F(CommandFlow, ManyRemindersWaitWithoutThreadsAndFallDueInOrder) {
  // Set from the longest to the shortest, so that the order of setting is the reverse of the order
  // of falling due. If events came out in the order of the calls, the first would carry 40 instead
  // of 1.
  for (int minutes = 40; minutes >= 1; --minutes) {
    ASSERT_EQ(invoke(*app_, "set_custom_reminder", {{"minutes", minutes}}).ok, true);
  }
  app_->settle();
  EXPECT_EQ(app_->live_threads(), 0u);
  // A single step passes all forty due times, and each event must still arrive, in due order.
  // Pop-ups are limited to three at a time, so the test counts events in the main window, which do
  // not depend on a free place.
  app_->advance(40min);
  std::vector<std::string> events;
  for (const auto& s : main_scripts()) {
    if (s.find("reminder-triggered") != std::string::npos) events.push_back(s);
  }
  ASSERT_EQ(events.size(), 40u);
  for (std::size_t minutes = 1; minutes <= 40; ++minutes) {
    EXPECT_EQ(events[minutes - 1], event_script("reminder-triggered", std::to_string(minutes)));
  }
}

TEST_F(CommandFlow, ReminderEdgeCases) {
  // Delay 0: the confirmation and the due pop-up come at once (their kinds differ).
  EXPECT_TRUE(invoke(*app_, "set_custom_reminder", {{"minutes", 0}}).ok);
  // Moves the clock by nothing, but gives work that is already due its turn.
  app_->advance(0ms);
  app_->settle();
  auto windows = popups();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].label, "notification-success-" + std::to_string(kAt1458Seconds));
  EXPECT_EQ(windows[1].label, "notification-reminder-" + std::to_string(kAt1458Seconds));

  // Two reminders within one second: one confirmation (same label), both events.
  EXPECT_TRUE(invoke(*app_, "set_custom_reminder", {{"minutes", 2}}).ok);
  EXPECT_TRUE(invoke(*app_, "set_custom_reminder", {{"minutes", 2}}).ok);
  app_->settle();
  app_->advance(2min);
  int events = 0;
  for (const auto& s : main_scripts()) events += s == event_script("reminder-triggered", "2");
  EXPECT_EQ(events, 2);
  // The two pop-ups from the first half are still up, and the new confirmations share the label of
  // the one already there. That leaves one place, which the first due reminder takes; the second
  // has the same label and opens no window of its own.
  int open = 0;
  for (auto& w : popups()) open += w.label == "notification-reminder-" + std::to_string(kAt1458Seconds + 120);
  EXPECT_EQ(open, 1);
}

TEST_F(CommandFlow, DelayBeyondTheCalendarIsRefusedAndSchedulesNothing) {
  // The largest 64-bit value. Multiplied by 60 in 64 bits it would wrap to minus 60 seconds, a
  // time already past, so without a range check the reminder could go off at once. The test
  // therefore advances a whole day and expects neither a window nor an event.
  const auto refused = invoke(*app_, "set_custom_reminder",
                              {{"minutes", std::numeric_limits<std::uint64_t>::max()}});
  EXPECT_EQ(refused.text(), "reject 提醒延时超出可表示的范围: 18446744073709551615 分钟");
  app_->settle();
  app_->advance(24h);
  EXPECT_TRUE(popups().empty());
  EXPECT_TRUE(main_scripts().empty());
}

TEST_F(CommandFlow, LongDelaysStillFallDueOnTime) {
  // Three days: longer than any single timer step.
  EXPECT_TRUE(invoke(*app_, "set_custom_reminder", {{"minutes", 3 * 1440}}).ok);
  app_->settle();
  // 3 * 1440 minutes are 72 hours, or 259,200 seconds. One millisecond before that, the
  // confirmation is still the sole pop-up.
  app_->advance(72h - 1ms);
  EXPECT_EQ(popups().size(), 1u);
  app_->advance(1ms);
  ASSERT_EQ(popups().size(), 2u);
  EXPECT_EQ(popups()[1].label, "notification-reminder-" + std::to_string(kAt1458Seconds + 3L * 86400));
}

// Starts the clock one hour before the epoch, at minus 3,600,000 ms. The reminder's minute passes
// with the time still negative, so both its confirmation and its due moment are covered.
class ClockBefore1970 : public CommandFlow {
 protected:
  ClockBefore1970() : CommandFlow(with_start(-3'600'000)) {}
};

TEST_F(ClockBefore1970, NoPopUpAndNoEvent) {
  // The two commands differ in what the caller learns: the reminder is accepted although nothing
  // will be shown, while the direct notice is rejected with the reason.
  EXPECT_TRUE(invoke(*app_, "set_custom_reminder", {{"minutes", 1}}).ok);
  EXPECT_EQ(invoke(*app_, "create_tomato_notification", {{"title", "t"}, {"body", "b"}}).text(),
            "reject 系统时间早于1970年，无法创建提醒窗口");
  app_->settle();
  app_->advance(1min);
  EXPECT_TRUE(popups().empty());
  EXPECT_TRUE(main_scripts().empty());
}

TEST_F(CommandFlow, NoticeAnswersOnceThePopUpExists) {
  // Posts the call and reads the answer with no settle before the count, so the pop-up must
  // already exist when the answer arrives. With no notificationType given, the kind is
  // "tomato-work", as the label shows.
  const auto call = orvela::testing::post(*app_, "create_tomato_notification",
                                          {{"title", "Reminder & Co. 100%"}, {"body", "专注"}});
  EXPECT_EQ(orvela::testing::read_answer(*call).text(), "resolve null");
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0].label, "notification-tomato-work-" + std::to_string(kAt1458Seconds));
  EXPECT_EQ(popups()[0].url, "index.html#/notification?title=Reminder%20%26%20Co.%20100%25&body=" +
                                 orvela::text::percent_encode("专注") + "&type=tomato-work");

  // Same kind in the same second: the pop-up that is up stands for it; another kind: its own.
  EXPECT_EQ(invoke(*app_, "create_tomato_notification", {{"title", "t"}, {"body", "b"}}).text(), "resolve null");
  EXPECT_TRUE(invoke(*app_, "create_tomato_notification",
                     {{"title", "t"}, {"body", "b"}, {"notificationType", "tomato-rest"}})
                  .ok);
  app_->settle();
  EXPECT_EQ(popups().size(), 2u);
  EXPECT_TRUE(app_->window_state("notification-tomato-rest-" + std::to_string(kAt1458Seconds)));

  // A pop-up that cannot be built is a failure the page hears of (it has a fallback).
  app_->fail("app.create_window", "no display");
  // A new second means a new label. Without this step the "tomato-work" pop-up still open would
  // stand for the request, and the failing window creation would not be reached.
  app_->advance(1s);
  EXPECT_EQ(invoke(*app_, "create_tomato_notification", {{"title", "t"}, {"body", "b"}}).text(),
            "reject 创建提醒窗口失败: no display");
  app_->settle();
}

TEST_F(CommandFlow, ANoticeThePopUpCannotShowIsCutNotCarriedWhole) {
  using orvela::text::percent_encode;
  // std::string's fill constructor repeats a single char; these characters take several bytes in
  // UTF-8, so whole pieces are appended.
  const auto repeat = [](std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
  };
  // The limits count characters, not bytes. A text over the limit keeps one character less than
  // the limit and ends in "…", so what is shown is exactly at the limit. The second case sits on
  // the limit and must come through unchanged.
  const struct {
    const char* name;
    std::string title, body, kind;
    std::string shown_title, shown_body, shown_kind;
  } cases[] = {
      {"megabytes (a pushed notice of any size)", std::string(4u << 20, 'a'), repeat("专", 1u << 20),
       std::string(1u << 20, 'k'), std::string(cmd::kMaxNoticeTitleChars - 1, 'a') + "…",
       repeat("专", cmd::kMaxNoticeBodyChars - 1) + "…", std::string(cmd::kMaxNoticeKindChars - 1, 'k') + "…"},
      {"the longest texts kept whole", repeat("题", cmd::kMaxNoticeTitleChars), std::string(cmd::kMaxNoticeBodyChars, 'b'),
       std::string(cmd::kMaxNoticeKindChars, 'k'), repeat("题", cmd::kMaxNoticeTitleChars),
       std::string(cmd::kMaxNoticeBodyChars, 'b'), std::string(cmd::kMaxNoticeKindChars, 'k')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app_->advance(1s);  // a label of its own
    const auto before = popups().size();
    EXPECT_EQ(invoke(*app_, "create_tomato_notification",
                     {{"title", c.title}, {"body", c.body}, {"notificationType", c.kind}})
                  .text(),
              "resolve null");
    app_->settle();
    ASSERT_EQ(popups().size(), before + 1);
    // Has to be a copy: popups() returns a temporary vector, and a reference to its last element
    // would dangle after this statement.
    const auto popup = popups().back();
    EXPECT_EQ(popup.url, "index.html#/notification?title=" + percent_encode(c.shown_title) +
                             "&body=" + percent_encode(c.shown_body) + "&type=" + percent_encode(c.shown_kind));
    // rfind with position 0 tests for a prefix. The kind goes into the label too, so it must be
    // cut there as well as in the address. The failure message is shortened because an uncut label
    // would run to a megabyte.
    EXPECT_EQ(popup.label.rfind("notification-" + c.shown_kind + "-", 0), 0u) << popup.label.substr(0, 80);
  }
}

TEST_F(CommandFlow, ABurstOfNoticesOpensAFewPopUpsAndAnswersEveryOne) {
  const auto notice = [&](const std::string& kind) {
    return invoke(*app_, "create_tomato_notification", {{"title", "t"}, {"body", "b"}, {"notificationType", kind}})
        .text();
  };
  const auto second = [](std::int64_t s) { return "-" + std::to_string(kAt1458Seconds + s); };
  const auto labels = [&] {
    std::vector<std::string> out;
    for (const auto& w : popups()) out.push_back(w.label);
    return out;
  };

  // A hundred of one kind within a second: one pop-up, every call answered.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(notice("reminder"), "resolve null") << i;
  (void)cmd::schedule_reminder(app_.handle(), 1);  // the tray's confirmation: a kind of its own
  app_->settle();
  EXPECT_EQ(labels(), (std::vector<std::string>{"notification-reminder" + second(0),
                                                "notification-success" + second(0)}));

  // The next second: a third pop-up, then none while three are up.
  app_->advance(1s);
  // Two pop-ups are up from the first second, so "reminder" takes the third place. The two that
  // follow find the screen full, yet their calls are answered just the same.
  for (const char* kind : {"reminder", "tomato-work", "tomato-rest"}) EXPECT_EQ(notice(kind), "resolve null");
  app_->settle();
  EXPECT_EQ(labels().size(), 3u);
  EXPECT_EQ(labels().back(), "notification-reminder" + second(1));

  // The reminder falls due while three are up: no window, but the page still hears of it.
  app_->advance(59s);
  app_->settle();
  EXPECT_EQ(labels().size(), 3u);
  EXPECT_EQ(main_scripts().back(), event_script("reminder-triggered", "1"));

  // A closed pop-up makes room; its label can be used again.
  const auto first = "notification-reminder" + second(0);
  EXPECT_EQ(invoke(*app_, "close_notification_window", {{"label", first}}, PageOrigin{first}).text(), "resolve null");
  app_->settle();
  EXPECT_EQ(notice("tomato-work"), "resolve null");
  EXPECT_EQ(notice("tomato-rest"), "resolve null");
  app_->settle();
  // Four created and one closed leaves three up: one place was made, one pop-up took it, and the
  // other requests stay without a window. The label ends in second 60, when the window opened,
  // although a "tomato-work" notice was already asked for at second 1.
  EXPECT_EQ(labels().size(), 4u);
  EXPECT_EQ(labels().back(), "notification-tomato-work" + second(60));
}

// A reminder's pop-ups are all the user sees of it: held back while three pop-ups are up, each
// comes once a pop-up closes, and the page hears of the due reminder on time meanwhile.
TEST_F(CommandFlow, AHeldReminderPopUpComesOnceAPopUpCloses) {
  const auto at = [](const char* kind, std::int64_t s) {
    return std::string("notification-") + kind + "-" + std::to_string(kAt1458Seconds + s);
  };
  const auto created = [&] {
    std::vector<std::string> out;
    for (const auto& w : popups()) out.push_back(w.label);
    return out;
  };
  // The call is made in the name of the pop-up being closed, and settling afterwards lets the
  // close finish, so that its place is free when the clock moves on.
  const auto close = [&](const std::string& label) {
    EXPECT_EQ(invoke(*app_, "close_notification_window", {{"label", label}}, PageOrigin{label}).text(),
              "resolve null");
    app_->settle();
  };
  for (const char* kind : {"a", "b", "c"}) {
    ASSERT_EQ(invoke(*app_, "create_tomato_notification", {{"title", "t"}, {"body", "b"}, {"notificationType", kind}})
                  .text(),
              "resolve null");
  }
  ASSERT_TRUE(cmd::schedule_reminder(app_.handle(), 1));
  app_->settle();
  // The three notices fill the screen first, so the reminder's confirmation is held back from the
  // start, and its due pop-up joins it a minute later. Both must come out of the two closes below.
  const std::vector<std::string> full{at("a", 0), at("b", 0), at("c", 0)};
  EXPECT_EQ(created(), full);

  app_->advance(60s);
  app_->settle();
  EXPECT_EQ(created(), full);
  EXPECT_EQ(main_scripts().back(), event_script("reminder-triggered", "1"));

  // Each place made takes one of them; whichever comes first, the other waits for the next.
  const auto kinds_after_full = [&] {
    std::vector<std::string> out;
    const auto all = created();
    // Skips the three pop-ups that filled the screen and cuts each later label at its last dash.
    // Kinds can contain dashes themselves, and the trailing seconds depend on when the place was
    // freed. Sorting keeps the check independent of which of the two opens first.
    for (std::size_t i = full.size(); i < all.size(); ++i) out.push_back(all[i].substr(0, all[i].rfind('-')));
    std::sort(out.begin(), out.end());
    return out;
  };
  close(at("a", 0));
  app_->advance(1s);
  app_->settle();
  EXPECT_EQ(created().size(), 4u);
  close(at("b", 0));
  app_->advance(1s);
  app_->settle();
  EXPECT_EQ(kinds_after_full(), (std::vector<std::string>{"notification-reminder", "notification-success"}));
  const auto expected = created();

  // Nothing is still waiting to open.
  close(at("c", 0));
  // A third place is now free and ten seconds go by. A pop-up opened twice, or one still held,
  // would show up as an extra entry in the list.
  app_->advance(10s);
  app_->settle();
  EXPECT_EQ(created(), expected);
}

// A Pomodoro phase's pop-up asked for while three are up is the user's only sign that the phase
// ended: it opens once a place frees, whatever its kind. A pushed message held back is counted in
// the bell by the page before it asks, so it does not wait.
TEST_F(CommandFlow, AHeldPhaseEndPopUpOpensOnceAPlaceFreesAndAHeldPushedMessageDoesNotWait) {
  const auto second = [](std::int64_t s) { return "-" + std::to_string(kAt1458Seconds + s); };
  // Takes its arguments by value, so title and body are added to a copy and callers supply just
  // the kind, or an empty object for the default one.
  const auto notice = [&](json args) {
    args["title"] = "t";
    args["body"] = "b";
    return invoke(*app_, "create_tomato_notification", args).text();
  };
  const auto created = [&] {
    std::vector<std::string> out;
    for (const auto& w : popups()) out.push_back(w.label);
    return out;
  };
  const auto close = [&](const std::string& label) {
    EXPECT_EQ(invoke(*app_, "close_notification_window", {{"label", label}}, PageOrigin{label}).text(),
              "resolve null");
    app_->settle();
  };
  // One second apart, "a", "b" and "c" open at seconds 0, 1 and 2. "d", asked for at second 3,
  // finds three up and is held, though its call is answered like the others.
  for (const char* kind : {"a", "b", "c", "d"}) {
    ASSERT_EQ(notice({{"notificationType", kind}}), "resolve null");
    app_->advance(1s);
  }
  ASSERT_EQ(created(), (std::vector<std::string>{"notification-a" + second(0), "notification-b" + second(1),
                                                 "notification-c" + second(2)}));

  // Each is answered at once (the page goes on); none opens while the screen stays full.
  EXPECT_EQ(notice(json::object()), "resolve null");                       // a work phase ended
  EXPECT_EQ(notice({{"notificationType", "tomato-rest"}}), "resolve null");  // a rest ended
  EXPECT_EQ(notice({{"notificationType", std::string(cmd::kPushedMessageKind)}}), "resolve null");
  app_->advance(30s);
  app_->settle();
  EXPECT_EQ(created().size(), 3u);

  // Every place that frees takes one that waits, "d" included, until none is left.
  std::vector<std::string> opened_kinds;
  // The labels are copied into the list before the loop starts, so the pop-ups opened during the
  // loop are not closed by it. The three closes make room for "d" and the two phase ends, exactly
  // as many as are waiting.
  for (const auto& label : {created()[0], created()[1], created()[2]}) {
    const auto before = created().size();
    close(label);
    app_->advance(1s);
    app_->settle();
    ASSERT_EQ(created().size(), before + 1) << "after closing " << label;
    const auto newest = created().back();
    opened_kinds.push_back(newest.substr(0, newest.rfind('-')));
  }
  std::sort(opened_kinds.begin(), opened_kinds.end());
  EXPECT_EQ(opened_kinds, (std::vector<std::string>{"notification-d", "notification-tomato-rest",
                                                    "notification-tomato-work"}));

  // The pushed message never waited: places that free later stay free.
  const auto all = created();
  // Closes the three that had been waiting, which frees every place. If the pushed message had
  // been kept as well, it would open within the next ten seconds and the list would grow.
  for (std::size_t i = 3; i < all.size(); ++i) close(all[i]);
  app_->advance(10s);
  app_->settle();
  EXPECT_EQ(created(), all);
}

TEST_F(CommandFlow, PopUpPositionFollowsThePrimaryMonitor) {
  struct Case {
    std::optional<orvela::platform::Monitor> monitor;
    bool query_fails;
    orvela::platform::LogicalPosition expected;
  };
  // The position is worked out in logical pixels: size divided by scale, less the pop-up's 400 by
  // 150 and a margin of 20 at the right and 60 at the bottom. For 1920x1080 at 1.5 that is
  // 1280x720, giving 1280 - 420 = 860 and 720 - 210 = 510. The monitor's own offset is not added,
  // as the second row shows. No monitor, or a failing query, gives 800, 600.
  const Case cases[] = {
      {orvela::platform::Monitor{0, 0, 1920, 1080, 1.5}, false, {860, 510}},
      {orvela::platform::Monitor{1920, 0, 1920, 1080, 1.0}, false, {1500, 870}},
      {orvela::platform::Monitor{0, 0, 2560, 1600, 2.0}, false, {860, 590}},
      {std::nullopt, false, {800, 600}},
      {orvela::platform::Monitor{0, 0, 1920, 1080, 1.0}, true, {800, 600}},
  };
  int kind = 0;
  for (const auto& c : cases) {
    app_->set_primary_monitor(c.monitor);
    app_->clear_failures();
    if (c.query_fails) app_->fail("monitor.primary", "no display");
    // The clock stands still in this test, so a kind of its own is what gives each case its own
    // label. With a shared one, the later cases could not be told apart.
    const std::string type = "k" + std::to_string(kind++);
    EXPECT_TRUE(invoke(*app_, "create_tomato_notification",
                       {{"title", "t"}, {"body", "b"}, {"notificationType", type}})
                    .ok);
    app_->settle();
    const auto label = "notification-" + type + "-" + std::to_string(kAt1458Seconds);
    const auto state = app_->window_state(label);
    ASSERT_TRUE(state) << type;
    EXPECT_EQ(state->options.position, c.expected) << type;
    // Closed again, so that the next case has room among the pop-ups that may be up at once.
    EXPECT_TRUE(invoke(*app_, "close_notification_window", {{"label", label}}, PageOrigin{label}).ok);
    app_->settle();
  }
}

TEST_F(CommandFlow, ShowAndCloseByLabel) {
  EXPECT_TRUE(invoke(*app_, "create_tomato_notification",
                     {{"title", "t"}, {"body", "b"}, {"notificationType", "success"}})
                  .ok);
  app_->settle();
  const auto label = "notification-success-" + std::to_string(kAt1458Seconds);
  const PageOrigin popup{label};

  // The pop-up is created hidden and without focus; this command is what brings it up, and it must
  // do both.
  EXPECT_EQ(invoke(*app_, "show_notification_window", {{"label", label}}, popup).text(), "resolve null");
  EXPECT_TRUE(app_->window_state(label)->visible);
  EXPECT_TRUE(app_->window_state(label)->focused);

  EXPECT_EQ(invoke(*app_, "close_notification_window", {{"label", label}}, popup).text(), "resolve null");
  app_->settle();
  EXPECT_FALSE(app_->window_state(label));
  EXPECT_EQ(invoke(*app_, "show_notification_window", {{"label", label}}).text(),
            "reject 找不到窗口: " + label);
  EXPECT_EQ(invoke(*app_, "close_notification_window", {{"label", "nope"}}).text(),
            "reject 找不到窗口: nope");
}

TEST_F(CommandFlow, ShowReportsTheFirstFailingStep) {
  // Hidden first, so that finding the window visible at the end proves the show step ran before
  // focusing failed. What was done before the failure is not undone.
  ASSERT_TRUE(app_->window("main")->hide());
  app_->fail("window.focus:main", "focus refused");
  EXPECT_EQ(invoke(*app_, "show_notification_window", {{"label", "main"}}).text(),
            "reject focus refused");
  EXPECT_TRUE(app_->window_state("main")->visible);  // shown, not focused

}

TEST_F(CommandFlow, ClosingMainFromAnyPageOnlyHidesIt) {
  const auto popup = PageOrigin{"notification-success-1"};
  EXPECT_EQ(invoke(*app_, "close_notification_window", {{"label", "main"}}, popup).text(), "resolve null");
  app_->settle();
  ASSERT_TRUE(app_->window_state("main"));
  EXPECT_FALSE(app_->window_state("main")->visible);
  // It comes back, page and all.
  EXPECT_EQ(invoke(*app_, "show_notification_window", {{"label", "main"}}).text(), "resolve null");
  EXPECT_TRUE(app_->window_state("main")->visible);

  // For "main" the close command goes through hide, so a failure there is what the caller gets as
  // the rejection.
  app_->fail("window.hide:main", "cannot hide");
  EXPECT_EQ(invoke(*app_, "close_notification_window", {{"label", "main"}}).text(), "reject cannot hide");
}

TEST_F(CommandFlow, ActivationBringsMainForwardAndNavigates) {
  // Hidden and minimized together, so that activation has to undo both before it takes the focus
  // and sends the route.
  ASSERT_TRUE(app_->window("main")->hide());
  app_->user_minimizes("main");
  EXPECT_EQ(invoke(*app_, "activate_main_window_and_navigate", {{"route", "/tool/tomatoClock"}},
                   PageOrigin{"notification-tomato-work-1"})
                .text(),
            "resolve null");
  auto main = *app_->window_state("main");
  EXPECT_TRUE(main.visible);
  EXPECT_FALSE(main.minimized);
  EXPECT_TRUE(main.focused);
  EXPECT_EQ(main.scripts.back(), event_script("navigate-to", "\"/tool/tomatoClock\""));

  // The quick start does not use the route it is handed: it sends the tomato route with
  // "?autostart=1" added, and the surplus argument is no error.
  EXPECT_EQ(invoke(*app_, "open_tomato_quick_start", {{"route", "/ignored"}}).text(), "resolve null");
  EXPECT_EQ(main_scripts().back(),
            event_script("navigate-to", "\"" + std::string(orvela::shell_routes::kTomato) + "?autostart=1\""));

  EXPECT_TRUE(invoke(*app_, "activate_main_window_and_navigate", {{"route", ""}}).ok);
  EXPECT_EQ(main_scripts().back(), event_script("navigate-to", "\"\""));
}

TEST_F(CommandFlow, ActivationStopsAtTheFirstFailure) {
  ASSERT_TRUE(app_->window("main")->hide());
  app_->fail("window.show:main", "cannot show");
  // The count is taken before the call, because navigation must come after the window is shown:
  // when showing fails, no event may reach the page.
  const auto before = main_scripts().size();
  EXPECT_EQ(invoke(*app_, "activate_main_window_and_navigate", {{"route", "/x"}}).text(),
            "reject cannot show");
  EXPECT_FALSE(app_->window_state("main")->visible);
  EXPECT_EQ(main_scripts().size(), before);  // nothing emitted

  app_->clear_failures();
  app_->fail("window.eval:main", "page gone");
  EXPECT_EQ(invoke(*app_, "activate_main_window_and_navigate", {{"route", "/x"}}).text(),
            "reject page gone");
}

TEST_F(CommandFlow, ActivationWithoutMainWindow) {
  // Closes the window itself, unlike the close command, which would just hide "main". From here on
  // main_scripts() must not be called.
  ASSERT_TRUE(app_->window("main")->close());
  app_->settle();
  EXPECT_EQ(invoke(*app_, "activate_main_window_and_navigate", {{"route", "/x"}},
                   PageOrigin{"notification-x-1"})
                .text(),
            "reject 找不到主窗口");
  EXPECT_EQ(invoke(*app_, "open_tomato_quick_start", json::object(), PageOrigin{"notification-x-1"}).text(),
            "reject 找不到主窗口");
  cmd::request_custom_reminder_dialog(app_.handle());
  app_->advance(1s);
  // With no main window the delayed dialog request ends silently. A script that fails in an
  // existing window is different: the next test expects a line on the error output.
  EXPECT_EQ(app_->err(), "");
}

TEST_F(CommandFlow, CustomReminderScriptRunsHalfASecondLater) {
  cmd::request_custom_reminder_dialog(app_.handle());
  app_->advance(499ms);
  EXPECT_TRUE(main_scripts().empty());
  app_->advance(1ms);
  // The script arrives at 500 ms and not at 499. It holds both a direct call and a custom event
  // for the page, and the checks look for each.
  ASSERT_EQ(main_scripts().size(), 1u);
  EXPECT_EQ(main_scripts()[0], std::string(cmd::kCustomReminderScript));
  EXPECT_NE(main_scripts()[0].find("window.__showCustomReminderDialog()"), std::string::npos);
  EXPECT_NE(main_scripts()[0].find("new CustomEvent('show-custom-reminder')"), std::string::npos);

  app_->fail("window.eval:main", "no page");
  cmd::request_custom_reminder_dialog(app_.handle());
  app_->advance(500ms);
  EXPECT_EQ(app_->err(), "执行 JavaScript 失败: no page\n");
}

TEST_F(CommandFlow, DistributionChannel) {
  EXPECT_EQ(invoke(*app_, "get_distribution_channel", {{"anything", 1}}).text(), "resolve \"msi\"");
  // A failing identity query is not passed on to the page: the answer falls back to "msi", the
  // same as for a program outside a package.
  app_->fail("package.identity", "query failed");
  EXPECT_EQ(invoke(*app_, "get_distribution_channel").text(), "resolve \"msi\"");
}

TEST(CommandFlowPackaged, AnswersMsixInsideAPackage) {
  hl::Options options;
  options.package_identity = true;
  hl::ScopedApp app(options);
  // The returned pointer is dropped, and the command is still answered afterwards, so commands do
  // not depend on the caller keeping it.
  orvela::bridge::install_bridge(app.handle());
  EXPECT_EQ(invoke(*app, "get_distribution_channel").text(), "resolve \"msix\"");
}

TEST_F(CommandFlow, StartAtLogin) {
  auto& app = *app_;
  // Absent.
  EXPECT_FALSE(cmd::is_auto_start_enabled(app));
  // Turning off what is already off prints nothing, so the cancel line expected later can come
  // just from a real change.
  cmd::set_auto_start(app, false);
  EXPECT_EQ(app.out(), "");
  // Turned on: the entry names this executable and one line is printed.
  cmd::set_auto_start(app, true);
  EXPECT_TRUE(cmd::is_auto_start_enabled(app));
  EXPECT_EQ(app.autostart_entry(), "/opt/orvela/orvela");
  EXPECT_EQ(app.out(), "已设置开机启动: /opt/orvela/orvela\n");
  // An entry of another copy counts as on; one that is no launcher entry does not.
  app.set_autostart_entry("/elsewhere/orvela");
  EXPECT_TRUE(cmd::is_auto_start_enabled(app));
  app.set_autostart_entry("/elsewhere/orvela", false);
  EXPECT_FALSE(cmd::is_auto_start_enabled(app));
  // Unreadable: off.
  app.set_autostart_entry("/opt/orvela/orvela");
  app.fail("autostart.read", "permission denied");
  EXPECT_FALSE(cmd::is_auto_start_enabled(app));
  // Must come before the next checks: with the read failure still in place every query would say
  // off, and the turn-off step would seem to work without doing anything.
  app.clear_failures();
  // Off again.
  cmd::set_auto_start(app, false);
  EXPECT_FALSE(cmd::is_auto_start_enabled(app));
  EXPECT_EQ(app.out(), "已设置开机启动: /opt/orvela/orvela\n已取消开机启动\n");
  // Failures are silent.
  app.fail("autostart.enable", "read-only");
  cmd::set_auto_start(app, true);
  EXPECT_FALSE(cmd::is_auto_start_enabled(app));
  EXPECT_EQ(app.out(), "已设置开机启动: /opt/orvela/orvela\n已取消开机启动\n");
}

TEST_F(CommandFlow, TrayRemindersUseTheSameFlow) {
  // 120 minutes are worded as 2 hours, with the due time 14:58 + 2:00 = 16:58, while the event
  // sent to the page still carries the minutes.
  EXPECT_TRUE(cmd::schedule_reminder(app_.handle(), 120));
  app_->settle();
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_NE(popups()[0].url.find(orvela::text::percent_encode("已设置 2 小时后的提醒，将于 16:58 提醒您")),
            std::string::npos);
  app_->advance(120min);
  EXPECT_EQ(main_scripts().back(), event_script("reminder-triggered", "120"));
}

TEST_F(CommandFlow, TrayStateReachesTheTrayOnlyWhenItDecodes) {
  // The runtime is handed to the app before the first report, since the snapshots below read the
  // tray's state through the app.
  app_->manage(std::make_shared<orvela::tray::TrayRuntime>());
  const json items = {{"start", {{"enabled", false}, {"label", "启动"}}},
                      {"reset", {{"enabled", true}, {"label", "重置"}}},
                      {"toggle", {{"enabled", false}, {"label", "切换休息"}}},
                      {"end", {{"enabled", true}, {"label", "结束"}}}};
  json state = {{"seq", 1},           {"mode", "work"},        {"status", "running"},
                {"endsAtMs", kAt1458 + 1'500'000}, {"startedAtMs", kAt1458}, {"submitting", false},
                {"items", items}};
  EXPECT_EQ(invoke(*app_, "update_tray_state", {{"state", state}}).text(), "resolve null");
  EXPECT_EQ(orvela::tray::snapshot_tray_state(*app_).seq, 1u);
  EXPECT_EQ(orvela::tray::snapshot_tray_state(*app_).status, orvela::tray::TomatoStatus::running);

  // An older report is dropped, and the page cannot tell.
  state["seq"] = 1;
  state["status"] = "idle";
  EXPECT_EQ(invoke(*app_, "update_tray_state", {{"state", state}}).text(), "resolve null");
  EXPECT_EQ(orvela::tray::snapshot_tray_state(*app_).status, orvela::tray::TomatoStatus::running);

  // A state that does not decode is rejected and changes nothing.
  state["seq"] = 2;
  state["mode"] = "play";
  const auto rejected = invoke(*app_, "update_tray_state", {{"state", state}});
  EXPECT_FALSE(rejected.ok);
  // Compares just the start of the message, because the decoder's own wording follows it.
  EXPECT_EQ(rejected.error.rfind("invalid args `state` for command `update_tray_state`: ", 0), 0u)
      << rejected.error;
  EXPECT_EQ(orvela::tray::snapshot_tray_state(*app_).seq, 1u);
  EXPECT_EQ(invoke(*app_, "update_tray_state", json::object()).text(),
            "reject command update_tray_state missing required key state");
}

TEST_F(CommandFlow, TrayServicesAreTheShellsOwn) {
  const auto services = cmd::tray_shell_services();
  services.schedule_reminder(app_.handle(), 1);
  app_->settle();
  EXPECT_EQ(popups().size(), 1u);
  services.set_auto_start(*app_, true);
  EXPECT_TRUE(services.is_auto_start_enabled(*app_));
  services.request_custom_reminder_dialog(app_.handle());
  // Long enough for both pieces of work: the dialog script after half a second and the reminder
  // after sixty.
  app_->advance(1min);
  EXPECT_EQ(main_scripts().size(), 2u);  // the dialog script, then "reminder-triggered"
}

TEST(QuoteRefused, KeepsAtMost80CharactersWithoutSplittingOne) {
  const std::string eighty(80, 'a');
  // The mark comes on top of the 80 characters here, while a shortened notice counts it within its
  // limit. In the last case 79 letters and the first Chinese character make 80, so that character
  // stays whole and the next one gives way to "…".
  const struct {
    const char* what;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"empty", "", ""},
      {"exactly 80", eighty, eighty},
      {"81", eighty + "b", eighty + "…"},
      {"a megabyte", std::string(1 << 20, 'x'), std::string(80, 'x') + "…"},
      {"80 Chinese characters", [] { std::string s; for (int i = 0; i < 80; ++i) s += "窗"; return s; }(),
       [] { std::string s; for (int i = 0; i < 80; ++i) s += "窗"; return s; }()},
      {"a character across the cut", std::string(79, 'a') + "窗口", std::string(79, 'a') + "窗…"},
  };
  for (const auto& c : cases) EXPECT_EQ(cmd::quote_refused(c.text), c.quoted) << c.what;
}

TEST_F(CommandFlow, RefusalsQuoteAtMost80CharactersOfWhatTheyRefuse) {
  const std::string huge(1 << 20, 'x');
  const std::string cut = std::string(80, 'x') + "…";
  const struct {
    const char* command;
    json args;
    std::string answer;
  } cases[] = {
      {"show_notification_window", {{"label", huge}}, "reject 找不到窗口: " + cut},
      {"close_notification_window", {{"label", huge}}, "reject 找不到窗口: " + cut},
      {"show_notification_window", {{"label", std::string(80, 'y')}}, "reject 找不到窗口: " + std::string(80, 'y')},
  };
  for (const auto& c : cases) EXPECT_EQ(invoke(*app_, c.command, c.args).text(), c.answer) << c.command;
  // The command's name is itself input from the page, so an unknown one is shortened like the
  // labels are.
  EXPECT_EQ(invoke(*app_, huge, json::object()).text(), "reject Command " + cut + " not found");
}

TEST_F(CommandFlow, ARouteLongerThanAnyPageIsRefusedBeforeAnythingMoves) {
  ASSERT_TRUE(app_->window("main")->hide());
  const auto before = main_scripts().size();
  const std::string route = "/" + std::string(1 << 20, 'r');
  // The quoted part is the slash and 79 letters, 80 characters in all. The length is checked
  // before the window is shown, so "main" stays hidden and no event goes out.
  EXPECT_EQ(invoke(*app_, "activate_main_window_and_navigate", {{"route", route}}).text(),
            "reject 路由过长（上限 2048 字节）: /" + std::string(79, 'r') + "…");
  EXPECT_FALSE(app_->window_state("main")->visible);
  EXPECT_EQ(main_scripts().size(), before);  // nothing emitted
  // the longest route taken still goes through
  const std::string longest = "/" + std::string(cmd::kMaxRouteBytes - 1, 'r');
  EXPECT_EQ(invoke(*app_, "activate_main_window_and_navigate", {{"route", longest}}).text(), "resolve null");
  EXPECT_TRUE(app_->window_state("main")->visible);
}
