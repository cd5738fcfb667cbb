#include <gtest/gtest.h>

#include "platform/app.h"

using namespace orvela::platform;

namespace {
class FixedClock : public Clock {
 public:
  explicit FixedClock(int offset) : offset_(offset) {}
  std::int64_t now_ms() override { return 0; }
  int utc_offset_seconds(std::int64_t) override { return offset_; }
  void sleep_for(std::chrono::milliseconds) override {}

 private:
  int offset_;
};
}  // namespace

TEST(ClockLocalTime, ConvertsEpochMillisecondsInTheConfiguredZone) {
  struct Case {
    std::int64_t ms;
    int offset;
    LocalTime expected;
  };
  const Case cases[] = {
      {0, 0, {1970, 1, 1, 0, 0, 0, 0}},
      {0, 8 * 3600, {1970, 1, 1, 8, 0, 0, 8 * 3600}},
      {1767225600000, 8 * 3600, {2026, 1, 1, 8, 0, 0, 8 * 3600}},   // 2026-01-01T00:00Z
      {1767196799999, 8 * 3600, {2025, 12, 31, 23, 59, 59, 8 * 3600}},
      {1709164800000, 0, {2024, 2, 29, 0, 0, 0, 0}},                 // leap day
      {-1, 0, {1969, 12, 31, 23, 59, 59, 0}},
      {1767225600000, -5 * 3600, {2025, 12, 31, 19, 0, 0, -5 * 3600}},
  };
  for (const Case& c : cases) {
    FixedClock clock(c.offset);
    LocalTime t = clock.local_time(c.ms);
    EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.utc_offset_seconds),
              std::tie(c.expected.year, c.expected.month, c.expected.day, c.expected.hour, c.expected.minute,
                       c.expected.second, c.expected.utc_offset_seconds))
        << c.ms << " " << c.offset;
  }
}
