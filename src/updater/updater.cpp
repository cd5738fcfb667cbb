#include "updater/updater.h"

#include "lib/text/cut_text.h"

namespace orvela::updater {
namespace {

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
}

constexpr std::string_view kSignedProductWord = "orvela";

// A version text from the server or a signature, as it may appear inside a message.
std::string quote_text(std::string_view text) { return "\"" + text::cut_text(text, text::kMaxQuotedChars) + "\""; }

Error config_error(const std::string& detail) {
  return make_error(ErrorCode::invalid_config, "updater configuration is invalid: " + detail);
}

// The package address comes from the server's version information: one that is no web address at
// all (file:, a line break) is the server's fault, never the user's update settings.
Error package_address_error(Error error, std::string_view url) {
  const bool web_scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (error.code == ErrorCode::insecure_address && web_scheme) return error;
  return make_error(ErrorCode::manifest_malformed, "the version information names an unusable package address");
}

}  // namespace

// The names come from the build (CMake's system name and processor) so no source needs
// per-platform conditionals.
std::string default_target() { return ORVELA_UPDATER_TARGET; }
std::string default_arch() { return ORVELA_UPDATER_ARCH; }

std::string fill_endpoint(std::string_view endpoint_template, std::string_view target,
                          std::string_view arch) {
  std::string s(endpoint_template);
  replace_all(s, "{{target}}", target);
  replace_all(s, "{{arch}}", arch);
  return s;
}

std::optional<SemVer> signed_version(std::string_view trusted_comment) {
  // The whole comment is the claim: with a word after the version ("orvela 4.1.9 beta") the
  // signed text says something other than the version it would be taken for. parse_semver
  // refuses anything but a version.
  const std::string prefix = std::string(kSignedProductWord) + " ";
  if (!trusted_comment.starts_with(prefix)) return std::nullopt;
  return parse_semver(trusted_comment.substr(prefix.size()));
}

Status check_signed_version(std::string_view trusted_comment, const Release& offered, const SemVer& installed) {
  const auto vouched = signed_version(trusted_comment);
  if (!vouched) {
    return make_error(ErrorCode::signed_version_mismatch,
                      "更新包的签名没有写明版本（签名注释为 " + quote_text(trusted_comment) + "），已拒绝安装");
  }
  // Build metadata does not order versions, but a package built for another build is still
  // another package: the whole version must match.
  if (compare(*vouched, offered.version) != std::strong_ordering::equal || vouched->build != offered.version.build) {
    return make_error(ErrorCode::signed_version_mismatch, "更新包签名中的版本 " + quote_text(vouched->to_string()) +
                                                              " 与发布的版本 " + quote_text(offered.version_text) +
                                                              " 不一致，已拒绝安装");
  }
  if (!is_newer(*vouched, installed)) {
    return make_error(ErrorCode::not_newer, "更新包的版本 " + quote_text(vouched->to_string()) + " 不比当前版本 " +
                                                quote_text(installed.to_string()) + " 新，已拒绝安装");
  }
  return Ok{};
}

Result<std::unique_ptr<Updater>> Updater::create(UpdaterConfig config) {
  if (config.endpoints.empty()) return config_error("no update endpoint");
  if (config.staging_dir.empty()) return config_error("no staging directory");
  if (config.target.empty() || config.arch.empty()) return config_error("no platform name");
  auto installed = parse_semver(config.installed_version);
  if (!installed) {
    return config_error("installed version \"" + config.installed_version + "\" is not a semantic version");
  }
  auto key = minisign::parse_public_key(config.public_key);
  if (!key) return key.error();
  return std::unique_ptr<Updater>(new Updater(std::move(config), *key, *installed));
}

Updater::Updater(UpdaterConfig config, minisign::PublicKey key, SemVer installed)
    : config_(std::move(config)), key_(key), installed_(std::move(installed)), http_(config_.transport) {}

Result<std::optional<Release>> Updater::check(const std::atomic<bool>* cancel) const {
  // Endpoints are alternatives: the first one that answers decides; if none does, the last
  // failure is reported.
  std::optional<Error> last;
  for (const auto& tmpl : config_.endpoints) {
    auto answer = check_endpoint(fill_endpoint(tmpl, config_.target, config_.arch), cancel);
    if (answer || answer.error().code == ErrorCode::cancelled) return answer;
    last = answer.error();
  }
  return *last;
}

Result<std::optional<Release>> Updater::check_endpoint(const std::string& endpoint,
                                                       const std::atomic<bool>* cancel) const {
  std::string body;
  FetchSink sink;
  sink.on_chunk = [&](std::span<const std::uint8_t> chunk) { body.append(chunk.begin(), chunk.end()); };
  auto fetched = http_.get(endpoint, config_.max_manifest_bytes, sink, cancel);
  if (!fetched) return fetched.error();
  if (fetched->status == 204) return std::optional<Release>{};  // the server's "nothing newer"

  auto release = parse_release(body, platform());
  if (!release) return release.error();
  if (!is_newer(release->version, installed_)) return std::optional<Release>{};

  if (auto ok = http_.check_address(release->url); !ok) return package_address_error(ok.error(), release->url);
  auto sig = minisign::parse_signature(release->signature);
  if (!sig) return sig.error();
  if (sig->key_id != key_.key_id) {
    return make_error(ErrorCode::key_id_mismatch,
                      "update was signed with key " + minisign::key_id_hex(sig->key_id) +
                          ", but the trusted key is " + minisign::key_id_hex(key_.key_id));
  }
  return std::optional<Release>{std::move(*release)};
}

Result<VerifiedPackage> Updater::download(const Release& release, const ProgressSink& progress,
                                          const std::atomic<bool>* cancel) const {
  auto sig = minisign::parse_signature(release.signature);
  if (!sig) return sig.error();

  std::vector<std::uint8_t> bytes;
  FetchSink sink;
  sink.on_start = [&](std::optional<std::uint64_t> length) {
    if (length) bytes.reserve(static_cast<size_t>(*length));
    if (progress) progress({ProgressEvent::Kind::started, length, 0});
  };
  sink.on_chunk = [&](std::span<const std::uint8_t> chunk) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    if (progress) progress({ProgressEvent::Kind::progress, std::nullopt, chunk.size()});
  };
  auto fetched = http_.get(release.url, config_.max_package_bytes, sink, cancel);
  if (!fetched) return fetched.error();
  if (progress) progress({ProgressEvent::Kind::finished, std::nullopt, 0});

  if (auto ok = minisign::verify(key_, *sig, bytes); !ok) return ok.error();
  // Only now is the trusted comment known to come from the key's holder.
  if (auto ok = check_signed_version(sig->trusted_comment, release, installed_); !ok) return ok.error();
  return VerifiedPackage(release, std::move(bytes));
}

Result<StagedUpdate> Updater::install(const VerifiedPackage& package) const {
  if (!config_.program_file.empty()) {
    return replace_program_file(config_.program_file, package.bytes(), package.release().version_text,
                                config_.staging_dir);
  }
  return stage_package(config_.staging_dir, package_file_name(package.release().url), package.bytes(),
                       package.release().version_text);
}

}  // namespace orvela::updater
