// Look-up and decompression of the packed page application, as the scheme handler pays them on
// every request.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <string>
#include <vector>

#include "embedded/asset_provider.h"

using orvela::context::AssetProvider;
using orvela::context::EmbeddedFileTable;

namespace {
const EmbeddedFileTable& table() {
  static const EmbeddedFileTable t = EmbeddedFileTable::from_blob(orvela::context::compiled_in_files_blob());
  return t;
}

std::vector<std::string> keys() {
  std::vector<std::string> out;
  table().for_each([&](std::string_view key, std::span<const std::uint8_t>) { out.emplace_back(key); });
  return out;
}

// The largest record: the worst decompression a request can cost.
std::string largest_key() {
  std::string key;
  std::size_t size = 0;
  table().for_each([&](std::string_view k, std::span<const std::uint8_t> data) {
    if (data.size() > size) {
      size = data.size();
      key = k;
    }
  });
  return key;
}
}  // namespace

static void LookupHit(benchmark::State& state) {
  const auto all = keys();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table().contains(all[i]));
    i = (i + 1) % all.size();
  }
}
BENCHMARK(LookupHit);

static void LookupMiss(benchmark::State& state) {
  const std::string miss = "/assets/js/not-in-the-table-0123456789.js";
  for (auto _ : state) benchmark::DoNotOptimize(table().contains(miss));
}
BENCHMARK(LookupMiss);

static void GetIndexDocument(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto got = table().get("/index.html");
    bytes += got ? got->size() : 0;
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(GetIndexDocument);

static void GetLargestRecord(benchmark::State& state) {
  const std::string key = largest_key();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto got = table().get(key);
    bytes += got ? got->size() : 0;
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetLabel(key);
}
BENCHMARK(GetLargestRecord);

static void ServeWithFallBack(benchmark::State& state) {
  static const AssetProvider provider(EmbeddedFileTable::from_blob(orvela::context::compiled_in_files_blob()));
  for (auto _ : state) benchmark::DoNotOptimize(provider.serve("/some/route/that/falls/back"));
}
BENCHMARK(ServeWithFallBack);

// The Brotli stream alone, to separate decompression from the table's own work.
static void DecompressLargestOnly(benchmark::State& state) {
  const std::string key = largest_key();
  std::span<const std::uint8_t> data;
  table().for_each([&](std::string_view k, std::span<const std::uint8_t> d) {
    if (k == key) data = d;
  });
  const std::size_t raw = table().get(key)->size();
  std::vector<std::uint8_t> out(raw);
  for (auto _ : state) {
    std::size_t size = out.size();
    benchmark::DoNotOptimize(BrotliDecoderDecompress(data.size(), data.data(), &size, out.data()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(raw));
}
BENCHMARK(DecompressLargestOnly);

BENCHMARK_MAIN();
