// task_share: the points or cases of one array task.
#include <algorithm>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

Share task_share(const Manifest& m, std::size_t task) {
  const std::size_t n = m.items();
  const std::size_t first = std::min(n, task * m.chunk);
  return {first, std::min(n, first + m.chunk)};
}

}  // namespace zelbaros::cluster
