// angular_speed: rad/s of a shaft speed in rev/min, formed as the bearing scales form it.
#include <cmath>

#include "study/study.hpp"

namespace zelbaros::study {

double angular_speed(double OBR) {
  const double PI = 4.0 * std::atan(1.0);
  return PI * OBR / 30.0;
}

}  // namespace zelbaros::study
