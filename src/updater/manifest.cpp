#include "updater/manifest.h"

#include <nlohmann/json.hpp>


namespace orvela::updater {
namespace {

using nlohmann::json;

Error malformed(const std::string& detail) {
  return make_error(ErrorCode::manifest_malformed, "update manifest is malformed: " + detail);
}
Error missing(const std::string& where, std::string_view field) {
  return make_error(ErrorCode::manifest_missing_field,
                    "update manifest " + where + "has no \"" + std::string(field) + "\"");
}

// Reads a required or optional string member; an absent optional member leaves `out` unchanged.
std::optional<Error> read_string(const json& obj, std::string_view key, bool required,
                                 const std::string& where, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    if (required) return missing(where, key);
    return std::nullopt;
  }
  if (!it->is_string()) return malformed(where + "\"" + std::string(key) + "\" is not a string");
  out = it->get<std::string>();
  if (required && out.empty()) return malformed(where + "\"" + std::string(key) + "\" is empty");
  return std::nullopt;
}

}  // namespace

// A plain left-to-right scan: the text comes from the network, so nothing here may recurse or
// backtrack (a regular expression engine does both, and a long fraction overflowed its stack).
bool is_rfc3339(std::string_view text) {
  std::size_t at = 0;
  // `count` digits forming a number in [low, high].
  auto number = [&](std::size_t count, int low, int high) {
    if (text.size() - at < count) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text[at + i];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    at += count;
    return value >= low && value <= high;
  };
  auto one_of = [&](std::string_view chars) {
    if (at >= text.size() || chars.find(text[at]) == std::string_view::npos) return false;
    ++at;
    return true;
  };
  if (!(number(4, 0, 9999) && one_of("-") && number(2, 1, 12) && one_of("-") && number(2, 1, 31) &&
        one_of("Tt ") && number(2, 0, 23) && one_of(":") && number(2, 0, 59) && one_of(":") &&
        number(2, 0, 60))) {
    return false;
  }
  if (at < text.size() && text[at] == '.') {
    const std::size_t first = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first) return false;
  }
  if (one_of("Zz")) return at == text.size();
  return one_of("+-") && number(2, 0, 23) && one_of(":") && number(2, 0, 59) && at == text.size();
}

Result<Release> parse_release(std::string_view manifest_json, std::string_view platform) {
  json doc = json::parse(manifest_json.begin(), manifest_json.end(), nullptr, false);
  if (doc.is_discarded()) return malformed("not valid JSON");
  if (!doc.is_object()) return malformed("not a JSON object");

  Release r;
  r.platform = std::string(platform);
  if (auto e = read_string(doc, "version", true, "", r.version_text)) return *e;
  auto version = parse_semver(r.version_text);
  if (!version) {
    return make_error(ErrorCode::version_invalid,
                      "update manifest version \"" + r.version_text + "\" is not a semantic version");
  }
  r.version = *version;
  if (auto e = read_string(doc, "notes", false, "", r.notes)) return *e;
  if (auto e = read_string(doc, "pub_date", false, "", r.pub_date)) return *e;
  if (!r.pub_date.empty() && !is_rfc3339(r.pub_date)) {
    return malformed("\"pub_date\" \"" + r.pub_date + "\" is not an RFC 3339 date-time");
  }

  auto platforms = doc.find("platforms");
  if (platforms == doc.end() || platforms->is_null()) return missing("", "platforms");
  if (!platforms->is_object()) return malformed("\"platforms\" is not an object");
  auto entry = platforms->find(platform);
  if (entry == platforms->end()) {
    return make_error(ErrorCode::no_platform_entry,
                      "update manifest offers nothing for " + std::string(platform));
  }
  std::string where = "entry \"" + std::string(platform) + "\" ";
  if (!entry->is_object()) return malformed(where + "is not an object");
  if (auto e = read_string(*entry, "url", true, where, r.url)) return *e;
  if (auto e = read_string(*entry, "signature", true, where, r.signature)) return *e;
  return r;
}

}  // namespace orvela::updater
