/*
 * Checks that the channel name and the frame key reach the shim script as escaped string literals,
 * and that neither placeholder is left in it.
 */
#include "lib/bridge/shim.h"

#include <gtest/gtest.h>

namespace br = orvela::bridge;

TEST(Shim, CarriesTheChannelNameAndFrameKeyAsStringLiterals) {
  const auto script = br::bridge_shim_script("orv\"</script>ela", "k\"ey");
  EXPECT_NE(script.find("var HANDLER = \"orv\\\"\\u003c/script>ela\";"), std::string::npos);
  EXPECT_NE(script.find("var FRAME_KEY = \"k\\\"ey\";"), std::string::npos);
  EXPECT_EQ(script.find("__ORVELA_HANDLER__"), std::string::npos);
  EXPECT_EQ(script.find("__ORVELA_FRAME_KEY__"), std::string::npos);
}
