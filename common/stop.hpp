// The one way a calculation stops before its results: the routine that finds
// the condition throws RunStopped; the run catches it in one place, tells its
// observer and records the stop in its result.
#pragma once

#include <string>

#include "zelbaros/zelbaros.hpp"

namespace zelbaros::common {

struct RunStopped {
  zelbaros::StopKind kind = zelbaros::StopKind::None;
  int support = 0;  // the support being searched, when a bearing routine stopped
  double residual = 0.0;  // |film force + load| [N] reached, when a Newton search stopped
  zelbaros::NoEquilibrium newton{};  // what that search knows of its load
  std::string message{};  // a stop that says its own words (the heat balance)
};

}  // namespace zelbaros::common
