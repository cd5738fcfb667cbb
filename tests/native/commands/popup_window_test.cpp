/*
 * Checks the decisions behind a pop-up notice without opening a window: where it goes, whether it
 * may open, and which label, address and attributes it gets. The functions under test take plain
 * values, such as monitor geometry, open window labels and a time in seconds, so each case is a
 * table row. popup_spec brings position, label and address together, and the last test checks that
 * combined result.
 */
#include "lib/commands/popup_window.h"

#include <gtest/gtest.h>

#include <limits>

namespace cmd = orvela::commands;

// The monitor size is divided by its scale, then 420 is taken from the width and 210 from the
// height. For 1920x1080 at 1.5 that is 1280 - 420 = 860 and 720 - 210 = 510. A missing monitor, or
// a scale that is zero, negative or NaN, gives the fixed position 800, 600.
TEST(PopupWindow, PositionFromThePrimaryMonitor) {
  struct Case {
    std::optional<cmd::MonitorGeometry> monitor;
    orvela::platform::LogicalPosition expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {cmd::MonitorGeometry{1920, 1080, 1.5}, {860, 510}},
      {cmd::MonitorGeometry{1920, 1080, 1}, {1500, 870}},
      {cmd::MonitorGeometry{1280, 800, 1}, {860, 590}},
      {cmd::MonitorGeometry{3840, 2160, 2}, {1500, 870}},
      // Fractional results are passed on as they are.
      {cmd::MonitorGeometry{1366, 768, 1.25}, {1366 / 1.25 - 420, 768 / 1.25 - 210}},
      {cmd::MonitorGeometry{2560, 1440, 1.75}, {2560 / 1.75 - 420, 1440 / 1.75 - 210}},
      {std::nullopt, {800, 600}},
      {cmd::MonitorGeometry{1920, 1080, 0}, {800, 600}},
      {cmd::MonitorGeometry{1920, 1080, -1}, {800, 600}},
      {cmd::MonitorGeometry{1920, 1080, nan}, {800, 600}},
  };
  for (const auto& c : cases) {
    const auto got = cmd::popup_position(c.monitor);
    // Compares within a few units of the last place, since results such as 1366 / 1.25 - 420 are
    // not whole numbers.
    EXPECT_DOUBLE_EQ(got.x, c.expected.x);
    EXPECT_DOUBLE_EQ(got.y, c.expected.y);
  }
}

TEST(PopupWindow, AFewPopUpsAtATimeAndOneOfAKindPerSecond) {
  using Labels = std::vector<std::string>;
  const std::string label = "notification-reminder-100";
  // Three open notices are the limit, and only labels starting with "notification-" count towards
  // it. An identical label is looked for before the limit applies: with three up, one of them the
  // same, the answer is merged and not held. The match is on the whole label, so
  // "notification-x-reminder-100" is a different notice.
  const struct {
    const char* name;
    Labels windows;
    cmd::PopupAdmission expected;
  } cases[] = {
      {"nothing up", {}, cmd::PopupAdmission::open},
      {"only the main window", {"main"}, cmd::PopupAdmission::open},
      {"two up", {"main", "notification-reminder-99", "notification-success-100"}, cmd::PopupAdmission::open},
      {"same kind, same second", {"main", label}, cmd::PopupAdmission::merged},
      {"same kind, same second, three up", {"notification-a-1", "notification-b-1", label}, cmd::PopupAdmission::merged},
      {"same kind, another second", {"notification-reminder-99"}, cmd::PopupAdmission::open},
      {"a kind that ends like it", {"notification-x-reminder-100"}, cmd::PopupAdmission::open},
      {"three up", {"main", "notification-a-1", "notification-b-1", "notification-reminder-99"},
       cmd::PopupAdmission::held},
      {"more than three up", {"notification-a-1", "notification-b-1", "notification-c-1", "notification-d-1"},
       cmd::PopupAdmission::held},
      {"other windows do not count", {"main", "settings", "about", "notification-a-1"}, cmd::PopupAdmission::open},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cmd::admit_popup(label, c.windows), c.expected);
  }
}

TEST(PopupWindow, LabelAndAddress) {
  EXPECT_EQ(cmd::popup_label("reminder", 1765694280), "notification-reminder-1765694280");
  // An empty kind is kept as an empty part, which leaves two hyphens in a row.
  EXPECT_EQ(cmd::popup_label("", 0), "notification--0");

  struct Case {
    const char* title;
    const char* body;
    const char* kind;
    const char* url;
  };
  // Each value is percent-encoded as UTF-8 on its own before joining: a space becomes %20, a plus
  // %2B and a percent sign %25. An empty body keeps its "body=" key.
  const Case cases[] = {
      {"Reminder & Co. 100%", "a+b", "success",
       "index.html#/notification?title=Reminder%20%26%20Co.%20100%25&body=a%2Bb&type=success"},
      {"提醒设置成功", "", "tomato-work",
       "index.html#/notification?title=%E6%8F%90%E9%86%92%E8%AE%BE%E7%BD%AE%E6%88%90%E5%8A%9F&body="
       "&type=tomato-work"},
      // A kind cannot smuggle in query parameters or a new fragment.
      {"t", "b", "x&title=evil#/other",
       "index.html#/notification?title=t&body=b&type=x%26title%3Devil%23%2Fother"},
  };
  for (const auto& c : cases) EXPECT_EQ(cmd::popup_address(c.title, c.body, c.kind), c.url);
}

TEST(PopupWindow, SpecCarriesTheFixedAttributes) {
  const auto spec =
      cmd::popup_spec("提醒设置成功", "body", "success", 1765694280, cmd::MonitorGeometry{1920, 1080, 1});
  EXPECT_EQ(spec.label, "notification-success-1765694280");
  EXPECT_EQ(spec.url, "index.html#/notification?title=%E6%8F%90%E9%86%92%E8%AE%BE%E7%BD%AE%E6%88%90%E5%8A%9F&body=body&type=success");
  EXPECT_EQ(spec.title, "Orvela提醒");
  EXPECT_EQ(spec.width, 400);
  EXPECT_EQ(spec.height, 150);
  // The extra parentheses are needed because the preprocessor would otherwise split the macro
  // argument at the comma inside the braces.
  EXPECT_EQ(spec.position, (orvela::platform::LogicalPosition{1500, 870}));
  EXPECT_FALSE(spec.visible);
  EXPECT_FALSE(spec.decorations);
  EXPECT_TRUE(spec.transparent);
  EXPECT_TRUE(spec.always_on_top);
  EXPECT_TRUE(spec.skip_taskbar);
  EXPECT_FALSE(spec.focused);
  EXPECT_FALSE(spec.resizable);
}
