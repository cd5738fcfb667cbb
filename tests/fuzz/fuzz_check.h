#pragma once
#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding: print it and stop so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                   \
  do {                                                                          \
    if (!(condition)) {                                                         \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition,        \
                   __FILE__, __LINE__);                                         \
      std::abort();                                                             \
    }                                                                           \
  } while (0)
