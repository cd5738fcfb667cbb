#include "wiring.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return orvela::app::run_program(orvela::app::parse_launch_options(args), args);
}
