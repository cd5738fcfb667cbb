/*
 * Checks that percent_encode works byte by byte: letters, digits and "-._~" pass through, other
 * bytes become "%" and two uppercase hex digits.
 */
#include "lib/text/percent_encode.h"

#include <gtest/gtest.h>

using orvela::text::percent_encode;

TEST(PercentEncode, EncodesEveryByteOutsideTheUnreservedSet) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // The explicit length 3 keeps the zero byte, which would otherwise end the string after "a".
  const Case cases[] = {
      {"Reminder & Co. 100%", "Reminder%20%26%20Co.%20100%25"},
      {"a+b=c", "a%2Bb%3Dc"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"", ""},
      {"提醒", "%E6%8F%90%E9%86%92"},
      {std::string("a\0b", 3), "a%00b"},
      {"/?#[]@!$'()*,;", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B"},
      {"\xff\xfe", "%FF%FE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percent_encode(c.input), c.expected) << "input: " << c.input;
  }
}
