// The array tasks: the share of each, the list of tasks to run again, and one
// task run into its part file.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

// task_share: the points or cases of one array task.
Share task_share(const Manifest& m, std::size_t task) {
  const std::size_t n = m.items();
  // Each task takes up to chunk consecutive items, clamped to the item count n. With n = 10 and
  // chunk = 4, task 2 gets [8, 10) and task 3 gets [10, 10), which is empty.
  const std::size_t first = std::min(n, task * m.chunk);
  return {first, std::min(n, first + m.chunk)};
}

// parse_task_list: "all", "3", "1,4", "0-2,7": the array tasks to run again.
namespace {

bool number(std::string_view s, std::size_t& v) {
  // At most nine digits keeps every value below 10^9, so the parse cannot overflow. Both the empty
  // text and the whole-string check reject signs, blanks and trailing characters.
  if (s.empty() || s.size() > 9) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string parse_task_list(const std::string& text, std::size_t tasks,
                            std::vector<std::size_t>& out) {
  out.clear();
  // "all" is taken before the zero-task test, so for a job with no tasks it gives an empty list
  // and no error.
  if (text == "all") {
    for (std::size_t i = 0; i < tasks; ++i) out.push_back(i);
    return {};
  }
  if (tasks == 0) return "the job has no tasks";
  std::string_view rest = text;
  if (rest.empty()) return "the task list is empty";
  while (true) {
    const std::size_t comma = rest.find(',');
    // An empty item, such as the one left by "1,,2" or a trailing comma, reaches number() empty
    // and is refused.
    const std::string_view item = rest.substr(0, comma);
    const std::size_t dash = item.find('-');
    std::size_t a = 0, b = 0;
    // Without a dash the item is one task, and b is set to a. With a dash, both ends must be
    // numbers and FROM may not exceed TO, so "3-", "-3" and "5-2" are all refused.
    if (dash == std::string_view::npos ? !number(item, a) || !number(item, b = a)
                                       : !number(item.substr(0, dash), a) ||
                                             !number(item.substr(dash + 1), b) || b < a)
      return "'" + std::string(item) + "' in the task list '" + text +
             "' is not a task number or a range FROM-TO";
    // Because a <= b here, checking b alone bounds the whole range.
    if (b >= tasks)
      return "task " + std::to_string(b) + " does not exist: the job has tasks 0 to " +
             std::to_string(tasks - 1);
    for (std::size_t i = a; i <= b; ++i) out.push_back(i);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  // Overlapping items are merged: "3,1-3" gives 1, 2, 3 in order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return {};
}

// run_task: one array task: its share of the points or cases, into its own part file.
namespace {

int failed(const std::filesystem::path& jobdir, std::size_t task, const std::string& why) {
  std::fprintf(stderr, "zelbaros: task %zu failed: %s\n", task, why.c_str());
  (void)write_whole(failed_file(jobdir, task), why + "\n");
  return 1;
}

}  // namespace

int run_task(const std::filesystem::path& jobdir, const Manifest& m, std::size_t task,
             unsigned jobs, std::string (*problem)(const std::string& dir)) {
  const Share share = task_share(m, task);
  const double t0 = study::now_seconds();
  std::string text;
  std::size_t stopped = 0;
  // A sweep reads the case copied into the job directory, not the case directory itself.
  if (m.kind == "sweep") {
    const zelbaros::ReadResult in =
        zelbaros::read_case(snapshot_dir(jobdir), zelbaros::Search::Standard, m.thermal);
    if (in.status != zelbaros::ReadStatus::Read)
      return failed(jobdir, task, "the case copied into the job directory is refused: " + in.refusal);
    // The share bounds index m.speeds directly, so this task runs only its slice of the speeds.
    const std::vector<double> speeds(m.speeds.begin() + share.first, m.speeds.begin() + share.last);
    study::SweepOptions opt;
    opt.jobs = jobs;
    opt.search = m.search;
    opt.report = m.report;
    opt.continuation = m.continuation;
    opt.thermal = m.thermal;
    if (m.keep) opt.keep = m.case_dir / "WYN" / "sweep";
    const std::vector<study::SweepPoint> points = study::sweep(in.data, speeds, opt);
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
        study::batch(dirs, jobs, nullptr, {m.search, m.report, m.thermal});
    for (std::size_t k = 0; k < ran.size(); ++k) cases[slot[k]] = ran[k];
    for (const study::BatchCase& c : cases)
      if (c.status != zelbaros::Status::Finished) ++stopped;
    text = part_text(m, task, cases);
  }
  // The part file is written before the stale failed file is removed.
  if (std::string e = write_whole(part_file(jobdir, task), text); !e.empty())
    return failed(jobdir, task, e);
  std::error_code ec;
  // This removes any failed file left by an earlier attempt. A missing file only sets ec, which is
  // ignored.
  std::filesystem::remove(failed_file(jobdir, task), ec);
  // The first item is shown 1-based: share [8, 10) of 10 prints "9 to 10 of 10".
  std::printf("task %zu: %s %zu to %zu of %zu, %zu not finished, %.3f s\n", task,
              m.kind == "sweep" ? "points" : "cases", share.first + 1, share.last, m.items(),
              stopped, study::now_seconds() - t0);
  return 0;
}

}  // namespace zelbaros::cluster
