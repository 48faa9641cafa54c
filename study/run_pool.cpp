// run_pool: a fixed set of threads taking the pieces of a study by index, one at a time.
#include <atomic>
#include <thread>
#include <vector>

#include "study/study.hpp"

namespace zelbaros::study {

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

}  // namespace zelbaros::study
