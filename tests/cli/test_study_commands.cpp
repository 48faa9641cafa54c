// The sweep and batch commands: their files, summaries and exit statuses,
// held directories and files that cannot be written (their usage errors are
// in test_cli.cpp with those of every command).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "study/study.hpp"
#include "tests/support/command_line.hpp"
#include "tests/support/small_fs.hpp"
#include "tests/support/examples.hpp"

namespace {

using namespace zelbaros::test_support;

TEST(Commands, SweepWritesItsTablesAndPageAndTellsOfStoppedPoints) {
  ScratchDir scratch;
  const fs::path dir = copy_example(scratch, "demo", "case");
  const Ran r = command({"sweep", "-C", dir.string(), "--speed", "1000,200,3000", "--jobs", "2"});
  EXPECT_EQ(r.status, 2) << r.err;  // 200 stops
  // Not a terminal: no progress line; the gap in the tables is named, and
  // the search that finishes such speeds.
  EXPECT_EQ(r.err,
            "zelbaros: 1 of 3 speeds did not finish: 200 rev/min. Their rows in the tables have "
            "no numbers; do not interpolate the coefficients across them.\n"
            "zelbaros: " + zelbaros::study::newton_advice(1) + "\n");
  EXPECT_NE(r.err.find("try --search newton"), std::string::npos);
  EXPECT_NE(r.out.find("3 speeds: 2 finished, 1 stopped"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "WYN" / "sweep"));  // only with --keep

  const auto j = nlohmann::json::parse(slurp(dir / "WYN" / "PRZYKLAD.sweep.json"));
  ASSERT_EQ(j["points"].size(), 3u);
  const auto& stopped = j["points"][1]["outcome"];
  EXPECT_EQ(stopped["status"], "stopped");
  EXPECT_EQ(stopped["exit_status"], 2);
  EXPECT_EQ(stopped["stop"]["kind"], "attitude_limit");
  EXPECT_EQ(stopped["stop"]["support"], 1);
  EXPECT_NE(stopped["stop"]["message"].get<std::string>().find("ITGMAX"), std::string::npos);
  EXPECT_TRUE(j["points"][1]["supports"].empty());
  EXPECT_TRUE(j["points"][0]["outcome"]["stop"].is_null());
  const auto& s = j["points"][2]["supports"][1];
  EXPECT_EQ(s["support"], 2);
  EXPECT_EQ(s["frequency"].get<double>(), j["points"][2]["speed_rad_s"].get<double>());
  // The CSV row of the same support and speed holds the same numbers.
  const std::string csv = slurp(dir / "WYN" / "PRZYKLAD.sweep.csv");
  const std::string row = "3000," + zelbaros::study::number_text(j["points"][2]["speed_rad_s"].get<double>()) +
                          ",2,12,finished," + zelbaros::study::number_text(s["eccentricity_ratio"].get<double>()) +
                          ",";
  EXPECT_NE(csv.find(row), std::string::npos);

  // The page: the stopped speed named and listed; the charts are the script's
  // (tests/study/study_browser_check.py draws them), from the sweep's JSON, and
  // nothing is fetched.
  const std::string html = slurp(dir / "WYN" / "PRZYKLAD.sweep.html");
  const std::string gap = zelbaros::study::number_text(j["points"][1]["speed_rpm"].get<double>());
  EXPECT_NE(html.find("<b>Stopped at " + gap + " rev/min</b>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td>" + gap + "</td><td>stopped</td>"), std::string::npos);
  const std::string head = "<script type=\"application/json\" id=\"results\">";
  const std::size_t a = html.find(head) + head.size();
  ASSERT_NE(a, std::string::npos + head.size());
  const auto page = nlohmann::json::parse(html.substr(a, html.find("</script>", a) - a));
  EXPECT_EQ(page["sweep"], j);
  ASSERT_EQ(page["supports"].size(), 2u);
  EXPECT_EQ(page["supports"][1]["node"], 12);
  EXPECT_GT(page["supports"][1]["HLIM_m"].get<double>(), 0.0);
  EXPECT_GT(page["supports"][1]["clearance_m"].get<double>(), 0.0);
  EXPECT_EQ(html.find("<svg"), std::string::npos);
  for (const char* fetch : {"src=", "href=", "@import"}) EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = 0; (p = html.find(what, p)) != std::string::npos; ++p) ++n;
    return n;
  };
  EXPECT_EQ(count("://"), count("http://www.w3.org/2000/svg"));  // the namespace of SVG alone
}

TEST(Commands, SweepOfARefusedCaseWritesNothingAndExits1) {
  ScratchDir scratch;
  const fs::path dir = copy_example(scratch, "demo", "case");
  fs::remove(dir / "DAN" / "PRZYKLAD.DOK");
  const Ran r = command({"sweep", "-C", dir.string(), "--speed", "1000,2000"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("PRZYKLAD.DOK"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(dir / "WYN"));
}

TEST(Commands, BatchExitStatusIsTheWorstCase) {
  ScratchDir scratch;
  const fs::path good = copy_example(scratch, "demo", "good");
  const fs::path stops = copy_example(scratch, "pass_limit", "stops");
  const std::string out = (scratch.path() / "out").string();
  const Ran two = command({"batch", good.string(), stops.string(), "--out", out});
  EXPECT_EQ(two.status, 2) << two.out << two.err;
  EXPECT_NE(two.out.find("2 cases: 1 finished, 1 stopped, 0 refused"), std::string::npos) << two.out;
  const Ran three = command({"batch", "--jobs", "3", good.string(), stops.string(),
                             (scratch.path() / "missing").string(), "--out", out});
  EXPECT_EQ(three.status, 1);
  EXPECT_NE(three.out.find("cannot use the case directory: no such directory"), std::string::npos)
      << three.out;
  EXPECT_EQ(command({"batch", good.string(), "--out=" + out}).status, 0);
}

// The comparison of the cases: one row per case and bearing, in the order
// given, with the values of each case's own run; a case without results has
// one row with its message; the page holds the same rows.
TEST(Commands, BatchWritesTheComparisonOfItsCases) {
  ScratchDir scratch;
  const fs::path good = copy_example(scratch, "three_supports", "good");
  const fs::path stops = copy_example(scratch, "pass_limit", "stops");
  const fs::path out = scratch.path() / "cmp" / "new";
  const Ran r = command({"batch", stops.string(), good.string(), "--out", out.string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.out.find("comparison: " + (out / "batch_comparison.csv").string()), std::string::npos);
  const std::string csv = slurp(out / "batch_comparison.csv");
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; (b = csv.find('\n', a)) != std::string::npos; a = b + 1)
    lines.push_back(csv.substr(a, b - a));
  ASSERT_EQ(lines.size(), 1u + 1u + 3u) << csv;
  EXPECT_EQ(lines[0].rfind("case,name,outcome,speed_rpm,support,node,eccentricity_ratio,attitude_deg,", 0), 0u);
  EXPECT_NE(lines[0].find(",kxx_N_per_m,"), std::string::npos);
  EXPECT_EQ(lines[1].rfind("\"" + stops.string() + "\",", 0), 0u);
  EXPECT_NE(lines[1].find(",stopped,"), std::string::npos);
  EXPECT_NE(lines[1].find("ITERG > ITERGM\""), std::string::npos);
  // Support 3 of the finished case: its own run's values, the table's frame.
  const zelbaros::RunResult run = zelbaros::run(zelbaros::read_case(good).data);
  const zelbaros::BearingResult& b = run.bearings[2];
  const zelbaros::ElementCoefficients k = zelbaros::rotordynamic_coefficients(b);
  EXPECT_NE(lines[4].find(",finished,4500,3,11," + zelbaros::study::number_text(b.EPS) + ","), std::string::npos) << lines[4];
  EXPECT_NE(lines[4].find("," + zelbaros::study::number_text(k.kxx) + "," + zelbaros::study::number_text(k.kxy) + ","), std::string::npos);
  EXPECT_NE(lines[4].find("," + zelbaros::study::number_text(k.cyy) + ","), std::string::npos);
  EXPECT_GT(k.kxx, 0.0);
  const std::string html = slurp(out / "batch_comparison.html");
  std::size_t rows = 0;
  for (std::size_t p = 0; (p = html.find("<tr", p)) != std::string::npos; ++p) ++rows;
  EXPECT_EQ(rows, 1u + 1u + 3u);
  EXPECT_NE(html.find("F = &minus;K&middot;x"), std::string::npos);
  // A place that cannot be a directory: refused before any case runs.
  scratch.put("file", "x");
  const std::string log = slurp(good / "WYN" / "TRZYPODP.LOG");
  for (const fs::path& bad : {scratch.path() / "file", scratch.path() / "file" / "sub"}) {
    const Ran refused = command({"batch", good.string(), "--out", bad.string()});
    EXPECT_EQ(refused.status, 1) << bad;
    EXPECT_NE(refused.err.find("cannot use --out '" + bad.string() + "': Not a directory; no case was run"),
              std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "") << bad;
  }
  fs::create_symlink(scratch.path() / "missing", scratch.path() / "dangling");
  const Ran dangling = command({"batch", good.string(), "--out", (scratch.path() / "dangling").string()});
  EXPECT_EQ(dangling.status, 1);
  EXPECT_NE(dangling.err.find("': a link to a missing directory; no case was run"), std::string::npos)
      << dangling.err;
  EXPECT_EQ(slurp(good / "WYN" / "TRZYPODP.LOG"), log);
}

// No command reports as written what it could not write, and none writes
// into a case directory that another run holds.
TEST(Commands, HeldDirectoriesAndUnwritableFilesAreNeverReportedAsWritten) {
  ScratchDir scratch;
  const fs::path dir = copy_example(scratch, "demo", "case");
  const std::string cmp = (scratch.path() / "cmp").string();
  ASSERT_EQ(command({"batch", dir.string(), "--out", cmp}).status, 0);
  const std::string log = slurp(dir / "WYN" / "PRZYKLAD.LOG");
  {  // Another run holds the directory: refused on standard error, nothing written.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const Ran run = command({"-C", dir.string()});
    const Ran batch = command({"batch", dir.string(), "--out", cmp});
    ::close(fd);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("is in use by another run of zelbaros: nothing was read or written"),
              std::string::npos) << run.err;
    EXPECT_EQ(batch.status, 1);
    EXPECT_NE(batch.out.find("in use by another run"), std::string::npos) << batch.out;
    EXPECT_EQ(slurp(dir / "WYN" / "PRZYKLAD.LOG"), log);
  }
  {  // The points' folders cannot be made: the reason, and the points refused.
    std::ofstream(dir / "WYN" / "sweep") << "a file where the folder should be";
    const Ran r = command({"sweep", "-C", dir.string(), "--speed", "1000,2000", "--keep"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("2 speeds: 0 finished, 0 stopped, 2 refused"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cannot be made: Not a directory"), std::string::npos) << r.out;
  }
  SmallFs small(1024 * 1024);
  if (!small.mounted()) GTEST_SKIP() << small.why();
  const fs::path full = small.path() / "case";
  fs::create_directories(full);
  fs::copy(dir / "DAN", full / "DAN", fs::copy_options::recursive);
  small.fill();
  const Ran batch = command({"batch", full.string(), "--out", cmp});
  EXPECT_EQ(batch.status, 1);
  EXPECT_NE(batch.out.find("No space left on device"), std::string::npos) << batch.out;
  const Ran sweep = command({"sweep", "-C", full.string(), "--speed", "1000", "--keep"});
  EXPECT_EQ(sweep.status, 1);
  EXPECT_NE(sweep.out.find("1 speeds: 0 finished, 0 stopped, 1 refused"), std::string::npos)
      << sweep.out;
  EXPECT_NE(sweep.err.find("No space left on device"), std::string::npos) << sweep.err;
}

}  // namespace
