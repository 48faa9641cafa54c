// Whole runs with the Newton search: on every example it finishes where the
// standard search does, at the same journals and reactions; where the
// standard search stops (the demo at higher speeds) it finishes with every
// film balancing its load; a load that no film above HLIM carries stops the
// run with its message; the reports say that the Newton search was used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/report.hpp"
#include "tests/support/case_builder.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/film_force.hpp"
#include "tests/support/records.hpp"
#include "tests/support/run_reports.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::Search;
using zelbaros::Status;

zelbaros::CaseData example(const char* name) {
  const zelbaros::ReadResult in = zelbaros::read_case(example_dir(name));
  EXPECT_EQ(in.status, zelbaros::ReadStatus::Read) << name << ": " << in.refusal;
  return in.data;
}

zelbaros::RunResult run(const zelbaros::CaseData& data, Search search) {
  zelbaros::RunOptions o;
  o.search = search;
  o.keep_fields = false;
  return zelbaros::run(data, o);
}

// The case with every tolerance tightened far below the case's own: the
// standard search's answer to within much less than 0.1 deg.
zelbaros::CaseData tightened(zelbaros::CaseData data) {
  data.RTOL = data.RTOL / 100;
  data.ATOL = data.ATOL / 100;
  data.ITERGM = 400;
  for (zelbaros::Support& s : data.supports) {
    s.bearing.TOLW = s.bearing.TOLW / 100;
    s.bearing.TOLG = 0.005;
    s.bearing.ITGMAX = 400;
    s.bearing.ISOM = 300;
  }
  return data;
}

double degrees_apart(double a, double b) {
  return std::fabs(std::remainder(a - b, 2 * kPi)) / kDeg;
}

// Every film of a finished run carries its load to TOLW (or the floor of a
// zero load), by an evaluation of the film force of its own.
void expect_balanced(const zelbaros::CaseData& data, const zelbaros::RunResult& r) {
  ASSERT_EQ(r.bearings.size(), data.supports.size());
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    const zelbaros::BearingData& d = data.supports[s].bearing;
    const zelbaros::BearingResult& b = r.bearings[s];
    double fx = 0.0, fy = 0.0;
    film_force(d, data.OBR, b.EPS, b.GAM, fx, fy);
    const double W = std::hypot(b.WX, b.WY);
    const Scales sc(d, data.OBR);
    EXPECT_LE(std::hypot(fx + b.WX, fy + b.WY), std::fmax(d.TOLW * W, 1.0E-6 * sc.FS))
        << "support " << s + 1;
  }
}

// Each search stops within its case's tolerances, and those of the examples
// (TOLW 1E-3, TOLG 0.2 deg, RTOL 1E-3) let the attitude of either search lie
// up to about 0.1-0.2 deg from the exact one, and the reactions of either run
// up to about RTOL from their fixed point. So the two are compared twice: at
// the case's tolerances within eps 0.001, twice the loop's reaction test and
// the standard search's own TOLG; with every tolerance tightened, within
// 0.001, 0.1 deg and the case's reaction test (they agree far closer).
TEST(NewtonRun, AgreesWithTheStandardSearchOnEveryExample) {
  for (const char* name : {"demo", "chain", "first_pass", "three_supports"}) {
    SCOPED_TRACE(name);
    const zelbaros::CaseData data = example(name);
    const zelbaros::RunResult s = run(data, Search::Standard);
    const zelbaros::RunResult n = run(data, Search::Newton);
    const zelbaros::RunResult st = run(tightened(data), Search::Standard);
    const zelbaros::RunResult nt = run(tightened(data), Search::Newton);
    ASSERT_EQ(s.status, Status::Finished);
    ASSERT_EQ(st.status, Status::Finished);
    ASSERT_EQ(n.status, Status::Finished) << n.stop.message;
    ASSERT_EQ(nt.status, Status::Finished) << nt.stop.message;
    EXPECT_EQ(n.search, Search::Newton);
    for (std::size_t b = 0; b < s.bearings.size(); ++b) {
      SCOPED_TRACE(b + 1);
      EXPECT_NEAR(n.bearings[b].EPS, s.bearings[b].EPS, 0.001);
      EXPECT_LE(degrees_apart(n.bearings[b].GAM, s.bearings[b].GAM),
                data.supports[b].bearing.TOLG);
      for (std::size_t k = 0; k < 2; ++k) {
        const double re = s.reactions[b][k];
        EXPECT_LE(std::fabs(n.reactions[b][k] - re), 2 * (std::fabs(data.RTOL * re) + data.ATOL))
            << k;
        const double ret = st.reactions[b][k];
        EXPECT_LE(std::fabs(nt.reactions[b][k] - ret), std::fabs(data.RTOL * ret) + data.ATOL)
            << k;
      }
      EXPECT_LE(n.bearings[b].residual, data.supports[b].bearing.TOLW *
                                            std::hypot(n.bearings[b].WX, n.bearings[b].WY));
      EXPECT_NEAR(nt.bearings[b].EPS, st.bearings[b].EPS, 0.001);
      EXPECT_LE(degrees_apart(nt.bearings[b].GAM, st.bearings[b].GAM), 0.1);
    }
    expect_balanced(data, n);
    EXPECT_LT(n.counters.evaluations, s.counters.evaluations);
    EXPECT_LT(n.counters.sweeps, s.counters.sweeps);
  }
}

// Where the Newton steps converge, the later attempts of the search cost
// nothing: the film evaluations of the examples' runs are those of the
// Newton steps alone (docs/newton-search.md, Speed).
TEST(NewtonRun, TheExamplesCostWhatTheNewtonStepsAloneCost) {
  const std::pair<const char*, long long> counts[] = {
      {"demo", 18}, {"chain", 13}, {"first_pass", 13}, {"pass_limit", 24}, {"three_supports", 58}};
  for (const auto& [name, evaluations] : counts)
    EXPECT_EQ(run(example(name), Search::Newton).counters.evaluations, evaluations) << name;
}

// RELAXG = 2 doubles every correction of the reactions: the passes swing
// further each time. With the Newton search the loop halves its relaxation
// whenever the change of the reactions grows, and ends near the reactions of
// the case's own RELAXG: the loop's test compares successive passes, so a
// relaxation lowered to r leaves the reactions within about RTOL / r of the
// fixed point (here r ends at 0.5 or below, hence four times the test).
TEST(NewtonRun, TheLoopLowersAnOverRelaxationThatMakesTheReactionsGrow) {
  const zelbaros::CaseData data = example("three_supports");
  zelbaros::CaseData over = data;
  over.RELAXG = 2.0;
  const zelbaros::RunResult n = run(over, Search::Newton);
  ASSERT_EQ(n.status, Status::Finished) << n.stop.message;
  const zelbaros::RunResult ref = run(data, Search::Newton);
  ASSERT_EQ(ref.status, Status::Finished);
  for (std::size_t b = 0; b < ref.reactions.size(); ++b)
    for (std::size_t k = 0; k < 2; ++k)
      EXPECT_NEAR(n.reactions[b][k], ref.reactions[b][k],
                  4 * (std::fabs(data.RTOL * ref.reactions[b][k]) + data.ATOL));
  EXPECT_EQ(run(over, Search::Standard).status, Status::Stopped);

  // The adaptation is an option of the loop (RunOptions::relaxation): asked
  // for, the standard search converges too; turned off, the Newton search
  // swings as the standard one does.
  zelbaros::RunOptions o;
  o.keep_fields = false;
  o.relaxation = zelbaros::Relaxation::Adaptive;
  const zelbaros::RunResult s = zelbaros::run(over, o);
  EXPECT_EQ(s.status, Status::Finished) << s.stop.message;
  o.search = Search::Newton;
  o.relaxation = zelbaros::Relaxation::Fixed;
  zelbaros::CaseData capped = over;  // as many passes as the adapting loop needed
  capped.ITERGM = static_cast<int>(n.passes.size());
  const zelbaros::RunResult f = zelbaros::run(capped, o);
  EXPECT_EQ(f.status, Status::Stopped);
  EXPECT_EQ(f.stop.kind, zelbaros::StopKind::PassLimit);
}

TEST(NewtonRun, ThePassLimitStillStopsIt) {
  const zelbaros::RunResult n = run(example("pass_limit"), Search::Newton);
  EXPECT_EQ(n.status, Status::Stopped);
  EXPECT_EQ(n.stop.kind, zelbaros::StopKind::PassLimit);
}

TEST(NewtonRun, FinishesTheDemoWhereTheStandardSearchStops) {
  for (double obr : {9000.0, 12000.0, 20000.0}) {
    SCOPED_TRACE(obr);
    zelbaros::CaseData data = example("demo");
    data.OBR = obr;
    const zelbaros::RunResult s = run(data, Search::Standard);
    EXPECT_EQ(s.status, Status::Stopped);
    EXPECT_EQ(s.stop.kind, zelbaros::StopKind::AttitudeLimit);
    const zelbaros::RunResult n = run(data, Search::Newton);
    ASSERT_EQ(n.status, Status::Finished) << n.stop.message;
    expect_balanced(data, n);
    // The reactions carry the shaft: they add up to its weight (the demo has
    // no other load), to the tolerance of the global loop.
    double qy = 0.0;
    for (const auto& re : n.reactions) qy += re[1];
    const zelbaros::RunResult at3000 = run(example("demo"), Search::Newton);
    double qy0 = 0.0;
    for (const auto& re : at3000.reactions) qy0 += re[1];
    EXPECT_NEAR(qy, qy0, data.RTOL * std::fabs(qy0) * 2);
  }
}

TEST(NewtonRun, ALoadNoFilmAboveHlimCarriesStopsWithTheResidual) {
  zelbaros::CaseData data = example("demo");
  data.OBR = 300.0;  // a tenth of the speed: the film would have to be thinner than HLIM
  for (zelbaros::Support& s : data.supports) s.bearing.HLIM = 3.0E-5;
  const zelbaros::RunResult n = run(data, Search::Newton);
  ASSERT_EQ(n.status, Status::Stopped);
  EXPECT_EQ(n.stop.kind, zelbaros::StopKind::NewtonNoConvergence);
  EXPECT_GT(n.stop.residual, 0.0);
  char tail[64];
  std::snprintf(tail, sizeof tail, "IZOMES NR POD.= %d RESZTA=", n.stop.support);
  EXPECT_EQ(n.stop.message.rfind("OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - ", 0), 0u)
      << n.stop.message;
  EXPECT_NE(n.stop.message.find(tail), std::string::npos) << n.stop.message;
  EXPECT_EQ(n.stop.message.substr(n.stop.message.size() - 2), " N") << n.stop.message;
}

TEST(NewtonRun, ReportsSayOnceThatTheNewtonSearchIsUsed) {
  const std::string record =
      "     BEARING SEARCH: NEWTON (DAMPED NEWTON ITERATION ON THE JOURNAL CENTRE)";
  ScratchDir d;
  copy_example("demo", d.path());
  zelbaros::ReportOptions opt;
  opt.keep_console = true;
  opt.search = Search::Newton;
  const zelbaros::ReportRun newton = zelbaros::write_reports(d.path(), opt);
  ASSERT_EQ(newton.status, Status::Finished);
  const std::vector<std::string> c = records(newton.console);
  EXPECT_EQ(std::count(c.begin(), c.end(), record), 1);
  // After the console heading (8 records and a blank), before the first block.
  ASSERT_GT(c.size(), 12u);
  EXPECT_EQ(c[10], record);
  EXPECT_EQ(c[12], "  ITERG=  0");
  // .SLD holds the last pass only (it restarts after every unconverged one);
  // its map still begins with the record.
  const std::vector<std::string> sld = records(d.get("WYN/PRZYKLAD.SLD"));
  EXPECT_EQ(std::count(sld.begin(), sld.end(), record), 1);
  ASSERT_GT(sld.size(), 1u);
  EXPECT_EQ(sld[1], record);

  // The standard search writes no such record.
  opt.search = Search::Standard;
  const zelbaros::ReportRun plain = zelbaros::write_reports(d.path(), opt);
  ASSERT_EQ(plain.status, Status::Finished);
  EXPECT_EQ(plain.console.find("BEARING SEARCH"), std::string::npos);
}

}  // namespace

namespace {

using zelbaros::BearingData;

// A massless, stiff shaft of one element on two supports, its loads on the
// support nodes: each bearing carries exactly its node's load. Support 1 has
// the bearing under test, its load W [N] towards `deg` and its start; support
// 2 the small bearing under 1000 N.
zelbaros::CaseData on_supports(const BearingData& b, double W, double deg, double eps0,
                               double gam0) {
  zelbaros::CaseData c;
  c.NAZWA = "NOSNOSC1";
  c.OBR = 3000.0;
  c.E = 2.1E11;
  c.NU = 0.3;
  c.elements = {{0.2, 0.0, 0.0, 0.1, 0.0}};
  c.loads = {{1, W * std::cos(deg * kDeg)}, {3, W * std::sin(deg * kDeg)}, {7, -1000.0}};
  c.supports = {{1, eps0, gam0, {}, b}, {2, 0.3, 300.0, {}, small_bearing()}};
  c.RELAXG = 1.0;
  c.RTOL = 1.0E-3;
  c.ATOL = 1.0E-3;
  c.ITERGM = 20;
  return c;
}

// Bearings whose film does not surround the journal.
BearingData grooved() {  // two lobes, their groove under the journal (260 to 280 degrees)
  BearingData b = small_bearing();
  b.NSEG = 2;
  b.seg[0] = {280.0, 440.0, 0.0, 0.0, 32};
  b.seg[1] = {100.0, 260.0, 0.0, 0.0, 32};
  return b;
}
BearingData lemon() {  // two lobes offset by 0.5 C towards the journal, no supply pressure
  BearingData b = small_bearing();
  b.NSEG = 2;
  b.seg[0] = {10.0, 170.0, 0.0, 0.5, 32};
  b.seg[1] = {190.0, 350.0, 0.0, -0.5, 32};
  return b;
}
BearingData partial_arc() {  // 150 degrees under the journal
  BearingData b = small_bearing();
  b.seg[0] = {195.0, 345.0, 0.0, 0.0, 30};
  return b;
}
BearingData three_lobes() {  // offset by 0.3 C, grooves at 20, 150 and 270 degrees
  BearingData b = small_bearing();
  b.NSEG = 3;
  for (int i = 0; i < 3; ++i) {
    const double c = 90.0 + 120.0 * i;
    b.seg[i] = {c - 50.0, c + 50.0, 0.3 * std::cos(c * kDeg), 0.3 * std::sin(c * kDeg), 24};
  }
  return b;
}

struct Loaded {
  const char* what;
  BearingData b;
  double W, deg;     // load on support 1 [N], its direction [degrees]
  double eps, gam;   // start of support 1 (.EPP)
};

// The film force [N] of support s at its final position balances its load
// (evaluated by the film routines alone), with every film node above HLIM.
void expect_equilibrium(const zelbaros::CaseData& c, const zelbaros::RunResult& r,
                        std::size_t s) {
  const BearingData& d = c.supports[s].bearing;
  const zelbaros::BearingResult& b = r.bearings[s];
  double fx = 0.0, fy = 0.0;
  film_force(d, c.OBR, b.EPS, b.GAM, fx, fy);
  const double W = std::hypot(b.WX, b.WY);
  EXPECT_LE(std::hypot(fx + b.WX, fy + b.WY), d.TOLW * W) << "support " << s + 1;
  EXPECT_GT(b.chi.HMIN, d.HLIM) << "support " << s + 1;
}

// Loads with an equilibrium that the Newton steps alone miss (each stopped
// the search before it had its other attempts): it is found, and confirmed,
// with the film evaluations of the whole run below about 1.3 times what the
// search takes (a Levenberg-Marquardt step whose mu may rise only a few times
// leaves the offset lobes to the scan: four times as many).
TEST(NewtonRun, FindsTheEquilibriumWhereTheNewtonStepsAloneMissIt) {
  const struct Row {
    Loaded l;
    long long most;  // evaluations
  } rows[] = {
      {{"into the groove between two lobes, below their capacity", grooved(), 4712.0, 270.0, 0.9,
        270.0}, 40},
      {{"offset lobes without supply pressure, started at the bore centre (no force there)",
        lemon(), 7854.0, 330.0, 0.0, 300.0}, 50},
      {{"two lobes without supply pressure, started at the bore centre (no force, no stiffness)",
        grooved(), 1963.5, 270.0, 0.0, 300.0}, 20},
      {{"started on the HLIM edge", grooved(), 4712.0, 270.0, 0.95 - 1.0E-9, 285.0}, 25},
      {{"near the end of a partial arc", partial_arc(), 2356.0, 200.0, 0.3, 300.0}, 1200},
      {{"0.6 of a load the partial arc cannot carry", partial_arc(), 0.6 * 4712.0, 200.0, 0.3,
        300.0}, 650},
      {{"three offset lobes, a heavy oblique load", three_lobes(), 15708.0, 240.0, 0.3, 300.0},
       250},
  };
  for (const Row& row : rows) {
    const Loaded& l = row.l;
    SCOPED_TRACE(l.what);
    const zelbaros::CaseData c = on_supports(l.b, l.W, l.deg, l.eps, l.gam);
    const zelbaros::RunResult r = run(c, Search::Newton);
    ASSERT_EQ(r.status, Status::Finished) << r.stop.message << "\n" << r.stop.advice;
    EXPECT_NEAR(r.bearings[0].WX, l.W * std::cos(l.deg * kDeg), 1.0E-6 * l.W);
    EXPECT_NEAR(r.bearings[0].WY, l.W * std::sin(l.deg * kDeg), 1.0E-6 * l.W);
    expect_equilibrium(c, r, 0);
    expect_balanced(c, r);
    EXPECT_LE(r.counters.evaluations, row.most);
  }
}

// Loads without an equilibrium above HLIM: the stop names the load, the edge
// and the capacity along the load, which is confirmed by loads just below
// and just above it.
TEST(NewtonRun, ALoadWithoutEquilibriumStopsWithTheCapacityAlongIt) {
  struct Row {
    Loaded l;
    const char* says;  // a line of the advice
  };
  const Row rows[] = {
      {{"into the groove, above the capacity", grooved(), 18850.0, 270.0, 0.3, 300.0},
       "THE LOAD POINTS INTO THE GROOVE BETWEEN LOBES 2 AND 1"},
      {{"offset lobes, oblique", lemon(), 4712.0, 330.0, 0.3, 300.0}, "LOAD 4712.0 N TOWARDS 330.0 DEG"},
  };
  for (const Row& row : rows) {
    const Loaded& l = row.l;
    SCOPED_TRACE(l.what);
    const zelbaros::RunResult r = run(on_supports(l.b, l.W, l.deg, l.eps, l.gam), Search::Newton);
    ASSERT_EQ(r.status, Status::Stopped);
    ASSERT_EQ(r.stop.kind, zelbaros::StopKind::NewtonNoConvergence);
    EXPECT_EQ(r.stop.support, 1);
    const zelbaros::NoEquilibrium& d = r.stop.newton;
    EXPECT_TRUE(d.on_edge);
    EXPECT_LT(d.capacity, l.W);
    char cap[96];
    std::snprintf(cap, sizeof cap, "WITH THE FILM ABOVE HLIM = 5.000E-06 M: %.1f N\n", d.capacity);
    EXPECT_NE(r.stop.advice.find(cap), std::string::npos) << r.stop.advice;
    EXPECT_NE(r.stop.advice.find("THE JOURNAL SITS ON THE HLIM EDGE"), std::string::npos);
    EXPECT_NE(r.stop.advice.find(row.says), std::string::npos) << r.stop.advice;
    EXPECT_TRUE(r.stop.advice.ends_with("; NO LATER ATTEMPT FOUND AN EQUILIBRIUM\n"))
        << r.stop.advice;
    const zelbaros::CaseData below = on_supports(l.b, 0.97 * d.capacity, l.deg, l.eps, l.gam);
    const zelbaros::RunResult rb = run(below, Search::Newton);
    ASSERT_EQ(rb.status, Status::Finished) << rb.stop.advice;
    expect_equilibrium(below, rb, 0);
    const zelbaros::RunResult ra =
        run(on_supports(l.b, 1.03 * d.capacity, l.deg, l.eps, l.gam), Search::Newton);
    EXPECT_EQ(ra.stop.kind, zelbaros::StopKind::NewtonNoConvergence);
  }
}

// The three ways the Newton steps from the start of a search without
// equilibrium end, each provoked: the run's stop carries the ending, the
// console and the map say it in English after the stop's own line, the result
// file names it, the page explains it.
TEST(NewtonRun, EachEndingOfTheNewtonStepsIsToldApart) {
  using E = zelbaros::NewtonEnding;
  BearingData floor = small_bearing();
  floor.HLIM = 4.0E-5;  // 0.4 C: the journal may not pass eps 0.6
  BearingData one_step = floor;
  one_step.ITGMAX = 1;
  struct Row {
    Loaded l;
    E ending;
    const char* name;
    const char* phrase;  // the English line's
  };
  const Row rows[] = {
      {{"ITGMAX 1, a load beyond the film floor", one_step, 20000.0, 270.0, 0.5, 300.0},
       E::StepLimit, "step_limit", "AFTER ITGMAX STEPS"},
      {{"a sideways load off the end of a partial arc", partial_arc(), 2000.0, 180.0, 0.0, 180.0},
       E::Singular, "singular_stiffness", "AT A SINGULAR STIFFNESS"},
      {{"a load beyond the film floor", floor, 20000.0, 270.0, 0.5, 300.0}, E::NoDescent,
       "no_descent", "WHEN NO STEP LOWERED THE RESIDUAL"},
  };
  for (const Row& row : rows) {
    const Loaded& l = row.l;
    SCOPED_TRACE(l.what);
    const zelbaros::CaseData c = on_supports(l.b, l.W, l.deg, l.eps, l.gam);
    ScratchDir out;
    zelbaros::ReportOptions opt;
    opt.search = Search::Newton;
    opt.keep_console = true;
    const zelbaros::ReportRun run = zelbaros::write_reports(c, out.path(), opt);
    const zelbaros::RunResult& r = run.result;
    ASSERT_EQ(run.status, Status::Stopped);
    ASSERT_EQ(r.stop.kind, zelbaros::StopKind::NewtonNoConvergence);
    EXPECT_EQ(r.stop.support, 1);
    EXPECT_EQ(r.stop.newton.ending, row.ending);
    EXPECT_STREQ(zelbaros::newton_ending_name(r.stop.newton.ending), row.name);

    const std::string said = std::string("      THE NEWTON STEPS FROM THE START ENDED ") +
                             row.phrase + "; NO LATER ATTEMPT FOUND AN EQUILIBRIUM";
    for (const std::string& text : {run.console, out.get("NOSNOSC1.SLD")}) {
      const std::vector<std::string> records = zelbaros::test_support::records(text);
      const auto stop = std::find_if(records.begin(), records.end(), [](const std::string& t) {
        return t.find("BRAK ZBIEZNOSCI METODY NEWTONA") != std::string::npos;
      });
      ASSERT_NE(stop, records.end());
      EXPECT_NE(std::find(stop, records.end(), said), records.end()) << text;
    }

    const auto j = nlohmann::json::parse(zelbaros::report::results_json(c, r, "").dump());
    EXPECT_EQ(j["outcome"]["stop"]["kind"], "newton_no_convergence");
    EXPECT_EQ(j["outcome"]["stop"]["newton_ending"], row.name);
    const std::string html = zelbaros::report::results_html(c, r, "", j.dump());
    EXPECT_NE(html.find(std::string("<h3>How the Newton steps from the start ended: <code>") +
                        row.name + "</code>: <code>ENDED " + row.phrase + "</code></h3>"),
              std::string::npos);
  }
}

// Three supports on a stiff shaft, the middle bearing a tenth of its length:
// the first pass hands it the lever rule's share of the loads, which no film
// above HLIM carries; the journal waits on the edge, the shaft moves load to
// the other supports, and the run finishes with every film balanced. The map
// says so in the pass.
TEST(NewtonRun, AFirstPassWithoutEquilibriumDoesNotStopTheRun) {
  zelbaros::CaseData data = example("three_supports");
  data.supports[1].bearing.LB *= 0.1;
  struct Heard : zelbaros::Observer {
    std::vector<int> passes;  // the pass of every no_equilibrium
    int pass = 1;
    void no_equilibrium(int support, double residual) override {
      EXPECT_EQ(support, 2);
      EXPECT_GT(residual, 0.0);
      passes.push_back(pass);
    }
    void pass_unconverged(int ITERG) override { pass = ITERG; }
  } heard;
  zelbaros::RunOptions o;
  o.search = Search::Newton;
  o.keep_fields = false;
  o.observer = &heard;
  const zelbaros::RunResult r = zelbaros::run(data, o);
  ASSERT_EQ(r.status, Status::Finished) << r.stop.message << "\n" << r.stop.advice;
  ASSERT_FALSE(heard.passes.empty());
  EXPECT_EQ(heard.passes.front(), 1);
  expect_balanced(data, r);
  for (std::size_t s = 0; s < data.supports.size(); ++s) expect_equilibrium(data, r, s);
}

// The Newton search turns the journal one way: a negative speed is refused as
// data, at its line, before any result file is touched; the standard search
// reads it as it always has.
TEST(NewtonRun, ANegativeSpeedIsRefused) {
  ScratchDir d;
  CaseFiles c;
  c.head = " 4  2  0  0  0  -3000.";
  c.write(d);
  d.put("WYN/MALY0001.PRZ", "kept");
  zelbaros::ReportOptions opt;
  opt.keep_console = true;
  opt.search = Search::Newton;
  const zelbaros::ReportRun refused = zelbaros::write_reports(d.path(), opt);
  EXPECT_EQ(refused.status, Status::Refused);
  EXPECT_EQ(refused.console, " BLEDNE DANE: OBR = -3000 - KANAL 2, ZBIOR DAN/MALY0001.WIR, WIERSZ 10\n");
  EXPECT_EQ(d.get("WYN/MALY0001.PRZ"), "kept");
  EXPECT_EQ(zelbaros::read_case(d.path()).status, zelbaros::ReadStatus::Read);

  zelbaros::ReadResult in = zelbaros::read_case(d.path());
  const zelbaros::RunResult r = run(in.data, Search::Newton);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.stop.kind, zelbaros::StopKind::DataRefused);
  EXPECT_NE(r.stop.message.find("OBR = -3000"), std::string::npos) << r.stop.message;
  EXPECT_TRUE(r.bearings.empty());
}

}  // namespace
