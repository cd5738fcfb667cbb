#pragma once
// A thread of its own for start-up work that needs a larger stack than the default, run to its
// end before the caller goes on (the event loop's worker threads are App::spawn).
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/result.h"

namespace orvela::platform {

// pthread_create's shape, so tests can make thread creation fail.
using ThreadCreator = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
inline constexpr ThreadCreator kSystemThreadCreator = ::pthread_create;

// Runs `body` on a new thread with a stack of at least `stack_bytes`, named `name` (at most 15
// bytes are kept), and waits until it ends. Fails, without running `body`, when the thread cannot
// be created. `body` must not throw: it catches what it expects and reports it itself.
Status run_on_own_thread(std::size_t stack_bytes, const std::string& name, std::function<void()> body,
                         ThreadCreator create = kSystemThreadCreator);

}  // namespace orvela::platform
