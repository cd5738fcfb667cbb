// Argument decoders and the pure rules behind the commands, fed with arbitrary JSON and text.
#include "context/permissions/fs_scope.h"
#include "platform/files.h"
#include "context/permissions/permission_set.h"
#include "fuzz_check.h"
#include "lib/bridge/message.h"
#include "lib/bridge/module_args.h"
#include "lib/bridge/paths.h"
#include "lib/commands/arguments.h"
#include "lib/commands/popup_window.h"
#include "lib/commands/reminder_text.h"
#include "platform/url_policy.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using nlohmann::json;

namespace {

void decoders(const json& args) {
  // Every key goes through every reader, whatever type it normally holds, so each reader also
  // meets values meant for another.
  for (const char* key : {"minutes", "title", "label", "route", "notificationType", "contents"}) {
    const auto minutes = orvela::commands::read_u64_arg(args, "c", key);
    if (minutes.ok()) {
      const auto* value = orvela::commands::find_arg(args, key);
      FUZZ_CHECK(value != nullptr && (value->is_number_unsigned() || value->is_number_integer()));
    }
    const auto text = orvela::commands::read_text_arg(args, "c", key);
    if (text.ok()) FUZZ_CHECK(orvela::commands::find_arg(args, key)->is_string());
    (void)orvela::commands::read_optional_text_arg(args, "c", key);
  }
  const auto contents = orvela::bridge::decode_file_contents(args, "fs|write_file");
  if (contents.ok() && args.at("contents").is_array()) {
    // One array element must give one byte: [80, 75] gives two.
    FUZZ_CHECK(contents.value().size() == args.at("contents").size());
  }
}

void texts(std::string_view text) {
  // Paths and addresses.
  // Where the system's walk through a path ends, and the scope judging by it.
  const auto opened = orvela::platform::opened_path(std::string(text));
  // A path that does not resolve is a valid outcome; the checks cover those that do.
  if (opened) {
    FUZZ_CHECK(opened->front() == '/');
    FUZZ_CHECK(opened->find("/../") == std::string::npos && opened->find("/./") == std::string::npos);
    // Resolving a resolved path must change nothing, or the scope could judge the same file
    // differently the second time.
    FUZZ_CHECK(orvela::platform::opened_path(*opened) == opened);
  }
  orvela::permissions::FsScope scope;
  scope.allow(text);
  // What was just allowed must be permitted. The root and paths that do not resolve are left out
  // of this rule.
  if (opened && *opened != "/") FUZZ_CHECK(scope.permits(text));

  (void)orvela::bridge::path_normalize(text);
  (void)orvela::bridge::path_dirname(text);
  (void)orvela::bridge::path_basename(text, ".x");
  (void)orvela::bridge::path_extname(text);
  (void)orvela::bridge::path_join({std::string(text), std::string(text)});
  (void)orvela::bridge::path_resolve("/cwd", {std::string(text)});
  if (orvela::platform::is_system_handler_url(text)) {
    std::string scheme(text.substr(0, text.find(':')));
    // std::tolower is undefined for negative values, hence the cast; "MAILTO" becomes "mailto" for
    // the comparison below.
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    FUZZ_CHECK(scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel");
    // Values up to 0x20 are the control characters and the space. The cast keeps bytes from 0x80
    // up from comparing as negative where char is signed.
    FUZZ_CHECK(std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; }));
  }
  orvela::bridge::UserDirsEnvironment env;
  env.home = "/home/u";
  env.user_dirs_file_text = std::string(text);
  const auto download = orvela::bridge::resolve_user_directory("download", env);
  // Whatever the user-dirs text holds, the download folder must exist as an answer and be
  // absolute.
  FUZZ_CHECK(download && download->front() == '/');

  // Pop-up address: title, body and kind never add query parameters.
  const auto url = orvela::commands::popup_address(text, text, text);
  // An unescaped "&" or "#" from the title, body or kind, as in "a&b", would raise these counts.
  FUZZ_CHECK(std::count(url.begin(), url.end(), '&') == 2);
  FUZZ_CHECK(std::count(url.begin(), url.end(), '#') == 1);

  // Four base64 characters carry three bytes, so the decoded form cannot be longer than the text.
  if (const auto bytes = orvela::bridge::decode_base64(text)) FUZZ_CHECK(bytes->size() <= text.size());

  // Labels are glob-matched.
  const auto split = text.find('\0');
  // The first NUL byte splits the input in two, which lets the fuzzer vary both sides of the
  // match.
  if (split != std::string_view::npos) {
    (void)orvela::permissions::glob_match(text.substr(0, split), text.substr(split + 1));
  }
  FUZZ_CHECK(orvela::permissions::glob_match("*", text));
  if (text.find_first_of("*?") == std::string_view::npos) {
    FUZZ_CHECK(orvela::permissions::glob_match(text, text));
  }
}

void reminders(const std::uint8_t* data, std::size_t size) {
  // Eight bytes give the minutes and the next eight the clock; memcpy reads them because the data
  // need not be aligned.
  if (size < 16) return;
  std::uint64_t minutes;
  std::int64_t now_ms;
  std::memcpy(&minutes, data, 8);
  std::memcpy(&now_ms, data + 8, 8);
  // The low byte of the input's length, read as signed, picks the offset: size 16 gives 14400,
  // size 255 gives -900.
  const int offset = static_cast<int>(static_cast<std::int8_t>(size & 0xFF)) * 900;
  const auto plan = orvela::commands::plan_reminder(now_ms, minutes, [offset](std::int64_t) { return offset; });
  if (plan) {
    FUZZ_CHECK(plan->due_text.size() == 5 && plan->due_text[2] == ':');
    FUZZ_CHECK(plan->wait.count() >= 0);
    // Division rounds down, so for 5 minutes a wait from 300000 to 359999 passes.
    FUZZ_CHECK(static_cast<std::uint64_t>(plan->wait.count()) / 60000 == minutes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // With exceptions turned off, bad JSON gives a discarded value. The text and reminder checks
  // below still run on the same bytes.
  const auto args = json::parse(text, nullptr, false);
  if (!args.is_discarded()) {
    decoders(args);
    (void)orvela::bridge::encode_reply(orvela::commands::CommandResult::value(args));
  }
  texts(text);
  reminders(data, size);
  return 0;
}
