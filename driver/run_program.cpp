#include "driver/driver.hpp"
namespace driver {
int run_program(int, char**) { return 0; }
}  // namespace driver
