// The summaries of studies on standard output: a sweep's points, a batch's cases.
#include <algorithm>
#include <cstdio>

#include "cli/cli.hpp"
#include "study/study.hpp"

namespace zelbaros::cli {

// print_sweep_table: the summary of a sweep's points on standard output, one line per speed.
std::string print_sweep_table(const std::vector<study::SweepPoint>& points) {
  std::size_t counts[3] = {0, 0, 0};
  std::printf("%14s  %-8s  %6s  %s\n", "speed [rev/min]", "outcome", "passes", "message");
  for (const study::SweepPoint& pt : points) {
    const int passes = pt.result.passes.empty() ? 0 : pt.result.passes.back().ITERG;
    std::string msg;
    if (pt.result.status != zelbaros::Status::Finished) {
      msg = pt.result.stop.message;
      for (char& ch : msg)
        if (ch == '\n') ch = ' ';
      while (!msg.empty() && msg.back() == ' ') msg.pop_back();
    }
    std::printf("%15s  %-8s  %6d  %s\n", study::speed_label(pt.OBR).c_str(),
                zelbaros::status_name(pt.result.status), passes, msg.c_str());
    ++counts[zelbaros::exit_status(pt.result.status)];  // finished, refused (and out of memory), stopped
  }
  // The gaps of the tables, where a reader would not look for them: an
  // interpolation across one of these speeds has no data behind it.
  const std::size_t stopped = points.size() - counts[0];
  if (stopped > 0) {
    const std::string list = study::stopped_speeds(points);
    std::fflush(stdout);
    std::fprintf(stderr,
                 "zelbaros: %zu of %zu speeds did not finish: %s rev/min. Their rows in the "
                 "tables have no numbers; do not interpolate the coefficients across them.\n",
                 stopped, points.size(), list.c_str());
  }
  std::string s = std::to_string(points.size()) + " speeds: " + std::to_string(counts[0]) +
                  " finished, " + std::to_string(counts[2]) + " stopped";
  if (counts[1] > 0) s += ", " + std::to_string(counts[1]) + " refused";
  return s;
}

// print_batch_table: the summary of a batch's cases on standard output, one line per case.
zelbaros::Status print_batch_table(const std::vector<std::string>& given,
                                   const std::vector<study::BatchCase>& rows,
                                   std::size_t counts[3]) {
  std::size_t width = 4;
  for (const std::string& d : given) width = std::max(width, d.size());
  width = std::min<std::size_t>(width, 60);
  std::printf("%-*s  %-8s  %-8s  %6s  %8s  %s\n", static_cast<int>(width), "case", "name",
              "outcome", "passes", "time [s]", "message");
  zelbaros::Status worst = zelbaros::Status::Finished;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const study::BatchCase& c = rows[i];
    worst = study::worst(worst, c.status);
    ++counts[zelbaros::exit_status(c.status)];  // finished, refused (and out of memory), stopped
    std::string msg = c.message;
    for (char& ch : msg)
      if (ch == '\n') ch = ' ';
    std::printf("%-*s  %-8s  %-8s  %6d  %8.3f  %s\n", static_cast<int>(width), given[i].c_str(),
                c.NAZWA.c_str(), zelbaros::status_name(c.status), c.passes, c.seconds, msg.c_str());
  }
  return worst;
}

}  // namespace zelbaros::cli
