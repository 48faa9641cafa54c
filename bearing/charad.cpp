// placeholder
#include "bearing/bearing.hpp"
