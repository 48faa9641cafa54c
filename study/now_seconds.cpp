// now_seconds: a steady clock in seconds, for elapsed times of studies.
#include <chrono>

#include "study/study.hpp"

namespace zelbaros::study {

double now_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace zelbaros::study
