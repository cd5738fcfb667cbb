// Desktop fixture: the tray as the program sets it up, driven from standard input instead of a
// page. Each input line is either a JSON Pomodoro report (what the page would pass as "state")
// or "hide", which hides the main window as a close would. Start at login stays in memory.
#include <atomic>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "lib/setup/setup.h"
#include "lib/tray/state_json.h"
#include "lib/tray/tray_app.h"
#include "platform/gtk/gtk_app.h"

using namespace orvela;

namespace {

constexpr const char* kPage = "<!doctype html><meta charset=utf-8><title>tray</title><body>tray fixture</body>";

// A plain magenta square, easy to find on a screenshot.
platform::RgbaImage fixture_icon() {
  platform::RgbaImage icon{{}, 32, 32};
  for (int i = 0; i < 32 * 32; ++i) icon.rgba.insert(icon.rgba.end(), {255, 0, 255, 255});
  return icon;
}

// Both start-at-login callbacks capture the same shared flag, so it outlives this function and a
// value stored by one is what the other reads next. Each fixture run starts with it off.
tray::TrayShellServices fixture_services() {
  auto auto_start = std::make_shared<std::atomic<bool>>(false);
  tray::TrayShellServices s;
  s.schedule_reminder = [](platform::AppHandle app, std::uint64_t minutes) {
    app->print_out("reminder " + std::to_string(minutes));
  };
  s.is_auto_start_enabled = [auto_start](platform::App&) { return auto_start->load(); };
  s.set_auto_start = [auto_start](platform::App&, bool on) { auto_start->store(on); };
  s.request_custom_reminder_dialog = [](platform::AppHandle app) { app->print_out("custom reminder"); };
  return s;
}

// Runs on its own thread and blocks in getline, so window and tray work is posted to the
// application instead of being done here. End of input ends only this loop; the application keeps
// running.
void read_reports(platform::AppHandle app) {
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "hide") {
      (void)app->post([app] {
        if (auto main = app->window(tray::kMainWindowLabel)) (void)main->hide();
      });
      continue;
    }
    // Parsing happens before anything is posted, so a malformed line is reported with its reason
    // and the loop goes on to the next one without touching the tray.
    auto parsed = tray::parse_json_rejecting_duplicate_keys(line);
    if (!parsed.ok()) {
      app->print_err("bad report: " + parsed.reason);
      continue;
    }
    (void)app->post([app, state = std::move(*parsed.value)] {
      if (auto error = tray::update_tray_state_from_json(*app, state)) app->print_err(*error);
      else app->print_out("reported");
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::gtk::Options options;
  options.application_name = "Orvela";
  options.application_id = "tech.mervane.ov.trayfixture";
  options.default_window_icon = fixture_icon();
  options.serve = [](std::string_view) -> std::optional<platform::gtk::SchemeResponse> {
    // Each request gets the same page whatever its path. The length stops at the terminating zero,
    // which is therefore not part of the body.
    return platform::gtk::SchemeResponse{std::vector<std::uint8_t>(kPage, kPage + std::char_traits<char>::length(kPage)),
                                         "text/html"};
  };
  auto created = platform::gtk::create_app(std::move(options));
  if (!created.ok()) {
    std::cerr << created.error() << '\n';
    return 1;
  }
  platform::AppHandle app = created.value();

  platform::WindowOptions main;
  main.label = std::string(tray::kMainWindowLabel);
  main.title = "Orvela tray fixture";
  main.width = 360;
  main.height = 240;
  if (auto window = app->create_window(main); !window.ok()) {
    std::cerr << window.error() << '\n';
    return 1;
  }

  setup::SetupOptions setup_options;
  setup_options.instance_name = "tech.mervane.ov.trayfixture";
  setup_options.args.assign(argv, argv + argc);
  setup_options.default_window_icon = fixture_icon();
  setup_options.services = fixture_services();
  setup_options.web_site_url = "https://example.test/";
  // The hook is posted before the reader thread starts, so no report can be queued ahead of the
  // set-up it depends on.
  const auto hook = setup::make_setup_hook(std::move(setup_options));
  (void)app->post([app, hook] {
    if (auto status = hook(app); !status.ok()) {
      app->print_err(status.error());
      (void)app->exit(1);
      return;
    }
    // A successful status alone does not print "ready"; the tray runtime must also be registered
    // with the application.
    if (app->state<tray::TrayRuntime>()) app->print_out("ready");
  });
  // Detached because getline can block for as long as standard input stays open, and a join would
  // then keep the process alive after the event loop ends. The thread holds its own copy of the
  // handle.
  std::thread(read_reports, app).detach();
  return app->run();
}
