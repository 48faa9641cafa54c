// Running a study's pieces: the pool of threads, how many the machine gives,
// the clock of elapsed times, and the outcome of a piece (one that threw, the
// worst of several).
#include <atomic>
#include <chrono>
#include <new>
#include <sched.h>
#include <thread>
#include <vector>

#include "study/study.hpp"

namespace zelbaros::study {

// run_pool: a fixed set of threads taking the pieces of a study by index, one at a time.
void run_pool(std::size_t n, unsigned jobs, const std::function<void(std::size_t)>& work) {
  if (jobs == 0) jobs = available_cores();
  const std::size_t threads = std::min<std::size_t>(jobs, n);
  std::atomic<std::size_t> next{0};  // the only state the threads share
  auto worker = [&] {
    for (std::size_t i = next.fetch_add(1); i < n; i = next.fetch_add(1)) work(i);
  };
  if (threads <= 1) {
    worker();
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
}

// available_cores: the processors this process may run on, for the default number of threads.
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

// now_seconds: a steady clock in seconds, for elapsed times of studies.
double now_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// thrown_result: the outcome recorded for a point of a study whose run threw.
zelbaros::RunResult thrown_result(const std::exception& e) {
  zelbaros::RunResult r;
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
    r.status = zelbaros::Status::OutOfMemory;
    r.stop = {zelbaros::StopKind::OutOfMemory, 0, "out of memory"};
  } else {
    r.status = zelbaros::Status::Stopped;
    r.stop = {zelbaros::StopKind::Internal, 0, e.what()};
  }
  return r;
}

// worst: the outcome of several (refused over out of memory over stopped over finished).
zelbaros::Status worst(zelbaros::Status a, zelbaros::Status b) {
  using zelbaros::Status;
  if (a == Status::Refused || b == Status::Refused) return Status::Refused;
  if (a == Status::OutOfMemory || b == Status::OutOfMemory) return Status::OutOfMemory;
  if (a == Status::Stopped || b == Status::Stopped) return Status::Stopped;
  return Status::Finished;
}

}  // namespace zelbaros::study
