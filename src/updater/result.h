// Value-or-error type used across the update client. Every failure carries a stable code (for
// callers and tests) and a message with the detail; what a user reads is user_text() of it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace orvela::updater {

enum class ErrorCode {
  invalid_config,       // the configured endpoint or public key is unusable
  bad_address,          // an address that does not parse
  insecure_address,     // an address that is not https (or plain http where it is not allowed)
  redirect_refused,     // a redirect to another scheme, or too many redirects
  network,              // connection, TLS or transfer failure
  http_status,          // the server answered with a status other than success
  response_too_large,   // the body exceeded the configured limit
  download_incomplete,  // fewer bytes arrived than the server announced
  manifest_malformed,   // not JSON, or a field has the wrong type or form
  manifest_missing_field,
  version_invalid,      // a version text that is not a semantic version
  no_platform_entry,    // the manifest offers nothing for this platform
  signature_malformed,  // the signature text is not a minisign signature
  key_id_mismatch,      // signed with a key other than the configured one
  signature_invalid,    // the signature does not match the downloaded bytes
  trusted_comment_invalid,
  signed_version_mismatch,  // the signature vouches for no version, or for another one than offered
  not_newer,            // the signed release is not newer than the running program (no roll back)
  staging_failed,       // the verified package could not be written to the staging directory
  folder_not_writable,  // the program's folder belongs to a package manager: nothing was changed
  cancelled,
  invalid_argument,     // a command's arguments are missing or of the wrong type
  unknown_command,
  unknown_update,       // an update id that is not the latest check's
  not_downloaded,       // install asked for before a verified download
  not_installed,        // relaunch asked for before an install
  busy,                 // the module is shutting down
  internal,             // an unexpected failure inside the updater
};

// Stable lower-case name of a code, e.g. "key_id_mismatch".
std::string_view error_code_name(ErrorCode code);

struct Error {
  ErrorCode code;
  std::string message;   // the detail for logs and tests; user_text() says it to a user
  int http_status = 0;   // the server's answer, for http_status
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT(google-explicit-constructor): value-or-error
  Result(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

struct Ok {};
using Status = Result<Ok>;

inline Error make_error(ErrorCode code, std::string message) {
  return Error{code, std::move(message)};
}

}  // namespace orvela::updater
