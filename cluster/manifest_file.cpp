// manifest_file: where the files of a job directory live.
#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

std::filesystem::path manifest_file(const std::filesystem::path& jobdir) {
  return jobdir / "manifest.json";
}

// For example, task 3 gives JOBDIR/parts/task-3.json. The .failed file below shares the stem, so
// both outcomes of a task sit side by side.
std::filesystem::path part_file(const std::filesystem::path& jobdir, std::size_t task) {
  return jobdir / "parts" / ("task-" + std::to_string(task) + ".json");
}

std::filesystem::path failed_file(const std::filesystem::path& jobdir, std::size_t task) {
  return jobdir / "parts" / ("task-" + std::to_string(task) + ".failed");
}

std::filesystem::path snapshot_dir(const std::filesystem::path& jobdir) { return jobdir / "case"; }

}  // namespace zelbaros::cluster
