// sweep: a case at many speeds, each point an independent run on a thread of the pool.
#include <exception>
#include <new>

#include "study/study.hpp"

namespace study {

std::vector<SweepPoint> sweep(const zelbaros::CaseData& data, const std::vector<double>& speeds,
                              const SweepOptions& options) {
  std::vector<SweepPoint> points(speeds.size());
  run_pool(speeds.size(), options.jobs, [&](std::size_t i) {
    SweepPoint& pt = points[i];  // this thread's own slot
    pt.OBR = speeds[i];
    const double t0 = now_seconds();
    try {
      zelbaros::CaseData copy = data;
      copy.OBR = speeds[i];
      if (options.keep.empty()) {
        zelbaros::RunOptions ro;
        ro.keep_fields = false;
        pt.result = zelbaros::run(copy, ro);
      } else {
        std::string console;
        zelbaros::ReportOptions ro;
        ro.notice = options.notice;
        ro.console_text = &console;
        ro.result = &pt.result;
        const std::filesystem::path dir = options.keep / speed_label(speeds[i]);
        const zelbaros::Status s = zelbaros::write_reports(copy, dir, ro);
        if (s == zelbaros::Status::Refused && pt.result.status != zelbaros::Status::Refused) {
          pt.result.status = s;
          pt.result.stop.message = console;  // the file that could not be made
        }
        FILE* log = std::fopen((dir / (copy.NAZWA + ".LOG")).c_str(), "wb");
        if (log != nullptr) {
          std::fwrite(console.data(), 1, console.size(), log);
          std::fclose(log);
        }
      }
    } catch (const std::exception& e) {
      pt.result = thrown_result(e);
    }
    pt.seconds = now_seconds() - t0;
    if (options.progress != nullptr)
      options.progress->done(pt.result.status != zelbaros::Status::Finished);
  });
  return points;
}

}  // namespace study
