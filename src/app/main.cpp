/*
 * Parses the arguments after argv[0] and returns run_program's result as exit status.
 */
#include "wiring.h"

int main(int argc, char** argv) {
  return orvela::app::run_program(orvela::app::parse_launch_options({argv + 1, argv + argc}));
}
