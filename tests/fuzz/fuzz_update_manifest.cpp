// The update manifest parser, fed with arbitrary text from the update server.
#include "fuzz_check.h"
#include "updater/manifest.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto release = orvela::updater::parse_release(text, "linux-x86_64");
  // A refusal is a valid outcome for arbitrary text, so only an accepted manifest is checked.
  if (release.ok()) {
    FUZZ_CHECK(!release.value().url.empty());
    FUZZ_CHECK(!release.value().signature.empty());
    // The date is optional: the updater's check answers null for an empty one, so any other value
    // must be well formed.
    FUZZ_CHECK(release.value().pub_date.empty() || orvela::updater::is_rfc3339(release.value().pub_date));
  }
  (void)orvela::updater::is_rfc3339(text);
  (void)orvela::updater::parse_semver(text);
  return 0;
}
