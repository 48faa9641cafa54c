// The eigen step of the rotor dynamics against the static solution it
// stands on: the three-support example at its speed (static run in memory;
// model and modes from that run), and a rotor of 60 elements on two
// cross-coupled bearings (model and modes, and the unbalance response).
#include <benchmark/benchmark.h>

#include <cmath>

#include "dynamics/dynamics.hpp"
#include "tests/support/examples.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

namespace zd = zelbaros::dynamics;

zelbaros::CaseData three_supports() {
  return zelbaros::read_case(zelbaros::test_support::example_dir("three_supports")).data;
}

void static_solution(benchmark::State& state) {
  const zelbaros::CaseData c = three_supports();
  for (auto _ : state) benchmark::DoNotOptimize(zelbaros::run(c, {nullptr, false}));
}
BENCHMARK(static_solution)->Unit(benchmark::kMillisecond);

void eigen_step(benchmark::State& state) {
  const zelbaros::CaseData c = three_supports();
  const zelbaros::RunResult r = zelbaros::run(c, {nullptr, false});
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const zd::RotorModel m = zd::form_rotor(c, r);
    benchmark::DoNotOptimize(zd::damped_modes(m, count));
  }
}
BENCHMARK(eigen_step)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// A stepped steel shaft of 60 elements, 1.8 m, with three discs, on two
// bearings with cross-coupled coefficients of a loaded plain bearing.
zd::RotorModel rotor60() {
  std::vector<zd::BeamSection> el;
  for (int e = 0; e < 60; ++e) {
    const double D = (e >= 20 && e < 40) ? 0.12 : 0.09;
    el.push_back({0.03, D, 0.0, D, 0.0});
  }
  zd::RotorModel m = zd::form_shaft(el, 2.1e11, 7850.0, 0.3, true);
  for (int node : {15, 31, 47}) zd::add_disc(m, {node, 40.0, 0.4, 0.8});
  for (int node : {4, 58})
    zd::add_support(m, {node, 3.2e8, 2.1e8, -1.4e8, 4.5e8, 4.1e5, 1.1e5, 1.1e5, 7.3e5});
  return m;
}

void eigen_step_60_elements(benchmark::State& state) {
  zd::RotorModel m = rotor60();
  m.speed_rpm = 6000.0;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(zd::damped_modes(m, count));
}
BENCHMARK(eigen_step_60_elements)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void unbalance_60_elements(benchmark::State& state) {
  zd::RotorModel m = rotor60();
  m.speed_rpm = 6000.0;
  for (auto _ : state) benchmark::DoNotOptimize(zd::unbalance_response(m, {{31, 1e-4, 0.0}}));
}
BENCHMARK(unbalance_60_elements)->Unit(benchmark::kMillisecond);

}  // namespace
