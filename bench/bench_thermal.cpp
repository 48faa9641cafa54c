// A run at the running temperature against the isoviscous run of the same
// case (examples/three_supports, in memory, no reports): the time of each,
// with the passes of the global loop and the film solutions (evaluations) as
// counters. The thermal run's time over the isoviscous one's is the cost of
// the coupling; the heat balance itself adds one film solution per bearing
// and pass.
#include <benchmark/benchmark.h>

#include "tests/support/examples.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

void three_supports(benchmark::State& state, bool thermal) {
  const zelbaros::ReadResult in = zelbaros::read_case(
      zelbaros::test_support::example_dir("three_supports"), zelbaros::Search::Standard, true);
  if (in.status != zelbaros::ReadStatus::Read) {
    state.SkipWithError("the case was refused");
    return;
  }
  zelbaros::RunOptions opt;
  opt.keep_fields = false;
  opt.thermal = thermal;
  zelbaros::RunResult r;
  for (auto _ : state) {
    r = zelbaros::run(in.data, opt);
    benchmark::DoNotOptimize(r);
  }
  if (r.status != zelbaros::Status::Finished) {
    state.SkipWithError("the run did not finish");
    return;
  }
  state.counters["passes"] = static_cast<double>(r.passes.back().ITERG);
  state.counters["evaluations"] = static_cast<double>(r.counters.evaluations);
  state.counters["sweeps"] = static_cast<double>(r.counters.sweeps);
}

BENCHMARK_CAPTURE(three_supports, isoviscous, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(three_supports, thermal, true)->Unit(benchmark::kMillisecond);

}  // namespace
