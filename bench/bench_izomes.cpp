// Time of one bearing equilibrium search (izomes) from a cold start,
// EPS = 0.1 and GAM = 270 degrees, under a downward load of about one force
// scale, on a grid of 72 x 8 divisions per segment: a plain 360-degree
// bearing and a two-lobe bearing whose lobe centres are offset by half the
// clearance. Counters: film evaluations and pressure sweeps per call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bearing/bearing.hpp"
#include "tests/scratch_dir.hpp"
#include "textio/textio.hpp"

namespace {

const std::string kNazwa = "BENCHLOZ";
constexpr double kObr = 3000.0;
constexpr double kLoad = 15000.0;  // [N]; the force scale of the bearing is 15708 N

const char* const kPlain =
    "0 0 0.02 0.1 0.1 1.0E-4 1 1.0E-7\n"
    "-\n-\n"
    "0 360 1.0E5\n"
    "-\n-\n"
    "0 0\n"
    "-\n-\n"
    "72\n";

const char* const kTwoLobe =
    "0 0 0.02 0.1 0.1 1.0E-4 2 1.0E-7\n"
    "-\n-\n"
    "10 170 190 350 1.0E5\n"
    "-\n-\n"
    "0 -0.5 0 0.5\n"
    "-\n-\n"
    "72 72\n";

// NZ ACC IMAX DEPS TOLW ISOM TOLG ITGMAX RELAX
const char* const kSearch = "8 1.0E-5 2000 0.1 1.0E-3 60 0.2 40 1.0\n";

void write_bearing(const char* geometry) {
  std::ofstream f("DAN/" + kNazwa + ".II1", std::ios::binary);
  for (int i = 1; i <= 9; ++i) f << "OPIS " << i << "\n";
  f << geometry << "-\n-\n" << kSearch << "KONIEC\n";
}

void BM_izomes(benchmark::State& state, const char* geometry) {
  ScratchDir dir;
  write_bearing(geometry);
  textio::Channel console, sld, chi;  // closed: records are formed and dropped
  bearing::Workspace ws;
  ws.io.console = &console;
  ws.io.sld = &sld;
  ws.io.chi = &chi;
  const double deg = 4 * std::atan(1.0) / 180;
  double EPS = 0.0, GAM = 0.0;
  long long evaluations = 0, sweeps = 0;
  for (auto _ : state) {
    double X0 = 0.0, Y0 = 0.0, C = 0.0;
    bearing::Film FILM;
    EPS = 0.1;
    GAM = 270 * deg;
    const long long e0 = ws.evaluations, s0 = ws.sweeps;
    try {
      bearing::izomes(ws, kNazwa, 1, 0, 0.0, -kLoad, X0, Y0, C, EPS, GAM, FILM, kObr);
    } catch (const textio::RunEnd&) {
      state.SkipWithError("the search ended the run");
      break;
    }
    evaluations = ws.evaluations - e0;
    sweeps = ws.sweeps - s0;
    benchmark::DoNotOptimize(FILM);
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
  state.counters["sweeps"] = static_cast<double>(sweeps);
  state.counters["EPS"] = EPS;
  state.counters["GAM_deg"] = GAM / deg;
}

BENCHMARK_CAPTURE(BM_izomes, plain_360, kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_izomes, two_lobe_offset, kTwoLobe)->Unit(benchmark::kMillisecond);

}  // namespace
