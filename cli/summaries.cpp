// The summaries of studies on standard output, each made by one function for
// the local run and for collect: a sweep's points (with its tables written
// first), a batch's cases; a run's heat balances.
#include <algorithm>
#include <cstdio>

#include "cli/cli.hpp"
#include "study/study.hpp"

namespace zelbaros::cli {

// finish_sweep: a sweep's tables, then its summary on standard output, one line per speed.
int finish_sweep(std::string_view command, const std::filesystem::path& wyn,
                 const zelbaros::CaseData& data, const std::vector<study::SweepPoint>& points,
                 const std::string& work, const std::string& tag) {
  // A failed table write keeps Refused here, and that status wins over the points' outcomes at the
  // end.
  int status = 0;
  std::vector<std::filesystem::path> replaced;
  // The tables come before the summary; `replaced` gathers the earlier files this write overwrote,
  // which draws only a warning and not a failure.
  if (std::string e = study::write_sweep_tables(wyn, data, points, tag, &replaced); !e.empty()) {
    std::fprintf(stderr, "zelbaros %.*s: %s\n", static_cast<int>(command.size()), command.data(),
                 e.c_str());
    status = zelbaros::exit_status(zelbaros::Status::Refused);
  } else if (!replaced.empty()) {
    std::fprintf(stderr, "zelbaros %.*s: replaced the earlier %s (--tag NAME keeps studies apart)\n",
                 static_cast<int>(command.size()), command.data(),
                 study::replaced_text(replaced).c_str());
  }
  // Indexed by the exit status of each outcome: 0 finished, 1 refused (or out of memory), 2
  // stopped.
  std::size_t counts[3] = {0, 0, 0};
  zelbaros::Status worst = zelbaros::Status::Finished;
  std::printf("%14s  %-8s  %6s  %s\n", "speed [rev/min]", "outcome", "passes", "message");
  for (const study::SweepPoint& pt : points) {
    // The pass count is ITERG of the last pass, or 0 when the run made no pass.
    const int passes = pt.result.passes.empty() ? 0 : pt.result.passes.back().ITERG;
    std::string msg;
    // Only a point that did not finish shows its stop message; newlines become spaces and trailing
    // spaces are dropped so that each speed stays on one line.
    if (pt.result.status != zelbaros::Status::Finished) {
      msg = pt.result.stop.message;
      for (char& ch : msg)
        if (ch == '\n') ch = ' ';
      while (!msg.empty() && msg.back() == ' ') msg.pop_back();
    }
    std::printf("%15s  %-8s  %6d  %s\n", study::speed_label(pt.OBR).c_str(),
                zelbaros::status_name(pt.result.status), passes, msg.c_str());
    ++counts[zelbaros::exit_status(pt.result.status)];  // finished, refused (and out of memory), stopped
    // `worst` keeps the gravest status seen so far; it sets the exit status when the tables were
    // written.
    worst = study::worst(worst, pt.result.status);
  }
  // The gaps of the tables, where a reader would not look for them: an
  // interpolation across one of these speeds has no data behind it.
  const std::size_t stopped = points.size() - counts[0];
  if (stopped > 0) {
    const std::string list = study::stopped_speeds(points);
    // Standard output is flushed first so that the rows already printed come before this warning
    // when both streams go to one place.
    std::fflush(stdout);
    std::fprintf(stderr,
                 "zelbaros: %zu of %zu speeds did not finish: %s rev/min. Their rows in the "
                 "tables have no numbers; do not interpolate the coefficients across them.\n",
                 stopped, points.size(), list.c_str());
    std::size_t helped = 0;
    // Each point adds what newton_may_help returns for it; the advice appears only when that total
    // is above zero.
    for (const study::SweepPoint& pt : points) helped += study::newton_may_help(pt.result);
    if (helped > 0) std::fprintf(stderr, "zelbaros: %s\n", study::newton_advice(helped).c_str());
  }
  std::printf("%zu speeds: %zu finished, %zu stopped", points.size(), counts[0], counts[2]);
  if (counts[1] > 0) std::printf(", %zu refused", counts[1]);
  std::printf("; %s\n", work.c_str());
  const std::string stem = study::study_stem(wyn, data.NAZWA, tag).string();
  std::printf("tables: %s.sweep.csv, %s.sweep.json, %s.sweep.html\n", stem.c_str(), stem.c_str(),
              stem.c_str());
  // A table failure's status wins; otherwise the worst point decides, so a sweep in which every
  // point finished returns exit_status(Finished).
  return status != 0 ? status : zelbaros::exit_status(worst);
}

// print_batch_summary: a batch's cases on standard output, one line per case, and their counts.
zelbaros::Status print_batch_summary(const std::vector<std::string>& given,
                                     const std::vector<study::BatchCase>& rows,
                                     const std::string& work) {
  // The case column is at least 4 wide (the header "case"), as wide as the longest given
  // directory, but at most 60; a longer name pushes the later columns right instead of being cut.
  std::size_t width = 4;
  for (const std::string& d : given) width = std::max(width, d.size());
  width = std::min<std::size_t>(width, 60);
  std::printf("%-*s  %-8s  %-8s  %6s  %8s  %s\n", static_cast<int>(width), "case", "name",
              "outcome", "passes", "time [s]", "message");
  std::size_t counts[3] = {0, 0, 0};
  zelbaros::Status worst = zelbaros::Status::Finished;
  // `rows[i]` is printed beside `given[i]`, so `given` must hold an entry for each row, in the
  // same order.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const study::BatchCase& c = rows[i];
    worst = study::worst(worst, c.status);
    ++counts[zelbaros::exit_status(c.status)];  // finished, refused (and out of memory), stopped
    std::string msg = c.message;
    // Newlines become spaces so that each case stays on one line; unlike the sweep's summary,
    // trailing spaces are kept.
    for (char& ch : msg)
      if (ch == '\n') ch = ' ';
    std::printf("%-*s  %-8s  %-8s  %6d  %8.3f  %s\n", static_cast<int>(width), given[i].c_str(),
                c.NAZWA.c_str(), zelbaros::status_name(c.status), c.passes, c.seconds, msg.c_str());
  }
  std::printf("%zu cases: %zu finished, %zu stopped, %zu refused; %s\n", rows.size(), counts[0],
              counts[2], counts[1], work.c_str());
  // The worst status itself is returned, not an exit status; the caller converts it.
  return worst;
}

void print_thermal_summary(const zelbaros::RunResult& r) {
  // Prints nothing unless the first bearing carries a thermal result; the loop below then reads
  // the thermal result of every bearing without checking it.
  if (r.bearings.empty() || !r.bearings.front().thermal.has_value()) return;
  const int passes = r.passes.empty() ? 0 : r.passes.back().ITERG;
  std::printf("\nThe bearings at their running temperature (adiabatic heat balance), "
              "%d passes:\n", passes);
  std::printf("%7s %8s %8s %8s %8s %11s %9s %10s %10s %10s %6s\n", "support", "T_in", "T_out",
              "T_eff", "rise", "viscosity", "friction", "inflow", "side flow", "supply",
              "passes");
  std::printf("%7s %8s %8s %8s %8s %11s %9s %10s %10s %10s %6s\n", "", "[C]", "[C]", "[C]",
              "[K]", "[Pa s]", "[kW]", "[l/min]", "[l/min]", "[l/min]", "");
  // 1 m^3/s is 1000 l/s, or 60000 l/min; a flow of 2.0e-5 m^3/s prints as 1.200. Friction is
  // divided by 1000 in the same way, from W to kW.
  constexpr double kLitresPerMinute = 60000.0;  // per m^3/s
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const zelbaros::BearingThermal& t = *r.bearings[s].thermal;
    std::printf("%7zu %8.2f %8.2f %8.2f %8.2f %11.5f %9.3f %10.3f %10.3f %10.3f %6d\n", s + 1,
                t.T_in, t.T_out, t.T_eff, t.delta_T, t.viscosity, t.friction / 1000.0,
                t.inflow * kLitresPerMinute, t.side_flow * kLitresPerMinute,
                t.supply_flow * kLitresPerMinute, t.passes);
  }
}

}  // namespace zelbaros::cli
