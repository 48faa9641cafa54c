// A 64-speed sweep of examples/three_supports on 1 and on 8 threads, against
// 64 single runs one after another in one process (the same speeds, each a
// zelbaros::run of a copy of the case, pressure fields not kept); and the
// dynamics of the same case at 100 speeds (1000 ... 20800 rev/min by 200, the
// Newton search, where every speed finishes) on 1 and on 8 threads; and the
// undamped critical speed map of a 60-element rotor on 8 threads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "study/study.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

namespace fs = std::filesystem;

constexpr int kPoints = 64;

// The case and the 64 speeds (2000 ... 5150 rev/min by 50).
struct Sweep64 {
  zelbaros::CaseData data;
  std::vector<double> speeds;
  bool ok = false;
  Sweep64() {
    ScratchDir dir;
    copy_example("three_supports", dir.path());
    const zelbaros::ReadResult in = zelbaros::read_case(dir.path());
    ok = in.status == zelbaros::ReadStatus::Read;
    data = in.data;
    for (int i = 0; i < kPoints; ++i) speeds.push_back(2000.0 + 50.0 * i);
  }
};

const Sweep64& sweep64() {
  static const Sweep64 s;
  return s;
}

void sweep_threads(benchmark::State& state) {
  const Sweep64& s = sweep64();
  if (!s.ok) {
    state.SkipWithError("the case was refused");
    return;
  }
  zelbaros::study::SweepOptions opt;
  opt.jobs = static_cast<unsigned>(state.range(0));
  std::size_t stopped = 0;
  for (auto _ : state) {
    const std::vector<zelbaros::study::SweepPoint> points = zelbaros::study::sweep(s.data, s.speeds, opt);
    stopped = 0;
    for (const zelbaros::study::SweepPoint& p : points)
      if (p.result.status != zelbaros::Status::Finished) ++stopped;
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["stopped"] = static_cast<double>(stopped);
}

void single_runs(benchmark::State& state) {
  const Sweep64& s = sweep64();
  if (!s.ok) {
    state.SkipWithError("the case was refused");
    return;
  }
  for (auto _ : state) {
    for (double obr : s.speeds) {
      zelbaros::CaseData c = s.data;
      c.OBR = obr;
      zelbaros::RunResult r = zelbaros::run(c, {nullptr, false});
      benchmark::DoNotOptimize(r.bearings.data());
    }
  }
}

void dynamics_threads(benchmark::State& state) {
  const Sweep64& s = sweep64();
  if (!s.ok) {
    state.SkipWithError("the case was refused");
    return;
  }
  std::vector<double> speeds;
  for (int i = 0; i < 100; ++i) speeds.push_back(1000.0 + 200.0 * i);
  zelbaros::study::DynamicsOptions opt;
  opt.jobs = static_cast<unsigned>(state.range(0));
  opt.search = zelbaros::Search::Newton;
  for (auto _ : state) {
    const zelbaros::study::DynamicsStudy st = zelbaros::study::dynamics_study(s.data, speeds, opt);
    benchmark::DoNotOptimize(st.points.data());
  }
}

// The map of a stepped steel shaft of 60 elements, 1.8 m, with three discs,
// on two supports: four modes at the map's 51 stiffnesses.
void critical_map_60_elements(benchmark::State& state) {
  namespace zd = zelbaros::dynamics;
  std::vector<zd::BeamSection> el;
  for (int e = 0; e < 60; ++e) {
    const double D = (e >= 20 && e < 40) ? 0.12 : 0.09;
    el.push_back({0.03, D, 0.0, D, 0.0});
  }
  zd::RotorModel m = zd::form_shaft(el, 2.1e11, 7850.0, 0.3, true);
  for (int node : {15, 31, 47}) zd::add_disc(m, {node, 40.0, 0.4, 0.8});
  const std::vector<double> k = zelbaros::study::map_stiffnesses({3.2e8, 4.5e8});
  for (auto _ : state)
    benchmark::DoNotOptimize(zelbaros::study::critical_map(m, {4, 58}, k, 4, 8).speeds_rpm.data());
}

BENCHMARK(sweep_threads)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(critical_map_60_elements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(dynamics_threads)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(single_runs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
