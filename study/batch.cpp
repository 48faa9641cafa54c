// batch: many case directories run as the zelbaros command runs them, on a thread pool.
#include <exception>

#include "report/report.hpp"
#include "study/study.hpp"

namespace zelbaros::study {

std::vector<BatchCase> batch(const std::vector<std::filesystem::path>& dirs, unsigned jobs,
                             Progress* progress, const BatchOptions& options) {
  std::vector<BatchCase> cases(dirs.size());
  run_pool(dirs.size(), jobs, [&](std::size_t i) {
    BatchCase& c = cases[i];  // this thread's own slot
    c.dir = dirs[i];
    const double t0 = now_seconds();
    try {
      zelbaros::ReportOptions opt;
      opt.keep_console = true;
      opt.write_log = true;
      opt.search = options.search;
      opt.thermal = options.thermal;
      if (options.report) report::add_report_files(opt);
      zelbaros::ReportRun run = zelbaros::write_reports(c.dir, opt);
      zelbaros::RunResult& r = run.result;
      c.status = run.status;
      c.log = run.log;
      c.seconds = now_seconds() - t0;
      c.passes = r.passes.empty() ? 0 : r.passes.back().ITERG;
      c.bearings = std::move(r.bearings);
      for (zelbaros::BearingResult& b : c.bearings) b.segments.clear();
      c.message = run.message;
      // The name, for the summary (only a case whose name the reader
      // accepted has a log); the speed, the support nodes and the film
      // floors of the case, for the comparison.
      if (!c.log.empty()) {
        c.NAZWA = run.data.NAZWA;
        c.OBR = run.data.OBR;
        for (const zelbaros::Support& sp : run.data.supports) {
          c.nodes.push_back(sp.NWP);
          c.HLIM.push_back(sp.bearing.HLIM);
        }
      }
    } catch (const std::exception& e) {
      c.status = zelbaros::Status::Refused;
      c.message = e.what();
      c.seconds = now_seconds() - t0;
    }
    while (!c.message.empty() && (c.message.back() == '\n' || c.message.back() == ' '))
      c.message.pop_back();
    c.message.erase(0, c.message.find_first_not_of(" \n"));
    if (progress != nullptr) progress->done(c.status != zelbaros::Status::Finished);
  });
  return cases;
}

}  // namespace zelbaros::study
