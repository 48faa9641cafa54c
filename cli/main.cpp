// zelbaros: static analysis of a rotor in hydrodynamic journal bearings.
#include "cli/cli.hpp"

int main(int argc, char** argv) { return zelbaros::cli::run_program(argc, argv); }
