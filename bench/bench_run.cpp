// Whole runs of the example cases: time per case, and the pressure sweeps it
// makes (node updates of sor and sor1) to compare with the sweep benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "driver/driver.hpp"
#include "tests/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

void run_example(benchmark::State& state, const char* name) {
  const fs::path src = fs::path(ZELBAROS_EXAMPLES) / name / "DAN";
  ScratchDir dir;
  fs::copy(src, dir.path() / "DAN", fs::copy_options::recursive);
  long long updates = 0, sweeps = 0, evaluations = 0;
  for (auto _ : state) {
    driver::Files files;
    files.console.open_memory();  // the console log is not timed
    bearing::Workspace ws;
    try {
      driver::run_case(driver::Options{}, files, ws);
    } catch (const textio::RunEnd&) {
    }
    driver::close_files(files);
    updates = ws.node_updates;
    sweeps = ws.sweeps;
    evaluations = ws.evaluations;
  }
  state.counters["node_updates"] = static_cast<double>(updates);
  state.counters["sweeps"] = static_cast<double>(sweeps);
  state.counters["evaluations"] = static_cast<double>(evaluations);
}

BENCHMARK_CAPTURE(run_example, demo, "demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_example, three_supports, "three_supports")->Unit(benchmark::kMillisecond);

}  // namespace
