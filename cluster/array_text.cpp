// array_text: a list of tasks as sbatch's --array option takes it, runs joined: "0-3,7".
#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

std::string array_text(const std::vector<std::size_t>& tasks) {
  std::string t;
  for (std::size_t i = 0; i < tasks.size();) {
    std::size_t j = i;
    while (j + 1 < tasks.size() && tasks[j + 1] == tasks[j] + 1) ++j;
    if (!t.empty()) t += ',';
    t += std::to_string(tasks[i]);
    if (j > i) t += '-' + std::to_string(tasks[j]);
    i = j + 1;
  }
  return t;
}

}  // namespace zelbaros::cluster
