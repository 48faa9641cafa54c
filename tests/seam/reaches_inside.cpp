// A file of the command line's layer that reaches around the library's
// public headers: it must not compile (the test `seam` expects the error).
#include "driver/driver.hpp"

int main() { return 0; }
