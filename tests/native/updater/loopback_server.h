// A small HTTP(S) server on 127.0.0.1 for the update tests, with a throw-away certificate
// authority made at start. It answers one connection at a time from a route table, records the
// paths it was asked for and stops by itself after a bounded lifetime.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orvela::updater::testing {

// A CA certificate (written as a PEM file for the client to trust) and a server certificate for
// the IP address 127.0.0.1 signed by it.
class TestCa {
 public:
  explicit TestCa(const std::filesystem::path& dir);
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  const std::filesystem::path& ca_file() const { return ca_file_; }
  void* server_cert() const { return server_cert_; }  // X509*
  void* server_key() const { return server_key_; }    // EVP_PKEY*

 private:
  void* ca_cert_ = nullptr;
  void* ca_key_ = nullptr;
  void* server_cert_ = nullptr;
  void* server_key_ = nullptr;
  std::filesystem::path ca_file_;
};

struct Route {
  Route() = default;
  Route(int status_code, std::string body_text, std::vector<std::pair<std::string, std::string>> extra_headers = {})
      : status(status_code), body(std::move(body_text)), headers(std::move(extra_headers)) {}

  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Send only this many bytes of the body although Content-Length announces all of it.
  std::optional<std::size_t> send_only;
  // After the sent part, hold the connection open until the server stops.
  bool stall = false;
};

class LoopbackServer {
 public:
  // With a CA the server speaks TLS; without one, plain HTTP.
  explicit LoopbackServer(const TestCa* ca);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void set_route(const std::string& path, Route route);
  // "https://127.0.0.1:<port><path>" (or http for a plain server).
  std::string url(std::string_view path) const;
  std::vector<std::string> requested_paths() const;

 private:
  void serve();
  void handle(int fd);

  void* ssl_ctx_ = nullptr;  // SSL_CTX*
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::chrono::steady_clock::time_point deadline_;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requested_;
  std::thread thread_;
};

}  // namespace orvela::updater::testing
