#pragma once
// The thread that builds the application context: an 8 MiB stack, started and joined by the
// run routine, with a result slot shared between the two threads.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app_context.h"
#include "platform/own_thread.h"

namespace orvela::context {

inline constexpr std::size_t kContextThreadStack = std::size_t{8} * 1024 * 1024;

struct ContextThreadOutcome {
  enum class Kind { finished, abnormal, not_started } kind = Kind::abnormal;
  std::optional<AppContext> context;  // when finished
  std::string message;                // why it ended abnormally or could not start
};

using ContextBody = std::function<AppContext(EmbeddedFileTable)>;

// Starts the context thread on `table`, waits for it and answers what it produced.
ContextThreadOutcome build_context_on_thread(EmbeddedFileTable table, ContextBody body = context_thread_body,
                                             platform::ThreadCreator create = platform::kSystemThreadCreator);

}  // namespace orvela::context
