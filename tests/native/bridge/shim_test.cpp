#include "lib/bridge/shim.h"

#include <gtest/gtest.h>

namespace br = orvela::bridge;

TEST(Shim, CarriesTheWindowLabelAndHandlerAsStringLiterals) {
  const auto script = br::bridge_shim_script("notification-x\"</script>-1", "orvela");
  EXPECT_NE(script.find("var LABEL = \"notification-x\\\"<\\/script>-1\";"), std::string::npos);
  EXPECT_NE(script.find("var HANDLER = \"orvela\";"), std::string::npos);
  EXPECT_EQ(script.find("__ORVELA_LABEL__"), std::string::npos);
  EXPECT_EQ(script.find("__ORVELA_HANDLER__"), std::string::npos);
}
