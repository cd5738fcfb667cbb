// The updater's command adapter: the bridge routes the page's updater commands here after the
// permission gate has allowed them.
//
// Commands (names as the page sends them) and their JSON:
//
//   "check"                 args: {} (ignored)
//                           answer: null when nothing newer exists, else
//                             {"updateId": n, "version": "4.2.0", "currentVersion": "4.1.8",
//                              "notes": "...", "pubDate": "2026-12-01T08:00:00Z" or null}
//   "download"              args: {"updateId": n}   (the id of the latest check's answer)
//                           events, then answer {"updateId": n, "size": bytes}; the verified
//                           package is kept in memory for "install"
//   "install"               args: {"updateId": n}   after "download"
//                           answer {"updateId": n, "version": "4.2.0", "stagedPath": "..."}
//   "download_and_install"  args: {"updateId": n}   events, then the "install" answer
//   "relaunch"              args: {} (ignored); only after an install in this process: calls
//                           the relaunch hook and answers null
//
// Progress events, in order, during "download" and "download_and_install":
//   {"event": "Started",  "data": {"contentLength": n or null}}
//   {"event": "Progress", "data": {"chunkLength": n}}     once per received chunk
//   {"event": "Finished"}                                  the transfer is complete
// Verification follows "Finished"; a package that fails it is refused with an error answer.
//
// An error answer is Error{code, message}; the bridge shows user_text() of it to the page.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "updater/result.h"
#include "updater/updater.h"

namespace orvela::updater {

using Json = nlohmann::json;
using EventSink = std::function<void(const Json& event)>;
using ReplySink = std::function<void(Result<Json> answer)>;
// Runs a task on the caller's main thread (for example through the event loop's idle queue).
using PostToMain = std::function<void(std::function<void()> task)>;

class UpdaterModule {
 public:
  // `post_to_main` delivers events and answers of `call`; `on_relaunch_requested` is the shell's
  // relaunch (it runs on the main thread).
  UpdaterModule(std::unique_ptr<Updater> updater, PostToMain post_to_main,
                std::function<void()> on_relaunch_requested);
  // Cancels the running command, answers the queued ones with a "busy" error and joins the worker.
  ~UpdaterModule();

  UpdaterModule(const UpdaterModule&) = delete;
  UpdaterModule& operator=(const UpdaterModule&) = delete;

  // Queues `command` for the worker thread. Events and the one answer reach `on_event` and
  // `on_done` through `post_to_main`, in order.
  void call(std::string command, Json args, EventSink on_event, ReplySink on_done);

  // Runs `command` on the calling thread and blocks until it is done. Events go straight to
  // `on_event` on the calling thread.
  Result<Json> run(std::string_view command, const Json& args, const EventSink& on_event);

  // True once an update has been staged in this process (the shell may relaunch to apply it).
  bool install_completed() const;

 private:
  // A default JSON member (null) never reaches the library throw the exception check counts.
  struct Job {  // NOLINT(bugprone-exception-escape)
    std::string command;
    Json args;
    EventSink on_event;
    ReplySink on_done;
  };

  Result<Json> check();
  Result<Json> download(const Json& args, const EventSink& on_event);
  Result<Json> install(const Json& args);
  Result<Json> relaunch();
  Result<std::uint64_t> update_id(const Json& args) const;
  void worker_loop();

  std::unique_ptr<Updater> updater_;
  PostToMain post_;
  std::function<void()> on_relaunch_;
  std::atomic<bool> cancel_{false};

  mutable std::mutex state_mutex_;
  std::uint64_t next_id_ = 1;
  std::optional<std::pair<std::uint64_t, Release>> offered_;
  std::optional<std::pair<std::uint64_t, VerifiedPackage>> downloaded_;
  bool installed_ = false;

  std::mutex queue_mutex_;
  std::condition_variable queue_cv_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace orvela::updater
