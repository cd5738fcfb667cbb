// The application-update client: finds a newer release on the update server, downloads it,
// verifies its minisign signature against the configured public key and stages it for the shell.
//
// All calls block; run them off the main thread (UpdaterModule does).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "updater/https_client.h"
#include "updater/manifest.h"
#include "updater/minisign.h"
#include "updater/result.h"
#include "updater/semver.h"
#include "updater/staging.h"

namespace orvela::updater {

// This build's operating system and processor names, as the endpoint template wants them
// ("linux", "x86_64").
std::string default_target();
std::string default_arch();

// Replaces every "{{target}}" and "{{arch}}" in an endpoint template.
std::string fill_endpoint(std::string_view endpoint_template, std::string_view target,
                          std::string_view arch);

// The version a release's signature vouches for. A release is signed with the trusted comment
// "orvela <version>" (`minisign -t "orvela 4.2.0"`), exactly: nothing before the program name,
// one space, and nothing after the version. Nothing when the comment is in any other form.
std::optional<SemVer> signed_version(std::string_view trusted_comment);

// The rule that keeps an update from rolling the program back: the version inside the verified
// signature must be the one the manifest offered and newer than the installed one. The manifest
// alone is not signed, so an older signed package under a newer manifest version is refused here.
Status check_signed_version(std::string_view trusted_comment, const Release& offered, const SemVer& installed);

struct UpdaterConfig {
  // Full addresses, tried in order; each may hold "{{target}}" and "{{arch}}".
  std::vector<std::string> endpoints;
  // The configured public key (Base64 of the minisign public key file, or the file itself).
  std::string public_key;
  std::string installed_version;
  std::filesystem::path staging_dir;
  // The running program file. When set, install puts the package (the new program file) in its
  // place; otherwise the package is staged in `staging_dir`.
  std::filesystem::path program_file;
  std::string target = default_target();
  std::string arch = default_arch();
  TransportOptions transport;
  std::uint64_t max_manifest_bytes = 1u << 20;
  std::uint64_t max_package_bytes = 256ull << 20;  // held in memory until verified
};

struct ProgressEvent {
  enum class Kind { started, progress, finished };
  Kind kind;
  std::optional<std::uint64_t> content_length;  // started: the announced length, if any
  std::uint64_t chunk_length = 0;               // progress: bytes in this chunk
};
using ProgressSink = std::function<void(const ProgressEvent&)>;

// A package whose signature has been verified; only such a package can be installed.
class VerifiedPackage {
 public:
  const Release& release() const { return release_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  friend class Updater;
  VerifiedPackage(Release release, std::vector<std::uint8_t> bytes)
      : release_(std::move(release)), bytes_(std::move(bytes)) {}
  Release release_;
  std::vector<std::uint8_t> bytes_;
};

class Updater {
 public:
  // Refuses an unusable configuration: no endpoint, a public key that does not parse, an
  // installed version that is not a semantic version, no staging directory.
  static Result<std::unique_ptr<Updater>> create(UpdaterConfig config);

  // Reads the release manifest. Answers the release when it is newer than the installed version,
  // nothing when it is not. A release is only offered when its download address is acceptable and
  // its signature is well formed and made with the configured key.
  Result<std::optional<Release>> check(const std::atomic<bool>* cancel = nullptr) const;

  // Downloads the release's package into memory, reporting started / progress / finished, then
  // verifies it: the signature, then the version it vouches for (check_signed_version). Nothing
  // is written anywhere before both succeed.
  Result<VerifiedPackage> download(const Release& release, const ProgressSink& progress,
                                   const std::atomic<bool>* cancel = nullptr) const;

  // Stages a verified package in the staging directory.
  Result<StagedUpdate> install(const VerifiedPackage& package) const;

  const UpdaterConfig& config() const { return config_; }
  const SemVer& installed_version() const { return installed_; }
  std::string platform() const { return config_.target + "-" + config_.arch; }

 private:
  Updater(UpdaterConfig config, minisign::PublicKey key, SemVer installed);
  Result<std::optional<Release>> check_endpoint(const std::string& endpoint,
                                                const std::atomic<bool>* cancel) const;

  UpdaterConfig config_;
  minisign::PublicKey key_;
  SemVer installed_;
  HttpsClient http_;
};

}  // namespace orvela::updater
