// Linked into each embedded-files library next to the assembler file that carries the blob.
#include "embedded/file_table.h"

extern "C" const std::uint8_t orvela_compiled_in_files[];
extern "C" const std::uint8_t orvela_compiled_in_files_end[];

namespace orvela::context {
std::span<const std::uint8_t> compiled_in_files_blob() {
  return {orvela_compiled_in_files, static_cast<std::size_t>(orvela_compiled_in_files_end - orvela_compiled_in_files)};
}
}  // namespace orvela::context
