#include "lib/commands/reminder_text.h"

#include <ctime>
#include <limits>

namespace orvela::commands {

namespace {
constexpr std::int64_t kLastRepresentableYear = 9999;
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

std::optional<ReminderPlan> plan_reminder(std::chrono::system_clock::time_point now,
                                          std::uint64_t minutes) {
  constexpr auto kMaxSeconds = std::numeric_limits<std::int64_t>::max();
  if (minutes > static_cast<std::uint64_t>(kMaxSeconds / 60)) return std::nullopt;
  const auto wait_seconds = static_cast<std::int64_t>(minutes) * 60;
  const auto now_seconds =
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  if (now_seconds > kMaxSeconds - wait_seconds) return std::nullopt;
  const std::time_t due = static_cast<std::time_t>(now_seconds + wait_seconds);

  std::tm local{};
  if (localtime_r(&due, &local) == nullptr) return std::nullopt;
  if (static_cast<std::int64_t>(local.tm_year) + 1900 > kLastRepresentableYear) return std::nullopt;

  char text[8];
  if (std::strftime(text, sizeof text, "%H:%M", &local) != 5) return std::nullopt;

  ReminderPlan plan;
  plan.minutes = minutes;
  plan.due_text = text;
  plan.confirmation_sentence = confirmation_sentence(minutes, plan.due_text);
  plan.wait = std::chrono::seconds(wait_seconds);
  return plan;
}

}  // namespace orvela::commands
