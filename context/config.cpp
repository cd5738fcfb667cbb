#include "config.h"

#include <cctype>
#include <stdexcept>

#include "orvela_identity.h"
#include "orvela_shell_routes.h"
#include "settings.h"
#include "updater/semver.h"
#include "version_text.h"

namespace orvela::context {

bool valid_identifier(const std::string& identifier) {
  int segments = 0;
  std::size_t start = 0;
  while (start <= identifier.size()) {
    std::size_t end = identifier.find('.', start);
    if (end == std::string::npos) end = identifier.size();
    const std::string segment = identifier.substr(start, end - start);
    if (segment.empty() || segment.front() == '-') return false;
    for (char ch : segment) {
      const auto c = static_cast<unsigned char>(ch);
      if (!std::isalnum(c) && c != '-') return false;
    }
    ++segments;
    start = end + 1;
  }
  return segments >= 2;
}

updater::SemVer parse_record_version(const std::string& text) {
  auto parsed = text.starts_with('v') ? std::nullopt : updater::parse_semver(text);
  if (!parsed) throw std::runtime_error("invalid version: " + text);
  return std::move(*parsed);
}

ConfigRecord default_config_record() {
  ConfigRecord r;
  r.identity = {identity::kProductName, std::string(program_version_text()), identity::kIdentifier};
  if (!valid_identifier(r.identity.identifier)) throw std::runtime_error("invalid identifier: " + r.identity.identifier);

  platform::WindowOptions main;
  main.label = "main";
  main.url = "index.html";
  main.title = std::string(shell_routes::kAppTitle) + " V" + std::string(program_version_text());
  main.width = 1200;
  main.height = 900;
  r.windows.push_back(std::move(main));

  r.plugins["updater"] = {
      {"active", true},
      {"endpoints", nlohmann::json::array({std::string("https://") + settings::kUpdateHost +
                                           "/updates/{{target}}-{{arch}}/latest.json"})},
      {"pubkey", settings::kUpdatePublicKey},
  };
  return r;
}

}  // namespace orvela::context
