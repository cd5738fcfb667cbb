#include "version_text.h"

#include "orvela_identity.h"

namespace orvela::context {

// Out of line on purpose: callers copy the one compiled-in text at run time, so the program holds
// its version in exactly one place (the update tests raise a built program's version there).
std::string_view program_version_text() { return identity::kVersion; }

}  // namespace orvela::context
