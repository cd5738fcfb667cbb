#include "lib/commands/reminder_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace cmd = orvela::commands;
using std::chrono::system_clock;

namespace {

class ShanghaiTime : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
};

// Local wall-clock time in Shanghai (UTC+8 outside the 1986-1991 summer times).
system_clock::time_point at(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace

TEST_F(ShanghaiTime, PlansSentenceDueTextAndWait) {
  struct Case {
    system_clock::time_point now;
    std::uint64_t minutes;
    const char* due_text;
    const char* sentence;
  };
  const Case cases[] = {
      {at(2026, 12, 14, 14, 58), 5, "15:03", "已设置 5 分钟后的提醒，将于 15:03 提醒您"},
      {at(2026, 12, 14, 14, 58), 59, "15:57", "已设置 59 分钟后的提醒，将于 15:57 提醒您"},
      {at(2026, 12, 14, 14, 58), 60, "15:58", "已设置 1 小时后的提醒，将于 15:58 提醒您"},
      {at(2026, 12, 14, 14, 58), 90, "16:28", "已设置 1 小时 30 分钟后的提醒，将于 16:28 提醒您"},
      {at(2026, 12, 14, 14, 58), 120, "16:58", "已设置 2 小时后的提醒，将于 16:58 提醒您"},
      // The next day: only the clock time is shown.
      {at(2026, 12, 14, 9, 15), 1440, "09:15", "已设置 24 小时后的提醒，将于 09:15 提醒您"},
      {at(2026, 12, 14, 23, 50), 15, "00:05", "已设置 15 分钟后的提醒，将于 00:05 提醒您"},
      {at(2026, 12, 14, 14, 58), 0, "14:58", "已设置 0 分钟后的提醒，将于 14:58 提醒您"},
      // Shanghai moved its clocks forward at 02:00 on 1991-04-14: 01:30 + 60 minutes is 03:30.
      {at(1991, 4, 14, 1, 30), 60, "03:30", "已设置 1 小时后的提醒，将于 03:30 提醒您"},
  };
  for (const auto& c : cases) {
    const auto plan = cmd::plan_reminder(c.now, c.minutes);
    ASSERT_TRUE(plan.has_value()) << c.minutes;
    EXPECT_EQ(plan->due_text, c.due_text) << c.minutes;
    EXPECT_EQ(plan->confirmation_sentence, c.sentence) << c.minutes;
    EXPECT_EQ(plan->wait, std::chrono::seconds(c.minutes * 60)) << c.minutes;
    EXPECT_EQ(plan->minutes, c.minutes);
  }
}

TEST_F(ShanghaiTime, RefusesDelaysWhoseDueInstantCannotBeRepresented) {
  const auto now = at(2026, 12, 14, 14, 58);
  const std::uint64_t refused[] = {
      std::numeric_limits<std::uint64_t>::max(),
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 60) + 1,
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 60),
      // Roughly 8000 years ahead: beyond the year 9999.
      8000ull * 366 * 24 * 60,
  };
  for (auto minutes : refused) EXPECT_FALSE(cmd::plan_reminder(now, minutes).has_value()) << minutes;
  // Still inside the calendar: about 7000 years ahead.
  EXPECT_TRUE(cmd::plan_reminder(now, 7000ull * 365 * 24 * 60).has_value());
}

TEST(ReminderText, BodiesAndAnswers) {
  EXPECT_EQ(cmd::due_body(5), "您设置的 5 分钟提醒时间已到！");
  EXPECT_EQ(cmd::due_body(60), "您设置的 60 分钟提醒时间已到！");
  EXPECT_EQ(cmd::reminder_set_text(5), "已设置 5 分钟后的提醒");
  EXPECT_EQ(cmd::delay_out_of_range_text(9), "提醒延时超出可表示的范围: 9 分钟");
}
