// collect: the parts of a job directory put together in the manifest's order, with the tasks missing.
#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

Collected collect(const std::filesystem::path& jobdir, const Manifest& m, std::size_t supports) {
  Collected out;
  for (std::size_t t = 0; t < m.tasks(); ++t) {
    std::string why;
    if (m.kind == "sweep") {
      std::vector<study::SweepPoint> points;
      why = read_part(part_file(jobdir, t), m, t, supports, points);
      for (study::SweepPoint& p : points) {
        out.task_seconds += p.seconds;
        out.points.push_back(std::move(p));
      }
    } else {
      std::vector<study::BatchCase> cases;
      why = read_part(part_file(jobdir, t), m, t, cases);
      for (study::BatchCase& c : cases) {
        out.task_seconds += c.seconds;
        out.cases.push_back(std::move(c));
      }
    }
    if (why.empty()) continue;
    // A task that failed, and so left no part, said why in its .failed file.
    std::string said;
    bool absent = false;
    if (why == "no part" &&
        read_job_file(failed_file(jobdir, t), kMaxFailedBytes, said, absent).empty()) {
      while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
      why = "failed: " + said;
    } else if (why == "no part") {
      why = "no part: not run yet, still running, or ended before writing it (see logs/task-" +
            std::to_string(t) + ".log)";
    }
    out.missing.push_back(t);
    out.why.push_back(why);
  }
  return out;
}

}  // namespace zelbaros::cluster
