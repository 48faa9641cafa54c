// Studies on several threads give the results of the same runs one after
// another (also run under ThreadSanitizer: ctest name study_threads).
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "report/report.hpp"
#include "study/study.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/run_reports.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

// Bitwise equality of every number of a bearing's result.
bool same_bits(const zelbaros::BearingResult& a, const zelbaros::BearingResult& b) {
  // The ten doubles of each result are packed into arrays so one memcmp compares their bit
  // patterns: unlike ==, this tells -0.0 from 0.0 and fails on any difference in the last bit
  // between a threaded and a single run.
  const double va[] = {a.EPS, a.GAM, a.x, a.y, a.WX, a.WY, a.chi.GM, a.chi.QC, a.chi.PMAX, a.chi.HMIN};
  const double vb[] = {b.EPS, b.GAM, b.x, b.y, b.WX, b.WY, b.chi.GM, b.chi.QC, b.chi.PMAX, b.chi.HMIN};
  // K and B are compared with == on their own, outside the byte comparison.
  return std::memcmp(va, vb, sizeof va) == 0 && a.K == b.K && a.B == b.B;
}

TEST(ThreadsSweep, PointsOnFourThreadsAreThoseOfSingleRunsInTurn) {
  ScratchDir scratch;
  const zelbaros::ReadResult in = zelbaros::read_case(copy_example(scratch, "three_supports", "c"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  const std::vector<double> speeds = {2000, 3000, 4000, 4500, 5000, 7000};  // some of them stop
  zelbaros::study::SweepOptions opt;
  // Four jobs share six speeds; each point is then checked against a run of its own speed made
  // here, one after another.
  opt.jobs = 4;
  const std::vector<zelbaros::study::SweepPoint> points = zelbaros::study::sweep(in.data, speeds, opt);
  ASSERT_EQ(points.size(), speeds.size());
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    // Each reference run starts from a fresh copy of the read case with only OBR changed, so
    // points[i] must belong to speeds[i], in order.
    zelbaros::CaseData c = in.data;
    c.OBR = speeds[i];
    const zelbaros::RunResult alone = zelbaros::run(c, {nullptr, false});
    const zelbaros::RunResult& p = points[i].result;
    EXPECT_EQ(p.status, alone.status) << speeds[i];
    EXPECT_EQ(p.stop.message, alone.stop.message) << speeds[i];
    EXPECT_EQ(p.passes.size(), alone.passes.size()) << speeds[i];
    // ASSERT rather than EXPECT because the loop below indexes both bearing lists by s.
    ASSERT_EQ(p.bearings.size(), alone.bearings.size()) << speeds[i];
    for (std::size_t s = 0; s < p.bearings.size(); ++s)
      EXPECT_TRUE(same_bits(p.bearings[s], alone.bearings[s])) << speeds[i] << " support " << s;
  }
}

// A batch's cases on threads write what their single runs write, byte for
// byte: with the standard search, and with the Newton search and the result
// files (which then name the search).
TEST(ThreadsBatch, CasesOnThreadsWriteWhatSingleRunsWrite) {
  const struct {
    std::vector<std::string> examples;
    unsigned jobs;
    zelbaros::Search search;
    bool report;
  } rows[] = {
      {{"demo", "three_supports", "pass_limit", "chain"}, 3, zelbaros::Search::Standard, false},
      {{"demo", "three_supports", "pass_limit"}, 2, zelbaros::Search::Newton, true},
  };
  // Each row gets its own scratch directory, in which each example is copied twice: a -batch copy
  // for the threaded batch and an -alone copy for the single run.
  for (const auto& r : rows) {
    ScratchDir scratch;
    std::vector<fs::path> dirs, alone;
    for (const std::string& ex : r.examples) {
      dirs.push_back(copy_example(scratch, ex, ex + "-batch"));
      alone.push_back(copy_example(scratch, ex, ex + "-alone"));
    }
    zelbaros::study::BatchOptions opt;
    opt.search = r.search;
    opt.report = r.report;
    // The first row runs four cases on three jobs, the second three cases on two.
    const std::vector<zelbaros::study::BatchCase> cases = zelbaros::study::batch(dirs, r.jobs, nullptr, opt);
    ASSERT_EQ(cases.size(), dirs.size());
    for (std::size_t i = 0; i < dirs.size(); ++i) {
      const std::string& what = r.examples[i];
      zelbaros::ReportOptions ro;
      ro.search = r.search;
      // The single run's options mirror the batch options, search and report files alike, so both
      // write the same set of files.
      if (r.report) zelbaros::report::add_report_files(ro);
      const zelbaros::ReportRun single = run_reports(alone[i], ro);
      EXPECT_EQ(cases[i].status, single.status) << what;
      const std::string name = zelbaros::read_case(alone[i]).data.NAZWA;
      EXPECT_EQ(cases[i].NAZWA, name) << what;
      std::vector<std::string> files(std::begin(kReports), std::end(kReports));
      if (r.report) files.insert(files.end(), {".json", ".html"});
      for (const std::string& ext : files) {
        EXPECT_TRUE(fs::exists(dirs[i] / "WYN" / (name + ext))) << what << ext;
        EXPECT_TRUE(slurp(dirs[i] / "WYN" / (name + ext)) == slurp(alone[i] / "WYN" / (name + ext)))
            << what << ext;
      }
      // A batch case's .LOG must equal, byte for byte, the console that the single run kept in
      // memory.
      EXPECT_EQ(slurp(dirs[i] / "WYN" / (name + ".LOG")), single.console) << what;
      // Only the second row writes .json, and it runs the Newton search, which the file must name.
      if (r.report) {
        EXPECT_NE(slurp(dirs[i] / "WYN" / (name + ".json")).find("\"newton\""), std::string::npos)
            << what;
      }
    }
  }
}

}  // namespace
