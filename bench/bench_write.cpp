// Speed of the record writer on the map line that the bearing search writes
// at every evaluation, and on a node-table row: rendered for a channel, whose
// parsed layouts are kept (the records themselves are dropped), and, for the
// map line, rendered from the layout text alone (parsed every time).
#include <benchmark/benchmark.h>

#include "textio/textio.hpp"

namespace {

constexpr const char* kMapLine =
    R"(2X,"ISO=",I3,1X,"ITG=",I3,1X,"FI=",F6.2,1X,"EPS=",F6.4,1X,"GAM=",F6.2,1X,"WX=",E10.4,1X,"WY=",E10.4)";

void BM_MapLine(benchmark::State& state) {
  zelbaros::textio::Channel dropped;  // closed: records are formed and dropped
  double eps = 0.61234;
  for (auto _ : state) {
    zelbaros::textio::write(dropped, kMapLine, {3, 12, 45.678, eps, -12.3456, 1234.5678, -98765.4321});
    eps += 1e-9;
  }
}
BENCHMARK(BM_MapLine);

void BM_MapLineParsedEachTime(benchmark::State& state) {
  double eps = 0.61234;
  for (auto _ : state) {
    auto r = zelbaros::textio::render(kMapLine, {3, 12, 45.678, eps, -12.3456, 1234.5678, -98765.4321});
    benchmark::DoNotOptimize(r);
    eps += 1e-9;
  }
}
BENCHMARK(BM_MapLineParsedEachTime);

void BM_NodeTableRow(benchmark::State& state) {
  zelbaros::textio::Channel dropped;
  for (auto _ : state) zelbaros::textio::write(dropped, "I4,4(F11.6)", {12, 1.5e-5, -0.25, 0.0, 123.4567894});
}
BENCHMARK(BM_NodeTableRow);

}  // namespace
