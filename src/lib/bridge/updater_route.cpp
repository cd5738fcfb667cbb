/*
 * Adapts the updater module to the bridge's call shape: command, arguments and event callback pass
 * straight through, and the answer is translated into a command result.
 */
#include "lib/bridge/updater_route.h"

#include "updater/user_text.h"

namespace orvela::bridge {

AsyncModuleCall updater_module_call(const std::shared_ptr<updater::UpdaterModule>& module) {
  // Capturing the shared pointer by value keeps the module alive as long as this function exists.
  return [module](std::string command, nlohmann::json args,
                  std::function<void(const nlohmann::json&)> on_event,
                  std::function<void(commands::CommandResult)> on_done) {
    module->call(std::move(command), std::move(args), std::move(on_event),
                 [on_done = std::move(on_done)](updater::Result<updater::Json> answer) {
                   on_done(answer.ok() ? commands::CommandResult::value(answer.value())
                                       : commands::CommandResult::error(updater::user_text(answer.error())));
                 });
  };
}

}  // namespace orvela::bridge
