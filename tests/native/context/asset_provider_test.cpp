/*
 * Packs small sets of files in memory and checks how AssetProvider turns a request path into a
 * file, its key and its content type. A request is decoded, matched against the packed keys and,
 * failing that, sent along a chain of fallbacks that ends at the index document. Decoding and type
 * detection are also tested on their own, and the last test reads the files linked into the test
 * program.
 */
#include <gtest/gtest.h>

#include "embedded/asset_provider.h"
#include "packer.h"

using namespace orvela::context;

namespace {
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A small table packed in memory.
struct Packed {
  // Must stay declared before provider: members are initialised in declaration order, and the
  // constructor builds the provider's table from this blob.
  std::vector<std::uint8_t> blob;
  AssetProvider provider{EmbeddedFileTable{}};
  explicit Packed(const std::vector<orvela::embedgen::SourceFile>& files)
      : blob(orvela::embedgen::pack(files, {.quality = 5, .jobs = 1})),
        provider(EmbeddedFileTable::from_blob(blob)) {}
};

// The eight-byte PNG signature and two filler bytes, enough for detection by content without being
// a complete image.
const std::vector<std::uint8_t> kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0};
}  // namespace

TEST(AssetProvider, ServesByTheFallBackChain) {
  Packed p({{"/index.html", bytes("<html>index</html>")},
            {"/about.html", bytes("about")},
            {"/docs/index.html", bytes("docs")},
            {"/assets/js/app.js", bytes("export {}")},
            {"/资源/图.png", kPng}});
  struct Case {
    const char* request;
    const char* key;
    const char* mime;
  };
  // "/about" has no exact match and finds "/about.html"; "/docs" finds the index inside that
  // folder, with or without the slash. Keys are case-sensitive, so "/INDEX.HTML" is a miss that
  // ends at the index document, as do paths that cannot be decoded.
  const Case cases[] = {
      {"/index.html", "/index.html", "text/html"},
      {"/assets/js/app.js", "/assets/js/app.js", "text/javascript"},
      {"/about", "/about.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/", "/index.html", "text/html"},
      {"/assets/js/missing.js", "/index.html", "text/html"},
      {"/INDEX.HTML", "/index.html", "text/html"},
      {"index.html", "/index.html", "text/html"},
      {"/%E8%B5%84%E6%BA%90/%E5%9B%BE.png", "/资源/图.png", "image/png"},
      {"/../../etc/passwd", "/index.html", "text/html"},
      {"/assets/js/app.js%00.png", "/index.html", "text/html"},
      {"/%ff%fe", "/index.html", "text/html"},
      {"/%zz", "/index.html", "text/html"},
      {"/%", "/index.html", "text/html"},
  };
  for (const Case& c : cases) {
    auto served = p.provider.serve(c.request);
    ASSERT_TRUE(served.has_value()) << c.request;
    EXPECT_EQ(served->key, c.key) << c.request;
    EXPECT_EQ(served->mime, c.mime) << c.request;
  }
  // The bytes must come back as they were before packing, not in their packed form.
  EXPECT_EQ(p.provider.serve("/about")->bytes, bytes("about"));
}

// The last fallback depends on the table holding "/index.html"; without it a miss gives an empty
// result, while exact matches still work.
TEST(AssetProvider, WithoutAnIndexDocumentAMissIsNothing) {
  Packed p({{"/a.css", bytes("a{}")}});
  EXPECT_FALSE(p.provider.serve("/b.css").has_value());
  EXPECT_TRUE(p.provider.serve("/a.css").has_value());
}

TEST(AssetProvider, ContentTypes) {
  struct Case {
    const char* key;
    std::vector<std::uint8_t> head;
    const char* mime;
  };
  // For images the leading bytes outrank the extension, so "/misnamed.png" with a GIF header is
  // image/gif. In "/dir.v2/noext" the dot belongs to the folder, so there is no extension and the
  // generic type applies.
  const Case cases[] = {
      {"/x.html", {}, "text/html"},
      {"/x.js", {}, "text/javascript"},
      {"/x.css", {}, "text/css"},
      {"/x.svg", bytes("<svg"), "image/svg+xml"},
      {"/logo.png", kPng, "image/png"},
      {"/avatar.jpg", {0xFF, 0xD8, 0xFF, 0xE0}, "image/jpeg"},
      {"/loading.gif", bytes("GIF89a"), "image/gif"},
      {"/favicon.ico", {0, 0, 1, 0, 1, 0}, "image/vnd.microsoft.icon"},
      {"/misnamed.png", bytes("GIF89a"), "image/gif"},
      {"/font.woff2", {}, "font/woff2"},
      {"/dir.v2/noext", {}, "application/octet-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(content_type(c.key, c.head), c.mime) << c.key;
}

TEST(AssetProvider, RequestPathDecoding) {
  EXPECT_EQ(decode_request_path("/a%20b.js"), "/a b.js");
  EXPECT_EQ(decode_request_path("/%E4%B8%AD"), "/中");
  EXPECT_EQ(decode_request_path("/plain"), "/plain");
  // Refused are cut-off or non-hex escapes, an encoded NUL, and bytes that are not valid UTF-8: an
  // overlong slash (%C0%AF), a surrogate (%ED%A0%80) and a character missing its last byte
  // (%E4%B8).
  for (const char* bad : {"/%", "/%4", "/%g1", "/%00", "/%C0%AF", "/%ED%A0%80", "/%E4%B8"})
    EXPECT_FALSE(decode_request_path(bad).has_value()) << bad;
}

TEST(CompiledInFiles, FixturePageIsLinkedIn) {
  AssetProvider provider(EmbeddedFileTable::from_blob(compiled_in_files_blob()));
  auto index = provider.get("/index.html");
  ASSERT_TRUE(index.has_value());
  EXPECT_NE(std::string(index->begin(), index->end()).find("<p id=\"marker\">"), std::string::npos);
  EXPECT_TRUE(provider.get("/assets/js/fixture.js").has_value());
  // The count belongs to the linked-in page, so it has to be kept in step with that fixture.
  EXPECT_EQ(provider.script_hashes("/index.html").size(), 2u);
}
