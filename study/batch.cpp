// batch: many case directories run as the zelbaros command runs them, on a thread pool.
#include <exception>

#include "study/study.hpp"

namespace study {

std::vector<BatchCase> batch(const std::vector<std::filesystem::path>& dirs, unsigned jobs,
                             Progress* progress, const BatchOptions& options) {
  std::vector<BatchCase> cases(dirs.size());
  run_pool(dirs.size(), jobs, [&](std::size_t i) {
    BatchCase& c = cases[i];  // this thread's own slot
    c.dir = dirs[i];
    const double t0 = now_seconds();
    try {
      std::string console;
      zelbaros::RunResult r;
      zelbaros::ReportOptions opt;
      opt.console_text = &console;
      opt.result = &r;
      opt.log = &c.log;
      opt.search = options.search;
      opt.report = options.report;
      c.status = zelbaros::write_reports(c.dir, opt);
      c.seconds = now_seconds() - t0;
      c.passes = r.passes.empty() ? 0 : r.passes.back().ITERG;
      c.bearings = std::move(r.bearings);
      for (zelbaros::BearingResult& b : c.bearings) b.segments.clear();
      if (c.status == zelbaros::Status::Stopped) c.message = r.stop.message;
      if (c.status == zelbaros::Status::Refused) c.message = last_record(console);
      // The name, for the summary: that of the log (only a name that the
      // reader accepted has one); the speed, the support nodes and the film
      // floors of the case, for the comparison.
      if (!c.log.empty()) {
        const std::string file = c.log.filename().string();
        c.NAZWA = file.substr(0, file.size() - 4);
        const zelbaros::ReadResult in = zelbaros::read_case(c.dir);
        c.OBR = in.data.OBR;
        for (const zelbaros::Support& sp : in.data.supports) {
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

}  // namespace study
