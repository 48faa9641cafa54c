// Whole runs of the example cases as the program makes them (read, run,
// reports written; the console kept in memory): time per case, and the
// pressure sweeps it makes (node updates of sor and sor1) to compare with the
// sweep benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "tests/support/examples.hpp"
#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

namespace fs = std::filesystem;

void run_example(benchmark::State& state, const char* name) {
  ScratchDir dir;
  copy_example(name, dir.path());
  // The counters, from one run of the case in memory (not timed).
  const zelbaros::ReadResult in = zelbaros::read_case(dir.path());
  if (in.status != zelbaros::ReadStatus::Read) {
    state.SkipWithError("the case was refused");
    return;
  }
  const zelbaros::Counters c = zelbaros::run(in.data, {nullptr, false}).counters;
  for (auto _ : state) {
    zelbaros::ReportOptions opt;
    opt.keep_console = true;  // the console log is kept, not printed
    benchmark::DoNotOptimize(zelbaros::write_reports(dir.path(), opt));
  }
  state.counters["node_updates"] = static_cast<double>(c.node_updates);
  state.counters["sweeps"] = static_cast<double>(c.sweeps);
  state.counters["evaluations"] = static_cast<double>(c.evaluations);
}

// A case run in memory with its pressure fields kept, as the Python module's
// run() calls it (bench/python_run.py times that call from Python).
void run_in_memory(benchmark::State& state, const char* name) {
  const zelbaros::ReadResult in = zelbaros::read_case(example_dir(name));
  if (in.status != zelbaros::ReadStatus::Read) {
    state.SkipWithError("the case was refused");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(zelbaros::run(in.data));
}

BENCHMARK_CAPTURE(run_example, demo, "demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_in_memory, demo, "demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_example, three_supports, "three_supports")->Unit(benchmark::kMillisecond);

}  // namespace
