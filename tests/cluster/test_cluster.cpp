// The pieces of the cluster path: shell quoting (checked by a real shell),
// task lists, the manifest, and part files that give back every value exactly.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "cluster/cluster.hpp"
#include "tests/support/examples.hpp"

namespace {

using namespace zelbaros::test_support;

// What `sh` prints for printf %s QUOTED: the text the shell reads back.
std::string through_shell(const std::string& quoted) {
  // The text is quoted twice: once by the caller for printf's argument, and again here as the
  // whole command handed to `sh -c`. The outer quoting must therefore hold text that already
  // contains quotes.
  const std::string cmd = "printf '%s' " + quoted;
  const std::string line = "sh -c " + zelbaros::cluster::shell_quoted(cmd);
  // popen runs the line through `/bin/sh`, so the shell parses the outer quoting before `sh -c`
  // parses the inner one.
  FILE* f = ::popen(line.c_str(), "r");
  std::string out;
  char buf[256];
  // Reads the shell's output in 256-byte chunks until fread returns 0, so output of any length and
  // any content is kept whole.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  ::pclose(f);
  return out;
}

// Each string must come back unchanged. The list covers the empty string, lone and doubled single
// quotes, double quotes, command substitution, backticks, separators, variables, a backslash, a
// newline, glob characters and a mix of these.
TEST(ShellQuoted, TheShellReadsBackExactlyTheText) {
  for (const std::string s :
       {"plain", "", "two words", "it's", "'", "''", "a\"b", "$(touch /tmp/zelbaros-pwned)",
        "`id`", "x; rm -rf y", "$HOME ${PATH}", "back\\slash", "line\nbreak", "*?[a]~",
        "case 'a' \"b\" $(date); c"}) {
    EXPECT_EQ(through_shell(zelbaros::cluster::shell_quoted(s)), s) << s;
  }
  // The file could only appear if the shell ran the command substitution instead of reading it as
  // literal text.
  EXPECT_FALSE(fs::exists("/tmp/zelbaros-pwned"));
}

TEST(TaskList, ReadsNumbersRangesAndAll) {
  struct Case {
    const char* text;
    std::vector<std::size_t> tasks;
  };
  // Every case is parsed against 8 tasks (0 to 7). The expected output is sorted and without
  // duplicates, as "7,0-2,1" giving 0,1,2,7 shows, and "all" gives every task.
  for (const Case& c : std::initializer_list<Case>{{"3", {3}},
                                                   {"1,4", {1, 4}},
                                                   {"0-2,7", {0, 1, 2, 7}},
                                                   {"7,0-2,1", {0, 1, 2, 7}},
                                                   {"all", {0, 1, 2, 3, 4, 5, 6, 7}},
                                                   {"5-5", {5}}}) {
    std::vector<std::size_t> out;
    // An empty returned string means the text was accepted; any other string is the error.
    EXPECT_EQ(zelbaros::cluster::parse_task_list(c.text, 8, out), "") << c.text;
    EXPECT_EQ(out, c.tasks) << c.text;
    // Round trip: array_text of the parsed list must parse back to the same list. The argument
    // string is built before the call refills `out`.
    EXPECT_EQ(zelbaros::cluster::parse_task_list(zelbaros::cluster::array_text(out), 8, out), "");
    EXPECT_EQ(out, c.tasks) << "array text of " << c.text;
  }
  // Consecutive numbers collapse into first-last ranges and lone numbers stay alone: 0,1,2,3
  // becomes 0-3 and 9,10 becomes 9-10.
  EXPECT_EQ(zelbaros::cluster::array_text({0, 1, 2, 3, 7, 9, 10}), "0-3,7,9-10");
  // Each text here is refused: empty, 8 (past the last task 7), a stray comma, a reversed or open
  // range, a sign, letters, a space, hex, and a number too large.
  for (const char* bad : {"", "8", "1,", ",1", "3-1", "-1", "a", "1 2", "1-", "0x1", "99999999999"}) {
    std::vector<std::size_t> out;
    EXPECT_NE(zelbaros::cluster::parse_task_list(bad, 8, out), "") << "'" << bad << "'";
  }
}

// The executable and case directory hold spaces, quotes and a command substitution, so that
// writing and reading the manifest meets text that needs quoting. `chunk` is the number of speeds
// per task.
zelbaros::cluster::Manifest sweep_manifest(std::vector<double> speeds, std::size_t chunk) {
  zelbaros::cluster::Manifest m;
  m.kind = "sweep";
  m.id = "0123456789abcdef";
  m.executable = "/opt/z b/zelbaros";
  m.chunk = chunk;
  m.case_dir = "/tmp/a 'case' $(x); y";
  m.speeds = std::move(speeds);
  return m;
}

TEST(Manifest, ReadsBackWhatWasWrittenAndCutsTheWorkIntoShares) {
  ScratchDir scratch;
  // 0.1 + 0.2 and 3e-7 have no short decimal form, so reading them back equal shows the speeds are
  // written exactly.
  const zelbaros::cluster::Manifest m = sweep_manifest({1000.0, 0.1 + 0.2, 2500.5, 3e-7, 4000.0}, 2);
  ASSERT_EQ(zelbaros::cluster::write_manifest(scratch.path(), m), "");
  zelbaros::cluster::Manifest back;
  ASSERT_EQ(zelbaros::cluster::read_manifest(scratch.path(), back), "");
  EXPECT_EQ(back.speeds, m.speeds);  // exact
  EXPECT_EQ(back.case_dir, m.case_dir);
  // 5 speeds in chunks of 2 give 3 tasks, the last one short.
  EXPECT_EQ(back.tasks(), 3u);
  EXPECT_EQ(zelbaros::cluster::task_share(back, 0).first, 0u);
  // Shares are half-open: task 2 runs from index 4 up to 5, so it holds only the fifth speed.
  EXPECT_EQ(zelbaros::cluster::task_share(back, 2).first, 4u);
  EXPECT_EQ(zelbaros::cluster::task_share(back, 2).last, 5u);
  EXPECT_FALSE(back.thermal);
  // Writing again into the same directory replaces the manifest, and the thermal flag must be read
  // back as set.
  zelbaros::cluster::Manifest hot = m;
  hot.thermal = true;
  ASSERT_EQ(zelbaros::cluster::write_manifest(scratch.path(), hot), "");
  ASSERT_EQ(zelbaros::cluster::read_manifest(scratch.path(), back), "");
  EXPECT_TRUE(back.thermal);

  // Truncated JSON makes the reader report "damaged"; a directory with no manifest gives some
  // other non-empty error.
  scratch.put("manifest.json", "{\"program\":\"zelbaros\"");
  EXPECT_NE(zelbaros::cluster::read_manifest(scratch.path(), back).find("damaged"), std::string::npos);
  EXPECT_NE(zelbaros::cluster::read_manifest(scratch.path() / "none", back), "");
}

// True for identical bit patterns, so -0.0 and 0.0 differ. Any two NaNs of the same sign also
// match, whatever their payloads.
bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b));
}

TEST(Part, GivesBackEveryValueExactlyNonFiniteAndSignedZeroIncluded) {
  ScratchDir scratch;
  const zelbaros::cluster::Manifest m = sweep_manifest({3000.0, 3500.0}, 2);
  zelbaros::study::SweepPoint pt;
  pt.OBR = 3000.0;
  // Three passes, with only the last one's ITERG set, to check that the pass list survives with
  // its order.
  pt.result.passes.resize(3);
  pt.result.passes.back().ITERG = 7;
  zelbaros::BearingResult b;
  // A finished point's results are finite; the rest of the doubles may not be.
  const double awkward[] = {0.1 + 0.2, -0.0, std::numeric_limits<double>::denorm_min(),
                            1e300, -1e300, 1.0 / 3.0, 2.5e-7, 1e-300, -123456.78901234567};
  b.EPS = awkward[0];
  b.GAM = awkward[1];
  b.x = awkward[2];
  b.y = awkward[3];
  b.WX = awkward[4];
  b.WY = awkward[5];
  // HUGE_VAL is positive infinity, one of the non-finite values the part must keep.
  b.residual = HUGE_VAL;
  b.K = {awkward[7], awkward[8], awkward[6], 1.0 / 3.0};
  b.B = {-1.0 / 3.0, 2.0, awkward[4], awkward[1]};
  b.chi = {awkward[8], awkward[7], awkward[0], awkward[2], awkward[3], awkward[5], awkward[6]};
  pt.result.bearings = {b, b};
  zelbaros::study::SweepPoint stopped;
  stopped.OBR = 3500.0;
  stopped.result.status = zelbaros::Status::Stopped;
  // A stopped point on support 2 whose residual is a negative NaN, checked below for its sign.
  stopped.result.stop = {zelbaros::StopKind::NewtonNoConvergence, 2, "no", -std::nan("")};
  const auto file = scratch.path() / "part.json";
  // Task 0 of the manifest holds both speeds (chunk 2), so this part carries the finished point
  // and the stopped one.
  ASSERT_EQ(zelbaros::cluster::write_whole(file, zelbaros::cluster::part_text(m, 0, std::vector{pt, stopped})), "");
  std::vector<zelbaros::study::SweepPoint> back;
  // The fourth argument is 2 here, matching the two bearings each finished point carries.
  ASSERT_EQ(zelbaros::cluster::read_part(file, m, 0, 2, back), "");
  ASSERT_EQ(back.size(), 2u);
  ASSERT_EQ(back[0].result.bearings.size(), 2u);
  EXPECT_EQ(back[0].result.passes.back().ITERG, 7);
  EXPECT_TRUE(same_bits(back[1].result.stop.residual, -std::nan("")));
  EXPECT_EQ(back[1].result.stop.support, 2);
  const zelbaros::BearingResult& r = back[0].result.bearings[1];
  // got and want list the same 22 fields in the same order, so index i names the field on failure.
  const double got[] = {r.EPS, r.GAM, r.x, r.y, r.WX, r.WY, r.residual, r.K[0], r.K[1], r.K[2],
                        r.K[3], r.B[0], r.B[1], r.B[2], r.B[3], r.chi.EPS, r.chi.GAM, r.chi.FI,
                        r.chi.GM, r.chi.QC, r.chi.PMAX, r.chi.HMIN};
  const double want[] = {b.EPS, b.GAM, b.x, b.y, b.WX, b.WY, b.residual, b.K[0], b.K[1], b.K[2],
                         b.K[3], b.B[0], b.B[1], b.B[2], b.B[3], b.chi.EPS, b.chi.GAM, b.chi.FI,
                         b.chi.GM, b.chi.QC, b.chi.PMAX, b.chi.HMIN};
  for (std::size_t i = 0; i < std::size(got); ++i)
    EXPECT_TRUE(same_bits(got[i], want[i])) << i << ": " << got[i] << " vs " << want[i];
}

// Statuses, stop kinds and searches travel by name: each comes back as itself.
TEST(Part, EveryStatusStopKindAndSearchIsReadBackByName) {
  ScratchDir scratch;
  using K = zelbaros::StopKind;
  std::vector<zelbaros::study::SweepPoint> points;
  std::vector<double> speeds;
  // Loops over each StopKind from PassLimit to DataRefused, paired with three non-finished
  // statuses. The search alternates with k's parity, so both searches appear with every kind.
  for (int k = static_cast<int>(K::PassLimit); k <= static_cast<int>(K::DataRefused); ++k)
    for (const zelbaros::Status status : {zelbaros::Status::Stopped, zelbaros::Status::Refused,
                                          zelbaros::Status::OutOfMemory}) {
      zelbaros::study::SweepPoint& pt = points.emplace_back();
      // Speeds 1001, 1002, … keep every point distinct, in the order of the manifest's speeds.
      pt.OBR = 1000.0 + static_cast<double>(points.size());
      pt.result.status = status;
      pt.result.search = k % 2 == 0 ? zelbaros::Search::Newton : zelbaros::Search::Standard;
      pt.result.stop = {static_cast<K>(k), 0, "stop " + std::to_string(k), 0.5};
      speeds.push_back(pt.OBR);
    }
  // One more point with the default status and a Newton search.
  zelbaros::study::SweepPoint& finished = points.emplace_back();
  finished.OBR = 5000.0;
  finished.result.search = zelbaros::Search::Newton;
  speeds.push_back(finished.OBR);
  // The chunk equals the number of speeds, so task 0 holds every point.
  const zelbaros::cluster::Manifest m = sweep_manifest(speeds, speeds.size());
  const auto file = scratch.path() / "part.json";
  ASSERT_EQ(zelbaros::cluster::write_whole(file, zelbaros::cluster::part_text(m, 0, points)), "");
  std::vector<zelbaros::study::SweepPoint> back;
  // Zero is passed where the support count goes, since none of these points has bearings.
  ASSERT_EQ(zelbaros::cluster::read_part(file, m, 0, 0, back), "");
  ASSERT_EQ(back.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const zelbaros::RunResult &a = points[i].result, &b = back[i].result;
    EXPECT_EQ(b.status, a.status) << i;
    EXPECT_EQ(b.search, a.search) << i;
    EXPECT_EQ(b.stop.kind, a.stop.kind) << i;
    EXPECT_EQ(b.stop.message, a.stop.message) << i;
  }
}

// A part is untrusted: the texts collect prints and tabulates come back with
// every control character (and every byte beyond ASCII) as '?'.
TEST(Part, TextsComeBackWithoutControlCharacters) {
  ScratchDir scratch;
  // Tab and newline survive; every other control byte and every byte above ASCII becomes one '?'
  // each, as the expected text shows.
  const std::string raw = "\x1b]0;owned\x07\x1b[2J\r\xc2\x9b" "31m\tok\n";
  const std::string shown = "?]0;owned??[2J???31m\tok\n";
  zelbaros::cluster::Manifest m = sweep_manifest({3500.0}, 1);
  zelbaros::study::SweepPoint stopped;
  stopped.OBR = 3500.0;
  stopped.result.status = zelbaros::Status::Stopped;
  stopped.result.stop = {zelbaros::StopKind::PassLimit, 0, raw, 0.0};
  const auto file = scratch.path() / "part.json";
  ASSERT_EQ(zelbaros::cluster::write_whole(file, zelbaros::cluster::part_text(m, 0, std::vector{stopped})), "");
  std::vector<zelbaros::study::SweepPoint> back;
  ASSERT_EQ(zelbaros::cluster::read_part(file, m, 0, 0, back), "");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].result.stop.message, shown);

  // The same manifest is reused as a batch of one case, to check the batch part's name, message
  // and log path as well.
  m.kind = "batch";
  m.cases = {"/tmp/a"};
  zelbaros::study::BatchCase c;
  c.dir = "/tmp/a";
  c.NAZWA = "AB\x1b[Kx";
  c.status = zelbaros::Status::Refused;
  c.message = raw;
  c.log = "/tmp/a/WYN/\x1b[1mL.LOG";
  // The batch overload of read_part takes no support count.
  ASSERT_EQ(zelbaros::cluster::write_whole(file, zelbaros::cluster::part_text(m, 0, std::vector{c})), "");
  std::vector<zelbaros::study::BatchCase> cases;
  ASSERT_EQ(zelbaros::cluster::read_part(file, m, 0, cases), "");
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].NAZWA, "AB?[Kx");
  EXPECT_EQ(cases[0].message, shown);
  EXPECT_EQ(cases[0].log, "/tmp/a/WYN/?[1mL.LOG");
}

TEST(Part, IsRefusedWhenItBelongsElsewhereOrIsDamaged) {
  ScratchDir scratch;
  // Chunk 1 with two speeds gives two tasks; task 1 holds only the speed 2000.
  const zelbaros::cluster::Manifest m = sweep_manifest({1000.0, 2000.0}, 1);
  zelbaros::study::SweepPoint pt;
  pt.OBR = 2000.0;
  const auto file = scratch.path() / "part.json";
  std::vector<zelbaros::study::SweepPoint> back;
  ASSERT_EQ(zelbaros::cluster::write_whole(file, zelbaros::cluster::part_text(m, 1, std::vector{pt})), "");
  EXPECT_EQ(zelbaros::cluster::read_part(file, m, 1, 0, back), "");
  // The reader checks the task number, the job id and each speed of its share against the
  // manifest, and refuses on any mismatch.
  EXPECT_NE(zelbaros::cluster::read_part(file, m, 0, 0, back), "");  // another task's part
  zelbaros::cluster::Manifest other = m;
  other.id = "fedcba9876543210";
  EXPECT_NE(zelbaros::cluster::read_part(file, other, 1, 0, back), "");  // another job's part
  zelbaros::cluster::Manifest moved = m;
  moved.speeds[1] = 2000.5;
  EXPECT_NE(zelbaros::cluster::read_part(file, moved, 1, 0, back), "");  // another speed
  ASSERT_EQ(zelbaros::cluster::write_whole(file, zelbaros::cluster::part_text(m, 1, std::vector{pt, pt})), "");
  // Two points where the share holds one are refused with the counts named.
  EXPECT_NE(zelbaros::cluster::read_part(file, m, 1, 0, back).find("2 points instead of 1"), std::string::npos);
  const std::string text = zelbaros::cluster::part_text(m, 1, std::vector{pt});
  ASSERT_EQ(zelbaros::cluster::write_whole(file, text.substr(0, text.size() / 2)), "");
  // Half of a valid part no longer parses as a whole, and is reported as damaged.
  EXPECT_NE(zelbaros::cluster::read_part(file, m, 1, 0, back).find("damaged"), std::string::npos);
  // A missing file gives exactly "no part", unlike the other refusals.
  EXPECT_EQ(zelbaros::cluster::read_part(scratch.path() / "none.json", m, 1, 0, back), "no part");
}

// The tables written from parts equal those of the points themselves, for a
// real sweep of the demo with a stopped point among finished ones.
// The demo with a speed that stops; the three-support example at its running
// temperature (the heat balances travel in the parts).
void tables_from_parts(const char* example, const std::vector<double>& speeds, bool thermal) {
  // Sweeps the case directly, then splits the same points into part files by task share, reads
  // them back, concatenates them, and checks that the tables from both are identical.
  SCOPED_TRACE(example);
  ScratchDir scratch;
  const fs::path dir = copy_example(scratch, example, "case");
  const zelbaros::ReadResult in = zelbaros::read_case(dir, zelbaros::Search::Standard, thermal);
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
  zelbaros::study::SweepOptions opt;
  opt.jobs = 2;
  opt.thermal = thermal;
  const std::vector<zelbaros::study::SweepPoint> points = zelbaros::study::sweep(in.data, speeds, opt);
  // Preconditions for the check to mean something: heat balances exist in the thermal case, and
  // the demo's second speed stops.
  if (thermal) {
    ASSERT_TRUE(points[0].result.bearings.at(0).thermal.has_value());
  } else {
    ASSERT_EQ(points[1].result.status, zelbaros::Status::Stopped);
  }
  zelbaros::cluster::Manifest m = sweep_manifest(speeds, 2);
  m.thermal = thermal;
  std::vector<zelbaros::study::SweepPoint> merged;
  for (std::size_t t = 0; t < m.tasks(); ++t) {
    const zelbaros::cluster::Share s = zelbaros::cluster::task_share(m, t);
    const auto file = scratch.path() / ("part" + std::to_string(t));
    // Copies the half-open share [first, last) of the directly swept points.
    const std::vector<zelbaros::study::SweepPoint> share(points.begin() + s.first, points.begin() + s.last);
    ASSERT_EQ(zelbaros::cluster::write_whole(file, zelbaros::cluster::part_text(m, t, share)), "");
    std::vector<zelbaros::study::SweepPoint> back;
    ASSERT_EQ(zelbaros::cluster::read_part(file, m, t, in.data.supports.size(), back), "");
    merged.insert(merged.end(), back.begin(), back.end());
  }
  // Each pair is an extension and a table writer; the merged and direct outputs must match byte
  // for byte.
  for (const auto& [ext, text] : {std::pair{".csv", &zelbaros::study::sweep_csv},
                                  std::pair{".json", &zelbaros::study::sweep_json},
                                  std::pair{".html", &zelbaros::study::sweep_html}})
    EXPECT_EQ(text(in.data, merged), text(in.data, points)) << ext;
}

TEST(Part, TablesFromPartsEqualTablesFromTheSweep) {
  // Three speeds in chunks of 2 give two parts, so the stopped speed 200 sits in the first part
  // and 2750 alone in the second.
  tables_from_parts("demo", {1000.0, 200.0, 2750.0}, false);
  tables_from_parts("three_supports", {3000.0, 4500.0, 6000.0}, true);
}

}  // namespace
