#pragma once
// The page bridge on the platform layer: every message a page posts arrives here, passes the
// permission gate and reaches either the program's own command dispatcher or a platform module.
//
// Order for each message: only top frames of our own scheme are served → the envelope parses →
// the gate allows (module, command) for the calling window → the arguments decode → it runs.
// Every message is answered exactly once, also when a handler throws or forgets to answer.
#include "context/permissions/fs_scope.h"
#include "context/permissions/permission_set.h"
#include "lib/commands/command_result.h"
#include "lib/commands/dispatcher.h"
#include "lib/commands/shell_commands.h"
#include "platform/app.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvela::bridge {

// Answers one page call, once: later answers are dropped, and a call whose every copy of its
// responder is gone without an answer is rejected.
class Responder {
 public:
  explicit Responder(platform::PageReply reply);
  void operator()(const commands::CommandResult& result) const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

class Bridge;

// What a platform command sees of its call.
struct CallContext {
  std::shared_ptr<platform::App> app;
  std::string window_label;  // the calling window
  std::string command;       // full name, for error texts
  Bridge* bridge = nullptr;
};

using PlatformCommand =
    std::function<void(const CallContext& call, const nlohmann::json& args, Responder answer)>;

// Bridge-internal request by which a page learns its own window label.
inline constexpr std::string_view kWindowLabelQuery = "__window_label";

// The key the bridge shim puts into every message. The shim is injected into top frames only and
// keeps the key in its closure, so a message without it came from a sub-frame (or from a script
// posting on the channel directly) and is served like a foreign page. Registered with the app as
// managed state.
struct PageFrameKey {
  std::string value;
};

class Bridge : public std::enable_shared_from_this<Bridge> {
 public:
  Bridge(std::weak_ptr<platform::App> app, std::unique_ptr<commands::CommandBodies> bodies,
         const permissions::ResolvedPermissions& permissions = permissions::resolved_permissions());

  // Adds the platform command `full_name` ("dialog|save"); a later one with the same name
  // replaces it. Whether a page may call it is still the permission set's decision.
  void add_command(std::string_view full_name, PlatformCommand handler);

  // Every full name this bridge serves: the platform commands added so far, the program's own
  // (the command table's) and the label query. Sorted.
  std::vector<std::string> command_names();

  // Serves one page message. Called by the platform on the main thread.
  void on_page_message(const platform::PageMessage& message, platform::PageReply reply);

  // Paths the user chose in a save dialog; the file commands reach nothing else.
  permissions::FsScope& fs_scope() { return fs_scope_; }

  // Messages must carry this key to count as coming from a top frame (see PageFrameKey).
  const std::string& frame_key() const { return frame_key_; }

  // Event listeners: an id per subscription.
  std::uint64_t next_listener_id() { return ++listener_ids_; }

 private:
  void serve(const platform::PageMessage& message, const Responder& answer);

  std::weak_ptr<platform::App> app_;
  std::string frame_key_;
  std::unique_ptr<commands::CommandBodies> bodies_;
  const permissions::ResolvedPermissions& permissions_;
  permissions::FsScope fs_scope_;
  std::atomic<std::uint64_t> listener_ids_{0};
  std::mutex commands_mutex_;
  std::map<std::string, PlatformCommand, std::less<>> commands_;  // by full name
};

// A module that works asynchronously (the updater): it gets the command without its module
// prefix, reports progress events and answers once. Both callbacks may be called on any thread.
using AsyncModuleCall = std::function<void(
    std::string command, nlohmann::json args, std::function<void(const nlohmann::json& event)> on_event,
    std::function<void(commands::CommandResult)> on_done)>;

// Registers each full name of `commands` ("updater|check"); the module is called with the part
// after the bar. Progress events go to the calling window only, as the event `progress_event`.
void route_module(Bridge& bridge, const std::vector<std::string_view>& commands, AsyncModuleCall call,
                  const std::string& progress_event);

// Updater commands the page calls; progress reaches the calling page as "updater-progress".
inline const std::vector<std::string_view> kUpdaterCommands = {
    "updater|check", "updater|download", "updater|install", "updater|download_and_install", "updater|relaunch"};
inline constexpr std::string_view kUpdateProgressEvent = "updater-progress";

// Everything the shell's bridge needs wired in.
struct BridgeSetup {
  // The updater's command adapter; without it updater commands answer "not found".
  AsyncModuleCall updater;
};

// Creates the bridge with the program's own commands and the platform modules, sends every page
// message to it and injects the page shim into every page loaded afterwards.
std::shared_ptr<Bridge> install_bridge(const platform::AppHandle& app, BridgeSetup setup = {});

}  // namespace orvela::bridge
