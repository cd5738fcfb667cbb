// The minisign key and signature parsers and the verification, fed with arbitrary text: a
// signature from the update server must never verify unless it is real.
#include "fuzz_check.h"
#include "updater/minisign.h"

#include <cstdint>
#include <string_view>

namespace ms = orvela::updater::minisign;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto key = ms::parse_public_key(text);
  const auto signature = ms::parse_signature(text);
  if (signature.ok()) {
    // An all-zero key signs nothing: whatever the input, it must not verify.
    ms::PublicKey zero;
    zero.key_id = signature.value().key_id;
    const std::uint8_t payload[] = {'o', 'r', 'v', 'e', 'l', 'a'};
    FUZZ_CHECK(!ms::verify(zero, signature.value(), payload).ok());
  }
  if (key.ok()) (void)ms::key_id_hex(key.value().key_id);
  return 0;
}
