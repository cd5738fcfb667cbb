#include "context_thread.h"

#include <exception>
#include <memory>
#include <mutex>

namespace orvela::context {

namespace {
// Shared between the run routine (which joins) and the context thread (which fills it).
struct ResultSlot {
  std::mutex m;
  std::optional<AppContext> context;
  std::string failure;
  bool abnormal = false;
};

// Everything handed to the thread's start: the captured closure and a share of the slot.
struct SpawnState {
  ContextBody body;
  EmbeddedFileTable table;
  std::shared_ptr<ResultSlot> slot;
};

// Thread start: run the body, store the context or the abnormal end, release the share.
void* context_thread_main(void* raw) {
  std::unique_ptr<SpawnState> state(static_cast<SpawnState*>(raw));
  std::shared_ptr<ResultSlot> slot = state->slot;
  try {
    AppContext context = state->body(std::move(state->table));
    std::lock_guard lock(slot->m);
    slot->context.emplace(std::move(context));
  } catch (const std::exception& e) {
    std::lock_guard lock(slot->m);
    slot->abnormal = true;
    slot->failure = e.what();
  } catch (...) {
    std::lock_guard lock(slot->m);
    slot->abnormal = true;
    slot->failure = "unknown failure";
  }
  return nullptr;
}

// When the thread could not be created, what was meant for it is released here.
void release_context_spawn_state(SpawnState* state) { delete state; }
}  // namespace

ContextThreadOutcome build_context_on_thread(EmbeddedFileTable table, ContextBody body, ThreadCreator create) {
  ContextThreadOutcome outcome;
  auto slot = std::make_shared<ResultSlot>();
  auto* state = new SpawnState{std::move(body), std::move(table), slot};

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextThreadStack);
  pthread_t thread;
  const int rc = create(&thread, &attr, &context_thread_main, state);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    release_context_spawn_state(state);
    outcome.kind = ContextThreadOutcome::Kind::not_started;
    outcome.message = "unable to create thread with 8MiB stack";
    return outcome;
  }
  pthread_setname_np(thread, "context-build");
  pthread_join(thread, nullptr);

  std::lock_guard lock(slot->m);
  if (slot->abnormal || !slot->context) {
    outcome.kind = ContextThreadOutcome::Kind::abnormal;
    outcome.message = slot->failure;
    return outcome;
  }
  outcome.kind = ContextThreadOutcome::Kind::finished;
  outcome.context = std::move(slot->context);
  return outcome;
}

}  // namespace orvela::context
