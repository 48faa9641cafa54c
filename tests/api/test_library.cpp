// The calculation as a library: runs in threads give the bytes of runs one
// after another; a case read once runs at another speed exactly as a case
// whose rotor data name that speed; refusals carry the program's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/examples.hpp"
#include "tests/support/run_reports.hpp"
#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

namespace fs = std::filesystem;

void spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Everything a run of the reports leaves: status, console, and every result file.
struct Outcome {
  zelbaros::Status status = zelbaros::Status::Finished;
  std::string console;
  std::vector<std::pair<std::string, std::string>> files;
};

Outcome reports(const fs::path& dir, zelbaros::Search search = zelbaros::Search::Standard) {
  Outcome o;
  zelbaros::ReportOptions opt;
  opt.search = search;
  zelbaros::ReportRun run = run_reports(dir, opt);
  o.status = run.status;
  o.console = std::move(run.console);
  std::vector<fs::path> names;
  for (const auto& e : fs::directory_iterator(dir / "WYN")) names.push_back(e.path());
  std::sort(names.begin(), names.end());
  for (const fs::path& p : names) o.files.emplace_back(p.filename().string(), slurp(p));
  return o;
}

void expect_same(const Outcome& a, const Outcome& b, const std::string& what) {
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_EQ(a.console, b.console) << what;
  ASSERT_EQ(a.files.size(), b.files.size()) << what;
  for (std::size_t i = 0; i < a.files.size(); ++i) {
    EXPECT_EQ(a.files[i].first, b.files[i].first) << what;
    EXPECT_TRUE(a.files[i].second == b.files[i].second) << what << ": " << a.files[i].first;
  }
}

TEST(Library, TwoCasesInTwoThreadsGiveTheBytesOfTwoRunsInTurn) {
  ScratchDir scratch;
  const std::vector<std::string> examples = {"demo", "three_supports", "pass_limit"};
  std::vector<Outcome> alone;
  for (const std::string& ex : examples)
    alone.push_back(reports(copy_example(scratch, ex, ex + "-alone")));
  ASSERT_EQ(alone[0].status, zelbaros::Status::Finished);
  ASSERT_EQ(alone[2].status, zelbaros::Status::Stopped);

  for (int round = 0; round < 3; ++round) {
    std::vector<fs::path> dirs;
    for (const std::string& ex : examples)
      dirs.push_back(copy_example(scratch, ex, ex + "-thread" + std::to_string(round)));
    std::vector<Outcome> together(examples.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < examples.size(); ++i)
      threads.emplace_back([&, i] { together[i] = reports(dirs[i]); });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < examples.size(); ++i) expect_same(alone[i], together[i], examples[i]);
  }
}

// The Newton search keeps nothing between runs either: each example under
// both searches at once, in six threads, gives the bytes of its run alone.
TEST(Library, BothSearchesInThreadsGiveTheBytesOfRunsAlone) {
  using zelbaros::Search;
  ScratchDir scratch;
  const std::vector<std::string> examples = {"demo", "three_supports", "pass_limit"};
  std::vector<fs::path> dirs;
  std::vector<Search> searches;
  std::vector<Outcome> alone;
  for (const std::string& ex : examples) {
    for (Search s : {Search::Standard, Search::Newton}) {
      const std::string tag = ex + (s == Search::Newton ? "-newton" : "-standard");
      alone.push_back(reports(copy_example(scratch, ex, tag + "-alone"), s));
      dirs.push_back(copy_example(scratch, ex, tag + "-thread"));
      searches.push_back(s);
    }
  }
  std::vector<Outcome> together(dirs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < dirs.size(); ++i)
    threads.emplace_back([&, i] { together[i] = reports(dirs[i], searches[i]); });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < dirs.size(); ++i) expect_same(alone[i], together[i], dirs[i].string());
  EXPECT_NE(alone[0].console, alone[1].console);  // the two searches differ
}

// The speed in the rotor data, as the first data line of .WIR gives it.
TEST(Library, ACaseReadOnceRunsAtAnotherSpeedLikeACaseOfThatSpeed) {
  ScratchDir scratch;
  const fs::path base = copy_example(scratch, "demo", "base");
  const fs::path fast = copy_example(scratch, "demo", "fast");
  set_speed_in_file(fast / "DAN" / "PRZYKLAD.WIR", "4500.");

  zelbaros::ReadResult in = zelbaros::read_case(base);
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  const zelbaros::RunResult at3000 = zelbaros::run(in.data);
  in.data.OBR = 4500.0;
  const zelbaros::RunResult changed = zelbaros::run(in.data);
  const zelbaros::ReadResult in_fast = zelbaros::read_case(fast);
  ASSERT_EQ(in_fast.status, zelbaros::ReadStatus::Read);
  const zelbaros::RunResult from_file = zelbaros::run(in_fast.data);

  ASSERT_EQ(changed.status, zelbaros::Status::Finished);
  ASSERT_EQ(from_file.status, zelbaros::Status::Finished);
  ASSERT_EQ(changed.bearings.size(), 2u);
  EXPECT_EQ(changed.passes.size(), from_file.passes.size());
  for (std::size_t s = 0; s < 2; ++s) {
    const auto& a = changed.bearings[s];
    const auto& b = from_file.bearings[s];
    EXPECT_EQ(a.EPS, b.EPS);
    EXPECT_EQ(a.GAM, b.GAM);
    EXPECT_EQ(a.K, b.K);
    EXPECT_EQ(a.B, b.B);
    EXPECT_EQ(a.chi.GM, b.chi.GM);
    EXPECT_EQ(a.chi.PMAX, b.chi.PMAX);
    // A faster journal rides nearer the centre of its bearing.
    EXPECT_LT(a.EPS, at3000.bearings[s].EPS);
  }
  EXPECT_EQ(changed.counters.node_updates, from_file.counters.node_updates);
}

TEST(Library, ResultsHoldWhatTheReportsPrint) {
  ScratchDir scratch;
  const fs::path dir = copy_example("demo", scratch.path() / "demo");  // no WYN/
  const zelbaros::ReadResult in = zelbaros::read_case(dir);
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
  const zelbaros::RunResult r = zelbaros::run(in.data);
  ASSERT_EQ(r.status, zelbaros::Status::Finished);
  EXPECT_FALSE(fs::exists(dir / "WYN")) << "a run in memory writes no file";

  // Node table in node order: 13 nodes; the supports at nodes 3 and 12 sit
  // where their journals are (x = EPS C cos GAM, y = EPS C sin GAM).
  ASSERT_EQ(r.nodes.size(), 13u);
  ASSERT_EQ(r.bearings.size(), 2u);
  const int node[2] = {3, 12};
  for (int s = 0; s < 2; ++s) {
    const auto& b = r.bearings[static_cast<std::size_t>(s)];
    EXPECT_DOUBLE_EQ(r.nodes[static_cast<std::size_t>(node[s] - 1)].UX, b.x);
    EXPECT_DOUBLE_EQ(r.nodes[static_cast<std::size_t>(node[s] - 1)].UY, b.y);
    // The load on the bearing is the reaction reversed; the film pushes up.
    EXPECT_DOUBLE_EQ(b.WX, -r.reactions[static_cast<std::size_t>(s)][0]);
    EXPECT_DOUBLE_EQ(b.WY, -r.reactions[static_cast<std::size_t>(s)][1]);
    EXPECT_GT(r.reactions[static_cast<std::size_t>(s)][1], 0.0);
    EXPECT_EQ(b.segments.size(), 1u);
    EXPECT_GT(b.chi.PMAX, 0.0);
  }
  // The final pass is recorded last, the initial block first.
  EXPECT_EQ(r.passes.front().ITERG, 0);
  EXPECT_TRUE(r.passes.back().final);
  // The coefficients are those that .GAB prints to three digits, in its order.
  std::istringstream gab(slurp(example_dir("demo") / "expected/WYN/PRZYKLAD.GAB"));
  std::string text;
  for (int i = 0; i < 9; ++i) std::getline(gab, text);
  for (const auto& b : r.bearings) {
    for (int k = 0; k < 8; ++k) {
      double printed = 0.0;
      gab >> printed;
      const double v = k < 4 ? b.K[static_cast<std::size_t>(k)] : b.B[static_cast<std::size_t>(k - 4)];
      // E9.3: half a unit of the third digit of the mantissa 0.ddd.
      const double half_unit = 5.0E-4 * std::pow(10.0, std::ceil(std::log10(std::fabs(printed))));
      EXPECT_NEAR(v, printed, half_unit) << "coefficient " << k + 1;
    }
  }
}

TEST(Library, RefusalsCarryTheProgramsMessages) {
  ScratchDir scratch;
  struct Row {
    const char* file;     // file of the demo to change
    const char* from;     // text replaced
    const char* to;
    const char* message;  // what the refusal says
    bool past_results;
    const char* refusal_file;  // the file and line it names
    int refusal_line;
  };
  const Row rows[] = {
      {"PRZYKLAD.DOK", nullptr, nullptr, "BRAK ZBIORU DAN/PRZYKLAD.DOK - KANAL 3", false,
       "DAN/PRZYKLAD.DOK", 0},
      {"PRZYKLAD.II2", nullptr, nullptr, "BRAK ZBIORU DAN/PRZYKLAD.II2 - KANAL 5", true,
       "DAN/PRZYKLAD.II2", 0},
      {"PRZYKLAD.II1", " 4  1.E-4", " 3  1.E-4",
       "BLEDNE DANE: NZ = 3 - KANAL 5, ZBIOR DAN/PRZYKLAD.II1, WIERSZ 22", true,
       "DAN/PRZYKLAD.II1", 22},
      {"PRZYKLAD.WIR", " 12  2  1  0  0  3000.", " 12  2  1  0  0  0.",
       "BLEDNE DANE: OBR = 0 - KANAL 2, ZBIOR DAN/PRZYKLAD.WIR, WIERSZ 10", true,
       "DAN/PRZYKLAD.WIR", 10},
  };
  int n = 0;
  for (const Row& row : rows) {
    const fs::path dir = copy_example(scratch, "demo", "case" + std::to_string(n++));
    const fs::path f = dir / "DAN" / row.file;
    if (row.from == nullptr) {
      fs::remove(f);
    } else {
      std::string text = slurp(f);
      const std::size_t at = text.find(row.from);
      ASSERT_NE(at, std::string::npos) << row.from;
      spit(f, text.replace(at, std::string(row.from).size(), row.to));
    }
    const zelbaros::ReadResult in = zelbaros::read_case(dir);
    EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused) << row.message;
    EXPECT_EQ(in.refusal, row.message);
    EXPECT_EQ(in.past_results, row.past_results) << row.message;
    EXPECT_EQ(in.refusal_file, row.refusal_file);
    EXPECT_EQ(in.refusal_line, row.refusal_line);
  }
}

// A case changed in memory is checked with the reader's limits, naming the
// value and its support.
TEST(Library, ChangedDataAreCheckedWithTheReadersLimits) {
  const zelbaros::ReadResult in = zelbaros::read_case(example_dir("demo"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
  EXPECT_FALSE(zelbaros::case_problem(in.data));
  struct Row {
    void (*edit)(zelbaros::CaseData&);
    int support;
    const char* name;
    const char* value;
  };
  const Row rows[] = {
      {[](zelbaros::CaseData& d) { d.OBR = 0.0; }, 0, "OBR", "0"},
      {[](zelbaros::CaseData& d) { d.OBR = std::numeric_limits<double>::quiet_NaN(); }, 0, "OBR", "NAN"},
      {[](zelbaros::CaseData& d) { d.loads[0].QQ = std::numeric_limits<double>::infinity(); }, 0, "QQ", "INF"},
      {[](zelbaros::CaseData& d) { d.loads[0].NKQ = 999; }, 0, "NKQ", "999"},
      {[](zelbaros::CaseData& d) { d.supports[1].bearing.C = -1e-4; }, 2, "C", "-0.0001"},
      {[](zelbaros::CaseData& d) { d.supports[0].bearing.seg[0].NPTS = 7; }, 1, "NPTS(1)", "7"},
      {[](zelbaros::CaseData& d) { d.supports[0].bearing.NZ = 10; }, 1, "NZ", "10"},
      {[](zelbaros::CaseData& d) { d.supports[0].bearing.PZ = std::numeric_limits<double>::quiet_NaN(); }, 1, "PZB", "NAN"},
  };
  for (const Row& row : rows) {
    zelbaros::CaseData d = in.data;
    row.edit(d);
    const zelbaros::DataProblem p = zelbaros::case_problem(d);
    EXPECT_EQ(p.support, row.support) << row.name;
    EXPECT_EQ(p.name, row.name);
    EXPECT_EQ(p.value, row.value) << row.name;
  }
}

// A bearing solved alone under the load a run put on it finds the run's
// equilibrium; data it cannot run are refused, a search that stops says so.
TEST(Library, ABearingSolvedAloneFindsTheRunsEquilibrium) {
  const zelbaros::ReadResult in = zelbaros::read_case(example_dir("demo"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
  const zelbaros::RunResult r = zelbaros::run(in.data);
  ASSERT_EQ(r.status, zelbaros::Status::Finished);
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const zelbaros::BearingResult& b = r.bearings[s];
    const zelbaros::BearingData& data = in.data.supports[s].bearing;
    for (zelbaros::Search search : {zelbaros::Search::Standard, zelbaros::Search::Newton}) {
      zelbaros::BearingOptions o;
      o.search = search;
      const zelbaros::BearingSolution alone = zelbaros::solve_bearing(data, in.data.OBR, b.WX, b.WY, o);
      ASSERT_EQ(alone.status, zelbaros::Status::Finished) << alone.stop.message;
      EXPECT_NEAR(alone.bearing.EPS, b.EPS, 2e-3);
      EXPECT_NEAR(alone.bearing.chi.GAM, b.chi.GAM, 0.5);
      EXPECT_NEAR(alone.bearing.K[0], b.K[0], 0.02 * std::fabs(b.K[0]));
      EXPECT_EQ(alone.bearing.WY, b.WY);
      EXPECT_GT(alone.counters.evaluations, 0);
    }
  }
  zelbaros::BearingData bad = in.data.supports[0].bearing;
  bad.C = -1e-4;
  const zelbaros::BearingSolution refused = zelbaros::solve_bearing(bad, 3000.0, 0.0, -1000.0);
  EXPECT_EQ(refused.status, zelbaros::Status::Refused);
  EXPECT_NE(refused.stop.message.find("C = -0.0001"), std::string::npos) << refused.stop.message;
  zelbaros::BearingOptions newton;
  newton.search = zelbaros::Search::Newton;
  EXPECT_EQ(zelbaros::solve_bearing(in.data.supports[0].bearing, -3000.0, 0.0, -1000.0, newton).status,
            zelbaros::Status::Refused);

  zelbaros::BearingData short_search = in.data.supports[0].bearing;
  short_search.ISOM = 1;
  const zelbaros::BearingSolution stopped = zelbaros::solve_bearing(short_search, 3000.0, 0.0, -5000.0);
  EXPECT_EQ(stopped.status, zelbaros::Status::Stopped);
  EXPECT_EQ(stopped.stop.kind, zelbaros::StopKind::EccentricityLimit);
  EXPECT_FALSE(stopped.stop.message.empty());
  EXPECT_FALSE(stopped.stop_search.empty());
}

}  // namespace
