#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "embedded/file_table.h"
#include "embedded/format.h"
#include "packer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace orvela;

namespace {
using test_support::TempDir;

std::vector<std::uint8_t> text(std::string_view s) { return {s.begin(), s.end()}; }

// SHA-256 entry computed with GLib, independently of the packer's libsodium.
std::string independent_hash_entry(const std::vector<std::uint8_t>& bytes) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, bytes.data(), static_cast<gssize>(bytes.size()));
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string entry = std::string("'sha256-") + b64 + "'";
  g_free(b64);
  return entry;
}

struct Fixture {
  TempDir dir;
  std::map<std::string, std::vector<std::uint8_t>> files;  // key -> bytes
  Fixture() {
    std::mt19937 rng(1234);
    std::vector<std::uint8_t> random(1 << 20);
    for (auto& b : random) b = static_cast<std::uint8_t>(rng());
    files = {
        {"/index.html", text("<!doctype html><script type=module src=/assets/js/main.js></script>")},
        {"/assets/js/main.js", text("import './chunk.js'; document.body.dataset.ok = 'yes'")},
        {"/assets/js/chunk.js", text("export const x = 1\n")},
        {"/assets/js/empty.js", {}},
        {"/assets/css/deep/nested/style.css", text("body{color:green}")},
        {"/图标/标志 1.png", text("\x89PNG\r\n\x1a\n....")},
        {"/random.bin", random},
        {"/empty", {}},
    };
    for (const auto& [key, bytes] : files) dir.write(key.substr(1), bytes);
  }
};
}  // namespace

TEST(EmbedgenRoundTrip, EveryFileComesBackExactly) {
  Fixture f;
  auto collected = embedgen::collect_files(f.dir.path());
  ASSERT_EQ(collected.size(), f.files.size());
  const auto blob = embedgen::pack(collected, {.quality = 9, .jobs = 2});
  const auto table = context::EmbeddedFileTable::from_blob(blob);
  EXPECT_EQ(table.size(), f.files.size());
  for (const auto& [key, bytes] : f.files) {
    auto got = table.get(key);
    ASSERT_TRUE(got.has_value()) << key;
    EXPECT_EQ(*got, bytes) << key;
  }
  std::vector<std::string> iterated;
  table.for_each([&](std::string_view key, std::span<const std::uint8_t> compressed) {
    iterated.emplace_back(key);
    EXPECT_FALSE(compressed.empty());
  });
  std::sort(iterated.begin(), iterated.end());
  std::vector<std::string> keys;
  for (const auto& [key, bytes] : f.files) keys.push_back(key);
  EXPECT_EQ(iterated, keys);
}

TEST(EmbedgenRoundTrip, KeysThatAreNotInTheTableMiss) {
  Fixture f;
  const auto blob = embedgen::pack(embedgen::collect_files(f.dir.path()), {.quality = 5, .jobs = 1});
  const auto table = context::EmbeddedFileTable::from_blob(blob);
  for (const char* miss : {"index.html", "/INDEX.HTML", "/index.htm", "/index.html ", "/", "", "/assets/js",
                           "/assets/js/", "//index.html", "/assets/js/../js/main.js", "/%E5%9B%BE%E6%A0%87/x"
                           }) {
    EXPECT_FALSE(table.get(miss).has_value()) << miss;
  }
  EXPECT_FALSE(table.get(std::string_view("/index.html\0", 12)).has_value());
}

TEST(EmbedgenRoundTrip, ScriptHashesMatchAnIndependentSha256) {
  Fixture f;
  const auto blob = embedgen::pack(embedgen::collect_files(f.dir.path()), {.quality = 5, .jobs = 1});
  const auto table = context::EmbeddedFileTable::from_blob(blob);
  std::vector<std::string> expected;
  for (const auto& [key, bytes] : f.files)
    if (key.ends_with(".js")) expected.push_back(independent_hash_entry(bytes));
  auto hashes = table.script_hashes();
  std::sort(hashes.begin(), hashes.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(hashes, expected);
  for (const auto& h : hashes) EXPECT_EQ(h.size(), 53u);
}

TEST(EmbedgenRoundTrip, CorruptedRecordsAreMisses) {
  Fixture f;
  const auto clean = embedgen::pack(embedgen::collect_files(f.dir.path()), {.quality = 5, .jobs = 1});
  namespace ef = context::embedded;
  std::uint64_t records_at;
  std::memcpy(&records_at, clean.data() + ef::kOffRecords, 8);

  // Find the record of "/assets/js/main.js" and damage it in several ways.

  std::size_t slot = 0;
  for (;; ++slot) {
    const std::uint8_t* rec = clean.data() + records_at + slot * ef::kRecordSize;
    std::uint64_t key_at;
    std::uint32_t key_size;
    std::memcpy(&key_at, rec, 8);
    std::memcpy(&key_size, rec + 32, 4);
    if (std::string_view(reinterpret_cast<const char*>(clean.data() + key_at), key_size) == "/assets/js/main.js") break;
  }
  const std::size_t rec = records_at + slot * ef::kRecordSize;
  std::uint64_t data_at;
  std::memcpy(&data_at, clean.data() + rec + 8, 8);

  struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
  };
  const Damage damages[] = {
      {"stream byte flipped", [&](auto& b) { b[data_at + 2] ^= 0x5a; }},
      {"data offset out of the blob", [&](auto& b) {
         std::uint64_t far = b.size() + 10;
         std::memcpy(&b[rec + 8], &far, 8);
       }},
      {"data size overflows", [&](auto& b) {
         std::uint64_t huge = ~std::uint64_t{0};
         std::memcpy(&b[rec + 16], &huge, 8);
       }},
      {"raw size wrong", [&](auto& b) { b[rec + 24] ^= 1; }},
      {"raw size absurd", [&](auto& b) {
         std::uint64_t huge = std::uint64_t{1} << 40;
         std::memcpy(&b[rec + 24], &huge, 8);
       }},
      {"check value wrong", [&](auto& b) { b[rec + 36] ^= 1; }},
      {"key offset out of the blob", [&](auto& b) {
         std::uint64_t far = ~std::uint64_t{0} - 3;
         std::memcpy(&b[rec], &far, 8);
       }},
  };
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> blob = clean;
    d.apply(blob);
    auto damaged = context::EmbeddedFileTable::from_blob(blob);
    EXPECT_FALSE(damaged.get("/assets/js/main.js").has_value()) << d.what;
    EXPECT_TRUE(damaged.get("/index.html").has_value()) << d.what << ": other records still serve";
  }
}

// The largest record decodes in one call into a buffer of its recorded size; a record that does
// not say its size is streamed. Both refuse a stream that disagrees with the record.
TEST(EmbedgenRoundTrip, TheLargestRecordDecodesWhetherItsSizeIsRecordedOrNot) {
  Fixture f;
  const auto clean = embedgen::pack(embedgen::collect_files(f.dir.path()), {.quality = 5, .jobs = 1});
  namespace ef = context::embedded;
  std::uint64_t records_at;
  std::memcpy(&records_at, clean.data() + ef::kOffRecords, 8);
  std::uint32_t count;
  std::memcpy(&count, clean.data() + ef::kOffRecordCount, 4);
  std::size_t rec = 0;
  std::uint64_t largest = 0;
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    const std::size_t at = records_at + slot * ef::kRecordSize;
    std::uint64_t raw;
    std::memcpy(&raw, clean.data() + at + 24, 8);
    if (raw >= largest) {
      largest = raw;
      rec = at;
    }
  }
  ASSERT_EQ(largest, f.files.at("/random.bin").size());
  auto add_u64 = [&](std::vector<std::uint8_t>& b, std::size_t at, std::int64_t delta) {
    std::uint64_t v;
    std::memcpy(&v, &b[at], 8);
    v += static_cast<std::uint64_t>(delta);
    std::memcpy(&b[at], &v, 8);
  };
  auto set_u64 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) { std::memcpy(&b[at], &v, 8); };

  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    bool served;
  };
  const Case cases[] = {
      {"size recorded: one call", [](auto&) {}, true},
      {"size not recorded: streamed", [&](auto& b) { set_u64(b, rec + 24, ef::kUnknownRawSize); }, true},
      {"recorded size one byte short", [&](auto& b) { add_u64(b, rec + 24, -1); }, false},
      {"recorded size one byte long", [&](auto& b) { add_u64(b, rec + 24, 1); }, false},
      {"recorded size above the table's limit", [&](auto& b) { set_u64(b, rec + 24, ef::kMaxRawSize + 1); }, false},
      {"sized: a byte after the stream", [&](auto& b) { add_u64(b, rec + 16, 1); }, false},
      {"sized: the stream cut short", [&](auto& b) { add_u64(b, rec + 16, -1); }, false},
      {"streamed: a byte after the stream",
       [&](auto& b) {
         set_u64(b, rec + 24, ef::kUnknownRawSize);
         add_u64(b, rec + 16, 1);
       },
       false},
      {"streamed: the stream cut short",
       [&](auto& b) {
         set_u64(b, rec + 24, ef::kUnknownRawSize);
         add_u64(b, rec + 16, -1);
       },
       false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> blob = clean;
    c.apply(blob);
    const auto table = context::EmbeddedFileTable::from_blob(blob);
    const auto got = table.get("/random.bin");
    EXPECT_EQ(got.has_value(), c.served) << c.what;
    if (got) {
      EXPECT_TRUE(*got == f.files.at("/random.bin")) << c.what;
    }
  }
}

TEST(EmbedgenRoundTrip, AFileLargerThanTheTableHoldsIsRefused) {
  std::vector<embedgen::SourceFile> files(1);
  files[0].key = "/huge.bin";
  files[0].bytes.assign(context::embedded::kMaxRawSize + 1, 0);
  EXPECT_THROW(embedgen::pack(files, {.quality = 1, .jobs = 1}), embedgen::PackError);
}

TEST(EmbedgenRoundTrip, MalformedHeadersAreRejected) {
  Fixture f;
  const auto clean = embedgen::pack(embedgen::collect_files(f.dir.path()), {.quality = 1, .jobs = 1});
  namespace ef = context::embedded;
  struct Damage {
    const char* what;
    std::size_t at;
  };
  for (auto [what, at] : {Damage{"magic", 0}, {"version", 8}, {"record count", ef::kOffRecordCount},
                          {"pair count", ef::kOffPairCount}, {"records offset", ef::kOffRecords + 5},
                          {"total size", ef::kOffTotalSize}}) {
    std::vector<std::uint8_t> blob = clean;
    blob[at] ^= 0x40;
    EXPECT_THROW(context::EmbeddedFileTable::from_blob(blob), std::runtime_error) << what;
  }
  std::vector<std::uint8_t> truncated(clean.begin(), clean.begin() + 40);
  EXPECT_THROW(context::EmbeddedFileTable::from_blob(truncated), std::runtime_error);
}

TEST(EmbedgenCommandLine, RefusesWhatItCannotPackSafely) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> prepare;
    const char* message;
  };
  const Case cases[] = {
      {"symlink leaving the folder",
       [](const fs::path& d) { fs::create_symlink("/etc/hostname", d / "leak.txt"); }, "leads outside"},
      {"dangling symlink", [](const fs::path& d) { fs::create_symlink(d / "nothing", d / "gone.js"); },
       "leads outside"},
      {"directory symlink loop", [](const fs::path& d) { fs::create_directory_symlink(d, d / "again"); }, "loop"},
      {"special file", [](const fs::path& d) { ::mkfifo((d / "pipe").c_str(), 0600); }, "not a regular file"},
      {"name that is not UTF-8", [](const fs::path& d) { std::ofstream(d / "bad\xff.js") << "x"; }, "not UTF-8"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("index.html", text("<html>"));
    c.prepare(dir.path());
    std::ostringstream err;
    const std::string out = (dir.path() / "out").string();
    int code = embedgen::run({"--input", dir.path().string(), "--blob", out + ".bin", "--asm", out + ".S"}, err);
    EXPECT_NE(code, 0) << c.what;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
    EXPECT_FALSE(fs::exists(out + ".bin")) << c.what;
  }
}

TEST(EmbedgenCommandLine, InsideSymlinksAreFollowedAndOutputsWritten) {
  TempDir dir;
  dir.write("dist/index.html", text("<html>"));
  dir.write("dist/real/a.js", text("a"));
  fs::create_symlink(dir.path() / "dist/real/a.js", dir.path() / "dist/alias.js");
  std::ostringstream err;
  const fs::path out = dir.path() / "files";
  ASSERT_EQ(embedgen::run({"--input", (dir.path() / "dist").string(), "--blob", out.string() + ".bin", "--asm",
                           out.string() + ".S"},
                          err),
            0)
      << err.str();
  std::ifstream asm_in(out.string() + ".S");
  std::string source((std::istreambuf_iterator<char>(asm_in)), std::istreambuf_iterator<char>());
  EXPECT_NE(source.find(".incbin"), std::string::npos);
  std::ifstream bin(out.string() + ".bin", std::ios::binary);
  std::vector<std::uint8_t> blob((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
  auto table = context::EmbeddedFileTable::from_blob(blob);
  EXPECT_EQ(table.get("/alias.js"), text("a"));
  EXPECT_EQ(table.get("/real/a.js"), text("a"));

  std::ostringstream err2;
  EXPECT_EQ(embedgen::run({"--input", (dir.path() / "missing").string(), "--blob", "x", "--asm", "y"}, err2), 1);
  EXPECT_NE(err2.str().find("does not exist"), std::string::npos);
  EXPECT_EQ(embedgen::run({"--input"}, err2), 2);
}

TEST(EmbedgenCache, ReusesStreamsButNeverADamagedOne) {
  Fixture f;
  TempDir cache;
  const auto files = embedgen::collect_files(f.dir.path());
  const embedgen::PackOptions options{.quality = 5, .jobs = 2, .cache_dir = cache.path()};
  const auto first = embedgen::pack(files, options);
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(cache.path())) entries.push_back(e.path());
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(embedgen::pack(files, options), first) << "the same blob from the cache";

  // Damage every cached stream: the packer notices and compresses again.
  for (const auto& e : entries) std::ofstream(e, std::ios::binary | std::ios::trunc) << "garbage";
  const auto again = embedgen::pack(files, options);
  const auto table = context::EmbeddedFileTable::from_blob(again);
  for (const auto& [key, bytes] : f.files) EXPECT_EQ(table.get(key), bytes) << key;

  // Entries of files that are no longer packed are pruned.
  std::vector<embedgen::SourceFile> fewer(files.begin(), files.begin() + 2);
  (void)embedgen::pack(fewer, options);
  std::size_t left = 0;
  for (const auto& e : fs::directory_iterator(cache.path())) left += e.path().extension() == ".br";
  EXPECT_LE(left, 2u);
}
