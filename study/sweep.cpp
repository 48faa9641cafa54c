// sweep: a case at many speeds, each point an independent run on a thread of the
// pool, or (continuation) one chain of runs, each from the previous one's positions.
#include <sys/stat.h>

#include <cerrno>
#include <exception>

#include "report/report.hpp"
#include "study/study.hpp"

namespace zelbaros::study {

namespace {

// The kept reports go into real folders of the case only: a symbolic link
// standing as the sweep's folder or a speed's is refused, never followed (it
// would carry the reports out of the case). Empty when both can be used; the
// folders missing are made on the way.
std::string link_in_the_way(const std::filesystem::path& keep, const std::filesystem::path& dir) {
  for (const std::filesystem::path& p : {keep, dir}) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 && errno == ENOENT) {
      (void)::mkdir(p.c_str(), 0777);  // what fails is said by the writer
      if (::lstat(p.c_str(), &st) != 0) return {};
    }
    if (S_ISLNK(st.st_mode))
      return "cannot keep the reports in " + p.string() +
             ": a symbolic link stands there, and the kept reports are never written through one";
  }
  return {};
}

// One point: `data` (the case with its start positions) at the point's speed.
void run_point(const zelbaros::CaseData& data, const SweepOptions& options, SweepPoint& pt) {
  if (options.control != nullptr && options.control->cancelled()) return;
  const double t0 = now_seconds();
  try {
    zelbaros::CaseData copy = data;
    copy.OBR = pt.OBR;
    if (options.keep.empty()) {
      zelbaros::RunOptions ro;
      ro.keep_fields = false;
      ro.search = options.search;
      ro.thermal = options.thermal;
      pt.result = zelbaros::run(copy, ro);
    } else {
      zelbaros::ReportOptions ro;
      ro.notice = options.notice;
      ro.keep_console = true;
      ro.write_log = true;
      ro.search = options.search;
      ro.thermal = options.thermal;
      if (options.report) report::add_report_files(ro);
      const std::filesystem::path dir = options.keep / speed_label(pt.OBR);
      if (std::string link = link_in_the_way(options.keep, dir); !link.empty()) {
        pt.result = {};
        pt.result.status = zelbaros::Status::Refused;
        pt.result.stop.message = std::move(link);
        pt.seconds = now_seconds() - t0;
        if (options.progress != nullptr) options.progress->done(true);
        return;
      }
      zelbaros::ReportRun run = zelbaros::write_reports(copy, dir, ro);
      pt.result = std::move(run.result);
      if (run.status == zelbaros::Status::Refused && pt.result.status != zelbaros::Status::Refused) {
        pt.result.status = run.status;
        pt.result.stop = {};
        pt.result.stop.message = run.message;  // the file that could not be made
      }
      for (zelbaros::BearingResult& b : pt.result.bearings) b.segments = {};  // not kept
    }
  } catch (const std::exception& e) {
    pt.result = thrown_result(e);
  }
  pt.seconds = now_seconds() - t0;
  if (options.progress != nullptr)
    options.progress->done(pt.result.status != zelbaros::Status::Finished);
  if (options.control != nullptr) ++options.control->done;
}

}  // namespace

std::vector<SweepPoint> sweep(const zelbaros::CaseData& data, const std::vector<double>& speeds,
                              const SweepOptions& options) {
  std::vector<SweepPoint> points(speeds.size());
  for (std::size_t i = 0; i < speeds.size(); ++i) points[i].OBR = speeds[i];
  if (!options.continuation) {
    run_pool(speeds.size(), options.jobs, [&](std::size_t i) {
      run_point(data, options, points[i]);  // this thread's own slot
    });
    return points;
  }
  // One chain in the order of the speeds: the start positions of the next
  // point are the journal positions of the last point that finished.
  zelbaros::CaseData start = data;
  double from = 0.0;
  for (SweepPoint& pt : points) {
    pt.start_OBR = from;
    run_point(start, options, pt);
    const zelbaros::RunResult& r = pt.result;
    if (r.status != zelbaros::Status::Finished || r.bearings.size() != start.supports.size())
      continue;
    for (std::size_t s = 0; s < start.supports.size(); ++s) {
      start.supports[s].EPS0 = r.bearings[s].EPS;
      start.supports[s].GAM0 = r.bearings[s].chi.GAM;  // degrees, as .EPP holds it
    }
    from = pt.OBR;
  }
  return points;
}

}  // namespace zelbaros::study
