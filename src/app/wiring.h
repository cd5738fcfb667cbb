#pragma once
// What the `orvela` executable assembles: the desktop backend over the context, the page bridge
// with the program's commands and the update client, the set-up routine, then the run routine.
#include <string>
#include <vector>

#include "run/run.h"

namespace orvela::app {

// --automation is the only argument the program reads (WebDriver desktop tests).
shell::LaunchOptions parse_launch_options(const std::vector<std::string>& args);

int run_program(const shell::LaunchOptions& launch, const std::vector<std::string>& args);

}  // namespace orvela::app
