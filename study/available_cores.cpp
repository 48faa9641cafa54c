// available_cores: the processors this process may run on, for the default number of threads.
#include <sched.h>

#include <thread>

#include "study/study.hpp"

namespace zelbaros::study {

unsigned available_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const unsigned h = std::thread::hardware_concurrency();
  return h > 0 ? h : 1;
}

}  // namespace zelbaros::study
