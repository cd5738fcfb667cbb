#include <glib.h>
#include <gtest/gtest.h>

#include "app_context.h"
#include "config.h"
#include "orvela_identity.h"

using namespace orvela::context;

TEST(ConfigRecord, MainWindowAsCompiledIn) {
  const ConfigRecord r = default_config_record();
  ASSERT_EQ(r.windows.size(), 1u);
  const orvela::platform::WindowOptions& w = r.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  // "Orvela——珍惜此刻，慢慢变好 V<version>" byte for byte: two U+2014, the tag line with a
  // full-width comma, a space, "V" and the version.
  const std::string expected_title =
      "Orvela\xE2\x80\x94\xE2\x80\x94\xE7\x8F\x8D\xE6\x83\x9C\xE6\xAD\xA4\xE5\x88\xBB\xEF\xBC\x8C"
      "\xE6\x85\xA2\xE6\x85\xA2\xE5\x8F\x98\xE5\xA5\xBD V" +
      std::string(orvela::identity::kVersion);
  EXPECT_EQ(w.title, expected_title);
  EXPECT_EQ(w.width, 1200);
  EXPECT_EQ(w.height, 900);
  EXPECT_FALSE(w.position.has_value());
  EXPECT_TRUE(w.resizable && w.decorations && w.visible && w.focused);
  EXPECT_FALSE(w.transparent || w.always_on_top || w.skip_taskbar);
}

TEST(ConfigRecord, IdentityAndPackage) {
  const ConfigRecord r = default_config_record();
  EXPECT_EQ(r.identity.product_name, "Orvela");
  EXPECT_EQ(r.identity.version, orvela::identity::kVersion);
  EXPECT_EQ(r.identity.identifier, "tech.mervane.ov");
  AppContext ctx = build_app_context(EmbeddedFileTable{});
  EXPECT_EQ(ctx.package.version.major, static_cast<std::uint64_t>(orvela::identity::kVersionMajor));
  EXPECT_EQ(ctx.package.version.minor, static_cast<std::uint64_t>(orvela::identity::kVersionMinor));
  EXPECT_EQ(ctx.package.version.patch, static_cast<std::uint64_t>(orvela::identity::kVersionPatch));
  EXPECT_EQ(ctx.package.version.to_string(), orvela::identity::kVersion);
}

TEST(ConfigRecord, UpdaterSettings) {
  const ConfigRecord r = default_config_record();
  ASSERT_EQ(r.plugins.size(), 1u);
  const auto& u = r.plugins.at("updater");
  EXPECT_EQ(u.at("active"), true);
  ASSERT_EQ(u.at("endpoints").size(), 1u);
  const std::string endpoint = u.at("endpoints")[0];
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
  EXPECT_NE(endpoint.find("/updates/{{target}}-{{arch}}/latest.json"), std::string::npos);

  // The public key: 152 Base64 characters of a two-line minisign public-key file.
  const std::string key = u.at("pubkey");
  ASSERT_EQ(key.size(), 152u);
  gsize len = 0;
  guchar* decoded = g_base64_decode(key.c_str(), &len);
  std::string text(reinterpret_cast<char*>(decoded), len);
  g_free(decoded);
  EXPECT_EQ(text.rfind("untrusted comment: minisign public key ", 0), 0u);
  const auto newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos);
  std::string record = text.substr(newline + 1);
  while (!record.empty() && record.back() == '\n') record.pop_back();
  guchar* raw = g_base64_decode(record.c_str(), &len);
  EXPECT_EQ(len, 42u) << "algorithm, key id and an Ed25519 key";
  EXPECT_EQ(raw[0], 'E');
  EXPECT_EQ(raw[1], 'd');
  g_free(raw);
}

TEST(ConfigRecord, VersionAndIdentifierRules) {
  struct VersionCase {
    const char* text;
    bool valid;
  };
  for (auto [text, valid] : {VersionCase{"4.1.8", true}, {"0.0.0", true}, {"1.2.3-beta.1+build.5", true},
                             {"4.1", false}, {"4.1.8.", false}, {"04.1.8", false}, {"4.x.8", false},
                             {"", false}, {"4.1.8-", false}, {"99999999999999999999.0.0", false}}) {
    bool parsed = true;
    try {
      (void)parse_record_version(text);
    } catch (const std::runtime_error&) {
      parsed = false;
    }
    EXPECT_EQ(parsed, valid) << text;
  }
  struct IdCase {
    const char* id;
    bool valid;
  };
  for (auto [id, valid] : {IdCase{"tech.mervane.ov", true}, {"a.b", true}, {"single", false}, {"a..b", false},
                           {".a.b", false}, {"a.b.", false}, {"a.-b", false}, {"a.b c", false}, {"a.b/c", false}}) {
    EXPECT_EQ(valid_identifier(id), valid) << id;
  }
}

TEST(DefaultWindowIcon, IsOurEmblemAt32By32) {
  const auto icon = draw_default_window_icon();
  ASSERT_EQ(icon.width, 32u);
  ASSERT_EQ(icon.height, 32u);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  auto pixel = [&](std::size_t x, std::size_t y) { return &icon.rgba[(y * 32 + x) * 4]; };
  EXPECT_EQ(pixel(0, 0)[3], 0) << "corners are transparent";
  EXPECT_EQ(pixel(16, 20)[3], 255) << "the stem is opaque";
  EXPECT_GT(pixel(16, 20)[1], pixel(16, 20)[0]) << "and green";
  EXPECT_EQ(icon, draw_default_window_icon()) << "drawn the same every time";
}
