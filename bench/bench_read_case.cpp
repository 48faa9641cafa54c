// Reading an example case with everything the case check says about it (the
// notes of each file and the warnings of the whole case, among them the first
// load estimate): the part of every run before the calculation.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tests/support/examples.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

void read_example(benchmark::State& state, const char* name) {
  const std::filesystem::path dir = zelbaros::test_support::example_dir(name);
  for (auto _ : state) benchmark::DoNotOptimize(zelbaros::read_case(dir));
}

BENCHMARK_CAPTURE(read_example, demo, "demo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(read_example, three_supports, "three_supports")->Unit(benchmark::kMicrosecond);

}  // namespace
