#include "context_thread.h"

#include <exception>

namespace orvela::context {

ContextThreadOutcome build_context_on_thread(EmbeddedFileTable table, ContextBody body,
                                             platform::ThreadCreator create) {
  ContextThreadOutcome outcome;
  // Filled by the context thread; read here only after it has been joined.
  std::optional<AppContext> context;
  std::optional<std::string> failure;
  auto build = [&] {
    try {
      context.emplace(body(table));
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown failure";
    }
  };
  if (!platform::run_on_own_thread(kContextThreadStack, "context-build", build, create)) {
    outcome.kind = ContextThreadOutcome::Kind::not_started;
    outcome.message = "unable to create thread with 8MiB stack";
    return outcome;
  }
  if (failure || !context) {
    outcome.kind = ContextThreadOutcome::Kind::abnormal;
    outcome.message = failure.value_or("");
    return outcome;
  }
  outcome.kind = ContextThreadOutcome::Kind::finished;
  outcome.context = std::move(context);
  return outcome;
}

}  // namespace orvela::context
