// What a user reads when an update step fails: one plain Chinese sentence per failure, with the
// detail a user can act on (a server's status, a folder). The error's own message keeps the
// technical detail for logs and tests.
#pragma once

#include <string>

#include "updater/result.h"

namespace orvela::updater {

std::string user_text(const Error& error);

}  // namespace orvela::updater
