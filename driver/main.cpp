// zelbaros: static analysis of a rotor in hydrodynamic journal bearings.
#include "driver/driver.hpp"

int main(int argc, char** argv) { return driver::run_program(argc, argv); }
