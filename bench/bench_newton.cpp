// The two bearing searches on whole runs of every example (and of the demo at
// 9000 rev/min, where only the Newton search finishes): time of a run in
// memory, and its film evaluations and pressure sweeps.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tests/support/examples.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

void run_search(benchmark::State& state, const char* name, zelbaros::Search search, double obr) {
  const zelbaros::ReadResult in =
      zelbaros::read_case(zelbaros::test_support::example_dir(name));
  if (in.status != zelbaros::ReadStatus::Read) {
    state.SkipWithError("the case was refused");
    return;
  }
  zelbaros::CaseData data = in.data;
  if (obr != 0.0) data.OBR = obr;
  zelbaros::RunOptions opt;
  opt.keep_fields = false;
  opt.search = search;
  zelbaros::Counters c;
  int status = 0;
  for (auto _ : state) {
    const zelbaros::RunResult r = zelbaros::run(data, opt);
    c = r.counters;
    status = static_cast<int>(r.status);
  }
  state.counters["status"] = status;
  state.counters["evaluations"] = static_cast<double>(c.evaluations);
  state.counters["sweeps"] = static_cast<double>(c.sweeps);
}

using zelbaros::Search;
#define BOTH(name, obr)                                                                        \
  BENCHMARK_CAPTURE(run_search, name##_standard, #name, Search::Standard, obr)                 \
      ->Unit(benchmark::kMillisecond);                                                         \
  BENCHMARK_CAPTURE(run_search, name##_newton, #name, Search::Newton, obr)                     \
      ->Unit(benchmark::kMillisecond)
BOTH(demo, 0.0);
BOTH(chain, 0.0);
BOTH(first_pass, 0.0);
BOTH(pass_limit, 0.0);
BOTH(three_supports, 0.0);
BENCHMARK_CAPTURE(run_search, demo_9000_standard, "demo", Search::Standard, 9000.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_search, demo_9000_newton, "demo", Search::Newton, 9000.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
