// submit: the array of a job directory (or some of its tasks) and the follow-up step after it.
#include <cstdio>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

int submit(const std::filesystem::path& jobdir, const Manifest& m,
           const std::vector<std::size_t>& tasks) {
  std::vector<std::string> args;
  if (!tasks.empty()) args.push_back("--array=" + array_text(tasks));  // overrides the script's
  args.push_back((jobdir / "job.sh").string());
  std::string array_id;
  if (std::string e = sbatch(args, array_id); !e.empty()) {
    std::fprintf(stderr, "zelbaros %s: %s\n", m.kind.c_str(), e.c_str());
    return 1;
  }
  // The follow-up collects once every task has ended, however it ended.
  std::string collect_id;
  if (std::string e = sbatch({"--dependency=afterany:" + array_id, (jobdir / "collect.sh").string()},
                             collect_id);
      !e.empty()) {
    std::printf("%s\n", array_id.c_str());
    std::fprintf(stderr,
                 "zelbaros %s: the array is job %s, but its follow-up step was not submitted: %s\n"
                 "run `zelbaros collect JOBDIR` once the array has ended\n",
                 m.kind.c_str(), array_id.c_str(), e.c_str());
    return 1;
  }
  std::printf("%s\n", array_id.c_str());
  std::fprintf(stderr, "submitted job %s (tasks %s), collect step job %s\n", array_id.c_str(),
               tasks.empty() ? ("0-" + std::to_string(m.tasks() - 1)).c_str()
                             : array_text(tasks).c_str(),
               collect_id.c_str());
  return 0;
}

}  // namespace zelbaros::cluster
