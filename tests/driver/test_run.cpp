// Whole runs through the command line: exit status and what each ending
// leaves in the files and on the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_fixture.hpp"
#include "driver/driver.hpp"

namespace {

// A small two-support case with plain bearings (36 x 4 grid).
struct SmallCase {
  std::string head = " 4  2  0  0  0  3000.";
  std::string E = "2.1E11";
  std::string bearing_tail = " 4  1.E-4  3000  0.1  1.E-3  60  0.2  40  1.0";
  std::string gaf;  // written when not empty

  void write(const ScratchDir& d) const {
    d.put("DAN/AANAZWA", nine_lines("nazwa") + "MALY0001\n");
    std::string wir = nine_lines("wirnik") + head + "\nE RO NU\n " + E + " 7850. 0.3\nelementy\n";
    for (int e = 1; e <= 4; ++e)
      wir += " " + std::to_string(e) + " " + std::to_string(e) + " " + std::to_string(e + 1) +
             " 0.2 0.1 0 0.1 0\n";
    wir += "obciazenia\npodpory\n 1 5\n";
    d.put("DAN/MALY0001.WIR", wir);
    d.put("DAN/MALY0001.DOK", nine_lines("dok") + " 0.8 1.E-3 1.0 20\n");
    d.put("DAN/MALY0001.EPP", nine_lines("epp") + " 0.3 300.\n 0.3 300.\n");
    const std::string ii = nine_lines("lozysko") + " 0 0 0.02 0.1 0.05 1.E-4 1 5.E-6\nx\nx\n" +
                           " 95. 445. 0.\nx\nx\n 0 0\nx\nx\n 36\nx\nx\n" + bearing_tail + "\nkoniec\n";
    d.put("DAN/MALY0001.II1", ii);
    d.put("DAN/MALY0001.II2", ii);
    if (!gaf.empty()) d.put("DAN/MALY0001.GAF", nine_lines("gaf") + gaf);
  }
};

struct Outcome {
  int status;
  std::string console;
};

Outcome run(const ScratchDir& d, std::vector<std::string> args = {}) {
  std::vector<std::string> argv_s = {"zelbaros", "-C", d.path().string()};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  const auto old = std::filesystem::current_path();
  testing::internal::CaptureStdout();
  const int status = driver::run_program(static_cast<int>(argv.size()), argv.data());
  Outcome o{status, testing::internal::GetCapturedStdout()};
  std::filesystem::current_path(old);
  return o;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string kBanner =
    "\n" + std::string(80, '*') +
    "\n**          OBLICZENIA ZAKONCZONO POPRAWNIE   ----  PROG. ZELBAROS             *\n" +
    std::string(80, '*') + "\n";

TEST(Run, NormalEndWritesEveryTableAndTheBanner) {
  ScratchDir d;
  SmallCase c;
  c.write(d);
  const Outcome o = run(d, {"--notice", "PROBA"});
  EXPECT_EQ(o.status, 0) << o.console;
  EXPECT_TRUE(ends_with(o.console, kBanner));
  EXPECT_TRUE(ends_with(d.get("WYN/MALY0001.SLD"), kBanner));
  for (const char* ext : {".PRZ", ".REA", ".GAB", ".EPK"})
    EXPECT_NE(d.get(std::string("WYN/MALY0001") + ext), "") << ext;
  EXPECT_NE(d.get("WYN/MALY0001.REA").find("*     PROBA"), std::string::npos);
  // Two .CHI lines after the nine heading records.
  EXPECT_EQ(lines_count(d.get("WYN/MALY0001.CHI")), 11);
}

TEST(Run, StopsInsideTheCalculationLeaveNoBannerAndNoTables) {
  struct Stop {
    const char* what;
    void (*change)(SmallCase&);
    const char* message;
  };
  const Stop stops[] = {
      {"attitude limit of the bearing search",
       [](SmallCase& c) { c.bearing_tail = " 4  1.E-4  3000  0.1  1.E-3  60  0.2  1  1.0"; },
       "     OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  1\n\n\n"},
      {"zero pivot of the shaft solver", [](SmallCase& c) { c.E = "0."; },
       " ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL\n"},
  };
  for (const Stop& s : stops) {
    ScratchDir d;
    SmallCase c;
    s.change(c);
    c.write(d);
    const Outcome o = run(d);
    EXPECT_EQ(o.status, 2) << s.what;
    EXPECT_TRUE(ends_with(o.console, s.message)) << s.what << "\n" << o.console;
    EXPECT_EQ(o.console.find("ZAKONCZONO"), std::string::npos) << s.what;
    for (const char* ext : {".PRZ", ".REA", ".GAB", ".EPK"})
      EXPECT_EQ(d.get(std::string("WYN/MALY0001") + ext), "") << s.what << ext;
    EXPECT_EQ(lines_count(d.get("WYN/MALY0001.CHI")), 9) << s.what;
  }
}

TEST(Run, BadBearingOrSupportDataIsRefusedBeforeAnyCalculation) {
  struct Refusal {
    const char* what;
    void (*change)(ScratchDir&, SmallCase&);
    const char* message_part;
  };
  const Refusal refusals[] = {
      {"missing bearing file",
       [](ScratchDir& d, SmallCase& c) { c.write(d); std::filesystem::remove(d.path() / "DAN/MALY0001.II2"); },
       "BRAK ZBIORU DAN/MALY0001.II2"},
      {"bad bearing data",
       [](ScratchDir& d, SmallCase& c) { c.bearing_tail = " 3  1.E-4  3000  0.1  1.E-3  60  0.2  40  1.0"; c.write(d); },
       "NZ = 3"},
      {"support stiffness zero",
       [](ScratchDir& d, SmallCase& c) {
         c.head = " 4  2  0  2  0  3000.";
         c.gaf = " 1.E9 0 0 1.E9 0 0 0 0\n 1.E9 0 0 0. 0 0 0 0\n";
         c.write(d); },
       "GAF(4) = 0"},
  };
  for (const Refusal& r : refusals) {
    ScratchDir d;
    SmallCase c;
    r.change(d, c);
    const Outcome o = run(d);
    EXPECT_EQ(o.status, 1) << r.what;
    EXPECT_NE(o.console.find(r.message_part), std::string::npos) << r.what << ": " << o.console;
    EXPECT_EQ(o.console.find("ITERG"), std::string::npos) << r.what;
    EXPECT_EQ(d.get("WYN/MALY0001.SLD"), "") << r.what;
  }
}

TEST(Run, CommandLine) {
  ScratchDir d;
  EXPECT_EQ(run(d, {"--version"}).status, 0);
  const Outcome help = run(d, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.console.find("--notice"), std::string::npos);
  EXPECT_EQ(run(d, {"--bogus"}).status, 1);
  // No case in the directory: DAN/AANAZWA is missing.
  const Outcome none = run(d);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.console.find("BRAK ZBIORU DAN/AANAZWA"), std::string::npos);
}

}  // namespace
