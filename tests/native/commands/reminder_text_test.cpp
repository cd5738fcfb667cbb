#include "lib/commands/reminder_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace cmd = orvela::commands;

namespace {

// The zone's offset from the system's zone database, as the desktop clock answers it.
int offset_at(std::int64_t epoch_ms) {
  const std::time_t seconds = static_cast<std::time_t>(epoch_ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return static_cast<int>(local.tm_gmtoff);
}

class ShanghaiTime : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
};

// Local wall-clock time in Shanghai, as milliseconds since the epoch (UTC+8 outside the
// 1986-1991 summer times).
std::int64_t at(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

}  // namespace

TEST_F(ShanghaiTime, PlansSentenceDueTextAndWait) {
  struct Case {
    std::int64_t now;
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
      // A clock set before 1970 still yields the local clock time.
      {at(1970, 1, 1, 7, 58), 1, "07:59", "已设置 1 分钟后的提醒，将于 07:59 提醒您"},
  };
  for (const auto& c : cases) {
    const auto plan = cmd::plan_reminder(c.now, c.minutes, offset_at);
    ASSERT_TRUE(plan.has_value()) << c.minutes;
    EXPECT_EQ(plan->due_text, c.due_text) << c.minutes;
    EXPECT_EQ(plan->confirmation_sentence, c.sentence) << c.minutes;
    EXPECT_EQ(plan->wait, std::chrono::minutes(c.minutes)) << c.minutes;
    EXPECT_EQ(plan->minutes, c.minutes);
  }
}

TEST_F(ShanghaiTime, RefusesDelaysWhoseDueInstantCannotBeRepresented) {
  const auto now = at(2026, 12, 14, 14, 58);
  const std::uint64_t refused[] = {
      std::numeric_limits<std::uint64_t>::max(),
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 60000) + 1,
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 60000),
      // Roughly 8000 years ahead: beyond the year 9999.
      8000ull * 366 * 24 * 60,
  };
  for (auto minutes : refused) {
    EXPECT_FALSE(cmd::plan_reminder(now, minutes, offset_at).has_value()) << minutes;
  }
  // Still inside the calendar: about 7000 years ahead.
  EXPECT_TRUE(cmd::plan_reminder(now, 7000ull * 365 * 24 * 60, offset_at).has_value());
  // The last minute of 9999 on the local calendar is still fine; the next one is not.
  const auto fixed = [](std::int64_t) { return 8 * 3600; };
  const std::int64_t last_local_minute_ms = (253'402'300'740LL - 8LL * 3600) * 1000;
  EXPECT_TRUE(cmd::plan_reminder(last_local_minute_ms - 60'000, 1, fixed).has_value());
  EXPECT_FALSE(cmd::plan_reminder(last_local_minute_ms, 1, fixed).has_value());
}

TEST(ReminderText, BodiesAndAnswers) {
  EXPECT_EQ(cmd::due_body(5), "您设置的 5 分钟提醒时间已到！");
  EXPECT_EQ(cmd::due_body(60), "您设置的 60 分钟提醒时间已到！");
  EXPECT_EQ(cmd::reminder_set_text(5), "已设置 5 分钟后的提醒");
  EXPECT_EQ(cmd::delay_out_of_range_text(9), "提醒延时超出可表示的范围: 9 分钟");
}
