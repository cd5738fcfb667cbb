// What a user reads when an update step fails: Chinese sentences, never the client's English detail.
#include <gtest/gtest.h>

#include <string>

#include "updater/user_text.h"

namespace orvela::updater {
namespace {

bool has_latin_word(const std::string& text) {
  int run = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    run = ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? run + 1 : 0;
    if (run >= 2) return true;
  }
  return false;
}

TEST(UpdaterUserText, EveryFailureReadsInChinese) {
  for (int i = 0; i <= static_cast<int>(ErrorCode::internal); ++i) {
    const auto code = static_cast<ErrorCode>(i);
    if (code == ErrorCode::cancelled) continue;  // never shown: the page ends the check quietly
    const std::string detail = "server answered 401 for http://127.0.0.1/x/latest.json";
    const std::string text = user_text(Error{code, detail, 401});
    SCOPED_TRACE(std::string(error_code_name(code)));
    EXPECT_FALSE(text.empty());
    if (code == ErrorCode::signed_version_mismatch || code == ErrorCode::not_newer ||
        code == ErrorCode::folder_not_writable) {
      EXPECT_EQ(text, detail);  // these are written for the user where they arise
    } else {
      EXPECT_FALSE(has_latin_word(text)) << text;
      EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << text;
    }
  }
}

TEST(UpdaterUserText, DetailsAUserCanActOn) {
  struct Case {
    Error error;
    std::string expected;
  };
  const Case cases[] = {
      {{ErrorCode::http_status, "server answered 401 for http://h/latest.json", 401}, "更新服务器拒绝了请求（状态码 401）"},
      {{ErrorCode::http_status, "server answered", 0}, "更新服务器拒绝了请求"},
      {{ErrorCode::network, "could not fetch http://h: Connection refused", 0}, "无法连接更新服务器，请检查网络后重试"},
      // the server's version information is wrong, not the user's settings
      {{ErrorCode::manifest_malformed, "the version information names an unusable package address", 0},
       "更新服务器提供的版本信息有误"},
      {{ErrorCode::folder_not_writable, "无法安装更新：程序所在的文件夹 /opt/o 不可写入", 0},
       "无法安装更新：程序所在的文件夹 /opt/o 不可写入"},
      // The page recognises the updater's own cancellation by "cancel" and stays quiet.
      {{ErrorCode::cancelled, "update was cancelled", 0}, "update was cancelled"},
  };
  for (const auto& c : cases) EXPECT_EQ(user_text(c.error), c.expected);
}

}  // namespace
}  // namespace orvela::updater
