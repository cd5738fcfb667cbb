/*
 * Pins how cut_text shortens text to a limit counted in characters, not bytes, with the ellipsis
 * taking one of them. A table covers mixed widths, broken UTF-8 and the smallest limits, and a
 * second test covers bulk input.
 */
#include "lib/text/cut_text.h"

#include <gtest/gtest.h>

using orvela::text::cut_text;

TEST(CutText, KeepsShortTextAndCutsLongTextOnCharacterBoundaries) {
  struct Case {
    const char* name;
    std::string input;
    std::size_t max;
    std::string expected;
  };
  // The ellipsis counts towards the limit: "abcde" at 4 keeps three characters and adds "…", so at
  // 1 only the ellipsis fits and at 0 nothing does.
  const Case cases[] = {
      {"empty", "", 4, ""},
      {"exactly the limit", "abcd", 4, "abcd"},
      {"one over the limit", "abcde", 4, "abc…"},
      {"Chinese at the limit", "番茄钟运行", 5, "番茄钟运行"},
      {"Chinese one over", "番茄钟运行中", 5, "番茄钟运…"},
      {"four-byte characters count once", "😀😀😀", 2, "😀…"},
      {"mixed widths", "a番😀b", 3, "a番…"},
      {"a stray continuation byte is one character", "\x80\x80\x80", 2, "\x80…"},
      {"a truncated sequence at the end is kept whole", "ab\xe7\x95", 4, "ab\xe7\x95"},
      {"a truncated sequence is cut byte by byte", "ab\xe7\x95xyz", 4, "ab\xe7…"},
      {"limit one", "ab", 1, "…"},
      {"limit zero", "ab", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cut_text(c.input, c.max), c.expected) << c.name;
  }
}

TEST(CutText, AVeryLongTextBecomesTheLimitInCharacters) {
  std::string huge;
  for (int i = 0; i < 100000; ++i) huge += "重置";
  // The input is 200000 characters, or 600000 bytes, of which 32 characters come back.
  const std::string cut = cut_text(huge, orvela::text::kMaxLabelChars);
  // 31 three-byte characters and the three-byte ellipsis.
  EXPECT_EQ(cut.size(), orvela::text::kMaxLabelChars * 3);
  EXPECT_TRUE(cut.ends_with("…"));
  EXPECT_TRUE(cut.starts_with("重置重置"));
}
