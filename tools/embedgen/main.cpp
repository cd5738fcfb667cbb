/*
 * Passes arguments after the program name to run, returning its code.
 */
#include <iostream>

#include "packer.h"

int main(int argc, char** argv) {
  return orvela::embedgen::run(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
