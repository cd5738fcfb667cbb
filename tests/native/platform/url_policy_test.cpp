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

// Web addresses for every opener; mail and telephone addresses only for the system's handler
// (the page's new-window links), never as a navigation.
TEST(UrlPolicy, WhatGoesToTheSystemsHandler) {
  struct Case {
    const char* url;
    bool web;
    bool system_handler;
  };
  const Case cases[] = {
      {"https://orvela.example/help", true, true},
      {"http://127.0.0.1:8080/x?y=1#z", true, true},
      {"HTTPS://EXAMPLE.ORG", true, true},
      {"mailto:someone@example.org", false, true},
      {"MAILTO:someone@example.org?subject=Hi%20there", false, true},
      {"tel:+861234", false, true},
      {"TEL:+86-10-1234", false, true},
      {"mailto:", false, false},
      {"tel:", false, false},
      {"mailto:a b@example.org", false, false},
      {"mailto:a@example.org\nBcc:x", false, false},
      {"sms:+861234", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"data:text/html,x", false, false},
      {"orvela://app/index.html", false, false},
      {"https://", false, false},
      {"https:///path", false, false},
      {"https://a b", false, false},
      {"https://a\nb", false, false},
      {"--help", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_openable_url(c.url), c.web) << c.url;
    EXPECT_EQ(is_system_handler_url(c.url), c.system_handler) << c.url;
  }
}
