// placeholder
#include "shaft/shaft.hpp"
