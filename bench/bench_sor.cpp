// Speed of the static pressure solver sor, the hot loop of the program.
//
// A plain circular bearing (one segment round the whole bore, L/D = 1) at
// eccentricity 0.6 without supply pressure, set up by szczel and nosrey as
// the equilibrium search does; every iteration solves the field again from
// the zero start of nosrey. The counter node_update_time is the time of one
// node update, the copies into POLD and the convergence tests included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bearing/bearing.hpp"
#include "tests/support/bearing_routines.hpp"

namespace {

using namespace zelbaros::test_support;

void BM_sor(benchmark::State& state) {
  const int NFI = static_cast<int>(state.range(0));
  const int NZ = static_cast<int>(state.range(1));
  auto ws = std::make_unique<zelbaros::bearing::Workspace>();
  const double PI = 4.0 * std::atan(1.0);
  const double FI1 = 0.0, FI2 = 2.0 * PI, LD = 1.0, PZB = 0.0;
  const double EPS = 0.6, GAM = PI, O = 0.0, HMIN = 0.0;

  set_grid(*ws, FI1, FI2, NFI, NZ, 1.0e-5, 100000);
  const zelbaros::bearing::B1& b1 = ws->b1;
  zelbaros::bearing::szczel(*ws, EPS, GAM, O, O, FI1, b1.DFI, b1.NFI1, ws->H, ws->DH, HMIN);
  double FX, FY;
  zelbaros::bearing::nosrey(*ws, FI1, FI2, LD, ws->H, ws->DH, ws->P, FX, FY, PZB);

  const zelbaros::bearing::Grid start{};  // nosrey's start: zero interior, zero supply
  zelbaros::bearing::Grid P;
  const long long updates0 = ws->node_updates;
  const long long sweeps0 = ws->sweeps;
  for (auto _ : state) {
    P = start;
    double OMEGA = ws->b2.OMEGA;
    zelbaros::bearing::sor(*ws, P, ws->b2.AP, ws->b2.AM, ws->b2.AZ, ws->nosrey_RS, OMEGA);
    benchmark::DoNotOptimize(P.a);
    benchmark::ClobberMemory();
  }
  const double updates = static_cast<double>(ws->node_updates - updates0);
  const double sweeps = static_cast<double>(ws->sweeps - sweeps0);
  state.counters["node_update_time"] =
      benchmark::Counter(updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["sweeps_per_solve"] =
      benchmark::Counter(sweeps, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_sor)->Args({72, 8})->Args({24, 4})->Unit(benchmark::kMicrosecond);

}  // namespace
