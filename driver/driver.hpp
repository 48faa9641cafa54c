// The case driver: case input, global equilibrium loop, result files.
#pragma once

#include <string>

#include "common/arrays.hpp"
#include "textio/textio.hpp"

namespace driver {

// Runs the program with its command-line arguments; returns the exit status.
int run_program(int argc, char** argv);

}  // namespace driver
