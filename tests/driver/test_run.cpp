// Whole runs of a case directory as the program makes them: the exit status
// and what each ending leaves in the files and on the console.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_builder.hpp"
#include "tests/support/records.hpp"
#include "tests/support/run_reports.hpp"
#include "driver/driver.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::Status;
using zelbaros::StopKind;

const char* const kTables[] = {".PRZ", ".REA", ".GAB", ".EPK"};

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string kBanner =
    "\n" + std::string(80, '*') +
    "\n**          OBLICZENIA ZAKONCZONO POPRAWNIE   ----  PROG. ZELBAROS             *\n" +
    std::string(80, '*') + "\n";

TEST(Run, NormalEndWritesEveryTableAndTheBanner) {
  ScratchDir d;
  CaseFiles c;
  c.write(d);
  const zelbaros::ReportRun o = run_reports(d, "PROBA");
  EXPECT_EQ(o.status, Status::Finished) << o.console;
  EXPECT_TRUE(ends_with(o.console, kBanner));
  EXPECT_TRUE(ends_with(d.get("WYN/MALY0001.SLD"), kBanner));
  for (const char* ext : kTables) EXPECT_NE(d.get(std::string("WYN/MALY0001") + ext), "") << ext;
  EXPECT_NE(d.get("WYN/MALY0001.REA").find("*     PROBA"), std::string::npos);
  // Two .CHI lines after the nine heading records.
  EXPECT_EQ(lines_count(d.get("WYN/MALY0001.CHI")), 11);
}

// The console log goes to the caller's stream, into the caller's string, or
// nowhere; the files are the same whichever.
TEST(Run, ConsoleToAStreamToTextOrNowhere) {
  ScratchDir d;
  CaseFiles c;
  c.write(d);
  const zelbaros::ReportRun text = run_reports(d);
  ASSERT_EQ(text.status, Status::Finished) << text.console;
  std::vector<std::string> files;
  for (const char* ext : kReports) files.push_back(d.get(std::string("WYN/MALY0001") + ext));

  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  zelbaros::ReportOptions opt;
  opt.console = f;
  EXPECT_EQ(zelbaros::write_reports(d.path(), opt).status, Status::Finished);
  std::rewind(f);  // flushed, and still open
  std::string streamed;
  for (int ch; (ch = std::fgetc(f)) != EOF;) streamed.push_back(static_cast<char>(ch));
  std::fclose(f);
  EXPECT_EQ(streamed, text.console);

  opt.console = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zelbaros::write_reports(d.path(), opt).status, Status::Finished);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (std::size_t k = 0; k < files.size(); ++k)
    EXPECT_EQ(d.get(std::string("WYN/MALY0001") + kReports[k]), files[k]) << kReports[k];
}

TEST(Run, StopsInsideTheCalculationLeaveNoBannerAndNoTables) {
  struct Stop {
    const char* what;
    void (*change)(CaseFiles&);
    StopKind kind;
    int support;
    const char* console_tail;
    const char* sld_tail;
  };
  const Stop stops[] = {
      {"attitude limit of the bearing search", [](CaseFiles& c) { c.bearing.ITGMAX = 1; },
       StopKind::AttitudeLimit, 1,
       "     OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  1\n\n\n",
       "     OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  1\n\n\n"},
      {"zero pivot of the shaft solver", [](CaseFiles& c) { c.material = " 1.E-320 7850. 0.3"; }, StopKind::ZeroPivot, 0,
       " ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL\n",
       " ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL \n"},
  };
  for (const Stop& s : stops) {
    ScratchDir d;
    CaseFiles c;
    s.change(c);
    c.write(d);
    const zelbaros::ReportRun o = run_reports(d);
    EXPECT_EQ(o.status, Status::Stopped) << s.what;
    EXPECT_TRUE(ends_with(o.console, s.console_tail)) << s.what << "\n" << o.console;
    EXPECT_TRUE(ends_with(d.get("WYN/MALY0001.SLD"), s.sld_tail)) << s.what;
    EXPECT_EQ(o.console.find("ZAKONCZONO"), std::string::npos) << s.what;
    for (const char* ext : kTables)
      EXPECT_EQ(d.get(std::string("WYN/MALY0001") + ext), "") << s.what << ext;
    EXPECT_EQ(lines_count(d.get("WYN/MALY0001.CHI")), 9) << s.what;

    // The same case run in memory: the same stop, and no results.
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
    const zelbaros::RunResult r = zelbaros::run(in.data);
    EXPECT_EQ(r.status, Status::Stopped) << s.what;
    EXPECT_EQ(r.stop.kind, s.kind) << s.what;
    EXPECT_EQ(r.stop.support, s.support) << s.what;
    EXPECT_TRUE(r.nodes.empty() && r.reactions.empty() && r.bearings.empty()) << s.what;
  }
}

TEST(Run, BadBearingOrSupportDataIsRefusedBeforeAnyCalculation) {
  struct Refusal {
    const char* what;
    void (*change)(const ScratchDir&, CaseFiles&);
    const char* message;
  };
  const Refusal refusals[] = {
      {"missing bearing file",
       [](const ScratchDir& d, CaseFiles& c) {
         c.write(d);
         std::filesystem::remove(d.path() / "DAN/MALY0001.II2");
       },
       " BRAK ZBIORU DAN/MALY0001.II2 - KANAL 5\n"},
      {"bad bearing data",
       [](const ScratchDir& d, CaseFiles& c) {
         c.bearing.NZ = 3;
         c.write(d);
       },
       " BLEDNE DANE: NZ = 3 - KANAL 5, ZBIOR DAN/MALY0001.II1, WIERSZ 22\n"},
      {"support stiffness zero",
       [](const ScratchDir& d, CaseFiles& c) {
         c.head = " 4  2  0  2  0  3000.";
         c.gaf = " 1.E9 0 0 1.E9 0 0 0 0\n 1.E9 0 0 0. 0 0 0 0\n";
         c.write(d);
       },
       " BLEDNE DANE: GAF(4) = 0 - KANAL 40, ZBIOR DAN/MALY0001.GAF, WIERSZ 11\n"},
  };
  for (const Refusal& r : refusals) {
    ScratchDir d;
    CaseFiles c;
    r.change(d, c);
    const zelbaros::ReportRun o = run_reports(d);
    EXPECT_EQ(o.status, Status::Refused) << r.what;
    EXPECT_EQ(o.console, r.message) << r.what;
    EXPECT_EQ(d.get("WYN/MALY0001.SLD"), "") << r.what;
  }
}

// Nothing lost, nothing mixed: a second run in a case directory that another
// run holds is refused at once and touches nothing; a result file that cannot
// be made says why; a link planted in WYN/ is replaced, never written through.
TEST(Run, ResultFilesAreMadeAnewAndTheCaseDirectoryIsHeldForTheRun) {
  ScratchDir d;
  CaseFiles c;
  c.write(d);

  {  // Another run holds the directory.
    d.put("WYN/MALY0001.REA", "results of the run going on\n");
    const int fd = ::open(d.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const zelbaros::ReportRun held = run_reports(d);
    const zelbaros::CaseDirectoryLock second(d.path());
    EXPECT_TRUE(second.in_use());
    EXPECT_FALSE(second.held());
    ::close(fd);
    EXPECT_EQ(held.status, Status::Refused);
    EXPECT_EQ(held.console,
              " the case directory is in use by another run of zelbaros: nothing was read or "
              "written\n");
    EXPECT_EQ(d.get("WYN/MALY0001.REA"), "results of the run going on\n");
    EXPECT_FALSE(d.exists("WYN/MALY0001.PRZ"));
  }

  {  // A directory that cannot be opened is not held, and the reading says so.
    const zelbaros::CaseDirectoryLock missing(d.path() / "none");
    EXPECT_FALSE(missing.held());
    EXPECT_FALSE(missing.in_use());
    EXPECT_TRUE(missing.cannot_open());
    EXPECT_EQ(missing.error(), "No such file or directory");
    zelbaros::ReportOptions opt;
    const zelbaros::ReportRun run = run_reports(d.path() / "none", opt);
    EXPECT_EQ(run.status, Status::Refused);
    EXPECT_EQ(run.console, " " + run.message + "\n");
    EXPECT_EQ(run.message.find("in use"), std::string::npos) << run.message;
  }

  {  // A link in place of a result file: the file it points to keeps its text.
    d.put("outside.txt", "not a result\n");
    std::filesystem::remove(d.path() / "WYN/MALY0001.GAB");
    std::filesystem::create_symlink(d.path() / "outside.txt", d.path() / "WYN/MALY0001.GAB");
    std::filesystem::create_hard_link(d.path() / "outside.txt", d.path() / "WYN/MALY0001.EPK");
    const zelbaros::ReportRun run = run_reports(d);
    EXPECT_EQ(run.status, Status::Finished);
    EXPECT_EQ(d.get("outside.txt"), "not a result\n");
    EXPECT_FALSE(std::filesystem::is_symlink(d.path() / "WYN/MALY0001.GAB"));
    EXPECT_EQ(std::filesystem::hard_link_count(d.path() / "outside.txt"), 1u);
    EXPECT_NE(d.get("WYN/MALY0001.GAB").find("GAM11"), std::string::npos);
  }

  {  // A result file that cannot be made names the reason.
    std::filesystem::remove(d.path() / "WYN/MALY0001.CHI");
    std::filesystem::create_directory(d.path() / "WYN/MALY0001.CHI");
    zelbaros::ReportOptions opt;
    const zelbaros::ReportRun blocked = run_reports(d.path(), opt);
    EXPECT_EQ(blocked.status, Status::Refused);
    EXPECT_EQ(blocked.message,
              "NIE MOZNA UTWORZYC ZBIORU WYN/MALY0001.CHI - a directory stands in its place");
    EXPECT_EQ(blocked.console, " " + blocked.message + "\n");
    EXPECT_EQ(blocked.data.NAZWA, "MALY0001");
  }
}

// A run whose results are not finite numbers (a shaft so soft that its
// rotations overflow) stops instead of reporting success; so does a run whose
// speed, set by a caller, makes a scale of the bearing model overflow.
TEST(Run, ValuesThatAreNotFiniteNumbersNeverPassForResults) {
  ScratchDir d;
  CaseFiles c;
  c.material = " 1.E-300 7850. 0.3";
  c.write(d);
  const zelbaros::ReportRun o = run_reports(d);
  EXPECT_EQ(o.status, Status::Stopped);
  EXPECT_TRUE(ends_with(o.console,
                        "     OBLICZENIA PRZERWANO - WYNIKI NIE SA LICZBAMI SKONCZONYMI\n\n\n"))
      << o.console;
  EXPECT_EQ(o.console.find("ZAKONCZONO"), std::string::npos);
  for (const char* ext : kTables) EXPECT_EQ(d.get(std::string("WYN/MALY0001") + ext), "") << ext;
  zelbaros::ReportOptions opt;
  opt.console = nullptr;
  const zelbaros::ReportRun stopped = zelbaros::write_reports(d.path(), opt);
  EXPECT_EQ(stopped.status, Status::Stopped);
  EXPECT_EQ(stopped.message, "OBLICZENIA PRZERWANO - WYNIKI NIE SA LICZBAMI SKONCZONYMI");
  EXPECT_EQ(stopped.result.stop.message, stopped.message);
  EXPECT_EQ(stopped.console, "");

  zelbaros::ReadResult in = zelbaros::read_case(d.path());
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
  EXPECT_EQ(zelbaros::run(in.data).stop.kind, StopKind::NotFinite);
  in.data.E = 2.1E11;
  in.data.OBR = 1.0E308;
  const zelbaros::RunResult fast = zelbaros::run(in.data);
  EXPECT_EQ(fast.status, Status::Stopped);
  EXPECT_EQ(fast.stop.kind, StopKind::NotFinite);
  EXPECT_EQ(fast.stop.support, 1);
}

}  // namespace
