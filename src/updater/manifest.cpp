#include "updater/manifest.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace orvela::updater {
namespace {

using nlohmann::json;

Error malformed(std::string detail) {
  return make_error(ErrorCode::manifest_malformed, "update manifest is malformed: " + detail);
}
Error missing(std::string where, std::string_view field) {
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

bool is_rfc3339(std::string_view text) {
  static const std::regex re(
      R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])[Tt ]([01]\d|2[0-3]):[0-5]\d:([0-5]\d|60)(\.\d+)?([Zz]|[+-]([01]\d|2[0-3]):[0-5]\d))");
  return std::regex_match(text.begin(), text.end(), re);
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
