#include <gtest/gtest.h>

#include <stdexcept>

#include "context_thread.h"

using namespace orvela::context;

namespace {
int refuse_thread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }
}  // namespace

TEST(ContextThread, BuildsTheContextOnAnEightMebibyteStack) {
  std::size_t stack = 0;
  auto outcome = build_context_on_thread(EmbeddedFileTable{}, [&](EmbeddedFileTable table) {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    return context_thread_body(table);
  });
  ASSERT_EQ(outcome.kind, ContextThreadOutcome::Kind::finished);
  ASSERT_TRUE(outcome.context.has_value());
  EXPECT_EQ(outcome.context->config.identity.product_name, "Orvela");
  EXPECT_GE(stack, kContextThreadStack);
}

TEST(ContextThread, AbnormalEndIsReportedWithItsMessage) {
  auto outcome = build_context_on_thread(EmbeddedFileTable{}, [](EmbeddedFileTable) -> AppContext {
    throw std::runtime_error("invalid version: 4.x");
  });
  EXPECT_EQ(outcome.kind, ContextThreadOutcome::Kind::abnormal);
  EXPECT_FALSE(outcome.context.has_value());
  EXPECT_EQ(outcome.message, "invalid version: 4.x");
}

TEST(ContextThread, ThreadThatCannotStartIsReported) {
  bool ran = false;
  auto outcome = build_context_on_thread(
      EmbeddedFileTable{},
      [&](EmbeddedFileTable t) {
        ran = true;
        return context_thread_body(t);
      },
      &refuse_thread);
  EXPECT_EQ(outcome.kind, ContextThreadOutcome::Kind::not_started);
  EXPECT_EQ(outcome.message, "unable to create thread with 8MiB stack");
  EXPECT_FALSE(ran);
}
