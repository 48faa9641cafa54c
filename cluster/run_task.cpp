// run_task: one array task: its share of the points or cases, into its own part file.
#include <cstdio>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

namespace {

// Reports to stderr and writes the reason into the task's failed file, ignoring whether that write
// succeeds; returns exit code 1.
int failed(const std::filesystem::path& jobdir, std::size_t task, const std::string& why) {
  std::fprintf(stderr, "zelbaros: task %zu failed: %s\n", task, why.c_str());
  (void)write_whole(failed_file(jobdir, task), why + "\n");
  return 1;
}

}  // namespace

// Returns the process exit code; problem gives an empty string for a usable case directory, or the
// reason it cannot be used.
int run_task(const std::filesystem::path& jobdir, const Manifest& m, std::size_t task,
             unsigned jobs, std::string (*problem)(const std::string& dir)) {
  const Share share = task_share(m, task);
  const double t0 = study::now_seconds();
  std::string text;
  std::size_t stopped = 0;
  if (m.kind == "sweep") {
    // A sweep reads its case from the copy in the job directory, not from m.case_dir.
    const zelbaros::ReadResult in = zelbaros::read_case(snapshot_dir(jobdir));
    if (in.status != zelbaros::ReadStatus::Read)
      return failed(jobdir, task, "the case copied into the job directory is refused: " + in.refusal);
    // The speeds in the half-open range from share.first to share.last.
    const std::vector<double> speeds(m.speeds.begin() + share.first, m.speeds.begin() + share.last);
    study::SweepOptions opt;
    opt.jobs = jobs;
    opt.search = m.search;
    opt.report = m.report;
    opt.continuation = m.continuation;
    if (m.keep) opt.keep = m.case_dir / "WYN" / "sweep";
    const std::vector<study::SweepPoint> points = study::sweep(in.data, speeds, opt);
    // Points not finished are only counted for the summary line; the task still exits 0.
    for (const study::SweepPoint& p : points)
      if (p.result.status != zelbaros::Status::Finished) ++stopped;
    text = part_text(m, task, points);
  } else {
    // As the local batch: an unusable directory is refused without a run.
    std::vector<study::BatchCase> cases(share.last - share.first);
    std::vector<std::filesystem::path> dirs;
    std::vector<std::size_t> slot;
    for (std::size_t i = share.first; i < share.last; ++i) {
      const std::string p = problem(m.cases[i].string());
      if (p.empty()) {
        dirs.push_back(m.cases[i]);
        slot.push_back(i - share.first);
      } else {
        study::BatchCase& c = cases[i - share.first];
        c.dir = m.cases[i];
        c.status = zelbaros::Status::Refused;
        c.message = "cannot use the case directory: " + p;
      }
    }
    const std::vector<study::BatchCase> ran =
        study::batch(dirs, jobs, nullptr, {m.search, m.report});
    for (std::size_t k = 0; k < ran.size(); ++k) cases[slot[k]] = ran[k];
    for (const study::BatchCase& c : cases)
      if (c.status != zelbaros::Status::Finished) ++stopped;
    text = part_text(m, task, cases);
  }
  // The part is written only after every item has run; if writing fails, the task leaves a failed
  // file instead.
  if (std::string e = write_whole(part_file(jobdir, task), text); !e.empty())
    return failed(jobdir, task, e);
  std::error_code ec;
  // Removes a failed file left by an earlier run of this task; the error_code form does not throw
  // when there is none.
  std::filesystem::remove(failed_file(jobdir, task), ec);
  // The range is printed one-based: a share from 0 to 5 prints "1 to 5".
  std::printf("task %zu: %s %zu to %zu of %zu, %zu not finished, %.3f s\n", task,
              m.kind == "sweep" ? "points" : "cases", share.first + 1, share.last, m.items(),
              stopped, study::now_seconds() - t0);
  return 0;
}

}  // namespace zelbaros::cluster
