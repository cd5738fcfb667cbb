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
      // What the page application sends: Base64 under "data".
      {R"({"data":"UEsDBAD/","encoding":"base64"})", std::string("PK\x03\x04\x00\xff", 6), nullptr},
      {R"({"data":"UEs=","encoding":"base64"})", "PK", nullptr},
      {R"({"data":"UEs","encoding":"base64"})", "PK", nullptr},
      {R"({"data":"","encoding":"base64"})", "", nullptr},
      {R"({"data":"UE s=","encoding":"base64"})", "",
       "invalid args `data` for command `fs|write_file`: not valid Base64 text"},
      {R"({"data":"U","encoding":"base64"})", "",
       "invalid args `data` for command `fs|write_file`: not valid Base64 text"},
      {R"({"data":[1],"encoding":"base64"})", "",
       "invalid args `data` for command `fs|write_file`: expected Base64 text, found an array"},
      {R"({"data":"文本"})", "文本", nullptr},
      {R"({"data":"x","encoding":"utf-16"})", "",
       "invalid args `encoding` for command `fs|write_file`: expected \"base64\" or \"utf8\", found \"utf-16\""},
      {R"({"data":"x","encoding":1})", "",
       "invalid args `encoding` for command `fs|write_file`: expected a string or null, found a number"},
      {R"({"path":"/x"})", "", "command fs|write_file missing required key data"},
  };
  for (const auto& c : cases) {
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
  const Case cases[] = {
      {"tray-action", true}, {"updater-progress", true}, {"a/b:c_d", true},
      {"", false},           {"bad name", false},       {"x\"y", false},
      {"提醒", false},
  };
  for (const auto& c : cases) EXPECT_EQ(br::is_valid_event_name(c.name), c.valid) << c.name;
}

TEST(ModuleArgs, DialogOptionsAreReadFromTheOptionsObject) {
  const auto nested = json::parse(R"({"options":{"defaultPath":"a.xlsx"}})");
  EXPECT_EQ(br::dialog_options(nested), json::parse(R"({"defaultPath":"a.xlsx"})"));
  const auto flat = json::parse(R"({"defaultPath":"a.xlsx"})");
  EXPECT_EQ(br::dialog_options(flat), flat);
  const auto odd = json::parse(R"({"options":"x","title":"t"})");
  EXPECT_EQ(br::dialog_options(odd), odd);
}
