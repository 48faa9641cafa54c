// The direction of a vector (X, Y) in [0, 2 pi), measured from the x axis
// towards the y axis: the load direction ALFA of dane and the offset direction
// BETO of szczel are formed by this one rule.
#pragma once

#include <cmath>

namespace zelbaros::bearing::detail {

inline double direction(const double X, const double Y) {
  const double PI = 4.0 * std::atan(1.0);
  if (X != 0.0) {
    const double t = std::atan(std::fabs(Y / X));
    if (X > 0.0 && Y >= 0.0) return t;
    if (X < 0.0 && Y >= 0.0) return PI - t;
    if (X < 0.0 && Y < 0.0) return PI + t;
    if (X > 0.0 && Y < 0.0) return 2.0 * PI - t;
    return 0.0;  // not reached for numbers
  }
  if (Y > 0.0) return PI / 2.0;
  if (Y < 0.0) return 1.5 * PI;  // 3 x 0.5 x pi, the same double
  return 0.0;
}

}  // namespace zelbaros::bearing::detail
