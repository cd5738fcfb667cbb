#include "platform/url_policy.h"

#include <gtest/gtest.h>

using namespace orvela::platform;

TEST(UrlPolicy, AppUrlResolvesRelativeAddresses) {
  EXPECT_EQ(app_url("index.html"), "orvela://app/index.html");
  EXPECT_EQ(app_url("/index.html#/notification?title=a%20b"), "orvela://app/index.html#/notification?title=a%20b");
  EXPECT_EQ(app_url(""), "orvela://app/");
}

TEST(UrlPolicy, NavigationDecisions) {
  struct Case {
    const char* url;
    NavigationDecision expected;
  };
  const Case cases[] = {
      {"orvela://app/index.html", NavigationDecision::allow},
      {"orvela://app/index.html#/tool/tomatoClock", NavigationDecision::allow},
      {"ORVELA://APP/index.html", NavigationDecision::allow},
      {"orvela://app", NavigationDecision::allow},
      {"about:blank", NavigationDecision::refuse},
      {"orvela://app.evil.example/index.html", NavigationDecision::refuse},
      {"orvela://app@127.0.0.1/", NavigationDecision::refuse},
      {"orvela://other/index.html", NavigationDecision::refuse},
      {"orvela://app/in dex.html", NavigationDecision::refuse},
      {"https://example.org/", NavigationDecision::open_externally},
      {"http://127.0.0.1:8787/pro", NavigationDecision::open_externally},
      {"HTTPS://EXAMPLE.ORG", NavigationDecision::open_externally},
      {"https://", NavigationDecision::refuse},
      {"https:///path", NavigationDecision::refuse},
      {"https://a.example/\nx", NavigationDecision::refuse},
      {"file:///etc/passwd", NavigationDecision::refuse},
      {"javascript:alert(1)", NavigationDecision::refuse},
      {"data:text/html,<b>x</b>", NavigationDecision::refuse},
      {"mailto:someone@example.org", NavigationDecision::refuse},
      {"", NavigationDecision::refuse},
  };
  for (const Case& c : cases) EXPECT_EQ(decide_navigation(c.url), c.expected) << c.url;
}
