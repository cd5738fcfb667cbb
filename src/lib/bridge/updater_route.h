#pragma once
// Hands the page's updater commands to the update client's command adapter.
#include "lib/bridge/bridge.h"
#include "updater/updater_module.h"

#include <memory>

namespace orvela::bridge {

// For BridgeSetup::updater: each call goes to the module's worker; its events and its answer
// come back through the module's post-to-main. An error answers with the updater's message.
AsyncModuleCall updater_module_call(const std::shared_ptr<updater::UpdaterModule>& module);

}  // namespace orvela::bridge
