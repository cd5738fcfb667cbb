/*
 * Takes page messages through parsing, the frame check and the permission gate, then on to the
 * program's own dispatcher or to a handler registered by name. install_bridge builds the Bridge,
 * fills its command map and connects it to the app; after that on_page_message wraps the reply
 * channel in a Responder and serve chooses the path. Handlers may keep copies of the Responder and
 * answer later from another thread, so the answer state is shared and atomic. The command map has
 * its own mutex, while the frame key is fixed at construction.
 */
#include "lib/bridge/bridge.h"

#include <algorithm>

#include "lib/bridge/message.h"
#include "lib/bridge/modules.h"
#include "lib/bridge/shim.h"
#include "platform/page_events.h"

#include <cstdio>
#include <exception>
#include <random>

namespace orvela::bridge {

using commands::CommandResult;
using nlohmann::json;

struct Responder::Shared {
  platform::PageReply reply;
  std::atomic<bool> done{false};

  void send(const CommandResult& result) {
    // The exchange lets exactly one caller through even when two threads answer at once; the flag
    // is set before the reply goes out, so the loser returns without touching the channel.
    if (done.exchange(true)) return;
    // Always a JSON value: the shim unwraps it and rejects with the plain error text.
    reply(encode_reply(result));
  }
  // Runs when the last Responder copy is gone. A handler that drops its callback unused therefore
  // still rejects the page's call instead of leaving it pending.
  ~Shared() {
    if (!done.load()) {
      try {
        send(CommandResult::error("the command ended without an answer"));
      } catch (...) {  // nothing may leave a destructor
      }
    }
  }
};

Responder::Responder(platform::PageReply reply) : shared_(std::make_shared<Shared>()) {
  shared_->reply = std::move(reply);
}

void Responder::operator()(const CommandResult& result) const { shared_->send(result); }

namespace {
// 128 random bits as hex: a page cannot guess it.
std::string new_frame_key() {
  // Four draws of eight zero-padded hex digits give 32 characters; a part needs nine bytes because
  // snprintf also writes the terminating zero.
  std::random_device random;
  std::string key;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    key += part;
  }
  return key;
}
}  // namespace

// The app is held weakly because the message handler given to the app holds the bridge, and a
// strong pointer back would close a cycle. The permissions are kept by reference and must outlive
// the bridge.
Bridge::Bridge(std::weak_ptr<platform::App> app, std::unique_ptr<commands::CommandBodies> bodies,
               const permissions::ResolvedPermissions& permissions)
    : app_(std::move(app)), frame_key_(new_frame_key()), bodies_(std::move(bodies)), permissions_(permissions) {}

void Bridge::add_command(std::string_view full_name, PlatformCommand handler) {
  std::lock_guard lock(commands_mutex_);
  commands_[std::string(full_name)] = std::move(handler);
}

std::vector<std::string> Bridge::command_names() {
  std::vector<std::string> names;
  {
    std::lock_guard lock(commands_mutex_);
    for (const auto& [name, handler] : commands_) names.push_back(name);
  }
  for (const auto& entry : commands::command_table()) names.emplace_back(entry.name);
  names.emplace_back(kWindowLabelQuery);
  std::sort(names.begin(), names.end());
  return names;
}

void Bridge::on_page_message(const platform::PageMessage& message, platform::PageReply reply) {
  // Built before anything can throw, so both catch blocks have something to answer with; if the
  // handler had already answered, their text is dropped.
  const Responder answer(std::move(reply));
  try {
    serve(message, answer);
  } catch (const std::exception& e) {
    answer(CommandResult::error(std::string("internal error: ") + e.what()));
  } catch (...) {
    answer(CommandResult::error("internal error"));
  }
}

void Bridge::serve(const platform::PageMessage& message, const Responder& answer) {
  // Parsing has to come before the frame check, because the key to compare is inside the envelope.
  auto request = parse_page_request(message.body);
  if (!request.ok()) {
    answer(CommandResult::error(request.error_text()));
    return;
  }
  const auto& name = request.value().command;
  const json& args = request.value().args;

  // Nothing but a top frame of our own pages is served: the backend's word on the frame, when it
  // has one, and the key that only the top frame's shim holds.
  const bool top_frame = message.main_frame && request.value().frame == frame_key_;
  const permissions::CallOrigin origin{message.window_label, message.window_label,
                                       message.our_scheme && top_frame};
  if (!origin.local) {
    answer(CommandResult::error(commands::acl_refusal_text(name)));
    return;
  }
  // Answered ahead of the permission gate, so a page needs no grant to learn its own label, but
  // after the origin check.
  if (name == kWindowLabelQuery) {
    answer(CommandResult::value(message.window_label));
    return;
  }
  if (!permissions::is_allowed(permissions_, name, origin)) {
    answer(CommandResult::error(commands::acl_refusal_text(name)));
    return;
  }

  const auto split = permissions::split_command_name(name);
  if (split.own) {
    auto result = commands::handle_invoke(name, args, *bodies_);
    answer(result ? *result : CommandResult::error(commands::unknown_command_text(name)));
    return;
  }

  // The handler is copied under the lock and called after its release, so a handler may itself use
  // add_command or command_names without deadlocking.
  PlatformCommand handler;
  {
    std::lock_guard lock(commands_mutex_);
    const auto it = commands_.find(name);
    if (it != commands_.end()) handler = it->second;
  }
  auto app = app_.lock();
  if (!handler || !app) {
    answer(CommandResult::error(commands::unknown_command_text(name)));
    return;
  }
  // The context carries a plain pointer to this bridge, good for the duration of the call; a
  // callback that runs later needs a weak pointer, as dialog_save takes.
  handler(CallContext{std::move(app), message.window_label, name, this}, args, answer);
}

void route_module(Bridge& bridge, const std::vector<std::string_view>& commands, AsyncModuleCall call,
                  const std::string& progress_event) {
  // One module object serves all the listed names, so state it keeps is common to them; for
  // "updater|check" it receives "check".
  auto shared_call = std::make_shared<AsyncModuleCall>(std::move(call));
  for (const std::string_view full_name : commands) {
    const std::string command = permissions::split_command_name(full_name).command;
    bridge.add_command(full_name, [shared_call, command, progress_event](
                                            const CallContext& ctx, const json& args, const Responder& answer) {
      std::weak_ptr<platform::App> app = ctx.app;
      // Holds the app weakly, so progress that arrives after the app is gone is dropped rather
      // than keeping the app alive.
      auto on_event = [app, label = ctx.window_label, progress_event](const json& event) {
        if (auto a = app.lock()) {
          (void)a->emit_to(label, progress_event, event.dump(-1, ' ', false, json::error_handler_t::replace));
        }
      };
      (*shared_call)(command, args, std::move(on_event), [answer](const CommandResult& result) { answer(result); });
    });
  }
}

std::shared_ptr<Bridge> install_bridge(const platform::AppHandle& app, BridgeSetup setup) {
  auto bridge = std::make_shared<Bridge>(app, std::make_unique<commands::ShellCommands>(app));
  // Commands are registered before the message handler is set, so the first message already finds
  // them.
  add_platform_modules(*bridge);
  if (setup.updater) {
    route_module(*bridge, kUpdaterCommands, std::move(setup.updater),
                 std::string(kUpdateProgressEvent));
  }
  app->set_page_message_handler(
      [bridge](const platform::PageMessage& message, platform::PageReply reply) {
        bridge->on_page_message(message, std::move(reply));
      });
  // The managed key and the key in the shim must come from this same bridge, or serve would refuse
  // the messages of our own pages.
  app->manage(std::make_shared<PageFrameKey>(PageFrameKey{bridge->frame_key()}));
  app->add_user_script(bridge_shim_script(platform::kPageChannel, bridge->frame_key()));
  return bridge;
}

}  // namespace orvela::bridge
