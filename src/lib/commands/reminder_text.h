#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvela::commands {

// Everything a delayed reminder needs, fixed at the moment it is scheduled.
struct ReminderPlan {
  std::uint64_t minutes = 0;
  std::string due_text;               // local clock time of the due instant, "%H:%M"
  std::string confirmation_sentence;  // body of the confirmation pop-up
  std::chrono::milliseconds wait{0};  // one relative wait from now
};

// The local zone's offset from UTC, in seconds, at an instant (milliseconds since the epoch).
using UtcOffsetAt = std::function<int(std::int64_t epoch_ms)>;

// Plans a reminder `minutes` after `now_ms` (milliseconds since the Unix epoch, UTC). Answers
// nothing when the due instant cannot be represented: the wait overflows 64-bit milliseconds,
// or the due time lies beyond the last second of the year 9999 on the local calendar. Nothing
// may be scheduled then.
std::optional<ReminderPlan> plan_reminder(std::int64_t now_ms, std::uint64_t minutes,
                                          const UtcOffsetAt& utc_offset_at);

// "已设置 5 分钟后的提醒，将于 15:03 提醒您", with the hour forms from 60 minutes on.
std::string confirmation_sentence(std::uint64_t minutes, std::string_view due_text);
// "您设置的 5 分钟提醒时间已到！", always in minutes.
std::string due_body(std::uint64_t minutes);
// "已设置 5 分钟后的提醒": what set_custom_reminder answers.
std::string reminder_set_text(std::uint64_t minutes);
// Why a delay was refused.
std::string delay_out_of_range_text(std::uint64_t minutes);

inline constexpr std::string_view kConfirmationTitle = "提醒设置成功";
inline constexpr std::string_view kConfirmationKind = "success";
inline constexpr std::string_view kDueTitle = "Orvela提醒";
inline constexpr std::string_view kDueKind = "reminder";
inline constexpr std::string_view kReminderTriggeredEvent = "reminder-triggered";

}  // namespace orvela::commands
