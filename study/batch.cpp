// batch: many case directories run as the zelbaros command runs them, on a thread pool.
#include <exception>
#include <fstream>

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
      opt.search = options.search;
      opt.report = options.report;
      c.status = zelbaros::write_reports(c.dir, opt);
      c.seconds = now_seconds() - t0;
      c.passes = r.passes.empty() ? 0 : r.passes.back().ITERG;
      c.bearings = std::move(r.bearings);
      for (zelbaros::BearingResult& b : c.bearings) b.segments.clear();
      if (c.status == zelbaros::Status::Stopped) c.message = r.stop.message;
      // The name, for the log: only one that the reader accepted (a refused
      // name could point outside WYN/).
      const zelbaros::ReadResult in = zelbaros::read_case(c.dir);
      if (c.status == zelbaros::Status::Refused) c.message = in.refusal.empty() ? console : in.refusal;
      if (in.status == zelbaros::Status::Finished || in.past_results) {
        c.NAZWA = in.data.NAZWA;
        c.OBR = in.data.OBR;
        for (const zelbaros::Support& sp : in.data.supports) {
          c.nodes.push_back(sp.NWP);
          c.HLIM.push_back(sp.bearing.HLIM);
        }
        std::error_code ec;
        std::filesystem::create_directories(c.dir / "WYN", ec);
        const std::filesystem::path log = c.dir / "WYN" / (c.NAZWA + ".LOG");
        std::ofstream f(log, std::ios::binary);
        f << console;
        f.close();
        if (f) c.log = log;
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
