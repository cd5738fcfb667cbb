/*
 * Checks two argument helpers of the bridge: decode_file_contents, which turns the `contents`
 * argument into bytes or an error, and is_valid_event_name, which accepts or refuses a name. Each
 * test walks its own table, and the error texts are matched word for word.
 */
#include "lib/bridge/module_args.h"

#include <gtest/gtest.h>

namespace br = orvela::bridge;
using nlohmann::json;

TEST(ModuleArgs, FileContents) {
  struct Case {
    const char* args;
    std::string bytes;     // when accepted
    const char* rejected;  // nullptr when accepted
  };
  // The explicit length 4 keeps the zero byte, which would otherwise end the literal after "PK".
  // The values 255 and 256 sit on either side of the upper limit, and an empty array is accepted
  // as zero bytes, unlike a missing key.
  const Case cases[] = {
      {R"({"contents":[80,75,0,255]})", std::string("PK\x00\xff", 4), nullptr},
      {R"({"contents":[]})", "", nullptr},
      {R"({"contents":"文本"})", "文本", nullptr},
      {R"({"contents":[256]})", "",
       "invalid args `contents` for command `fs|write_file`: expected an array of byte values (0 to 255) or a string"},
      {R"({"contents":[-1]})", "",
       "invalid args `contents` for command `fs|write_file`: expected an array of byte values (0 to 255) or a string"},
      {R"({"contents":[1.5]})", "",
       "invalid args `contents` for command `fs|write_file`: expected an array of byte values (0 to 255) or a string"},
      {R"({"contents":{"0":1}})", "",
       "invalid args `contents` for command `fs|write_file`: expected an array of byte values (0 to 255) or a string"},
      {R"({"data":[1]})", "", "command fs|write_file missing required key contents"},
  };
  for (const auto& c : cases) {
    // The command name passed here reappears in the expected error texts.
    const auto got = br::decode_file_contents(json::parse(c.args), "fs|write_file");
    if (c.rejected == nullptr) {
      ASSERT_TRUE(got.ok()) << c.args;
      EXPECT_EQ(got.value(), c.bytes) << c.args;
    } else {
      ASSERT_FALSE(got.ok()) << c.args;
      EXPECT_EQ(got.error_text(), c.rejected) << c.args;
    }
  }
}

TEST(ModuleArgs, EventNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The accepted names cover the punctuation - / : and _, while the refused ones are empty or hold
  // a space, a quote or non-ASCII characters.
  const Case cases[] = {
      {"tray-action", true}, {"update-progress", true}, {"a/b:c_d", true},
      {"", false},           {"bad name", false},       {"x\"y", false},
      {"提醒", false},
  };
  for (const auto& c : cases) EXPECT_EQ(br::is_valid_event_name(c.name), c.valid) << c.name;
}
