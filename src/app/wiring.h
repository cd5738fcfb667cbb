#pragma once
// What the `orvela` executable assembles: the desktop backend over the context, the set-up
// hook and the bridge handler, then the run routine.
#include <string>
#include <vector>

#include "run/run.h"

namespace orvela::app {

// --automation is the only argument the program reads (WebDriver desktop tests).
shell::LaunchOptions parse_launch_options(const std::vector<std::string>& args);

// The set-up used until the shell's own set-up is wired: shows "main" and ends the program
// when "main" is closed.
platform::Status minimal_setup(platform::AppHandle app);

int run_program(const shell::LaunchOptions& launch);

}  // namespace orvela::app
