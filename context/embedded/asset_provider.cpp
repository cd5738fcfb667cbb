#include "embedded/asset_provider.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orvela::context {

namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool utf8_ok(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::array<std::uint32_t, 4> kMin = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string_view extension_of(std::string_view key) {
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return key.substr(dot + 1);
}

bool starts_with(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}
}  // namespace

std::optional<std::string> decode_request_path(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      out += raw[i];
      continue;
    }
    if (i + 2 >= raw.size()) return std::nullopt;
    const int hi = hex_value(raw[i + 1]);
    const int lo = hex_value(raw[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (out.find('\0') != std::string::npos || !utf8_ok(out)) return std::nullopt;
  return out;
}

std::string content_type(std::string_view key, std::span<const std::uint8_t> bytes) {
  std::string ext(extension_of(key));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "html" || ext == "htm") return "text/html";
  if (ext == "js" || ext == "mjs") return "text/javascript";
  if (ext == "css") return "text/css";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "json" || ext == "map") return "application/json";
  if (ext == "wasm") return "application/wasm";
  if (ext == "woff2") return "font/woff2";
  if (ext == "woff") return "font/woff";
  if (ext == "ttf") return "font/ttf";
  if (ext == "txt") return "text/plain";
  if (starts_with(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return "image/png";
  if (starts_with(bytes, {0xFF, 0xD8, 0xFF})) return "image/jpeg";
  if (starts_with(bytes, {'G', 'I', 'F', '8'})) return "image/gif";
  if (starts_with(bytes, {0x00, 0x00, 0x01, 0x00})) return "image/vnd.microsoft.icon";
  if (bytes.size() >= 12 && starts_with(bytes, {'R', 'I', 'F', 'F'}) && bytes[8] == 'W' && bytes[9] == 'E' &&
      bytes[10] == 'B' && bytes[11] == 'P')
    return "image/webp";
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "gif") return "image/gif";
  if (ext == "ico") return "image/vnd.microsoft.icon";
  return "application/octet-stream";
}

bool valid_utf8(std::string_view text) { return utf8_ok(text); }

std::vector<std::string> AssetProvider::script_hashes(std::string_view) const { return table_.script_hashes(); }

std::optional<ServedFile> AssetProvider::serve(std::string_view request_path) const {
  std::vector<std::string> candidates;
  if (auto path = decode_request_path(request_path)) {
    candidates.push_back(*path);
    candidates.push_back(*path + ".html");
    // "/sub/" asks for "/sub/index.html", not "/sub//index.html".
    candidates.push_back(!path->empty() && path->back() == '/' ? *path + "index.html" : *path + "/index.html");
  }
  candidates.emplace_back("/index.html");
  for (const std::string& key : candidates) {
    if (auto bytes = table_.get(key)) {
      ServedFile served;
      served.mime = content_type(key, *bytes);
      served.key = key;
      served.bytes = std::move(*bytes);
      return served;
    }
  }
  return std::nullopt;
}

}  // namespace orvela::context
