/*
 * Runs updater commands one at a time on a worker thread and hands their events and answers to the
 * main-thread hook. call() queues a job, worker_loop() takes it and run() picks the step: check()
 * keeps an offered release under a fresh id, download() keeps the package under that id, and
 * install() stages it and sets the flag that relaunch() requires. Each step refuses to run without
 * what the one before it left. state_mutex_ guards the offer, the package and the flag;
 * queue_mutex_ guards the queue and stopping_.
 */
#include "updater/updater_module.h"

namespace orvela::updater {
namespace {

Json event_json(const ProgressEvent& e) {
  switch (e.kind) {
    case ProgressEvent::Kind::started:
      return {{"event", "Started"},
              {"data", {{"contentLength", e.content_length ? Json(*e.content_length) : Json(nullptr)}}}};
    case ProgressEvent::Kind::progress:
      return {{"event", "Progress"}, {"data", {{"chunkLength", e.chunk_length}}}};
    case ProgressEvent::Kind::finished:
      break;
  }
  return {{"event", "Finished"}};
}

}  // namespace

UpdaterModule::UpdaterModule(std::unique_ptr<Updater> updater, PostToMain post_to_main,
                             std::function<void()> on_relaunch_requested)
    : updater_(std::move(updater)), post_(std::move(post_to_main)), on_relaunch_(std::move(on_relaunch_requested)) {
  worker_ = std::thread([this] { worker_loop(); });
}

UpdaterModule::~UpdaterModule() {
  {
    // Set under the queue lock, so the worker cannot test its wait condition, miss the change and
    // then sleep through the notification.
    std::lock_guard lock(queue_mutex_);
    stopping_ = true;
  }
  // join() waits for the job in progress, so the flag that check() and download() pass to the
  // updater is raised first.
  cancel_ = true;
  queue_cv_.notify_all();
  worker_.join();
}

void UpdaterModule::call(std::string command, Json args, EventSink on_event, ReplySink on_done) {
  std::lock_guard lock(queue_mutex_);
  queue_.push_back(Job{std::move(command), std::move(args), std::move(on_event), std::move(on_done)});
  queue_cv_.notify_one();
}

void UpdaterModule::worker_loop() {
  while (true) {
    Job job;
    bool shutting_down;
    {
      std::unique_lock lock(queue_mutex_);
      queue_cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The wait ends with an empty queue only while stopping, so jobs still queued are answered
      // before the thread ends.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      shutting_down = stopping_;
    }
    auto done = job.on_done;
    if (shutting_down) {
      post_([done] { done(make_error(ErrorCode::busy, "the updater is shutting down")); });
      continue;
    }
    // The sink and the event are copied into the posted task, which may run after this job is
    // gone.
    EventSink forward = [this, sink = job.on_event](const Json& event) {
      if (sink) post_([sink, event] { sink(event); });
    };
    Result<Json> answer = make_error(ErrorCode::busy, "the updater is shutting down");
    try {
      answer = run(job.command, job.args, forward);
    } catch (const std::exception& e) {
      // Nothing may unwind out of the worker; the caller still gets its one answer.
      answer = make_error(ErrorCode::internal, std::string("updater failed: ") + e.what());
    }
    post_([done, answer = std::move(answer)] { done(answer); });
  }
}

Result<Json> UpdaterModule::run(std::string_view command, const Json& args, const EventSink& on_event) {
  if (command == "check") return check();
  if (command == "download") return download(args, on_event);
  if (command == "install") return install(args);
  if (command == "download_and_install") {
    auto downloaded = download(args, on_event);
    if (!downloaded) return downloaded;
    return install(args);
  }
  if (command == "relaunch") return relaunch();
  return make_error(ErrorCode::unknown_command, "unknown updater command: " + std::string(command));
}

bool UpdaterModule::install_completed() const {
  std::lock_guard lock(state_mutex_);
  return installed_;
}

Result<std::uint64_t> UpdaterModule::update_id(const Json& args) const {
  const Json* id = args.is_object() && args.contains("updateId") ? &args["updateId"] : nullptr;
  // 7 passes; -1, 7.0 and "7" do not. The unsigned test comes before the int64 read, because a
  // value above the int64 range would turn negative there and be refused.
  bool whole = id != nullptr && id->is_number_integer() && (id->is_number_unsigned() || id->get<std::int64_t>() >= 0);
  if (!whole) return make_error(ErrorCode::invalid_argument, "updateId must be the id of a checked update");
  return id->get<std::uint64_t>();
}

Result<Json> UpdaterModule::check() {
  auto found = updater_->check(&cancel_);
  // A failed check returns before the resets, so an earlier offer and its package stay usable.
  if (!found) return found.error();
  std::lock_guard lock(state_mutex_);
  // A new check replaces what an earlier one offered or downloaded.
  offered_.reset();
  downloaded_.reset();
  if (!found->has_value()) return Json(nullptr);
  const Release& r = **found;
  std::uint64_t id = next_id_++;
  offered_.emplace(id, r);
  return Json{{"updateId", id},
              {"version", r.version_text},
              {"currentVersion", updater_->config().installed_version},
              {"notes", r.notes},
              {"pubDate", r.pub_date.empty() ? Json(nullptr) : Json(r.pub_date)}};
}

Result<Json> UpdaterModule::download(const Json& args, const EventSink& on_event) {
  auto id = update_id(args);
  if (!id) return id.error();
  Release release;
  {
    std::lock_guard lock(state_mutex_);
    if (!offered_ || offered_->first != *id) {
      return make_error(ErrorCode::unknown_update, "no checked update has id " + std::to_string(*id));
    }
    release = offered_->second;
  }
  auto package = updater_->download(
      release, [&](const ProgressEvent& e) { if (on_event) on_event(event_json(e)); }, &cancel_);
  if (!package) return package.error();
  std::uint64_t size = package->bytes().size();
  std::lock_guard lock(state_mutex_);
  // The lock was not held during the transfer, so a check made through run() on another thread may
  // have changed the offer. If update 1 was loading and the check stored update 2, the package for
  // 1 is dropped here.
  if (!offered_ || offered_->first != *id) {
    return make_error(ErrorCode::unknown_update, "update " + std::to_string(*id) + " was replaced by a newer check");
  }
  downloaded_.emplace(*id, std::move(*package));
  return Json{{"updateId", *id}, {"size", size}};
}

Result<Json> UpdaterModule::install(const Json& args) {
  auto id = update_id(args);
  if (!id) return id.error();
  std::lock_guard lock(state_mutex_);
  if (!downloaded_ || downloaded_->first != *id) {
    return make_error(ErrorCode::not_downloaded, "update " + std::to_string(*id) + " has not been downloaded");
  }
  auto staged = updater_->install(downloaded_->second);
  // A failed install keeps downloaded_, so the page can try again without a new download.
  if (!staged) return staged.error();
  installed_ = true;
  downloaded_.reset();  // staged now; the memory copy is no longer needed
  return Json{{"updateId", *id}, {"version", staged->version}, {"stagedPath", staged->package.string()}};
}

Result<Json> UpdaterModule::relaunch() {
  {
    // The lock ends before the hook is posted: a hook that ran at once and called
    // install_completed() would block on the same mutex.
    std::lock_guard lock(state_mutex_);
    if (!installed_) return make_error(ErrorCode::not_installed, "no update has been installed to relaunch into");
  }
  if (on_relaunch_) post_(on_relaunch_);
  return Json(nullptr);
}

}  // namespace orvela::updater
