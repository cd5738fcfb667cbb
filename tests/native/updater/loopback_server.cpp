/*
 * Runs a single-threaded HTTP or HTTPS responder that plays back prepared answers, including
 * cut-off and stalled ones. TestCa builds a self-signed root and a server certificate, and writes
 * the root to disk for the client. The LoopbackServer constructor binds a port and starts a thread
 * in serve(), which passes one accepted socket at a time to handle(). Routes and recorded paths
 * are shared with the calling thread under mutex_, while stop_ and deadline_ end the loops. The
 * TestCa must exist before the server that uses it is constructed.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace orvela::updater::testing {
namespace {

using Clock = std::chrono::steady_clock;
// No test needs the server longer than this; it closes by itself afterwards.
constexpr auto kLifetime = std::chrono::seconds(120);

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test TLS setup failed: ") + what);
}

// The context names the subject and issuer certificates, because values such as "hash" and
// "keyid:always" are computed from them. Both certificates must therefore already hold the keys
// and extensions that a value refers to.
void add_ext(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, value);
  X509_add_ext(cert, ext, -1);
  // X509_add_ext stores a copy, so the extension made here still has to be freed.
  X509_EXTENSION_free(ext);
}

X509* make_cert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuer_key, long serial, bool ca) {
  X509* cert = X509_new();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Starting one hour in the past keeps the certificate valid when clocks differ slightly.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24L * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
  // Without an issuer the certificate names itself as signer, which makes it a root. Its subject
  // name must be filled in first, since the next line copies it as the issuer name.
  X509* signer = issuer != nullptr ? issuer : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(signer));
  add_ext(cert, signer, NID_subject_key_identifier, "hash");
  if (ca) {
    add_ext(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    add_ext(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    add_ext(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    add_ext(cert, signer, NID_key_usage, "critical,digitalSignature");
    add_ext(cert, signer, NID_ext_key_usage, "serverAuth");
    // A client that connects by address checks this IP entry, not the common name.
    add_ext(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
    add_ext(cert, signer, NID_authority_key_identifier, "keyid:always");
  }
  // Signing comes last because the signature covers all fields and extensions set above. X509_sign
  // returns the signature length, or 0 on failure, hence the comparison with zero.
  check(X509_sign(cert, issuer_key, EVP_sha256()) > 0, "signing a certificate");
  return cert;
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

}  // namespace

TestCa::TestCa(const std::filesystem::path& dir) {
  EVP_PKEY* ca_key = EVP_EC_gen("P-256");
  EVP_PKEY* server_key = EVP_EC_gen("P-256");
  check(ca_key != nullptr && server_key != nullptr, "key generation");
  X509* ca = make_cert(ca_key, "Orvela update test CA", nullptr, ca_key, 1, true);
  // The root must be finished first: its subject name and key identifier are copied into this
  // certificate.
  X509* server = make_cert(server_key, "127.0.0.1", ca, ca_key, 2, false);
  ca_cert_ = ca;
  ca_key_ = ca_key;
  server_cert_ = server;
  server_key_ = server_key;
  ca_file_ = dir / "test-ca.pem";
  FILE* f = std::fopen(ca_file_.c_str(), "w");
  check(f != nullptr && PEM_write_X509(f, ca) == 1, "writing the CA file");
  std::fclose(f);
}

// Releases the certificates and keys but leaves the PEM file in the directory. A running server is
// unaffected, because its SSL_CTX holds its own references.
TestCa::~TestCa() {
  X509_free(static_cast<X509*>(server_cert_));
  X509_free(static_cast<X509*>(ca_cert_));
  EVP_PKEY_free(static_cast<EVP_PKEY*>(server_key_));
  EVP_PKEY_free(static_cast<EVP_PKEY*>(ca_key_));
}

LoopbackServer::LoopbackServer(const TestCa* ca) {
  if (ca != nullptr) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    check(ctx != nullptr, "SSL_CTX_new");
    check(SSL_CTX_use_certificate(ctx, static_cast<X509*>(ca->server_cert())) == 1, "server certificate");
    check(SSL_CTX_use_PrivateKey(ctx, static_cast<EVP_PKEY*>(ca->server_key())) == 1, "server key");
    ssl_ctx_ = ctx;
  }
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  check(listen_fd_ >= 0, "socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // any free port
  check(bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind");
  check(listen(listen_fd_, 8) == 0, "listen");
  socklen_t len = sizeof addr;
  // Port 0 let the kernel choose at bind, so the real number has to be read back for url().
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  deadline_ = Clock::now() + kLifetime;
  // The thread starts last, since it reads the socket, the TLS context and the deadline without a
  // lock. The socket is already listening, so clients may connect as soon as the constructor
  // returns.
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // Joining comes before the two releases below because the thread uses both the socket and the
  // TLS context. An idle loop sees stop_ within about 50 ms, but a connection waiting on its
  // client can delay this longer.
  thread_.join();
  close(listen_fd_);
  SSL_CTX_free(static_cast<SSL_CTX*>(ssl_ctx_));
}

// Adds or replaces a route, also while the server runs. handle() works on its own copy, so an
// answer already under way keeps the old route.
void LoopbackServer::set_route(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string LoopbackServer::url(std::string_view path) const {
  return std::string(ssl_ctx_ != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
         std::string(path);
}

std::vector<std::string> LoopbackServer::requested_paths() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

void LoopbackServer::serve() {
  while (!stop_ && Clock::now() < deadline_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The short timeout lets the loop look at stop_ and the deadline about twenty times a second.
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Limits each blocking read or write to five seconds, so a silent client cannot hold the only
    // thread indefinitely.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    handle(fd);
    close(fd);
  }
}

void LoopbackServer::handle(int fd) {
  SSL* ssl = nullptr;
  if (ssl_ctx_ != nullptr) {
    ssl = SSL_new(static_cast<SSL_CTX*>(ssl_ctx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {  // e.g. the client refused our certificate
      SSL_free(ssl);
      return;
    }
  }
  auto recv_some = [&](char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : static_cast<int>(read(fd, buf, static_cast<size_t>(n))); };
  auto send_all = [&](std::string_view data) {
    while (!data.empty()) {
      int n = ssl ? SSL_write(ssl, data.data(), static_cast<int>(data.size()))
                  : static_cast<int>(write(fd, data.data(), data.size()));
      if (n <= 0) return;
      data.remove_prefix(static_cast<size_t>(n));
    }
  };

  std::string request;
  char buf[4096];
  // Reads up to the blank line that ends the headers, or until 64 KiB, end of stream, an error or
  // a timeout. A request body is not waited for.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    int n = recv_some(buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  std::string path;
  if (size_t sp1 = request.find(' '); sp1 != std::string::npos) {
    size_t sp2 = request.find(' ', sp1 + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes two characters from position
    // 4, "/a". A query string stays part of the path and must match the route key too.
    path = request.substr(sp1 + 1, sp2 - sp1 - 1);
  }
  Route route;
  {
    std::lock_guard lock(mutex_);
    // Recorded before any answer is sent, so a client holding its response already finds the path
    // in requested_paths().
    requested_.push_back(path);
    auto it = routes_.find(path);
    if (it != routes_.end()) {
      route = it->second;
    } else {
      route.status = 404;
      route.body = "not found";
    }
  }
  std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) + "\r\n";
  if (route.status != 204) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
  for (const auto& [k, v] : route.headers) head.append(k).append(": ").append(v).append("\r\n");
  head += "Connection: close\r\n\r\n";
  send_all(head);
  // With a 1000-byte body and send_only 300, the header announces 1000 but 300 bytes go out. A
  // limit above the body size sends the whole body.
  send_all(std::string_view(route.body).substr(0, route.send_only.value_or(route.body.size())));
  // While this waits, no other connection is served, because the same thread accepts them.
  if (route.stall) {
    while (!stop_ && Clock::now() < deadline_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ssl) {
    SSL_shutdown(ssl);  // a clean close, so a short body reads as short, not as a broken stream
    SSL_free(ssl);
  }
}

}  // namespace orvela::updater::testing
