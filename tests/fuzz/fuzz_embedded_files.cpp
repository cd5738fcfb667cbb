// libFuzzer target: arbitrary request paths against the packed fixture page, and arbitrary bytes
// read as a file table. Neither may crash, read outside its buffer or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "embedded/asset_provider.h"

using namespace orvela::context;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    static const AssetProvider provider(EmbeddedFileTable::from_blob(compiled_in_files_blob()));
    auto served = provider.serve(rest);
    if (!served) __builtin_trap();  // the index document always answers
    return 0;
  }
  try {
    const auto table = EmbeddedFileTable::from_blob({data + 1, size - 1});
    table.for_each([&](std::string_view key, std::span<const std::uint8_t>) { (void)table.get(key); });
    (void)table.get("/index.html");
    (void)table.script_hashes();
  } catch (const std::runtime_error&) {
    // a malformed header is refused, which is the point
  }
  return 0;
}
