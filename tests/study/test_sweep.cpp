// Sweep points are single runs: the kept reports of a point are those of the
// case run with that speed in .WIR, byte for byte, stopped points included;
// a stopped point is recorded and the others go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/report.hpp"
#include "study/study.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/run_reports.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

TEST(Sweep, KeptPointsAreTheReportsOfSingleRunsAtThoseSpeeds) {
  // demo stops at 200 rev/min (attitude limit of the search) and finishes at
  // the others; three_supports has three offset two-lobe bearings and a flexible
  // support structure. With the Newton search and result files, the kept
  // .json and .html are those of the single run too.
  using zelbaros::Search;
  const struct {
    const char* example;
    const char* wir;
    std::vector<std::string> speeds;  // as written in .WIR
    Search search;
    bool report;
  } rows[] = {
      {"demo", "PRZYKLAD.WIR", {"200.", "1500.", "3000.", "5500."}, Search::Standard, false},
      {"three_supports", "TRZYPODP.WIR", {"2000.", "4000.", "4500."}, Search::Standard, false},
      {"three_supports", "TRZYPODP.WIR", {"500.", "4500.", "15750.", "30000."}, Search::Newton, true},
      {"demo", "PRZYKLAD.WIR", {"200.", "3000."}, Search::Newton, true},
  };
  for (const auto& r : rows) {
    ScratchDir scratch;
    const fs::path base = copy_example(scratch, r.example, "base");
    const zelbaros::ReadResult in = zelbaros::read_case(base);
    ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
    std::vector<double> speeds;
    for (const std::string& s : r.speeds) speeds.push_back(std::stod(s));
    zelbaros::study::SweepOptions opt;
    opt.jobs = 2;
    opt.keep = base / "WYN" / "sweep";
    opt.search = r.search;
    opt.report = r.report;
    const std::vector<zelbaros::study::SweepPoint> points = zelbaros::study::sweep(in.data, speeds, opt);
    ASSERT_EQ(points.size(), speeds.size());

    for (std::size_t i = 0; i < speeds.size(); ++i) {
      const std::string what = std::string(r.example) + " at " + r.speeds[i];
      const fs::path single = copy_example(scratch, r.example, "single" + std::to_string(i));
      set_speed_in_file(single / "DAN" / r.wir, r.speeds[i]);
      zelbaros::ReportOptions ro;
      ro.search = r.search;
      if (r.report) zelbaros::report::add_report_files(ro);
      const zelbaros::ReportRun alone = run_reports(single, ro);
      const zelbaros::Status s = alone.status;
      const std::string& console = alone.console;
      EXPECT_EQ(points[i].result.status, s) << what;
      EXPECT_EQ(points[i].OBR, speeds[i]) << what;
      const fs::path kept = opt.keep / zelbaros::study::speed_label(speeds[i]);
      const std::string name = in.data.NAZWA;
      for (const char* ext : kReports)
        EXPECT_TRUE(slurp(kept / (name + ext)) == slurp(single / "WYN" / (name + ext)))
            << what << ext;
      for (const char* ext : {".json", ".html"}) {
        EXPECT_EQ(fs::exists(kept / (name + ext)), r.report) << what << ext;
        EXPECT_TRUE(slurp(kept / (name + ext)) == slurp(single / "WYN" / (name + ext)))
            << what << ext;
      }
      EXPECT_EQ(slurp(kept / (name + ".LOG")), console) << what;
    }
  }
}

TEST(Sweep, AStoppedPointIsRecordedAndTheOthersFinish) {
  ScratchDir scratch;
  const fs::path dir = copy_example(scratch, "demo", "case");
  const zelbaros::ReadResult in = zelbaros::read_case(dir);
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  // At 200 and 30000 rev/min the bearing search of demo cannot turn the
  // journal into the load's direction within ITGMAX corrections.
  const std::vector<zelbaros::study::SweepPoint> points =
      zelbaros::study::sweep(in.data, {1500.0, 200.0, 3000.0, 30000.0}, {});
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].result.status, zelbaros::Status::Finished);
  EXPECT_EQ(points[1].result.status, zelbaros::Status::Stopped);
  EXPECT_EQ(points[1].result.stop.kind, zelbaros::StopKind::AttitudeLimit);
  EXPECT_EQ(points[1].result.stop.support, 1);
  EXPECT_NE(points[1].result.stop.message.find("ITG.GT.ITGMAX"), std::string::npos);
  EXPECT_EQ(points[2].result.status, zelbaros::Status::Finished);
  EXPECT_EQ(points[3].result.status, zelbaros::Status::Stopped);
  EXPECT_EQ(points[0].result.bearings.size(), 2u);
  EXPECT_TRUE(points[1].result.bearings.empty());

  // The table keeps a row per support for every point; a stopped one has no
  // numbers and carries its message.
  const std::string text = zelbaros::study::sweep_csv(in.data, points);
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; (b = text.find('\n', a)) != std::string::npos; a = b + 1)
    lines.push_back(text.substr(a, b - a));
  ASSERT_EQ(lines.size(), 1u + 4u * 2u);
  EXPECT_EQ(lines[3].rfind("200,20.943951023931", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find(",stopped" + std::string(28, ',') + "\"OBLICZENIA PRZERWANO"),
            std::string::npos)
      << lines[3];
  for (const std::string& l : lines) EXPECT_EQ(std::count(l.begin(), l.end(), ','), 32) << l;
}

// A control counts the points that end; once cancelled, no point starts.
TEST(Sweep, AControlCountsThePointsAndACancelledSweepStartsNoMore) {
  const zelbaros::ReadResult in = zelbaros::read_case(example_dir("demo"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  const std::vector<double> speeds{1500.0, 2000.0, 2500.0, 3000.0};
  for (bool cancel : {false, true}) {
    zelbaros::study::StudyControl control;
    control.cancel = cancel;
    zelbaros::study::SweepOptions opt;
    opt.jobs = 2;
    opt.control = &control;
    const std::vector<zelbaros::study::SweepPoint> points = zelbaros::study::sweep(in.data, speeds, opt);
    EXPECT_EQ(control.done.load(), cancel ? 0u : speeds.size());
    for (const zelbaros::study::SweepPoint& pt : points) EXPECT_EQ(pt.result.passes.empty(), cancel);
    zelbaros::study::DynamicsOptions dopt;
    dopt.control = &control;
    control.done = 0;
    const zelbaros::study::DynamicsStudy st = zelbaros::study::dynamics_study(in.data, speeds, dopt);
    EXPECT_EQ(control.done.load(), cancel ? 0u : speeds.size());
    EXPECT_EQ(st.points[0].analysed, !cancel);
  }
}

TEST(Sweep, KeptReportsOfAPointThatCannotBeWrittenRefuseOnlyThatPoint) {
  struct Row {
    const char* blocked;  // under the kept folder: a file, or a directory for a .json
    bool report;
    const char* message;
  };
  const Row rows[] = {{"2000", false, "NIE MOZNA UTWORZYC ZBIORU"},
                      {"2000/PRZYKLAD.json", true, "cannot write"}};
  for (const Row& r : rows) {
    ScratchDir scratch;
    const fs::path dir = copy_example(scratch, "demo", "case");
    const zelbaros::ReadResult in = zelbaros::read_case(dir);
    ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
    zelbaros::study::SweepOptions opt;
    opt.keep = dir / "WYN" / "sweep";
    opt.report = r.report;
    if (r.report) {
      fs::create_directories(opt.keep / r.blocked);
    } else {
      fs::create_directories(opt.keep);
      std::ofstream(opt.keep / r.blocked) << "a file where the point's folder should be";
    }
    const std::vector<zelbaros::study::SweepPoint> points = zelbaros::study::sweep(in.data, {1000.0, 2000.0}, opt);
    EXPECT_EQ(points[0].result.status, zelbaros::Status::Finished) << r.blocked;
    EXPECT_EQ(points[1].result.status, zelbaros::Status::Refused) << r.blocked;
    EXPECT_NE(points[1].result.stop.message.find(r.message), std::string::npos)
        << r.blocked << ": " << points[1].result.stop.message;
    EXPECT_EQ(zelbaros::study::worst(points[0].result.status, points[1].result.status),
              zelbaros::Status::Refused);
  }
}

// A link standing as the sweep's folder or a speed's is never followed: the
// points it would carry out of the case are refused, naming it.
TEST(Sweep, KeptReportsNeverGoThroughALink) {
  for (const char* link : {"sweep", "sweep/2000"}) {
    ScratchDir scratch;
    const fs::path dir = copy_example(scratch, "demo", "case");
    const zelbaros::ReadResult in = zelbaros::read_case(dir);
    ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
    const fs::path outside = scratch.path() / "outside";
    fs::create_directory(outside);
    fs::create_directories((dir / "WYN" / link).parent_path());
    fs::create_directory_symlink(outside, dir / "WYN" / link);
    zelbaros::study::SweepOptions opt;
    opt.keep = dir / "WYN" / "sweep";
    const std::vector<zelbaros::study::SweepPoint> points =
        zelbaros::study::sweep(in.data, {1000.0, 2000.0}, opt);
    const bool whole = std::string(link) == "sweep";
    EXPECT_EQ(points[0].result.status, whole ? zelbaros::Status::Refused : zelbaros::Status::Finished)
        << link;
    EXPECT_EQ(points[1].result.status, zelbaros::Status::Refused) << link;
    EXPECT_EQ(points[1].result.stop.message,
              "cannot keep the reports in " + (dir / "WYN" / link).string() +
                  ": a symbolic link stands there, and the kept reports are never written through one");
    EXPECT_TRUE(fs::is_empty(outside)) << link;
  }
}

TEST(Sweep, ContinuationStartsEachPointWhereTheLastFinishedOneEndedOnAnyThreadCount) {
  ScratchDir scratch;
  const zelbaros::ReadResult in = zelbaros::read_case(copy_example(scratch, "three_supports", "c"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  // The default search stops at some of these speeds: a stopped point passes
  // the positions of the point before it on to the next one.
  const std::vector<double> speeds = {2000, 3000, 4000, 4500, 5000, 7000, 6000};
  std::vector<std::vector<zelbaros::study::SweepPoint>> runs;
  for (unsigned jobs : {1u, 4u}) {
    zelbaros::study::SweepOptions opt;
    opt.jobs = jobs;
    opt.continuation = true;
    runs.push_back(zelbaros::study::sweep(in.data, speeds, opt));
  }
  const std::vector<zelbaros::study::SweepPoint>& a = runs[0];
  const std::vector<zelbaros::study::SweepPoint>& b = runs[1];
  EXPECT_EQ(zelbaros::study::sweep_json(in.data, a), zelbaros::study::sweep_json(in.data, b));  // the thread count changes nothing

  const zelbaros::study::SweepPoint* last = nullptr;  // the last finished point
  std::size_t finished = 0, stopped = 0;
  for (const zelbaros::study::SweepPoint& p : a) {
    const zelbaros::RunResult& r = p.result;
    ASSERT_FALSE(r.passes.empty()) << p.OBR;
    if (last == nullptr) {
      EXPECT_EQ(p.start_OBR, 0.0);
      EXPECT_EQ(r.passes[0].supports[0].EPS, in.data.supports[0].EPS0);
    } else {
      EXPECT_EQ(p.start_OBR, last->OBR) << p.OBR;
      for (std::size_t s = 0; s < in.data.supports.size(); ++s) {
        EXPECT_EQ(r.passes[0].supports[s].EPS, last->result.bearings[s].EPS) << p.OBR;
        EXPECT_NEAR(r.passes[0].supports[s].GAM, last->result.bearings[s].GAM, 1e-6) << p.OBR;
      }
    }
    if (r.status == zelbaros::Status::Finished) {
      last = &p;
      ++finished;
    } else {
      ++stopped;
    }
  }
  EXPECT_GT(finished, 1u);
  EXPECT_GT(stopped, 0u);
}

// Depends on the Newton search finishing wherever an equilibrium exists.
TEST(Sweep, NewtonSweepOfThreeSupportsFinishesEverySpeed) {
  ScratchDir scratch;
  const zelbaros::ReadResult in = zelbaros::read_case(copy_example(scratch, "three_supports", "c"));
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  std::vector<double> speeds;
  ASSERT_EQ(zelbaros::study::parse_speeds("500:30000:500", speeds), "");
  zelbaros::study::SweepOptions opt;
  opt.search = zelbaros::Search::Newton;
  const std::vector<zelbaros::study::SweepPoint> points = zelbaros::study::sweep(in.data, speeds, opt);
  ASSERT_EQ(points.size(), 60u);
  for (const zelbaros::study::SweepPoint& p : points) {
    EXPECT_EQ(p.result.status, zelbaros::Status::Finished) << p.OBR << ": " << p.result.stop.message;
    EXPECT_EQ(p.result.search, zelbaros::Search::Newton);
    for (const zelbaros::BearingResult& b : p.result.bearings)
      EXPECT_GE(b.chi.HMIN, in.data.supports[0].bearing.HLIM * (1.0 - 1e-12)) << p.OBR;
  }
}

}  // namespace

// The page carries the sweep's JSON for its script: no text of the case, not
// even a stop message that spells out the end of a script element, can close
// the element or reach the page as markup.
TEST(SweepPage, NoCaseTextClosesAScriptElement) {
  zelbaros::CaseData data = zelbaros::read_case(fs::path(ZELBAROS_EXAMPLES) / "demo").data;
  data.NAZWA = "</script><b>x";
  std::vector<zelbaros::study::SweepPoint> points(2);
  points[0].OBR = 3000.0;
  points[1].OBR = 1000.0;
  points[1].result.status = zelbaros::Status::Stopped;
  points[1].result.stop.message = "</SCRIPT><script>document.title='pwned'</script> & \"q\"";
  const std::string html = zelbaros::study::sweep_html(data, points);
  std::size_t opened = 0, closed = 0;
  for (std::size_t p = 0; (p = html.find("<script", p)) != std::string::npos; ++p) ++opened;
  for (std::size_t p = 0; (p = html.find("</script>", p)) != std::string::npos; ++p) ++closed;
  EXPECT_EQ(opened, 2u);  // the data and the script
  EXPECT_EQ(closed, 2u);
  EXPECT_EQ(html.find("</SCRIPT>"), std::string::npos);
  EXPECT_EQ(html.find("<b>x"), std::string::npos);
  EXPECT_NE(html.find("&lt;/SCRIPT&gt;&lt;script&gt;"), std::string::npos);  // the table of stops
}

// The page's summary line counts the speeds in words that fit the count.
TEST(SweepPage, TheSummaryNamesOneSpeedOrTheRange) {
  const zelbaros::CaseData data = zelbaros::read_case(fs::path(ZELBAROS_EXAMPLES) / "demo").data;
  std::vector<zelbaros::study::SweepPoint> points(1);
  points[0].OBR = 3000.0;
  EXPECT_NE(zelbaros::study::sweep_html(data, points).find("1 speed, 3000 rev/min"), std::string::npos);
  points.resize(2);
  points[1].OBR = 1000.0;
  EXPECT_NE(zelbaros::study::sweep_html(data, points).find("2 speeds from 1000 to 3000 rev/min"),
            std::string::npos);
}

// The speeds that stopped, in increasing speed, a run of three or more
// neighbours by its ends: a long sweep's gaps stay one readable line.
TEST(SweepPage, StoppedSpeedsAreListedByRuns) {
  const struct {
    const char* pattern;  // f finished, s stopped, for speeds 100, 200, ...
    const char* list;
  } rows[] = {{"ffff", ""},
              {"sfss", "100, 300, 400"},
              {"ssfsssf", "100, 200, 400 ... 600 (3 speeds)"},
              {"fssssssssss", "200 ... 1100 (10 speeds)"}};
  for (const auto& r : rows) {
    std::vector<zelbaros::study::SweepPoint> pts;
    const std::string p = r.pattern;
    for (std::size_t i = p.size(); i-- > 0;) {  // given from the top: listed from the bottom
      zelbaros::study::SweepPoint pt;
      pt.OBR = 100.0 * static_cast<double>(i + 1);
      if (p[i] == 's') pt.result.status = zelbaros::Status::Stopped;
      pts.push_back(pt);
    }
    EXPECT_EQ(zelbaros::study::stopped_speeds(pts), r.list) << r.pattern;
  }
}
