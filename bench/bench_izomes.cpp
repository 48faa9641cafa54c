// Time of one bearing equilibrium search (izomes) from a cold start,
// EPS = 0.1 and GAM = 270 degrees, under a downward load of about one force
// scale, on a grid of 72 x 8 divisions per segment: a plain 360-degree
// bearing and a two-lobe bearing whose lobe centres are offset by half the
// clearance. The map records of the search are formed as the program forms
// them and dropped. Counters: film evaluations and pressure sweeps per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bearing/bearing.hpp"
#include "driver/driver.hpp"
#include "tests/support/bearing_file.hpp"
#include "tests/support/ending.hpp"
#include "tests/support/records.hpp"

namespace {

using namespace zelbaros::test_support;

constexpr double kObr = 3000.0;
constexpr double kLoad = 15000.0;  // [N]; the force scale of the bearing is 15708 N

// D = LB = 0.1 m, C = 0.1 mm, supply pressure 1 bar; the search settings
// NZ ACC IMAX DEPS TOLW ISOM TOLG ITGMAX RELAX = 8 1E-5 2000 0.1 1E-3 60 0.2 40 1.
zelbaros::BearingData bearing(bool two_lobe) {
  zelbaros::BearingData b = plain_bearing();
  b.PZ = 1.0E5;
  b.ACC = 1.0E-5;
  b.IMAX = 2000;
  b.ISOM = 60;
  b.TOLG = 0.2;
  b.ITGMAX = 40;
  if (two_lobe) {
    b.NSEG = 2;
    b.seg[0] = {10.0, 170.0, 0.0, -0.5, 72};
    b.seg[1] = {190.0, 350.0, 0.0, 0.5, 72};
  }
  return b;
}

void BM_izomes(benchmark::State& state, bool two_lobe) {
  const zelbaros::BearingData data = bearing(two_lobe);
  zelbaros::bearing::Bearing B;
  zelbaros::bearing::dane(data, kObr, B);
  zelbaros::driver::Files files;  // closed: records are formed and dropped
  const std::string notice;
  zelbaros::driver::ReportObserver observer(files, notice);
  zelbaros::bearing::Workspace ws;
  ws.observer = &observer;
  const double deg = 4 * std::atan(1.0) / 180;
  double EPS = 0.0, GAM = 0.0;
  long long evaluations = 0, sweeps = 0;
  for (auto _ : state) {
    double X0 = 0.0, Y0 = 0.0, C = 0.0;
    zelbaros::bearing::Film FILM;
    EPS = 0.1;
    GAM = 270 * deg;
    const long long e0 = ws.evaluations, s0 = ws.sweeps;
    const Ending end = ending_of(
        [&] { zelbaros::bearing::izomes(ws, B, 1, 0, 0.0, -kLoad, X0, Y0, C, EPS, GAM, FILM); });
    if (end != returned()) {
      state.SkipWithError("the search stopped the run");
      break;
    }
    evaluations = ws.evaluations - e0;
    sweeps = ws.sweeps - s0;
    benchmark::DoNotOptimize(FILM);
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
  state.counters["sweeps"] = static_cast<double>(sweeps);
  state.counters["EPS"] = EPS;
  state.counters["GAM_deg"] = GAM / deg;
}

BENCHMARK_CAPTURE(BM_izomes, plain_360, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_izomes, two_lobe_offset, true)->Unit(benchmark::kMillisecond);

}  // namespace
