// Speed of the record writer on the map line that the bearing search writes
// at every evaluation (parsed-layout cache warm), and of one number field.
#include <benchmark/benchmark.h>

#include "textio/textio.hpp"

namespace {

void BM_MapLine(benchmark::State& state) {
  double eps = 0.61234;
  for (auto _ : state) {
    auto r = textio::render(
        R"(2X,"ISO=",I3,1X,"ITG=",I3,1X,"FI=",F6.2,1X,"EPS=",F6.4,1X,"GAM=",F6.2,1X,"WX=",E10.4,1X,"WY=",E10.4)",
        {3, 12, 45.678, eps, -12.3456, 1234.5678, -98765.4321});
    benchmark::DoNotOptimize(r);
    eps += 1e-9;
  }
}
BENCHMARK(BM_MapLine);

void BM_NodeTableRow(benchmark::State& state) {
  for (auto _ : state) {
    auto r = textio::render("I4,4(F11.6)", {12, 1.5e-5, -0.25, 0.0, 123.4567894});
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_NodeTableRow);

}  // namespace
