#include "config.h"

#include <cctype>
#include <stdexcept>

#include "settings.h"

namespace orvela::context {

bool valid_identifier(const std::string& identifier) {
  int segments = 0;
  std::size_t start = 0;
  while (start <= identifier.size()) {
    std::size_t end = identifier.find('.', start);
    if (end == std::string::npos) end = identifier.size();
    const std::string segment = identifier.substr(start, end - start);
    if (segment.empty() || segment.front() == '-') return false;
    for (unsigned char c : segment)
      if (!std::isalnum(c) && c != '-') return false;
    ++segments;
    start = end + 1;
  }
  return segments >= 2;
}

SemVer parse_semver(const std::string& text) {
  SemVer v;
  std::string core = text;
  if (auto plus = core.find('+'); plus != std::string::npos) {
    v.build = core.substr(plus + 1);
    core.resize(plus);
    if (v.build.empty()) throw std::runtime_error("invalid version: " + text);
  }
  if (auto dash = core.find('-'); dash != std::string::npos) {
    v.pre = core.substr(dash + 1);
    core.resize(dash);
    if (v.pre.empty()) throw std::runtime_error("invalid version: " + text);
  }
  std::uint64_t* parts[3] = {&v.major, &v.minor, &v.patch};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t end = i < 2 ? core.find('.', pos) : core.size();
    if (end == std::string::npos) throw std::runtime_error("invalid version: " + text);
    const std::string digits = core.substr(pos, end - pos);
    if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == '0'))
      throw std::runtime_error("invalid version: " + text);
    for (unsigned char c : digits)
      if (!std::isdigit(c)) throw std::runtime_error("invalid version: " + text);
    *parts[i] = std::stoull(digits);
    pos = end + 1;
  }
  return v;
}

ConfigRecord default_config_record() {
  ConfigRecord r;
  r.identity = {"Orvela", "4.1.8", "tech.mervane.ov", std::nullopt};
  if (!valid_identifier(r.identity.identifier)) throw std::runtime_error("invalid identifier: " + r.identity.identifier);

  WindowConfig main;
  main.label = "main";
  main.url = "index.html";
  main.title = "Orvela——珍惜此刻，慢慢变好 V4.1.8";  // a literal, not recomputed from the version
  main.width = 1200;
  main.height = 900;
  r.windows.push_back(std::move(main));

  r.security.asset_protocol_scope = {"**"};
  r.security.pattern = "brownfield";
  r.security.capabilities = {"main-capability"};

  r.build = {"http://localhost:4000/", "../dist-pro"};
  r.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                    "icons/icon.ico"};

  r.plugins["updater"] = {
      {"active", true},
      {"endpoints", nlohmann::json::array({std::string("https://") + settings::kUpdateHost +
                                           "/updates/{{target}}-{{arch}}/latest.json"})},
      {"pubkey", settings::kUpdatePublicKey},
      {"windows", {{"installMode", "passive"}}},
  };
  return r;
}

std::string updater_endpoint(const ConfigRecord& record, const std::string& target, const std::string& arch) {
  std::string url = record.plugins.at("updater").at("endpoints").at(0).get<std::string>();
  auto replace = [&](const std::string& what, const std::string& with) {
    for (std::size_t at = url.find(what); at != std::string::npos; at = url.find(what, at + with.size()))
      url.replace(at, what.size(), with);
  };
  replace("{{target}}", target);
  replace("{{arch}}", arch);
  return url;
}

}  // namespace orvela::context
