// The update client's HTTPS transport: GET with certificate and host-name checks, redirects only
// to https, size limits, cancellation and streaming of the body.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "updater/result.h"

namespace orvela::updater {

struct TransportOptions {
  // PEM file of the certificate authorities to trust; empty means the system's trust store.
  std::string ca_file;
  // Plain http, and then only to a loopback host. For tests and local runs with a fake server;
  // never on by default.
  bool allow_plain_http = false;
  long connect_timeout_ms = 15000;
  // A transfer slower than one byte per second for this long is abandoned.
  long stall_timeout_s = 30;
  int max_redirects = 5;
  std::string user_agent = "Orvela-Updater";
};

struct FetchSink {
  // Called once when a successful response's body begins, with its announced length if any.
  std::function<void(std::optional<std::uint64_t> content_length)> on_start;
  std::function<void(std::span<const std::uint8_t> chunk)> on_chunk;
};

struct FetchResult {
  long status = 0;
  std::string final_url;
  std::uint64_t received = 0;
};

class HttpsClient {
 public:
  explicit HttpsClient(TransportOptions options);

  // Refuses an address this transport would not fetch (see TransportOptions).
  Status check_address(std::string_view url) const;

  // GETs `url`. A 2xx answer streams its body into `sink`; any other final status is an error.
  // `max_bytes` bounds the body; `cancel`, when set, aborts the transfer.
  Result<FetchResult> get(const std::string& url, std::uint64_t max_bytes, const FetchSink& sink,
                          const std::atomic<bool>* cancel = nullptr) const;

 private:
  TransportOptions options_;
};

}  // namespace orvela::updater
