// libFuzzer target over everything the update client reads from outside: the manifest, the
// signature text, the public key setting and version texts. None of them may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updater/manifest.h"
#include "updater/minisign.h"
#include "updater/semver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace orvela::updater;
  (void)parse_release(text, "linux-x86_64");
  (void)parse_semver(text);
  (void)minisign::parse_public_key(text);
  if (auto sig = minisign::parse_signature(text); sig.ok()) {
    minisign::PublicKey key;
    key.key_id = sig->key_id;
    (void)minisign::verify(key, *sig, {data, size});
  }
  return 0;
}
