#include "platform/own_thread.h"

#include <cstring>
#include <memory>

namespace orvela::platform {

namespace {

struct ThreadStart {
  std::string name;
  std::function<void()> body;
};

void* own_thread_main(void* raw) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  // Named before the body runs, so whatever the body reports already carries the name. The
  // kernel keeps 15 bytes of a thread name and refuses a longer one as a whole.
  pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
  start->body();
  return nullptr;
}

}  // namespace

Status run_on_own_thread(std::size_t stack_bytes, const std::string& name, std::function<void()> body,
                         ThreadCreator create) {
  auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(body)});
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread;
  const int rc = create(&thread, &attr, &own_thread_main, start.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return make_error("cannot start thread " + name + ": " + std::strerror(rc));
  (void)start.release();  // the thread owns it now
  pthread_join(thread, nullptr);
  return ok_status();
}

}  // namespace orvela::platform
