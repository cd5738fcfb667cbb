#include "lib/commands/dispatcher.h"

#include "lib/commands/arguments.h"
#include "lib/commands/popup_window.h"
#include "orvela_shell_routes.h"

#include <algorithm>

namespace orvela::commands {

namespace {

using nlohmann::json;

// Pomodoro state for the tray.
CommandResult run_update_tray_state(const json& args, CommandBodies& bodies) {
  const auto* state = find_arg(args, "state");
  if (state == nullptr) return CommandResult::error(missing_key_text("update_tray_state", "state"));
  return bodies.update_tray_state(*state);
}

// Delayed reminders.
CommandResult run_set_custom_reminder(const json& args, CommandBodies& bodies) {
  const auto minutes = read_u64_arg(args, "set_custom_reminder", "minutes");
  if (!minutes.ok()) return CommandResult::error(minutes.error_text());
  return bodies.set_custom_reminder(minutes.value());
}

// Pop-up windows.
CommandResult run_create_tomato_notification(const json& args, CommandBodies& bodies) {
  constexpr std::string_view name = "create_tomato_notification";
  const auto title = read_text_arg(args, name, "title");
  if (!title.ok()) return CommandResult::error(title.error_text());
  const auto body = read_text_arg(args, name, "body");
  if (!body.ok()) return CommandResult::error(body.error_text());
  const auto kind = read_optional_text_arg(args, name, "notificationType");
  if (!kind.ok()) return CommandResult::error(kind.error_text());
  return bodies.create_tomato_notification(
      title.value(), body.value(), kind.value().value_or(std::string(kDefaultNoticeKind)));
}

CommandResult run_show_notification_window(const json& args, CommandBodies& bodies) {
  const auto label = read_text_arg(args, "show_notification_window", "label");
  if (!label.ok()) return CommandResult::error(label.error_text());
  return bodies.show_notification_window(label.value());
}

CommandResult run_close_notification_window(const json& args, CommandBodies& bodies) {
  const auto label = read_text_arg(args, "close_notification_window", "label");
  if (!label.ok()) return CommandResult::error(label.error_text());
  return bodies.close_notification_window(label.value());
}

// Main window activation.
CommandResult run_activate_main_window_and_navigate(const json& args, CommandBodies& bodies) {
  const auto route = read_text_arg(args, "activate_main_window_and_navigate", "route");
  if (!route.ok()) return CommandResult::error(route.error_text());
  return bodies.activate_main_window_and_navigate(route.value());
}

CommandResult run_open_tomato_quick_start(const json&, CommandBodies& bodies) {
  return bodies.activate_main_window_and_navigate(quick_start_route());
}

// Distribution channel.
CommandResult run_get_distribution_channel(const json&, CommandBodies& bodies) {
  return bodies.get_distribution_channel();
}

constexpr CommandEntry kTable[] = {
    {"update_tray_state", run_update_tray_state},
    {"set_custom_reminder", run_set_custom_reminder},
    {"create_tomato_notification", run_create_tomato_notification},
    {"show_notification_window", run_show_notification_window},
    {"close_notification_window", run_close_notification_window},
    {"activate_main_window_and_navigate", run_activate_main_window_and_navigate},
    {"open_tomato_quick_start", run_open_tomato_quick_start},
    {"get_distribution_channel", run_get_distribution_channel},
};

}  // namespace

std::span<const CommandEntry> command_table() { return kTable; }

std::string quick_start_route() { return std::string(shell_routes::kTomato) + "?autostart=1"; }

std::optional<CommandResult> handle_invoke(std::string_view command, const json& args,
                                           CommandBodies& bodies) {
  const auto it = std::find_if(std::begin(kTable), std::end(kTable),
                               [&](const CommandEntry& e) { return e.name == command; });
  if (it == std::end(kTable)) return std::nullopt;
  return it->run(args, bodies);
}

}  // namespace orvela::commands
