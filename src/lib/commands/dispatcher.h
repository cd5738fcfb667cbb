#pragma once
#include "lib/commands/command_result.h"
#include "lib/commands/rejections.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvela::commands {

// The program's own command bodies, one per command, with their decoded arguments. The
// application handle belongs to the implementation.
class CommandBodies {
 public:
  virtual ~CommandBodies() = default;
  // `state` is the JSON argument "state"; the tray module decodes and applies it.
  virtual CommandResult update_tray_state(const nlohmann::json& state) = 0;
  virtual CommandResult set_custom_reminder(std::uint64_t minutes) = 0;
  virtual CommandResult create_tomato_notification(const std::string& title,
                                                   const std::string& body,
                                                   const std::string& kind) = 0;
  virtual CommandResult show_notification_window(const std::string& label) = 0;
  virtual CommandResult close_notification_window(const std::string& label) = 0;
  virtual CommandResult activate_main_window_and_navigate(const std::string& route) = 0;
  virtual CommandResult get_distribution_channel() = 0;
};

// Bodies that run nothing: each answers `unhandled(name)`, null unless a subclass says otherwise.
// Fakes and fuzz targets derive from it and override only the bodies they watch, so a new command
// adds its null body here once instead of one in every fake.
class NullCommandBodies : public CommandBodies {
 public:
  CommandResult update_tray_state(const nlohmann::json&) override { return unhandled("update_tray_state"); }
  CommandResult set_custom_reminder(std::uint64_t) override { return unhandled("set_custom_reminder"); }
  CommandResult create_tomato_notification(const std::string&, const std::string&, const std::string&) override {
    return unhandled("create_tomato_notification");
  }
  CommandResult show_notification_window(const std::string&) override { return unhandled("show_notification_window"); }
  CommandResult close_notification_window(const std::string&) override { return unhandled("close_notification_window"); }
  CommandResult activate_main_window_and_navigate(const std::string&) override {
    return unhandled("activate_main_window_and_navigate");
  }
  CommandResult get_distribution_channel() override { return unhandled("get_distribution_channel"); }

 protected:
  virtual CommandResult unhandled(std::string_view /*command*/) { return CommandResult::value(); }
};

// One row of the command table: the name the page uses and what decodes and runs it.
struct CommandEntry {
  std::string_view name;
  CommandResult (*run)(const nlohmann::json& args, CommandBodies& bodies);
};

// The single list of the program's own command names.
std::span<const CommandEntry> command_table();

// Where the tray's quick start leads: the Pomodoro page, told to start one phase at once.
std::string quick_start_route();

// Picks the command by its exact name, decodes the arguments key by key in the table's order
// (the first failure answers, the body does not run) and runs the body. Nothing when the name is
// not one of ours: the caller then answers with unknown_command_text.
std::optional<CommandResult> handle_invoke(std::string_view command, const nlohmann::json& args,
                                           CommandBodies& bodies);


}  // namespace orvela::commands
