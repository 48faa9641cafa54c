// stopped_speeds: the speeds of a sweep that did not finish, as one line of text.
#include <algorithm>
#include <numeric>

#include "study/study.hpp"

namespace zelbaros::study {

std::string stopped_speeds(const std::vector<SweepPoint>& points) {
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points[a].OBR < points[b].OBR; });
  auto stopped = [&](std::size_t k) {
    return points[order[k]].result.status != zelbaros::Status::Finished;
  };
  std::string s;
  for (std::size_t k = 0; k < order.size();) {
    if (!stopped(k)) {
      ++k;
      continue;
    }
    std::size_t e = k;  // the run of neighbours that all stopped: k .. e
    while (e + 1 < order.size() && stopped(e + 1)) ++e;
    if (!s.empty()) s += ", ";
    if (e - k + 1 >= 3) {
      s += speed_label(points[order[k]].OBR) + " ... " + speed_label(points[order[e]].OBR) + " (" +
           std::to_string(e - k + 1) + " speeds)";
    } else {
      for (std::size_t i = k; i <= e; ++i)
        s += (i > k ? ", " : "") + speed_label(points[order[i]].OBR);
    }
    k = e + 1;
  }
  return s;
}

}  // namespace zelbaros::study
