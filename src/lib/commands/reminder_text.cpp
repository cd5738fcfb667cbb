#include "lib/commands/reminder_text.h"

#include <cstdio>
#include <limits>

namespace orvela::commands {

namespace {
constexpr std::int64_t kMillisPerMinute = 60'000;
// 9999-12-31 23:59:59 as seconds since the epoch: the "%H:%M" of anything later is not
// formatted by the calendar in use.
constexpr std::int64_t kLastLocalSecond = 253'402'300'799;
}

std::string confirmation_sentence(std::uint64_t minutes, std::string_view due_text) {
  const std::string tail = "后的提醒，将于 " + std::string(due_text) + " 提醒您";
  if (minutes < 60) return "已设置 " + std::to_string(minutes) + " 分钟" + tail;
  const auto hours = minutes / 60;
  const auto rest = minutes % 60;
  if (rest == 0) return "已设置 " + std::to_string(hours) + " 小时" + tail;
  return "已设置 " + std::to_string(hours) + " 小时 " + std::to_string(rest) + " 分钟" + tail;
}

std::string due_body(std::uint64_t minutes) {
  return "您设置的 " + std::to_string(minutes) + " 分钟提醒时间已到！";
}

std::string reminder_set_text(std::uint64_t minutes) {
  return "已设置 " + std::to_string(minutes) + " 分钟后的提醒";
}

std::string delay_out_of_range_text(std::uint64_t minutes) {
  return "提醒延时超出可表示的范围: " + std::to_string(minutes) + " 分钟";
}

std::optional<ReminderPlan> plan_reminder(std::int64_t now_ms, std::uint64_t minutes,
                                          const UtcOffsetAt& utc_offset_at) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  if (minutes > static_cast<std::uint64_t>(kMax / kMillisPerMinute)) return std::nullopt;
  const auto wait_ms = static_cast<std::int64_t>(minutes) * kMillisPerMinute;
  if (now_ms > kMax - wait_ms) return std::nullopt;
  const auto due_ms = now_ms + wait_ms;

  // Local seconds since the epoch, floored so that instants before 1970 keep their clock time.
  auto due_seconds = due_ms / 1000;
  if (due_ms % 1000 < 0) --due_seconds;
  const auto local_seconds = due_seconds + utc_offset_at(due_ms);
  if (local_seconds > kLastLocalSecond) return std::nullopt;
  auto second_of_day = local_seconds % 86400;
  if (second_of_day < 0) second_of_day += 86400;

  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(second_of_day / 3600),
                static_cast<int>(second_of_day % 3600 / 60));

  ReminderPlan plan;
  plan.minutes = minutes;
  plan.due_text = text;
  plan.confirmation_sentence = confirmation_sentence(minutes, plan.due_text);
  plan.wait = std::chrono::milliseconds(wait_ms);
  return plan;
}

}  // namespace orvela::commands
