// The update client end to end against a loopback HTTPS server with a throw-away CA and a
// throw-away signing key.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "loopback_server.h"
#include "support/temp_dir.h"
#include "test_signing.h"
#include "updater/updater.h"
#include "updater/updater_module.h"

namespace orvela::updater {
namespace {

using namespace orvela::updater::testing;
using namespace orvela::test_support;
using nlohmann::json;
namespace fs = std::filesystem;

// Each test gets a fresh instance with its own certificate authority, server, signing key and
// directories. A test typically sets the routes, builds a module from a possibly edited config(),
// then runs commands with the update id that `check` returned. The members are public because the
// case tables reach them through an `UpdateFlow&`, which protected access would not allow from a
// derived test class.
class UpdateFlow : public ::testing::Test {
 public:
  UpdateFlow() {
    package.resize(300000);
    // 7919 is odd, so the pattern runs through all 256 byte values, NUL included, before it
    // repeats; text handling anywhere on the way would damage it.
    for (size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>((i * 7919) % 256);
  }

  // A working configuration with 4.1.8 installed, returned by value so that a test can spoil one
  // setting without touching the next call's result. The server's certificate is accepted only
  // because ca_file names the throw-away authority.
  UpdaterConfig config() const {
    UpdaterConfig c;
    // Once the placeholders are filled, this address must come out as manifest_path, where the
    // manifest is served.
    c.endpoints = {server.url("/updates/{{target}}-{{arch}}/latest.json")};
    c.public_key = key.public_key_setting();
    c.installed_version = "4.1.8";
    c.staging_dir = staging;
    c.transport.ca_file = ca.ca_file().string();
    return c;
  }

  // The package signed as the release `signed_as` ("orvela <version>" in its trusted comment).
  std::string signature_of(const std::string& signed_as, bool prehashed = true) const {
    // The current package bytes are signed on every call, so a change to `package` has to come
    // before the signature or manifest is made.
    return key.sign(package, prehashed, "orvela " + signed_as);
  }

  // The offered and the signed version agree by construction: `4.2.0` is offered with `orvela
  // 4.2.0` signed. A test that wants them to differ overwrites the signature afterwards. The
  // package address stays the same whatever the version.
  json manifest(const std::string& version = "4.2.0") const {
    return json{{"version", version},
                {"notes", "新版本说明"},
                {"pub_date", "2026-12-01T08:00:00Z"},
                {"platforms", {{platform, {{"url", server.url(package_path)}, {"signature", signature_of(version)}}}}}};
  }

  // Tests call this repeatedly for the same path and depend on the latest manifest being the one
  // answered.
  void serve(const json& m) { server.set_route(manifest_path, Route{200, m.dump()}); }
  void serve_package() { server.set_route(package_path, Route{200, package}); }

  std::unique_ptr<UpdaterModule> make_module(UpdaterConfig c) {
    auto updater = Updater::create(std::move(c));
    // ASSERT cannot be used in a function that returns a value, and the updater is dereferenced
    // below regardless. Pass valid configurations only; unusable ones are tested on
    // Updater::create() directly. The relaunch hook captures the fixture, so the module must not
    // outlive it.
    EXPECT_TRUE(updater.ok()) << updater.error().message;
    // Events and answers are delivered at once; run() is used, so this is the calling thread.
    return std::make_unique<UpdaterModule>(
        std::move(*updater), [](const std::function<void()>& task) { task(); }, [this] { ++relaunches; });
  }

  // Members are built in this order and destroyed in reverse. The authority needs the directory's
  // path, the server needs the authority, and both route paths need `platform`, so moving a line
  // up can make an initialiser read a member that does not exist yet.
  TempDir tmp;
  TestCa ca{tmp.path()};
  LoopbackServer server{&ca};
  TestKey key = TestKey::generate();
  std::string platform = default_target() + "-" + default_arch();
  std::string manifest_path = "/updates/" + platform + "/latest.json";
  std::string package_path = "/dl/orvela-4.2.0.tar.gz";
  std::string package;
  // Not created here. entries() returns nothing for a missing directory, so the emptiness checks
  // hold whether staging was never created or holds no files.
  fs::path staging = tmp.path() / "staging";
  int relaunches = 0;
};

TEST_F(UpdateFlow, BuildsForThisPlatform) {
  EXPECT_EQ(default_target(), "linux");
  EXPECT_FALSE(default_arch().empty());
  // `{{target}}` occurs in the path and again in the query, and both places must be filled.
  EXPECT_EQ(fill_endpoint("https://h/updates/{{target}}-{{arch}}/latest.json?t={{target}}", "linux", "x86_64"),
            "https://h/updates/linux-x86_64/latest.json?t=linux");
}

TEST_F(UpdateFlow, AnswersNoUpdateWhenNothingIsNewer) {
  auto module = make_module(config());
  // Every version here must rank at or below 4.1.8. `4.0.99` is lower because the minor number
  // decides before the patch, `4.1.8-rc.1` precedes its release, and `v4.1.8+build.2` counts as
  // equal because build metadata has no rank.
  for (const char* version : {"4.1.8", "4.0.99", "4.1.8-rc.1", "v4.1.8+build.2", "3.9.9"}) {
    SCOPED_TRACE(version);
    serve(manifest(version));
    auto answer = module->run("check", json::object(), nullptr);
    ASSERT_TRUE(answer.ok()) << answer.error().message;
    EXPECT_TRUE(answer->is_null());
  }
  // A 204 has no body, so it must be answered as "no update" before anything tries to parse a
  // manifest.
  server.set_route(manifest_path, Route{204, ""});
  auto answer = module->run("check", json::object(), nullptr);
  ASSERT_TRUE(answer.ok()) << answer.error().message;
  EXPECT_TRUE(answer->is_null());

  // The package address must not appear among the requests: a check that finds nothing newer stops
  // after the manifest.
  for (const auto& path : server.requested_paths()) EXPECT_EQ(path, manifest_path);
  EXPECT_TRUE(entries(staging).empty());
}

TEST_F(UpdateFlow, DownloadsVerifiesAndStagesANewerRelease) {
  serve(manifest("4.2.0"));
  serve_package();
  auto module = make_module(config());

  auto found = module->run("check", json::object(), nullptr);
  ASSERT_TRUE(found.ok()) << found.error().message;
  ASSERT_TRUE(found->is_object());
  EXPECT_EQ((*found)["version"], "4.2.0");
  EXPECT_EQ((*found)["currentVersion"], "4.1.8");
  EXPECT_EQ((*found)["notes"], "新版本说明");
  EXPECT_EQ((*found)["pubDate"], "2026-12-01T08:00:00Z");

  // The module built by make_module() delivers events at once, so this list is complete when run()
  // returns.
  std::vector<json> events;
  auto installed = module->run("download_and_install", {{"updateId", (*found)["updateId"]}},
                               [&](const json& e) { events.push_back(e); });
  ASSERT_TRUE(installed.ok()) << installed.error().message;

  // Started, at least one Progress and Finished. The size check also protects front() and back()
  // below.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), (json{{"event", "Started"}, {"data", {{"contentLength", package.size()}}}}));
  EXPECT_EQ(events.back(), (json{{"event", "Finished"}}));
  std::uint64_t received = 0;
  // Walks the events between the first and the last. Each chunkLength is the size of that chunk,
  // not a running total, so the sum must reach the full 300000 bytes.
  for (size_t i = 1; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i]["event"], "Progress");
    received += events[i]["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(received, package.size());

  fs::path staged = staging / "orvela-4.2.0.tar.gz";
  EXPECT_EQ((*installed)["stagedPath"], staged.string());
  EXPECT_EQ((*installed)["version"], "4.2.0");
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print two 300000-byte binary strings on
  // failure.
  EXPECT_TRUE(read_file(staged) == package);
  EXPECT_EQ(json::parse(read_file(staging / "pending-update.json"))["version"], "4.2.0");

  // The page's relaunch after the install reaches the shell's hook.
  EXPECT_TRUE(module->install_completed());
  auto relaunch = module->run("relaunch", json::object(), nullptr);
  ASSERT_TRUE(relaunch.ok()) << relaunch.error().message;
  EXPECT_EQ(relaunches, 1);
}

// The same update id serves both commands, and `install` must work with what `download` obtained,
// since the staging directory is still empty between the two.
TEST_F(UpdateFlow, DownloadThenInstallAsTwoSteps) {
  json m = manifest("4.2.0");
  // Replaces the prehashed signature with one over the package bytes themselves; the rest of the
  // flow must accept either form.
  m["platforms"][platform]["signature"] = signature_of("4.2.0", /*prehashed=*/false);  // the older "Ed" form
  serve(m);
  serve_package();
  auto module = make_module(config());
  auto found = module->run("check", json::object(), nullptr);
  ASSERT_TRUE(found.ok() && found->is_object());
  json id = {{"updateId", (*found)["updateId"]}};

  auto downloaded = module->run("download", id, nullptr);
  ASSERT_TRUE(downloaded.ok()) << downloaded.error().message;
  EXPECT_EQ((*downloaded)["size"], package.size());
  EXPECT_TRUE(entries(staging).empty());  // downloading alone keeps nothing on disk

  auto installed = module->run("install", id, nullptr);
  ASSERT_TRUE(installed.ok()) << installed.error().message;
  EXPECT_TRUE(read_file(staging / "orvela-4.2.0.tar.gz") == package);
}

TEST_F(UpdateFlow, FollowsRedirectsThatStayOnHttps) {
  json m = manifest("4.2.0");
  // The staged file will be called `pkg` after this address, not `orvela-4.2.0.tar.gz` after the
  // redirect's target, so a redirect cannot choose the file name.
  m["platforms"][platform]["url"] = server.url("/moved/pkg");
  serve(m);
  serve_package();
  server.set_route("/moved/pkg", Route{302, "", {{"Location", server.url(package_path)}}});
  // The redirect carries a body that is not JSON; reading it as the manifest instead of following
  // Location would fail the check.
  server.set_route("/old/latest.json", Route{301, "moved", {{"Location", server.url(manifest_path)}}});
  UpdaterConfig c = config();
  c.endpoints = {server.url("/old/latest.json")};
  auto module = make_module(c);

  auto found = module->run("check", json::object(), nullptr);
  ASSERT_TRUE(found.ok() && found->is_object()) << (found ? found->dump() : found.error().message);
  auto installed = module->run("download_and_install", {{"updateId", (*found)["updateId"]}}, nullptr);
  ASSERT_TRUE(installed.ok()) << installed.error().message;
  // The package keeps the name of the address the manifest gave.
  EXPECT_TRUE(read_file(staging / "pkg") == package);
}

// One way for an update to go wrong, with the error code and a piece of the message it must
// produce. `setup` may be null when raw_manifest alone spoils the run.
struct BadCase {
  const char* name;
  // Changes the fixture's configuration, manifest or served package before the run.
  std::function<void(UpdateFlow&, UpdaterConfig&, json&, Route&)> setup;
  // Needed because a json object cannot hold text that is not valid JSON.
  std::string raw_manifest;  // served instead of the manifest when set
  ErrorCode code;
  // Owns its text because one case builds the expected message from the key id generated for the
  // test.
  std::string message_part;
};

// Each case starts from a good 4.2.0 update and spoils one aspect. The refusal may come from
// `check` or from `download_and_install`; either way the code and message must match, and nothing
// may be staged or counted as installed.
TEST_F(UpdateFlow, RefusesEachBadInputAndStagesNothing) {
  TestKey other_key = TestKey::generate();
  TempDir other_dir;
  TestCa other_ca{other_dir.path()};
  std::string insecure_port_url = server.url("/");
  // Swaps the five characters `https` for `http` and keeps host and port. The refusal must come
  // from the scheme itself: the expected text is `without https`, not a failed connection. The
  // address ends in a slash, so the cases append paths without one.
  insecure_port_url.replace(0, 5, "http");  // same server, plain scheme

  // In the version cases the signature is genuine for the served bytes, which leaves the signed
  // version as the only ground for refusal. The signature for `other` carries the right key id, so
  // it gets as far as the comparison with the file, while other_key's signature is refused for its
  // id. The truncated case sends half the body, hence 150000 of 300000 bytes.
  const BadCase cases[] = {
      {"malformed manifest", nullptr, "{\"version\": \"4.2.0\",", ErrorCode::manifest_malformed, "not valid JSON"},
      {"manifest without a version", [](auto&, auto&, json& m, auto&) { m.erase("version"); }, "",
       ErrorCode::manifest_missing_field, "no \"version\""},
      {"entry without a signature",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform].erase("signature"); }, "",
       ErrorCode::manifest_missing_field, "no \"signature\""},
      {"entry without an address",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform].erase("url"); }, "",
       ErrorCode::manifest_missing_field, "no \"url\""},
      {"version that does not parse", [](auto&, auto&, json& m, auto&) { m["version"] = "4.2.0.1"; }, "",
       ErrorCode::version_invalid, "\"4.2.0.1\" is not a semantic version"},
      {"signature for other bytes",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = f.key.sign(std::string_view("other")); },
       "", ErrorCode::signature_invalid, "does not match the downloaded file"},
      {"served package differs from the signed one",
       [](auto&, auto&, auto&, Route& pkg) { pkg.body[1000] = static_cast<char>(pkg.body[1000] ^ 1); }, "",
       ErrorCode::signature_invalid, "does not match"},
      {"signed with a different key id",
       [&](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = other_key.sign(f.package); },
       "", ErrorCode::key_id_mismatch, "trusted key is " + minisign::key_id_hex(key.key_id())},
      {"signature is not a signature",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = "c2lnbmF0dXJl"; }, "",
       ErrorCode::signature_malformed, "malformed"},
      // The manifest is not signed: only the version inside the signature counts.
      {"older signed package under a newer manifest version",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = f.signature_of("4.1.0"); }, "",
       ErrorCode::signed_version_mismatch, "版本 \"4.1.0\" 与发布的版本 \"4.2.0\" 不一致"},
      {"signed as the installed version",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = f.signature_of("4.1.8"); }, "",
       ErrorCode::signed_version_mismatch, "不一致"},
      {"signed as a newer version than offered",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = f.signature_of("4.3.0"); }, "",
       ErrorCode::signed_version_mismatch, "不一致"},
      {"signed as another build of the version",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = f.signature_of("4.2.0+b2"); }, "",
       ErrorCode::signed_version_mismatch, "不一致"},
      {"signature that names no version",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["signature"] = f.key.sign(f.package); }, "",
       ErrorCode::signed_version_mismatch, "没有写明版本"},
      {"truncated download",
       [](auto&, auto&, auto&, Route& pkg) { pkg.send_only = pkg.body.size() / 2; }, "",
       ErrorCode::download_incomplete, "received 150000 of 300000 bytes"},
      {"plain-http endpoint in release mode",
       [&](auto&, UpdaterConfig& c, auto&, auto&) { c.endpoints = {insecure_port_url + "updates/{{target}}-{{arch}}/latest.json"}; },
       "", ErrorCode::insecure_address, "without https"},
      {"plain-http package address",
       [&](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["url"] = insecure_port_url + "dl/x"; }, "",
       ErrorCode::insecure_address, "without https"},
      // The package address is the server's word: an unusable one is its version information's fault.
      {"package address on the local disk",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["url"] = "file:///etc/passwd"; }, "",
       ErrorCode::manifest_malformed, "unusable package address"},
      {"package address of another host's file",
       [](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["url"] = "file://updates.test/pkg"; }, "",
       ErrorCode::manifest_malformed, "unusable package address"},
      {"package address with a line break",
       [&](UpdateFlow& f, auto&, json& m, auto&) { m["platforms"][f.platform]["url"] = f.server.url("/dl/a\nb"); }, "",
       ErrorCode::manifest_malformed, "unusable package address"},
      {"manifest redirected to another scheme",
       [&](UpdateFlow& f, UpdaterConfig& c, auto&, auto&) {
         // The configured endpoint is proper https and passes; just the redirect target is plain
         // http. Checking the configured address alone would miss this.
         c.endpoints = {f.server.url("/redirect/latest.json")};
         f.server.set_route("/redirect/latest.json", Route{302, "", {{"Location", insecure_port_url + "latest.json"}}});
       },
       "", ErrorCode::redirect_refused, "non-https address"},
      {"package redirected to another scheme",
       [&](UpdateFlow& f, auto&, json& m, auto&) {
         // The manifest's address is https, so the update is still offered and the refusal happens
         // while the package is being fetched.
         m["platforms"][f.platform]["url"] = f.server.url("/redirect/pkg");
         f.server.set_route("/redirect/pkg", Route{301, "", {{"Location", "ftp://127.0.0.1/pkg"}}});
       },
       "", ErrorCode::redirect_refused, "non-https address: ftp://127.0.0.1/pkg"},
      {"server certificate from an untrusted authority",
       [&](auto&, UpdaterConfig& c, auto&, auto&) { c.transport.ca_file = other_ca.ca_file().string(); }, "",
       ErrorCode::network, "could not fetch"},
      {"manifest not found",
       [](UpdateFlow& f, UpdaterConfig& c, auto&, auto&) { c.endpoints = {f.server.url("/missing.json")}; }, "",
       ErrorCode::http_status, "server answered 404"},
      {"package larger than allowed", [](auto&, UpdaterConfig& c, auto&, auto&) { c.max_package_bytes = 1000; }, "",
       ErrorCode::response_too_large, "larger than 1000 bytes"},
  };

  // Configuration, manifest and package are rebuilt for each case, so one case's damage does not
  // carry over. The staging directory is shared, which means a leftover from one case would also
  // fail the ones after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdaterConfig cfg = config();
    json m = manifest("4.2.0");
    Route pkg{200, package};
    if (c.setup) c.setup(*this, cfg, m, pkg);
    // The routes are set after `setup` because m.dump() and the copy of `pkg` freeze their content
    // here; later edits would not reach the server.
    server.set_route(manifest_path, Route{200, c.raw_manifest.empty() ? m.dump() : c.raw_manifest});
    server.set_route(package_path, pkg);
    auto module = make_module(cfg);

    Result<json> outcome = module->run("check", json::object(), nullptr);
    // A case that fails in `check` keeps that outcome. One that gets past it must have been
    // offered an update, because a null answer would mean the spoiled input was never put to the
    // test.
    if (outcome.ok()) {
      ASSERT_TRUE(outcome->is_object()) << "an update should have been offered";
      outcome = module->run("download_and_install", {{"updateId", (*outcome)["updateId"]}}, nullptr);
    }
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(error_code_name(outcome.error().code), error_code_name(c.code)) << outcome.error().message;
    EXPECT_NE(outcome.error().message.find(c.message_part), std::string::npos) << outcome.error().message;
    EXPECT_TRUE(entries(staging).empty());
    // A refused update must not count as an installation.
    EXPECT_FALSE(module->install_completed());
  }
}

TEST_F(UpdateFlow, PlainHttpOnlyWithTheExplicitTestOptionAndOnlyToLoopback) {
  struct Case { const char* url; bool allow; bool ok; };
  const Case cases[] = {
      {"https://updates.test/latest.json", false, true},
      {"http://127.0.0.1:8080/latest.json", false, false},
      {"http://127.0.0.1:8080/latest.json", true, true},
      {"http://localhost/latest.json", true, true},
      {"http://[::1]/latest.json", true, true},
      {"http://updates.test/latest.json", true, false},
      {"ftp://127.0.0.1/latest.json", true, false},
      {"file:///etc/passwd", true, false},
  };
  for (const auto& c : cases) {
    TransportOptions options;
    options.allow_plain_http = c.allow;
    EXPECT_EQ(HttpsClient(options).check_address(c.url).ok(), c.ok) << c.url << " allow=" << c.allow;
  }
  // The default has to be off, so that a configuration which leaves the option alone refuses plain
  // http.
  EXPECT_FALSE(TransportOptions{}.allow_plain_http);

  // End to end against a plain server with the option on.
  LoopbackServer plain(nullptr);
  json m = manifest("4.2.0");
  // The package address has to move to the plain server too; the manifest would otherwise still
  // point at the fixture's https server, where this test serves no package.
  m["platforms"][platform]["url"] = plain.url(package_path);
  plain.set_route(manifest_path, Route{200, m.dump()});
  plain.set_route(package_path, Route{200, package});
  UpdaterConfig c = config();
  c.endpoints = {plain.url("/updates/{{target}}-{{arch}}/latest.json")};
  c.transport.allow_plain_http = true;
  auto module = make_module(c);
  auto found = module->run("check", json::object(), nullptr);
  ASSERT_TRUE(found.ok() && found->is_object()) << (found ? found->dump() : found.error().message);
  auto installed = module->run("download_and_install", {{"updateId", (*found)["updateId"]}}, nullptr);
  ASSERT_TRUE(installed.ok()) << installed.error().message;
}

TEST_F(UpdateFlow, RefusesAnUnusableConfiguration) {
  struct Case { const char* name; std::function<void(UpdaterConfig&)> edit; const char* message_part; };
  // Each edit breaks one setting of a working configuration. `4.1` fails because a semantic
  // version needs three numbers, and the message must quote it.
  const Case cases[] = {
      {"no endpoint", [](UpdaterConfig& c) { c.endpoints.clear(); }, "no update endpoint"},
      {"no staging directory", [](UpdaterConfig& c) { c.staging_dir.clear(); }, "no staging directory"},
      {"bad public key", [](UpdaterConfig& c) { c.public_key = "bm90IGEga2V5"; }, "public key is invalid"},
      {"bad installed version", [](UpdaterConfig& c) { c.installed_version = "4.1"; }, "\"4.1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdaterConfig cfg = config();
    c.edit(cfg);
    // Called directly because make_module() reports a failed creation as a test failure. No route
    // is set in this test: the refusal has to come from the settings alone.
    auto updater = Updater::create(cfg);
    ASSERT_FALSE(updater.ok());
    EXPECT_EQ(updater.error().code, ErrorCode::invalid_config);
    EXPECT_NE(updater.error().message.find(c.message_part), std::string::npos) << updater.error().message;
  }
}

TEST_F(UpdateFlow, CommandsRefuseCallsOutOfOrderOrWithBadArguments) {
  serve(manifest("4.2.0"));
  serve_package();
  auto module = make_module(config());
  struct Case { const char* command; json args; ErrorCode code; };
  // These run before the first check, so no update is known. A missing, textual or negative id, or
  // null instead of an object, is a bad argument. A well-formed id that matches nothing is
  // unknown_update for `download` and not_downloaded for `install`.
  const Case before_check[] = {
      {"upgrade", json::object(), ErrorCode::unknown_command},
      {"download", {{"updateId", 1}}, ErrorCode::unknown_update},
      {"download", json::object(), ErrorCode::invalid_argument},
      {"download", {{"updateId", "1"}}, ErrorCode::invalid_argument},
      {"download", {{"updateId", -1}}, ErrorCode::invalid_argument},
      {"download_and_install", nullptr, ErrorCode::invalid_argument},
      {"install", {{"updateId", 1}}, ErrorCode::not_downloaded},
      {"relaunch", json::object(), ErrorCode::not_installed},
  };
  for (const auto& c : before_check) {
    auto answer = module->run(c.command, c.args, nullptr);
    ASSERT_FALSE(answer.ok()) << c.command << " " << c.args.dump();
    EXPECT_EQ(answer.error().code, c.code) << c.command << " " << c.args.dump() << ": " << answer.error().message;
  }
  // Both checks find the same 4.2.0, yet the second makes the first one's id stale.
  auto first = module->run("check", json::object(), nullptr);
  auto second = module->run("check", json::object(), nullptr);
  ASSERT_TRUE(first.ok() && second.ok());
  // Only the latest check's update can be downloaded.
  auto stale = module->run("download", {{"updateId", (*first)["updateId"]}}, nullptr);
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error().code, ErrorCode::unknown_update);
  // None of the refused calls may have reached the relaunch hook, `relaunch` itself included.
  EXPECT_EQ(relaunches, 0);
}

// Events and answers of call() pass through the caller's main-thread queue.
class MainQueue {
 public:
  // May be called from the module's worker while the test thread drains, so the lock guards the
  // deque on both sides.
  void post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    cv_.notify_all();
  }
  // Runs queued tasks on this thread until `done` holds or the bound passes.
  bool drain_until(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    // The deadline is fixed once, so every wait shares the same bound instead of starting a new
    // one. It limits the waiting only: a task that is running is not interrupted. `done` is
    // evaluated without the lock, so it should read state that just the draining thread changes.
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        // The predicate absorbs spurious wake-ups and returns at once when a task is already
        // queued. The result is false only if the deadline passes with the queue still empty.
        if (!cv_.wait_until(lock, deadline, [&] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // Runs after the lock is released. A task that posted another one would otherwise lock the
      // same non-recursive mutex twice, and the worker could not post in the meantime.
      task();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
};

TEST_F(UpdateFlow, CallRunsOnTheWorkerAndPostsEventsThenOneAnswer) {
  serve(manifest("4.2.0"));
  serve_package();
  // Declared before the module and therefore destroyed after it, because the module may still post
  // while it shuts down.
  MainQueue main;
  auto updater = Updater::create(config());
  ASSERT_TRUE(updater.ok());
  auto main_thread = std::this_thread::get_id();
  // Posting merely queues the task, so the callbacks run on the test thread inside drain_until().
  // The thread id checks below rely on this.
  UpdaterModule module(std::move(*updater), [&](std::function<void()> t) { main.post(std::move(t)); },
                       [&] { ++relaunches; });

  std::vector<std::string> log;
  std::optional<Result<json>> checked;
  // call() does not hand back the result; `checked` stays empty until the posted answer is
  // drained.
  module.call("check", json::object(), nullptr, [&](Result<json> r) {
    EXPECT_EQ(std::this_thread::get_id(), main_thread);
    checked = std::move(r);
  });
  ASSERT_TRUE(main.drain_until([&] { return checked.has_value(); }));
  ASSERT_TRUE(checked->ok() && (*checked)->is_object());

  int answers = 0;
  module.call("download_and_install", {{"updateId", (**checked)["updateId"]}},
              [&](const json& e) {
                EXPECT_EQ(std::this_thread::get_id(), main_thread);
                log.push_back(e["event"]);
              },
              [&](const Result<json>& r) {
                ++answers;
                log.push_back(r.ok() ? "answer" : r.error().message);
              });
  // Queued straight behind the install without waiting for it. It succeeds only if the worker
  // handles commands in the order they were called; run any earlier, it would be answered with
  // not_installed.
  module.call("relaunch", json::object(), nullptr, [&](const Result<json>& r) {
    ++answers;
    log.push_back(r.ok() ? "relaunch answer" : r.error().message);
  });
  // Waits for both answers and the hook, so the test does not depend on whether the relaunch or
  // its answer is delivered first.
  ASSERT_TRUE(main.drain_until([&] { return answers == 2 && relaunches == 1; }));
  // Started, at least one Progress, Finished and two answers make five. The number of Progress
  // events varies, so the last entries are addressed from the end.
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log.front(), "Started");
  EXPECT_EQ(log[log.size() - 3], "Finished");
  EXPECT_EQ(log[log.size() - 2], "answer");
  EXPECT_EQ(log.back(), "relaunch answer");
  EXPECT_TRUE(read_file(staging / "orvela-4.2.0.tar.gz") == package);
}

TEST_F(UpdateFlow, ShuttingDownCancelsARunningDownload) {
  serve(manifest("4.2.0"));
  Route stalling{200, package};
  // The server sends 1000 of the 300000 bytes and then stalls, so the download cannot complete and
  // has to be ended by the shutdown.
  stalling.send_only = 1000;
  stalling.stall = true;
  server.set_route(package_path, stalling);
  MainQueue main;
  // These and `main` live outside the inner block because the download's answer is delivered, and
  // written here, after the module is gone.
  std::optional<Result<json>> checked, downloaded;
  bool started = false;
  {
    auto updater = Updater::create(config());
    ASSERT_TRUE(updater.ok());
    UpdaterModule module(std::move(*updater), [&](std::function<void()> t) { main.post(std::move(t)); }, nullptr);
    module.call("check", json::object(), nullptr, [&](Result<json> r) { checked = std::move(r); });
    ASSERT_TRUE(main.drain_until([&] { return checked.has_value(); }));
    ASSERT_TRUE(checked->ok() && (*checked)->is_object());
    module.call("download", {{"updateId", (**checked)["updateId"]}},
                [&](const json& e) { started = started || e["event"] == "Started"; },
                [&](Result<json> r) { downloaded = std::move(r); });
    // Waiting for Started makes sure the transfer is under way, not just queued, when the module
    // is destroyed.
    ASSERT_TRUE(main.drain_until([&] { return started; }));
  }  // the module goes away while the server holds the download open
  // The callback must still be answered once the module no longer exists: the answer is waiting in
  // the queue and runs here. If it had been dropped, the drain would give up after its 20 seconds.
  ASSERT_TRUE(main.drain_until([&] { return downloaded.has_value(); }));
  ASSERT_FALSE(downloaded->ok());
  EXPECT_EQ(downloaded->error().code, ErrorCode::cancelled);
  EXPECT_NE(downloaded->error().message.find("cancel"), std::string::npos);
  EXPECT_TRUE(entries(staging).empty());
}

}  // namespace
}  // namespace orvela::updater

// --- the program file as the package (Linux) ------------------------------------------------------
namespace orvela::updater {
namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit letters; a missing second or third
// byte leaves zero bits and turns its letter into `=`. For `Ed`, 0x45 and 0x64 give 0x456400,
// which splits into 17, 22 and 16, so the result is `RWQ=`.
std::string base64_of(const std::string& text) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    // The step through unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise widen to a value with all its high bits set and spoil the neighbouring letters.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(text[at])); };
    unsigned n = byte(i) << 16;
    if (i + 1 < text.size()) n |= byte(i + 1) << 8;
    if (i + 2 < text.size()) n |= byte(i + 2);
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    out += i + 1 < text.size() ? abc[(n >> 6) & 63] : '=';
    out += i + 2 < text.size() ? abc[n & 63] : '=';
  }
  return out;
}

// Releases signed by the real minisign tool, as a release is signed.
class ProgramUpdate : public UpdateFlow {
 public:
  // Needs the `minisign` program on the PATH. The base fixture is complete by now, so the
  // directory and the package bytes exist. The tool makes its own key pair and signs the package
  // twice, as 4.2.0 and as 4.1.0.
  ProgramUpdate() {
    fs::create_directories(app_dir);
    write(program, "old program");
    fs::permissions(program, fs::perms(0755));
    const auto keys = tmp.path().string();
    // `-W` leaves the secret key without a password, so neither this command nor the signing below
    // stops to ask for one. The exit status is checked with EXPECT because ASSERT cannot be used
    // in a constructor.
    EXPECT_EQ(std::system(("minisign -G -W -f -p " + keys + "/tool.pub -s " + keys + "/tool.key >/dev/null").c_str()), 0);
    // The tool signs files, so the package has to be on disk. Without `-x` the signature is
    // written beside it with `.minisig` appended, which is where it is read from below.
    write(tmp.path() / "orvela-4.2.0", package);
    EXPECT_EQ(std::system(("minisign -S -s " + keys + "/tool.key -m " + keys + "/orvela-4.2.0 -t 'orvela 4.2.0' >/dev/null").c_str()), 0);
    signature = read_file(tmp.path() / "orvela-4.2.0.minisig");
    // The same file signed as an older release, as an old package would have been.
    EXPECT_EQ(std::system(("minisign -S -s " + keys + "/tool.key -m " + keys + "/orvela-4.2.0 -x " + keys +
                           "/older.minisig -t 'orvela 4.1.0' >/dev/null").c_str()), 0);
    older_signature = read_file(tmp.path() / "older.minisig");
  }

  // The stream is closed on return, so a tool or module that runs next sees the complete file.
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  // The tool's public key replaces the fixture's, so signatures made with `key` do not fit this
  // configuration. With program_file set, an install replaces that file instead of staging the
  // package.
  UpdaterConfig program_config() const {
    auto c = config();
    c.public_key = base64_of(read_file(tmp.path() / "tool.pub"));
    c.program_file = program;
    return c;
  }

  // manifest() has signed with the fixture's key; that signature is overwritten with the tool's,
  // Base64-encoded as the manifest carries it.
  json signed_manifest(const std::string& signature_text) const {
    auto m = manifest("4.2.0");
    m["platforms"][platform]["signature"] = base64_of(signature_text);
    return m;
  }

  // A failed check is returned as the result, so a caller sees one error whichever step refused.
  // The manifests used with it offer 4.2.0 against the installed 4.1.8, so a successful check has
  // an update id to pass on.
  Result<json> check_and_install(UpdaterModule& module) {
    auto found = module.run("check", json::object(), nullptr);
    if (!found.ok()) return found.error();
    return module.run("download_and_install", {{"updateId", (*found)["updateId"]}}, nullptr);
  }

  // These initialisers run after the base fixture is built and before the constructor body, which
  // already writes to both paths.
  fs::path app_dir = tmp.path() / "app";
  fs::path program = app_dir / "orvela";
  std::string signature;
  std::string older_signature;
};

TEST_F(ProgramUpdate, AToolSignedProgramFileReplacesTheRunningOneAndClearsTheStagedState) {
  // Something staged earlier goes once the program itself is replaced.
  fs::create_directories(staging);
  write(staging / "orvela-4.1.9", "staged earlier");
  // The size of 14 is the length of `staged earlier`, so the record agrees with the file it
  // describes.
  write(staging / "pending-update.json", R"({"version":"4.1.9","file":"orvela-4.1.9","size":14})");
  serve(signed_manifest(signature));
  serve_package();
  auto module = make_module(program_config());
  auto installed = check_and_install(*module);
  ASSERT_TRUE(installed.ok()) << installed.error().message;
  EXPECT_EQ((*installed)["version"], "4.2.0");
  EXPECT_TRUE(read_file(program) == package);
  // The download is just bytes without a mode, so the executable permissions have to be carried
  // over from the file being replaced.
  EXPECT_EQ(fs::status(program).permissions(), fs::perms(0755));
  EXPECT_EQ(entries(app_dir), std::vector<std::string>{"orvela"});  // no temporary file left
  EXPECT_TRUE(entries(staging).empty());
  EXPECT_TRUE(module->install_completed());
}

TEST_F(ProgramUpdate, TamperedFilesAndSignaturesChangeNothing) {
  std::string tampered_comment = signature;
  // Both texts are 12 characters long, so the layout of the signature file does not change. The
  // signature over the package still holds; the second one, which covers the comment, does not.
  tampered_comment.replace(tampered_comment.find("orvela 4.2.0"), 12, "orvela 9.9.9");
  std::string other_file = package;
  // One flipped bit with the length unchanged: the download completes, and only the signature
  // check can object.
  other_file[1000] = static_cast<char>(other_file[1000] ^ 1);
  struct Case {
    const char* name;
    std::string signature;
    std::string served;
    ErrorCode code;
  };
  const Case cases[] = {
      {"a changed byte", signature, other_file, ErrorCode::signature_invalid},
      {"a changed trusted comment", tampered_comment, package, ErrorCode::trusted_comment_invalid},
      {"an older release's signature under the newer manifest", older_signature, package,
       ErrorCode::signed_version_mismatch},
  };
  // The program file is not restored between cases, so each one has to leave `old program` in
  // place for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serve(signed_manifest(c.signature));
    server.set_route(package_path, Route{200, c.served});
    auto module = make_module(program_config());
    auto installed = check_and_install(*module);
    ASSERT_FALSE(installed.ok());
    EXPECT_EQ(installed.error().code, c.code) << installed.error().message;
    EXPECT_EQ(read_file(program), "old program");
    EXPECT_EQ(entries(app_dir), std::vector<std::string>{"orvela"});
    EXPECT_TRUE(entries(staging).empty());
  }
}

TEST_F(ProgramUpdate, AFolderTheUserCannotWriteIsRefusedWithAClearText) {
  serve(signed_manifest(signature));
  serve_package();
  // As a package manager installs it: the folder belongs to root and the program runs as a user.
  fs::permissions(tmp.path(), fs::perms(0755));
  // Permission bits do not stop root, so a read-only mode would prove nothing there. When the test
  // runs as root, the child below gives up its rights instead, and the folder then belongs to
  // another user.
  if (geteuid() != 0) fs::permissions(app_dir, fs::perms(0555));
  auto module = make_module(program_config());
  auto found = module->run("check", json::object(), nullptr);
  ASSERT_TRUE(found.ok()) << found.error().message;
  // Downloading happens before the fork, so the child inherits the fetched package with the rest
  // of the memory and has just the install left to do.
  auto downloaded = module->run("download", {{"updateId", (*found)["updateId"]}}, nullptr);
  ASSERT_TRUE(downloaded.ok()) << downloaded.error().message;
  // The change of user is confined to a child process, so the test process keeps the rights it
  // needs for its checks and the clean-up.
  const pid_t child = fork();
  if (child == 0) {
    // Setting the real, effective and saved ids together means root cannot be taken back. Exit
    // status 2 marks a failure to drop the rights, apart from 1 for a wrong outcome.
    if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(2);
    auto installed = module->run("install", {{"updateId", (*found)["updateId"]}}, nullptr);
    // Expectations recorded in the child would be lost to the parent, so the whole verdict,
    // including that the message names the folder, is packed into the exit status.
    const bool refused = !installed.ok() && installed.error().code == ErrorCode::folder_not_writable &&
                         installed.error().message.find("不可写入") != std::string::npos &&
                         installed.error().message.find(app_dir.string()) != std::string::npos;
    // _exit() skips destructors and exit handlers; the child must not remove the temporary
    // directory that the parent still uses, nor go on with the test run.
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED comes first because the exit status means something only if the child was not ended
  // by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Write permission is given back so that the clean-up can delete the files inside the folder.
  fs::permissions(app_dir, fs::perms(0755));
  EXPECT_EQ(read_file(program), "old program");
  EXPECT_EQ(entries(app_dir), std::vector<std::string>{"orvela"});
}

}  // namespace
}  // namespace orvela::updater
