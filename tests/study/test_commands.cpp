// The sweep and batch commands: their files, summaries and exit statuses, and
// the command lines they refuse (status 64).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "study/study.hpp"
#include "tests/cli/command_line.hpp"
#include "tests/study/fixture.hpp"

namespace {

using namespace study_fixture;

TEST(Commands, SweepWritesItsTablesAndPageAndTellsOfStoppedPoints) {
  ScratchDir scratch;
  const fs::path dir = copy_example(scratch, "demo", "case");
  // The speeds are taken in the given order, so points[1] is 200, the speed that stops. Exit
  // status 2 marks a stopped point.
  const Ran r = command({"sweep", "-C", dir.string(), "--speed", "1000,200,3000", "--jobs", "2"});
  EXPECT_EQ(r.status, 2) << r.err;  // 200 stops
  // Output is captured, not a terminal, so no progress line goes to err.
  EXPECT_EQ(r.err, "");             // not a terminal: no progress line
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
  // The stopped point gives its stop kind, support number and message, and lists no supports. A
  // finished point has a null stop.
  EXPECT_TRUE(j["points"][1]["supports"].empty());
  EXPECT_TRUE(j["points"][0]["outcome"]["stop"].is_null());
  const auto& s = j["points"][2]["supports"][1];
  EXPECT_EQ(s["support"], 2);
  // For each support of a finished point, the frequency equals the point's speed in rad/s.
  EXPECT_EQ(s["frequency"].get<double>(), j["points"][2]["speed_rad_s"].get<double>());
  // The CSV row of the same support and speed holds the same numbers.
  const std::string csv = slurp(dir / "WYN" / "PRZYKLAD.sweep.csv");
  // The CSV prefix is built with study::number_text, so the numbers must match the JSON values
  // character for character, not just approximately.
  const std::string row = "3000," + study::number_text(j["points"][2]["speed_rad_s"].get<double>()) +
                          ",2,12,finished," + study::number_text(s["eccentricity_ratio"].get<double>()) +
                          ",";
  EXPECT_NE(csv.find(row), std::string::npos);

  const std::string html = slurp(dir / "WYN" / "PRZYKLAD.sweep.html");
  std::size_t svgs = 0;
  // p is moved one past each hit so every "<svg" is counted once.
  for (std::size_t p = 0; (p = html.find("<svg", p)) != std::string::npos; ++p) ++svgs;
  EXPECT_EQ(svgs, 6u);  // stiffness, damping, eccentricity of two supports
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));  // nothing fetched
}

TEST(Commands, SweepOfARefusedCaseWritesNothingAndExits1) {
  ScratchDir scratch;
  const fs::path dir = copy_example(scratch, "demo", "case");
  // Without PRZYKLAD.DOK the case is refused. The error names the file, exit status is 1, and WYN
  // stays empty.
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
  const Ran two = command({"batch", good.string(), stops.string()});
  EXPECT_EQ(two.status, 2) << two.out << two.err;
  EXPECT_NE(two.out.find("2 cases: 1 finished, 1 stopped, 0 refused"), std::string::npos) << two.out;
  // Refused outranks stopped here even though its status, 1, is lower than 2: the worst case is
  // chosen by kind, not by the larger number.
  const Ran three = command({"batch", "--jobs", "3", good.string(), stops.string(),
                             (scratch.path() / "missing").string()});
  EXPECT_EQ(three.status, 1);
  EXPECT_NE(three.out.find("cannot use the case directory: no such directory"), std::string::npos)
      << three.out;
  EXPECT_EQ(command({"batch", good.string()}).status, 0);
}

// Every command line that cannot be parsed exits with 64, and err must contain the stated phrase.
// "a" and "./a/" count as the same directory.
TEST(Commands, CommandLinesThatCannotBeUnderstoodExit64) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } rows[] = {
      {{"sweep"}, "the speeds are missing (--speed)"},
      {{"sweep", "--speed"}, "needs a value"},
      {{"sweep", "--speed", "3000:1000:10"}, "TO is below FROM"},
      {{"sweep", "--speed", "1000", "--jobs", "0"}, "give 1 to 1024 threads"},
      {{"sweep", "--speed", "1000", "--jobs", "two"}, "not a whole number"},
      {{"sweep", "--speed", "1000", "extra"}, "unexpected argument 'extra'"},
      {{"sweep", "--speed=1000", "--keep=yes"}, "takes no value"},
      {{"batch"}, "no case directory given"},
      {{"batch", "--jobs", "-1", "a"}, "not a whole number"},
      {{"batch", "a", "./a/"}, "is given twice"},
      {{"batch", "--speed", "1000", "a"}, "unknown option '--speed'"},
  };
  for (const auto& r : rows) {
    const Ran got = command(r.args);
    EXPECT_EQ(got.status, 64) << r.args[0] << " " << r.says;
    EXPECT_NE(got.err.find(r.says), std::string::npos) << got.err;
  }
}

}  // namespace
