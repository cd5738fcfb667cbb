#pragma once
// Posting a page message on the headless backend and reading the answer as the shim would.
#include "lib/bridge/bridge.h"
#include "platform/headless/headless_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace orvela::testing {

// A default JSON member (null) never reaches the library throw the exception check counts.
struct PageAnswer {  // NOLINT(bugprone-exception-escape)
  bool answered = false;
  int answer_count = 0;
  bool ok = false;
  nlohmann::json value;  // when ok
  std::string error;     // when not ok

  std::string text() const { return ok ? "resolve " + value.dump() : "reject " + error; }
};

inline PageAnswer read_answer(const platform::headless::PageCall& call) {
  PageAnswer a;
  a.answered = call.answered();
  a.answer_count = call.answer_count();
  const auto answer = call.answer();
  if (!answer) return a;
  if (!answer->ok()) {
    a.error = "(platform error) " + answer->error();
    return a;
  }
  const auto reply = nlohmann::json::parse(answer->value());
  a.ok = reply.at("ok").get<bool>();
  if (a.ok) {
    a.value = reply.at("value");
  } else {
    a.error = reply.at("error").get<std::string>();
  }
  return a;
}

struct PageOrigin {
  std::string label = "main";
  bool our_scheme = true;
  bool main_frame = true;
};

// Posts {cmd, args} from a page and answers what that page hears (possibly nothing yet).
inline std::shared_ptr<platform::headless::PageCall> post(platform::headless::HeadlessApp& app,
                                                          const std::string& cmd,
                                                          const nlohmann::json& args = nlohmann::json::object(),
                                                          const PageOrigin& origin = {}) {
  platform::PageMessage message;
  message.window_label = origin.label;
  message.page_uri = origin.our_scheme ? "orvela://app/index.html" : "https://elsewhere.example/";
  message.our_scheme = origin.our_scheme;
  message.main_frame = origin.main_frame;
  nlohmann::json body{{"cmd", cmd}, {"args", args}};
  // A top frame's shim adds the bridge's key; a sub-frame cannot know it.
  if (origin.main_frame) {
    if (auto key = app.state<bridge::PageFrameKey>()) body["frame"] = key->value;
  }
  message.body = body.dump();
  return app.page_posts(message);
}

inline PageAnswer invoke(platform::headless::HeadlessApp& app, const std::string& cmd,
                         const nlohmann::json& args = nlohmann::json::object(),
                         const PageOrigin& origin = {}) {
  return read_answer(*post(app, cmd, args, origin));
}

}  // namespace orvela::testing
