/*
 * Implements the platform commands a page can call, for events, dialogs, files, paths, addresses,
 * app facts and windows, and lists them in one table that add_platform_modules copies into the
 * bridge. Handlers run after the bridge's permission gate and share a pattern: an argument helper
 * either returns a value or answers the rejection itself, and the handler then just returns.
 * Dialogs and file work finish later, so their callbacks capture a copy of the Responder. File
 * commands depend on dialog_save, which puts the chosen path into the bridge's scope that
 * scoped_path_arg consults.
 */
#include "lib/bridge/modules.h"

#include "lib/bridge/paths.h"
#include "orvela_identity.h"
#include "lib/commands/arguments.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/url_policy.h"

namespace orvela::bridge {

using commands::CommandResult;
using nlohmann::json;

namespace {

constexpr std::string_view kProductName = identity::kProductName;
constexpr std::string_view kVersion = identity::kVersion;
constexpr std::string_view kIdentifier = identity::kIdentifier;

// Reads a required text argument or answers the rejection.
std::optional<std::string> text_arg(const CallContext& call, const json& args, std::string_view key,
                                    const Responder& answer) {
  // An empty result means the page has already been answered, so the caller must return without
  // answering again; a second answer would be dropped. The other argument helpers here follow the
  // same contract.
  auto value = commands::read_text_arg(args, call.command, key);
  if (!value.ok()) {
    answer(CommandResult::error(value.error_text()));
    return std::nullopt;
  }
  return std::move(value.value());
}

// An optional text argument: absent or null give `fallback`.
std::optional<std::string> optional_text_arg(const CallContext& call, const json& args,
                                             std::string_view key, std::string fallback,
                                             const Responder& answer) {
  auto value = commands::read_optional_text_arg(args, call.command, key);
  if (!value.ok()) {
    answer(CommandResult::error(value.error_text()));
    return std::nullopt;
  }
  // The fallback replaces only a missing value; an empty string sent by the page is kept as it is.
  return value.value().value_or(std::move(fallback));
}

std::optional<std::vector<std::string>> text_list_arg(const CallContext& call, const json& args,
                                                      std::string_view key,
                                                      const Responder& answer) {
  const auto* value = commands::find_arg(args, key);
  if (value == nullptr) {
    answer(CommandResult::error(commands::missing_key_text(call.command, key)));
    return std::nullopt;
  }
  // An empty array passes, since all_of holds for no elements, and gives an empty list. One
  // non-string element refuses the whole argument.
  const bool texts = value->is_array() &&
                     std::all_of(value->begin(), value->end(), [](const json& v) { return v.is_string(); });
  if (!texts) {
    answer(CommandResult::error(commands::invalid_argument_text(
        key, call.command, "expected an array of strings, found " + commands::describe_json_value(*value))));
    return std::nullopt;
  }
  return value->get<std::vector<std::string>>();
}

CommandResult from_status(const platform::Status& status) {
  // Success answers without a value, for actions where the page needs to know only that they
  // worked.
  return status.ok() ? CommandResult::value() : CommandResult::error(status.error());
}

// --- core:event --------------------------------------------------------------------------------

std::optional<std::string> event_name_arg(const CallContext& call, const json& args,
                                          const Responder& answer) {
  auto name = text_arg(call, args, "event", answer);
  // The name is tested first because an empty optional means text_arg has already answered.
  if (name && !is_valid_event_name(*name)) {
    answer(CommandResult::error(commands::invalid_argument_text(
        "event", call.command,
        "event names hold only letters, digits and the characters - / : _")));
    return std::nullopt;
  }
  return name;
}

void event_listen(const CallContext& call, const json& args, const Responder& answer) {
  // The event name is checked but not stored here: the answer is just the bridge's next id. Ids
  // start at 1 and are shared by all windows of this bridge.
  if (!event_name_arg(call, args, answer)) return;
  answer(CommandResult::value(call.bridge->next_listener_id()));
}

void event_unlisten(const CallContext& call, const json& args, const Responder& answer) {
  // No record of listeners is kept on this side, so there is nothing to release once the name is
  // valid.
  if (!event_name_arg(call, args, answer)) return;
  answer(CommandResult::value());
}

std::string payload_text(const json& args) {
  // A missing payload is sent as the JSON text null. The replace handler substitutes invalid
  // UTF-8, where the default one would throw.
  const auto* payload = commands::find_arg(args, "payload");
  return (payload == nullptr ? json(nullptr) : *payload)
      .dump(-1, ' ', false, json::error_handler_t::replace);
}

void event_emit(const CallContext& call, const json& args, const Responder& answer) {
  const auto event = event_name_arg(call, args, answer);
  if (!event) return;
  answer(from_status(call.app->emit(*event, payload_text(args))));
}

void event_emit_to(const CallContext& call, const json& args, const Responder& answer) {
  // Arguments are read one after another and the first bad one ends the call, so a page that gets
  // both wrong hears about the target.
  const auto target = text_arg(call, args, "target", answer);
  if (!target) return;
  const auto event = event_name_arg(call, args, answer);
  if (!event) return;
  answer(from_status(call.app->emit_to(*target, *event, payload_text(args))));
}

// --- dialog ------------------------------------------------------------------------------------

void dialog_message(const CallContext& call, const json& args, const Responder& answer) {
  const auto message = text_arg(call, args, "message", answer);
  if (!message) return;
  const auto title = optional_text_arg(call, args, "title", std::string(kProductName), answer);
  if (!title) return;
  const auto kind_text = optional_text_arg(call, args, "kind", "info", answer);
  if (!kind_text) return;
  // An unknown kind is not refused but shown as info, so a page sending "question" still gets its
  // message.
  const auto kind = *kind_text == "error"     ? platform::MessageKind::error
                    : *kind_text == "warning" ? platform::MessageKind::warning
                                              : platform::MessageKind::info;
  // The page's call stays pending until the dialog reports back. The callback holds a copy of the
  // Responder, because the reference is not valid after this handler returns.
  call.app->dialogs().message(*title, *message, kind, [answer] { answer(CommandResult::value()); });
}

void dialog_confirm(const CallContext& call, const json& args, const Responder& answer) {
  const auto message = text_arg(call, args, "message", answer);
  if (!message) return;
  const auto title = optional_text_arg(call, args, "title", std::string(kProductName), answer);
  if (!title) return;
  // Both buttons resolve the call, with true or false; only a dialog that fails rejects it.
  call.app->dialogs().confirm(*title, *message, [answer](platform::Result<bool> chosen) {
    answer(chosen.ok() ? CommandResult::value(chosen.value()) : CommandResult::error(chosen.error()));
  });
}

using PathAnswer = platform::Result<std::optional<std::string>>;

// Null is how a page learns that no path was chosen, as opposed to a rejected call.
json path_or_null(const std::optional<std::string>& path) {
  return path ? json(*path) : json(nullptr);
}

// Declared ahead because dialog_save needs it, while the definition is with the path commands
// below.
UserDirsEnvironment user_dirs_environment();

void dialog_save(const CallContext& call, const json& call_args, const Responder& answer) {
  const json& args = dialog_options(call_args);
  const auto title = optional_text_arg(call, args, "title", std::string(kProductName), answer);
  if (!title) return;
  const auto default_path = optional_text_arg(call, args, "defaultPath", "", answer);
  if (!default_path) return;
  // The directories feed the starting point of the dialog: the page's default path, the download
  // folder (empty text if it cannot be resolved) and the home folder. save_dialog_start turns them
  // into a folder and a file name.
  const auto dirs = user_dirs_environment();
  const auto start = save_dialog_start(*default_path, resolve_user_directory("download", dirs).value_or(""), dirs.home,
                                       platform::is_folder);
  // The dialog may outlive the bridge, so the callback holds it weakly. Once the bridge is gone
  // there is no scope left to extend, and the step is skipped.
  std::weak_ptr<Bridge> bridge = call.bridge->weak_from_this();
  platform::SaveDialogOptions options{*title, start.folder, start.name, call.window_label};
  call.app->dialogs().save(std::move(options), [answer, bridge](PathAnswer chosen) {
    if (!chosen.ok()) {
      answer(CommandResult::error(chosen.error()));
      return;
    }
    // The user picked this path for this write: it joins the scope before the page hears it.
    if (chosen.value()) {
      if (auto b = bridge.lock()) b->fs_scope().allow(*chosen.value());
    }
    answer(CommandResult::value(path_or_null(chosen.value())));
  });
}

void dialog_open(const CallContext& call, const json& call_args, const Responder& answer) {
  const json& args = dialog_options(call_args);
  const auto title = optional_text_arg(call, args, "title", std::string(kProductName), answer);
  if (!title) return;
  // Unlike dialog_save, this does not add the chosen path to the scope, so choosing a file here
  // does not by itself let the file commands reach it.
  call.app->dialogs().open(*title, [answer](PathAnswer chosen) {
    answer(chosen.ok() ? CommandResult::value(path_or_null(chosen.value()))
                       : CommandResult::error(chosen.error()));
  });
}

// --- fs ----------------------------------------------------------------------------------------

// The file to open for the path argument, links resolved, if it is one the user chose. Every file
// command opens what was judged, never the page's text again.
std::optional<std::string> scoped_path_arg(const CallContext& call, const json& args,
                                           const Responder& answer) {
  auto path = text_arg(call, args, "path", answer);
  if (!path) return std::nullopt;
  // On success the caller gets the path the scope returned, which may differ from the page's
  // spelling. The refusal quotes the page's own text.
  auto opened = call.bridge->fs_scope().opened_in_scope(*path);
  if (!opened) answer(CommandResult::error(permissions::forbidden_path_text(*path)));
  return opened;
}

// File work runs off the main thread; the answer may come from any thread.
void off_main(const CallContext& call, const Responder& answer, std::function<CommandResult()> work) {
  // The task owns a copy of the Responder and the work. If it cannot be started, the copy still
  // held here keeps the call open, so the page gets the start error rather than the general text
  // for an unanswered call.
  const auto started = call.app->spawn([answer, work = std::move(work)] { answer(work()); });
  if (!started) answer(CommandResult::error(started.error()));
}

void fs_write_file(const CallContext& call, const json& args, const Responder& answer) {
  // The path is judged before the contents are decoded, so a forbidden path costs no decoding of a
  // large body and is the error reported when both are bad.
  const auto path = scoped_path_arg(call, args, answer);
  if (!path) return;
  auto contents = decode_file_contents(args, call.command);
  if (!contents.ok()) {
    answer(CommandResult::error(contents.error_text()));
    return;
  }
  // Path and bytes are captured by value, since the call's arguments may be gone by the time the
  // task runs.
  off_main(call, answer, [path = *path, bytes = std::move(contents.value())] {
    return from_status(platform::write_file(path, bytes));
  });
}

void fs_read_file(const CallContext& call, const json& args, const Responder& answer) {
  const auto path = scoped_path_arg(call, args, answer);
  if (!path) return;
  off_main(call, answer, [path = *path] {
    auto bytes = platform::read_file(path);
    if (!bytes.ok()) return CommandResult::error(bytes.error());
    json array = json::array();
    // Goes through unsigned char because plain char may be signed: byte 0xE9 must reach the page
    // as 233, not -23.
    for (char c : bytes.value()) array.push_back(static_cast<unsigned char>(c));
    return CommandResult::value(std::move(array));
  });
}

void fs_read_text_file(const CallContext& call, const json& args, const Responder& answer) {
  const auto path = scoped_path_arg(call, args, answer);
  if (!path) return;
  off_main(call, answer, [path = *path] {
    // Sends the file as one string, where fs_read_file sends an array of numbers; the bytes are
    // not converted here.
    auto text = platform::read_file(path);
    return text.ok() ? CommandResult::value(text.value()) : CommandResult::error(text.error());
  });
}

void fs_exists(const CallContext& call, const json& args, const Responder& answer) {
  // A path outside the scope is rejected as forbidden, not answered with false, so the reply does
  // not tell a page whether such a file exists.
  const auto path = scoped_path_arg(call, args, answer);
  if (!path) return;
  answer(CommandResult::value(platform::path_exists(*path)));
}

// --- core:path ---------------------------------------------------------------------------------

UserDirsEnvironment user_dirs_environment() {
  // Gathered afresh on each call, so a changed user-dirs file takes effect without a restart.
  UserDirsEnvironment e;
  e.home = platform::home_directory();
  e.xdg_config_home = platform::environment_variable("XDG_CONFIG_HOME");
  e.xdg_data_home = platform::environment_variable("XDG_DATA_HOME");
  e.xdg_cache_home = platform::environment_variable("XDG_CACHE_HOME");
  e.tmpdir = platform::environment_variable("TMPDIR");
  // A value that is not an absolute path is ignored in favour of the home folder: with home
  // /home/u the file read is /home/u/.config/user-dirs.dirs.
  const auto config = path_is_absolute(e.xdg_config_home) ? e.xdg_config_home
                                                         : path_join({e.home, ".config"});
  // An unreadable or missing file is not an error; its text is left unset and the directories are
  // resolved from the rest.
  if (auto text = platform::read_file(path_join({config, "user-dirs.dirs"})); text.ok()) {
    e.user_dirs_file_text = std::move(text.value());
  }
  return e;
}

void path_resolve_directory(const CallContext& call, const json& args, const Responder& answer) {
  const auto name = text_arg(call, args, "directory", answer);
  if (!name) return;
  // An empty result means the name could not be resolved, and the page is told which one it sent.
  const auto dir = resolve_user_directory(*name, user_dirs_environment());
  answer(dir ? CommandResult::value(*dir)
             : CommandResult::error(commands::invalid_argument_text(
                   "directory", call.command, "unknown directory \"" + commands::quote_refused(*name) + "\"")));
}

// Wraps a function of one path as a command, so that a table row needs only the computation. The
// result may be any type CommandResult::value takes, such as text or, for is_absolute, a bool.
template <class F>
PlatformCommand single_path(F compute) {
  return [compute](const CallContext& call, const json& args, const Responder& answer) {
    const auto path = text_arg(call, args, "path", answer);
    if (path) answer(CommandResult::value(compute(*path)));
  };
}

// The same for functions of a list, read from "paths". The function is captured by value because
// the command outlives this call.
template <class F>
PlatformCommand path_list(F compute) {
  return [compute](const CallContext& call, const json& args, const Responder& answer) {
    const auto paths = text_list_arg(call, args, "paths", answer);
    if (paths) answer(CommandResult::value(compute(*paths)));
  };
}

void path_basename_command(const CallContext& call, const json& args, const Responder& answer) {
  const auto path = text_arg(call, args, "path", answer);
  if (!path) return;
  // Without "ext" the empty text is passed on, so path_basename takes one form for both calls.
  const auto ext = optional_text_arg(call, args, "ext", "", answer);
  if (!ext) return;
  answer(CommandResult::value(path_basename(*path, *ext)));
}

// --- shell -------------------------------------------------------------------------------------

void shell_open(const CallContext& call, const json& args, const Responder& answer) {
  // "url" is preferred and "path" is the fallback name. When neither is sent, the error therefore
  // speaks of "path".
  const auto key = commands::find_arg(args, "url") != nullptr ? "url" : "path";
  const auto url = text_arg(call, args, key, answer);
  if (!url) return;
  // The check must stay ahead of open_url, which hands the address to the system. A refused
  // address is quoted back in the error.
  if (!platform::is_system_handler_url(*url)) {
    answer(CommandResult::error(std::string(platform::refusal::not_openable) + ": " + commands::quote_refused(*url)));
    return;
  }
  answer(from_status(call.app->open_url(*url)));
}

// --- core:window -------------------------------------------------------------------------------

platform::WindowHandle target_window(const CallContext& call, const json& args,
                                     const Responder& answer) {
  // Without a label the command applies to the calling window. A null handle means the rejection
  // has already been sent.
  const auto label = optional_text_arg(call, args, "label", call.window_label, answer);
  if (!label) return nullptr;
  auto window = call.app->window(*label);
  if (!window) answer(CommandResult::error(commands::window_missing_text(*label)));
  return window;
}

template <class Query>
PlatformCommand window_query(Query query) {
  return [query](const CallContext& call, const json& args, const Responder& answer) {
    auto window = target_window(call, args, answer);
    if (!window) return;
    // The explicit type lets a query return either a plain bool or a Result, and both end in the
    // same answer below.
    const platform::Result<bool> value = query(*window);
    answer(value.ok() ? CommandResult::value(value.value()) : CommandResult::error(value.error()));
  };
}

json monitor_json(const platform::Monitor& m) {
  // Gives for example
  // {"position":{"x":0,"y":0},"size":{"width":1920,"height":1080},"scaleFactor":1.0}; the page
  // reads these key names, so they are part of the interface.
  return {{"position", {{"x", m.x}, {"y", m.y}}},
          {"size", {{"width", m.width}, {"height", m.height}}},
          {"scaleFactor", m.scale_factor}};
}

void window_primary_monitor(const CallContext& call, const json&, const Responder& answer) {
  const auto monitor = call.app->primary_monitor();
  if (!monitor.ok()) {
    answer(CommandResult::error(monitor.error()));
    return;
  }
  // A successful query may still find no monitor, which is answered with null and not as an error.
  answer(CommandResult::value(monitor.value() ? monitor_json(*monitor.value()) : json(nullptr)));
}

void window_scale_factor(const CallContext& call, const json&, const Responder& answer) {
  const auto monitor = call.app->primary_monitor();
  // Does not reject: a failed query and a missing monitor both give 1.0, so the page can calculate
  // with the answer directly.
  answer(CommandResult::value(monitor.ok() && monitor.value() ? monitor.value()->scale_factor : 1.0));
}

void window_get_all(const CallContext& call, const json&, const Responder& answer) {
  answer(CommandResult::value(call.app->window_labels()));
}

PlatformCommand constant(std::string_view value) {
  // Captures the view and not a copy, so the text must live as long as the command does. The
  // identity constants above do; a view of a temporary string would dangle.
  return [value](const CallContext&, const json&, const Responder& answer) {
    answer(CommandResult::value(std::string(value)));
  };
}

// Takes a pointer to a Window method without arguments, so show, hide and the like share one body.
// The method's Status becomes the answer.
PlatformCommand window_action(platform::Status (platform::Window::*action)()) {
  return [action](const CallContext& call, const json& args, const Responder& answer) {
    auto window = target_window(call, args, answer);
    if (window) answer(from_status(((*window).*action)()));
  };
}

}  // namespace

// The platform commands, one row each, under the full name the permission set and the page use.
// The updater's rows are kUpdaterCommands (bridge.h): they need the updater, wired in at start.
const std::vector<PlatformCommandEntry>& platform_command_table() {
  // Built once, on the first call, and shared by reference afterwards. Row order does not matter
  // because the bridge looks commands up by name, but of two rows with one name the later would
  // win. A new row makes a command available to the bridge; a page can call it only when the
  // permission set allows that name too.
  static const std::vector<PlatformCommandEntry> table = {
      // Events.
      {"core:event|listen", event_listen},
      {"core:event|unlisten", event_unlisten},
      {"core:event|emit", event_emit},
      {"core:event|emit_to", event_emit_to},
      // Dialogs.
      {"dialog|message", dialog_message},
      {"dialog|confirm", dialog_confirm},
      {"dialog|save", dialog_save},
      {"dialog|open", dialog_open},
      // Files inside the scope.
      {"fs|write_file", fs_write_file},
      {"fs|read_file", fs_read_file},
      {"fs|read_text_file", fs_read_text_file},
      {"fs|exists", fs_exists},
      // Paths.
      {"core:path|resolve_directory", path_resolve_directory},
      {"core:path|join", path_list([](const auto& p) { return path_join(p); })},
      {"core:path|resolve", path_list([](const auto& p) { return path_resolve(platform::current_directory(), p); })},
      {"core:path|normalize", single_path([](const auto& p) { return path_normalize(p); })},
      {"core:path|dirname", single_path([](const auto& p) { return path_dirname(p); })},
      {"core:path|extname", single_path([](const auto& p) { return path_extname(p); })},
      {"core:path|is_absolute", single_path([](const auto& p) { return path_is_absolute(p); })},
      {"core:path|basename", path_basename_command},
      // Opening addresses.
      {"shell|open", shell_open},
      // Application facts.
      {"core:app|version", constant(kVersion)},
      {"core:app|runtime_version", constant(kVersion)},
      {"core:app|name", constant(kProductName)},
      {"core:app|identifier", constant(kIdentifier)},
      // Window queries.
      {"core:window|get_all_windows", window_get_all},
      {"core:window|is_visible", window_query([](platform::Window& w) { return w.is_visible(); })},
      {"core:window|is_minimized", window_query([](platform::Window& w) { return w.is_minimized(); })},
      {"core:window|primary_monitor", window_primary_monitor},
      {"core:window|scale_factor", window_scale_factor},
      // Showing, hiding, focusing and closing are served too, so that what stops a page is the
      // permission set alone (no page is granted them).
      {"core:window|show", window_action(&platform::Window::show)},
      {"core:window|hide", window_action(&platform::Window::hide)},
      {"core:window|set_focus", window_action(&platform::Window::set_focus)},
      {"core:window|close", window_action(&platform::Window::close)},
      {"core:window|unminimize", window_action(&platform::Window::unminimize)},
  };
  return table;
}

void add_platform_modules(Bridge& bridge) {
  // Copies each handler into the bridge, so the table itself is not changed by later add_command
  // calls. install_bridge runs this before it routes the updater.
  for (const auto& entry : platform_command_table()) bridge.add_command(entry.name, entry.run);
}

}  // namespace orvela::bridge
