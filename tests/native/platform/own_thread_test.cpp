#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <string>

#include "platform/own_thread.h"

namespace {

using namespace orvela::platform;

int refuse_thread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

struct SeenOnThread {
  bool ran = false;
  bool other_thread = false;
  std::size_t stack = 0;
  std::string name;
};

SeenOnThread look_around(std::size_t stack_bytes, const std::string& name) {
  const pthread_t caller = pthread_self();
  SeenOnThread seen;
  auto done = run_on_own_thread(stack_bytes, name, [&] {
    seen.ran = true;
    seen.other_thread = !pthread_equal(pthread_self(), caller);
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &seen.stack);
    pthread_attr_destroy(&attr);
    char buffer[32] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    seen.name = buffer;
  });
  EXPECT_TRUE(done) << done.error();
  return seen;
}

TEST(OwnThread, RunsTheBodyToItsEndOnANamedThreadWithTheStackAskedFor) {
  const auto seen = look_around(std::size_t{8} * 1024 * 1024, "context-build");
  EXPECT_TRUE(seen.ran) << "the body has ended when the call returns";
  EXPECT_TRUE(seen.other_thread);
  EXPECT_GE(seen.stack, 8u * 1024 * 1024);
  EXPECT_EQ(seen.name, "context-build");

  // A name longer than the kernel keeps is cut to 15 bytes rather than dropped.
  EXPECT_EQ(look_around(std::size_t{1024} * 1024, "a-very-long-thread-name").name, "a-very-long-thr");
}

TEST(OwnThread, AThreadThatCannotStartIsAnErrorAndTheBodyDoesNotRun) {
  bool ran = false;
  auto done = run_on_own_thread(std::size_t{1024} * 1024, "refused", [&] { ran = true; }, &refuse_thread);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "cannot start thread refused: Resource temporarily unavailable");
  EXPECT_FALSE(ran);
}

}  // namespace
