#include "updater/https_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace orvela::updater {
namespace {

void global_init_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

std::optional<UrlParts> split_url(std::string_view url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  if (!u) return std::nullopt;
  std::string text(url);
  // No default scheme guessing: an address without a scheme is not an address here.
  if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  UrlParts parts;
  for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
    char* value = nullptr;
    if (curl_url_get(u.get(), part, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
    *out = lower(value);
    curl_free(value);
  }
  return parts;
}

bool is_loopback_host(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host == "::1" || host.starts_with("127.");
}

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// State of one request, shared with libcurl's callbacks.
struct Transfer {
  CURL* curl = nullptr;
  const FetchSink* sink = nullptr;
  const std::atomic<bool>* cancel = nullptr;
  std::uint64_t max_bytes = 0;
  long status = 0;
  bool body_wanted = false;  // the final answer is a success and its body goes to the sink
  std::optional<std::uint64_t> content_length;
  std::uint64_t received = 0;
  bool too_large = false;

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line == "\r\n" || line == "\n") {  // end of one response's headers
      curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->status);
      t->body_wanted = t->status >= 200 && t->status < 300;
      if (t->body_wanted) {
        curl_off_t len = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        if (len >= 0) t->content_length = static_cast<std::uint64_t>(len);
        if (t->content_length && *t->content_length > t->max_bytes) {
          t->too_large = true;
          return 0;  // abort before any of the body arrives
        }
        if (t->sink->on_start) t->sink->on_start(t->content_length);
      }
    }
    return n;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (!t->body_wanted) return n;  // body of a redirect or an error page: dropped
    if (t->received + n > t->max_bytes) {
      t->too_large = true;
      return 0;
    }
    t->received += n;
    if (t->sink->on_chunk) t->sink->on_chunk({reinterpret_cast<const std::uint8_t*>(data), n});
    return n;
  }

  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
  }
};

}  // namespace

HttpsClient::HttpsClient(TransportOptions options) : options_(std::move(options)) { global_init_once(); }

Status HttpsClient::check_address(std::string_view url) const {
  auto parts = split_url(url);
  if (!parts || parts->host.empty()) {
    return make_error(ErrorCode::bad_address, "not a valid address: " + std::string(url));
  }
  if (parts->scheme == "https") return Ok{};
  if (parts->scheme == "http" && options_.allow_plain_http && is_loopback_host(parts->host)) return Ok{};
  return make_error(ErrorCode::insecure_address,
                    "refused to connect without https: " + std::string(url));
}

Result<FetchResult> HttpsClient::get(const std::string& url, std::uint64_t max_bytes,
                                     const FetchSink& sink, const std::atomic<bool>* cancel) const {
  std::string current = url;
  for (int hop = 0;; ++hop) {
    if (auto ok = check_address(current); !ok) return ok.error();

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return make_error(ErrorCode::network, "could not start an HTTPS transfer");
    Transfer t;
    t.curl = curl.get();
    t.sink = &sink;
    t.cancel = cancel;
    t.max_bytes = max_bytes;
    char errbuf[CURL_ERROR_SIZE] = {0};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, current.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, options_.allow_plain_http ? "https,http" : "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked here instead
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options_.ca_file.empty()) {
      curl_easy_setopt(c, CURLOPT_CAINFO, options_.ca_file.c_str());
      curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);  // trust only the given file
    }
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options_.stall_timeout_s);
    curl_easy_setopt(c, CURLOPT_USERAGENT, options_.user_agent.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    CURLcode rc = curl_easy_perform(c);
    if (t.too_large) {
      return make_error(ErrorCode::response_too_large,
                        "response from " + current + " is larger than " + std::to_string(max_bytes) + " bytes");
    }
    if (rc == CURLE_ABORTED_BY_CALLBACK) return make_error(ErrorCode::cancelled, "update was cancelled");
    // A body that stops short of its announced length is reported as such, however the
    // connection ended (a clean close, or a TLS stream cut without its closing message).
    if (rc == CURLE_PARTIAL_FILE ||
        (t.body_wanted && t.content_length && t.received < *t.content_length)) {
      return make_error(ErrorCode::download_incomplete,
                        "download from " + current + " ended early: received " + std::to_string(t.received) +
                            " of " + (t.content_length ? std::to_string(*t.content_length) : "?") + " bytes");
    }
    if (rc != CURLE_OK) {
      std::string detail = errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc);
      return make_error(ErrorCode::network,
                        std::string("could not fetch ").append(current).append(": ").append(detail));
    }

    if (is_redirect(t.status)) {
      char* location = nullptr;
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
      if (location == nullptr) {
        return make_error(ErrorCode::redirect_refused, "redirect from " + current + " names no address");
      }
      std::string next = location;
      auto parts = split_url(next);
      if (!parts || parts->scheme != "https") {
        return make_error(ErrorCode::redirect_refused,
                          std::string("refused a redirect from ")
                              .append(current)
                              .append(" to a non-https address: ")
                              .append(next));
      }
      if (hop + 1 > options_.max_redirects) {
        return make_error(ErrorCode::redirect_refused, "too many redirects from " + url);
      }
      current = std::move(next);
      continue;
    }
    if (t.status < 200 || t.status >= 300) {
      Error answered = make_error(ErrorCode::http_status,
                                  "server answered " + std::to_string(t.status) + " for " + current);
      answered.http_status = static_cast<int>(t.status);
      return answered;
    }
    return FetchResult{t.status, current, t.received};
  }
}

}  // namespace orvela::updater
