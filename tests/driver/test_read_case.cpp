// Case input: the case directory read into a CaseData value, the arrays of
// the model formed from it, the refusals, and when the program empties the
// result files of a case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/support/case_builder.hpp"
#include "tests/support/run_reports.hpp"
#include "driver/driver.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::Status;

// Reads the two-element case from a scratch directory, checks the fields read_case fills in
// CaseData, checks that an earlier result file is left as it was, and then checks that form_model
// turns the data into the model's one-based arrays.
TEST(ReadCase, ReadsTheCaseAndWritesNothing) {
  ScratchDir d;
  CaseFiles c = two_element_case();
  // Elements in any order are stored by their own number.
  c.elements = "  2  2  3  0.6  0.12 0.02 0.11 0.01\n  1  1  2  0.5  0.1  0.0  0.1  0.0\n";
  // The stale .REA goes in only after the case is written, so the reader meets a result directory
  // that already holds an earlier run.
  c.write(d);
  d.put("WYN/ROTOR001.REA", "old results\n");
  // The refusal text is streamed into the assertion so that a failed read shows why it was
  // refused.
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  EXPECT_EQ(r.refusal, "");
  const zelbaros::CaseData& cs = r.data;
  // The head lines used below, such as ' 2 2 1 0 0 3000.', give NE, NP, NQ, IGAF, IBELKA and OBR
  // in that order, as the refusal message for each field shows; OBR is the sixth field.
  EXPECT_EQ(cs.NAZWA, "ROTOR001");
  EXPECT_EQ(cs.IGAF, 0);
  EXPECT_EQ(cs.IBELKA, 0);
  EXPECT_EQ(cs.OBR, 3000.0);
  EXPECT_DOUBLE_EQ(cs.E, 2.1e11);
  EXPECT_EQ(cs.RO, 7850.0);
  EXPECT_EQ(cs.NU, 0.3);
  // The elements were written as 2 then 1, yet index 1 holds L = 0.6: an element is stored at its
  // number minus one, not at its place in the file.
  ASSERT_EQ(cs.elements.size(), 2u);
  EXPECT_EQ(cs.elements[1].L, 0.6);
  EXPECT_EQ(cs.elements[1].DZM, 0.12);
  EXPECT_EQ(cs.elements[1].DWM, 0.02);
  EXPECT_EQ(cs.elements[1].DZB, 0.11);
  EXPECT_EQ(cs.elements[1].DWB, 0.01);
  EXPECT_EQ(cs.elements[0].L, 0.5);
  // The single load keeps NKQ = 7, which the warning texts below call the force in y at node 2.
  ASSERT_EQ(cs.loads.size(), 1u);
  EXPECT_EQ(cs.loads[0].NKQ, 7);
  EXPECT_EQ(cs.loads[0].QQ, -1000.0);
  // Support nodes 1 and 3 are the two ends of the three-node shaft.
  ASSERT_EQ(cs.supports.size(), 2u);
  EXPECT_EQ(cs.supports[0].NWP, 1);
  EXPECT_EQ(cs.supports[1].NWP, 3);
  EXPECT_EQ(cs.supports[0].EPS0, 0.5);
  EXPECT_EQ(cs.supports[0].GAM0, 300.0);  // degrees, as read
  EXPECT_EQ(cs.supports[1].GAM0, 90.0);
  // RELAXG, RTOL, ATOL and ITERGM come from the .DOK line, in the order the 'no relaxation'
  // warning row writes them: ' 0. 1.E-3 1.0 20'.
  EXPECT_EQ(cs.RELAXG, 0.8);
  EXPECT_EQ(cs.RTOL, 1.0e-3);
  EXPECT_EQ(cs.ATOL, 1.0);
  EXPECT_EQ(cs.ITERGM, 20);
  for (const zelbaros::Support& s : cs.supports) {  // each support's bearing file
    // The loop expects the same bearing values at both supports, so the .II file of each support
    // must be read for that support.
    EXPECT_EQ(s.bearing.LB, 0.05);
    EXPECT_EQ(s.bearing.seg[0].FI1, 95.0);
    EXPECT_EQ(s.bearing.seg[0].NPTS, 36);
    EXPECT_EQ(s.bearing.NZ, 4);
  }
  // Reading touches no result file.
  EXPECT_EQ(d.get("WYN/ROTOR001.REA"), "old results\n");
  // Apart from the .REA put in by the test, no report file of the case may exist after a read.
  for (const char* ext : kReports) {
    if (std::string(ext) != ".REA") {
      EXPECT_FALSE(d.exists(std::string("WYN/ROTOR001") + ext)) << ext;
    }
  }

  // The arrays of the model.
  zelbaros::driver::Model m;
  // form_model fills m from cs alone; its arrays are one-based, so element 2, held at elements[1],
  // is read back as L(2).
  zelbaros::driver::form_model(cs, m);
  // Three nodes with four degrees of freedom each give NDOF = 3 x 4 = 12; the 32-bit refusal below
  // rests on the same product.
  EXPECT_EQ(m.NDOF, 12);
  // NP2 is twice NP: two supports give four entries in NOK.
  EXPECT_EQ(m.NP2, 4);
  // NW(e, 1) and NW(e, 2) are the first and second node of element e, here 2 and 3 as written on
  // element 2's line.
  EXPECT_EQ(m.NW(2, 1), 2);
  EXPECT_EQ(m.NW(2, 2), 3);
  EXPECT_EQ(m.L(2), 0.6);
  EXPECT_EQ(m.DZM(2), 0.12);
  EXPECT_EQ(m.DWM(2), 0.02);
  EXPECT_EQ(m.DZB(2), 0.11);
  EXPECT_EQ(m.DWB(2), 0.01);
  EXPECT_EQ(m.L(1), 0.5);
  EXPECT_EQ(m.NKQ(1), 7);
  EXPECT_EQ(m.QQ(1), -1000.0);
  // NOK lists two degrees of freedom for each support node n, at 4(n - 1) + 1 and 4(n - 1) + 3:
  // node 1 gives 1 and 3, node 3 gives 9 and 11.
  EXPECT_EQ(m.NOK(1), 1);
  EXPECT_EQ(m.NOK(2), 3);
  EXPECT_EQ(m.NOK(3), 9);
  EXPECT_EQ(m.NOK(4), 11);
  EXPECT_EQ(m.ITERGM, 20);
  // EPSGAM(i, 1) keeps the value as read; EPSGAM(i, 2) holds the angle times a float factor
  // widened to double, so the expected value is formed the same way and compared exactly.
  EXPECT_EQ(m.EPSGAM(1, 1), 0.5);
  EXPECT_EQ(m.EPSGAM(1, 2), 300.0 * double(0.017453292f));
  // 90 degrees is held as 90 x the single-precision factor, not as pi/2.
  EXPECT_EQ(m.EPSGAM(2, 2), 1.5707963146269321);
}

// Covers a case name shorter than eight characters, a case with no loads, and .EPP data written in
// the fixed-column layout of an earlier run's .EPK.
TEST(ReadCase, ShortNameNoLoadsAndAnEpkAsEpp) {
  ScratchDir d;
  CaseFiles c = two_element_case();
  c.name = "AB";
  // The third head field, NQ, is 0 here and pairs with the empty load text set on the next line.
  c.head = " 2  2  0  0  1  3000.";
  c.loads = "";
  // The .EPK layout of an earlier run: nine heading records, then 6X,F7.5,5X,F7.3.
  c.epp = "      0.51234     300.125\n      0.40000      90.000\n";
  c.write(d);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  // The name is padded with blanks to eight characters, so 'AB' becomes 'AB' followed by six
  // blanks.
  EXPECT_EQ(r.data.NAZWA, "AB      ");
  EXPECT_TRUE(r.data.loads.empty());
  EXPECT_EQ(r.data.supports[1].NWP, 3);
  // Both values are taken from their fixed columns with all their digits kept.
  EXPECT_EQ(r.data.supports[0].EPS0, 0.51234);
  EXPECT_EQ(r.data.supports[0].GAM0, 300.125);
  zelbaros::driver::Model m;
  zelbaros::driver::form_model(r.data, m);
  // The model's NQ follows the empty load list.
  EXPECT_EQ(m.NQ, 0);
  EXPECT_EQ(m.EPSGAM(1, 1), 0.51234);
  EXPECT_EQ(m.EPSGAM(1, 2), 300.125 * double(0.017453292f));
  // The result files carry the name as it is, blanks included.
  run_reports(d);
  // run_reports runs the program on the directory; the .SLD file appears under the padded name,
  // blanks included.
  EXPECT_TRUE(d.exists("WYN/AB      .SLD"));
}

// One refused variant of the base case: a label for failure output, an edit to the case files, and
// a piece that the refusal text must contain.
struct Refusal {
  const char* what;
  // A plain function pointer, so each row's edit is a lambda without captures, which converts to
  // it.
  void (*change)(CaseFiles&);
  const char* message_part;
};

// Each row changes one thing in a fresh two-element case. NE = 600000000 gives 600000001 nodes and
// 4 x 600000001 = 2400000004 degrees of freedom, beyond the 2147483647 that a signed 32-bit int
// can hold. The name rows expect the name padded to eight characters, with the tab shown as '?'.
const Refusal kRefusals[] = {
    {"NE below 1", [](CaseFiles& c) { c.head = " 0 2 1 0 0 3000."; }, "NE = 0"},
    {"NP below 1", [](CaseFiles& c) { c.head = " 2 0 1 0 0 3000."; }, "NP = 0"},
    {"NP above 9", [](CaseFiles& c) { c.head = " 2 10 1 0 0 3000."; }, "NP = 10"},
    {"NQ negative", [](CaseFiles& c) { c.head = " 2 2 -1 0 0 3000."; }, "NQ = -1"},
    {"IBELKA 2", [](CaseFiles& c) { c.head = " 2 2 1 0 2 3000."; }, "IBELKA = 2"},
    {"OBR zero", [](CaseFiles& c) { c.head = " 2 2 1 0 0 0."; }, "OBR = 0"},
    {"NDOF beyond 32 bits", [](CaseFiles& c) { c.head = " 600000000 2 1 0 0 3000."; }, "NE = 600000000"},
    {"element number outside", [](CaseFiles& c) {
       // NE is 2, so an element numbered 3 lies outside 1 ... NE and is refused by its number.
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  3 3 4 0.5 0.1 0 0.1 0\n"; }, "NUMER ELEMENTU = 3"},
    {"element given twice", [](CaseFiles& c) {
       // Two lines that both carry number 1 are refused on the repeated number, before element 2
       // is found missing.
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  1 1 2 0.5 0.1 0 0.1 0\n"; }, "POWTORZONY = 1"},
    {"broken chain", [](CaseFiles& c) {
       // The chain 1-2, 2-3 is broken by a second node of 4 on element 2, and the refusal names
       // that node.
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  2 2 4 0.5 0.1 0 0.1 0\n"; }, "DRUGI WEZEL ELEMENTU 2 = 4"},
    {"NKQ outside", [](CaseFiles& c) { c.loads = " 13 -1000.\n"; }, "NKQ = 13"},
    {"NKQ zero", [](CaseFiles& c) { c.loads = " 0 -1000.\n"; }, "NKQ = 0"},
    {"supports not increasing", [](CaseFiles& c) { c.supports = " 3 1"; }, "NWP = 1"},
    {"support node twice", [](CaseFiles& c) { c.supports = " 2 2"; }, "NWP = 2"},
    {"support node outside", [](CaseFiles& c) { c.supports = " 1 4"; }, "NWP = 4"},
    {"unsafe name with ..", [](CaseFiles& c) { c.name = "../ETC01"; }, "NAZWA = '../ETC01'"},
    {"name with a separator", [](CaseFiles& c) { c.name = "A/B"; }, "NAZWA = 'A/B     '"},
    {"name with a control character", [](CaseFiles& c) { c.name = "A\tB"; }, "NAZWA = 'A?B     '"},
    {"a number that is not one", [](CaseFiles& c) { c.head = " 2 2 1 0 0 3000x."; }, "3000x."},
    {"bad bearing data", [](CaseFiles& c) { c.bearing.NZ = 3; },
     "NZ = 3 - KANAL 5, ZBIOR DAN/ROTOR001.II1, WIERSZ 22"},
    // Data that can only give a meaningless result.
    {"element length zero", [](CaseFiles& c) {
       c.elements = "  1 1 2 0 0.1 0 0.1 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; },
     "L(1) = 0 - KANAL 2, ZBIOR DAN/ROTOR001.WIR, WIERSZ 14"},
    {"element length negative", [](CaseFiles& c) {
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0\n  2 2 3 -0.5 0.1 0 0.1 0\n"; }, "L(2) = -0.5"},
    {"no bending section", [](CaseFiles& c) {
       // A zero bending diameter leaves no section to bend, so it is refused.
       c.elements = "  1 1 2 0.5 0.1 0 0 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DZB(1) = 0"},
    {"bore as wide as the shaft", [](CaseFiles& c) {
       // A bore equal to the bending diameter (both 0.1) leaves no section and is refused, not
       // only a wider bore.
       c.elements = "  1 1 2 0.5 0.1 0 0.1 0.1\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DWB(1) = 0.1"},
    {"negative bore", [](CaseFiles& c) {
       // A negative bore is refused even though it leaves the section whole.
       c.elements = "  1 1 2 0.5 0.1 0 0.1 -0.01\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DWB(1) = -0.01"},
    {"mass bore wider than the mass section", [](CaseFiles& c) {
       // A mass bore of 0.2 is wider than the mass diameter of 0.1.
       c.elements = "  1 1 2 0.5 0.1 0.2 0.1 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DWM(1) = 0.2"},
    {"negative mass section", [](CaseFiles& c) {
       // A negative mass diameter is refused on element 1's line.
       c.elements = "  1 1 2 0.5 -0.1 0 0.1 0\n  2 2 3 0.5 0.1 0 0.1 0\n"; }, "DZM(1) = -0.1"},
    {"E zero", [](CaseFiles& c) { c.material = " 0. 7850. 0.3"; },
     "E = 0 - KANAL 2, ZBIOR DAN/ROTOR001.WIR, WIERSZ 12"},
    {"density negative", [](CaseFiles& c) { c.material = " 2.1E11 -1. 0.3"; }, "RO = -1"},
    {"Poisson's ratio -1", [](CaseFiles& c) { c.material = " 2.1E11 7850. -1"; }, "NU = -1"},
    {"Poisson's ratio above 0.5", [](CaseFiles& c) { c.material = " 2.1E11 7850. 0.51"; },
     "NU = 0.51"},
    {"zero support stiffness", [](CaseFiles& c) {
       // IGAF = 2 in the fourth head field makes the reader take the .GAF file.
       c.head = " 2 2 1 2 0 3000.";
       c.gaf = " 1.E9 0 0 1.E9 0 0 0 0\n 1.E9 0 0 0. 0 0 0 0\n"; },
     "GAF(4) = 0 - KANAL 40, ZBIOR DAN/ROTOR001.GAF, WIERSZ 11"},
    // A decimal comma moves the values after it; the refusal names it where it stands.
    {"decimal comma in a bearing file", [](CaseFiles& c) {
       c.bearing_file = bearing_text(small_bearing(),
                                     {"0.0 0.0 0,018 0.1 0.05\n 1.0E-4 1 5.0E-6", "", "", "", ""}); },
     "BLEDNA WARTOSC '0,018' PRZY ODCZYCIE - KANAL 5, ZBIOR DAN/ROTOR001.II1, WIERSZ 10"},
    {"decimal comma in the material", [](CaseFiles& c) { c.material = " 2,1E11 7850. 0.3"; },
     "BLEDNA WARTOSC '2,1E11' PRZY ODCZYCIE - KANAL 2, ZBIOR DAN/ROTOR001.WIR, WIERSZ 12"},
    // The discs: every value given, a node of the shaft, no negative mass or inertia ...
    {"disc at node 0", [](CaseFiles& c) { c.tar = " 2 100 1 2\n 0 10 1 2\n"; },
     "WEZEL TARCZY(2) = 0 - KANAL 41, ZBIOR DAN/ROTOR001.TAR, WIERSZ 11"},
    {"disc beyond the last node", [](CaseFiles& c) { c.tar = " 4 10 1 2\n"; }, "WEZEL TARCZY(1) = 4"},
    {"disc of negative mass", [](CaseFiles& c) { c.tar = " 2 -10 1 2\n"; }, "MASA TARCZY(1) = -10"},
    {"disc of negative Id", [](CaseFiles& c) { c.tar = " 2 10 -1 0\n"; }, "ID TARCZY(1) = -1"},
    {"disc of negative Ip", [](CaseFiles& c) { c.tar = " 2 10 1 -2\n"; }, "IP TARCZY(1) = -2"},
    // ... nor one of a size no rotor has.
    {"disc of 1e35 kg", [](CaseFiles& c) { c.tar = " 2 1e35 1 2\n"; }, "MASA TARCZY(1) = 1E+35"},
    {"disc of Ip 1e308", [](CaseFiles& c) { c.tar = " 2 10 1 1e308\n"; }, "IP TARCZY(1) = 1E+308"},
    {"disc group cut by a slash", [](CaseFiles& c) { c.tar = " 2 10 1 /\n"; },
     "IP TARCZY(1) = (BRAK WARTOSCI) - KANAL 41, ZBIOR DAN/ROTOR001.TAR, WIERSZ 10"},
    {"disc with a null node", [](CaseFiles& c) { c.tar = " , 10 1 2\n"; }, "WEZEL TARCZY(1) = (BRAK"},
    {"disc node not an integer", [](CaseFiles& c) { c.tar = " 2.0 10 1 2\n"; },
     "BLEDNA WARTOSC '2.0' PRZY ODCZYCIE - KANAL 41"},
    {"disc group cut by the end of the file", [](CaseFiles& c) { c.tar = " 2 10\n"; },
     "KONIEC ZBIORU PRZY ODCZYCIE - KANAL 41, ZBIOR DAN/ROTOR001.TAR, WIERSZ 10"},
};

// Each row gets its own scratch directory and base case, so no edit carries over into the next
// row.
TEST(ReadCase, RefusesDataTheModelCannotTake) {
  for (const Refusal& t : kRefusals) {
    ScratchDir d;
    CaseFiles c = two_element_case();
    t.change(c);
    c.write(d);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused) << t.what;
    // Three checks per row: the quoted value appears, the line marker WIERSZ appears, and the
    // scratch directory's own path does not.
    EXPECT_NE(r.refusal.find(t.message_part), std::string::npos) << t.what << ": " << r.refusal;
    EXPECT_NE(r.refusal.find("WIERSZ"), std::string::npos) << t.what << ": " << r.refusal;
    // Files are named within the case directory, wherever that is.
    EXPECT_EQ(r.refusal.find(d.path().string()), std::string::npos) << t.what << ": " << r.refusal;
  }
}

// The discs of .TAR, each a group up to the end of the file; without the file
// the case has none. Blank lines at the end are nothing.
TEST(ReadCase, ReadsTheDiscsWhenTheCaseHasThem) {
  // Reads the case twice: first without a .TAR file, then with one that holds two disc groups,
  // blank lines and a slash followed by text.
  ScratchDir d;
  CaseFiles c = two_element_case();
  // The base case writes no .TAR, so the first read finds no discs.
  c.write(d);
  zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  EXPECT_TRUE(r.data.discs.empty());
  // The second group is separated by commas, and the text after the slash is neither read as data
  // nor warned about.
  c.tar = " 2 101.94 0.5 1.0\n\n  3, 0., 0., 0. / a coupling\n  \n\n";
  // The first disc's weight is the case's load of 1000 N at node 2.
  c.write(d);
  // The same ScratchDir is read again, now with the .TAR written by the second write.
  r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  ASSERT_EQ(r.data.discs.size(), 2u);
  EXPECT_EQ(r.data.discs[0].node, 2);
  EXPECT_EQ(r.data.discs[0].mass, 101.94);
  EXPECT_EQ(r.data.discs[0].Id, 0.5);
  EXPECT_EQ(r.data.discs[0].Ip, 1.0);
  EXPECT_EQ(r.data.discs[1].node, 3);
  // The second disc keeps mass 0; 101.94 kg x 9.81 is about 1000 N, which matches the load at NKQ
  // 7, so the weight check stays silent.
  EXPECT_EQ(r.data.discs[1].mass, 0.0);
  // The streamed front() is evaluated only when the expectation fails, that is, only when there is
  // a warning to show.
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().text;
}

// A name that uses a backslash to reach into the result directory must stop the run before any
// file in WYN is made or removed.
TEST(ReadCase, UnsafeNameTouchesNoResultFile) {
  ScratchDir d;
  CaseFiles c = two_element_case();
  c.name = "..\\WYN01";
  c.write(d);
  d.put("WYN/keep.txt", "x");
  // run_reports gives the program's overall Status, not the ReadStatus of read_case.
  const zelbaros::ReportRun r = run_reports(d);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(d.get("WYN/keep.txt"), "x");
  EXPECT_FALSE(d.exists("WYN/..\\WYN01.SLD"));
}

// A refused case leaves the results of an earlier run as they were, whether
// it is refused for a missing file or for a value found late in the case.
TEST(ReadCase, ARefusedCaseLeavesEarlierResultsAlone) {
  {
    // First case: the .EPP file is missing, and the refusal comes before any file of the case is
    // read.
    ScratchDir d;
    CaseFiles c = two_element_case();
    c.write(d);
    d.put("WYN/ROTOR001.REA", "earlier results\n");
    std::filesystem::remove(d.path() / "DAN/ROTOR001.EPP");
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused);
    EXPECT_EQ(in.refusal, "BRAK ZBIORU DAN/ROTOR001.EPP - KANAL 4");
    // past_results is false for this early refusal and true for the later refusal below; the
    // earlier .REA is left as it was in both.
    EXPECT_FALSE(in.past_results);
    const zelbaros::ReportRun r = run_reports(d);
    EXPECT_EQ(r.status, Status::Refused);
    // The console shows the refusal text after one leading blank and ends it with a newline.
    EXPECT_EQ(r.console, " BRAK ZBIORU DAN/ROTOR001.EPP - KANAL 4\n");
    EXPECT_EQ(d.get("WYN/ROTOR001.REA"), "earlier results\n");
  }
  {
    ScratchDir d;
    CaseFiles c = two_element_case();
    c.epp = " 0.5 300.\n";  // two supports, one line: refused once the files are open
    c.write(d);
    d.put("WYN/ROTOR001.REA", "earlier results\n");
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused);
    // This refusal comes only once the files are open, and past_results records that.
    EXPECT_TRUE(in.past_results);
    const zelbaros::ReportRun r = run_reports(d);
    EXPECT_EQ(r.status, Status::Refused);
    // The console line is read_case's own refusal text, so the program prints what the reader
    // returned.
    EXPECT_EQ(r.console, " " + in.refusal + "\n");
    EXPECT_EQ(d.get("WYN/ROTOR001.REA"), "earlier results\n");
    // The refused run creates no other report file.
    for (const char* ext : kReports) {
      if (std::string(ext) == ".REA") continue;
      EXPECT_FALSE(d.exists(std::string("WYN/ROTOR001") + ext)) << ext;
    }
  }
}

// The fourth head field, IGAF, is tried at 0, 1 and 2; only 2 asks for a .GAF, which the base case
// does not write.
TEST(ReadCase, GafMattersOnlyWhenIgafIsTwo) {
  for (int igaf : {0, 1, 2}) {
    ScratchDir d;
    CaseFiles c = two_element_case();
    c.head = " 2 2 1 " + std::to_string(igaf) + " 0 3000.";
    c.write(d);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    if (igaf == 2) {
      EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused);
      // The missing file is named with its channel, 40.
      EXPECT_EQ(r.refusal, "BRAK ZBIORU DAN/ROTOR001.GAF - KANAL 40");
    } else {
      EXPECT_EQ(r.status, zelbaros::ReadStatus::Read) << igaf << " " << r.refusal;
    }
  }
}

// A null value of a .GAF line keeps what the same entry had on the line before.
TEST(ReadCase, GafNullValueKeepsTheEntryOfTheLineBefore) {
  ScratchDir d;
  CaseFiles c = two_element_case();
  c.head = " 2 2 1 2 0 3000.";
  // Three commas are three null values, so entries 1 to 3 keep 1.E9, 2 and 3; 9.E9 replaces entry
  // 4; the slash ends the line, so entries 5 to 8 keep 5 to 8.
  c.gaf = " 1.E9 2 3 4.E9 5 6 7 8\n ,,, 9.E9 /\n";
  c.write(d);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << r.refusal;
  EXPECT_EQ(r.data.supports[0].GAF, (std::array<double, 8>{1.E9, 2, 3, 4.E9, 5, 6, 7, 8}));
  EXPECT_EQ(r.data.supports[1].GAF, (std::array<double, 8>{1.E9, 2, 3, 9.E9, 5, 6, 7, 8}));
}

// The .EPP file ends before the second support's line, and the refusal names channel 4, the file
// and a line.
TEST(ReadCase, FileEndingEarlyIsReportedWithItsChannel) {
  ScratchDir d;
  CaseFiles c = two_element_case();
  c.epp = " 0.5 300.\n";  // two supports, one line
  c.write(d);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused);
  EXPECT_EQ(r.refusal, "KONIEC ZBIORU PRZY ODCZYCIE - KANAL 4, ZBIOR DAN/ROTOR001.EPP, WIERSZ 10");
}

TEST(ReadCase, MissingBearingFileIsNamedBySupport) {
  // bearing_file adds .II and the support number to the padded name under DAN, so support 9 of
  // 'AB' gives 'DAN/AB      .II9'.
  EXPECT_EQ(zelbaros::driver::bearing_file("LOZYSKO1", 1), "DAN/LOZYSKO1.II1");
  EXPECT_EQ(zelbaros::driver::bearing_file("AB      ", 9), "DAN/AB      .II9");
  ScratchDir d;
  CaseFiles c = two_element_case();
  c.write(d);
  // Only the second support's file is removed; it is refused by its own name, under channel 5.
  std::filesystem::remove(d.path() / "DAN/ROTOR001.II2");
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_EQ(r.status, zelbaros::ReadStatus::Refused);
  EXPECT_EQ(r.refusal, "BRAK ZBIORU DAN/ROTOR001.II2 - KANAL 5");
}

// What the format accepts but is probably a mistake: each warning names the
// file and the line; the case is read all the same.
TEST(ReadCase, WarnsOfProbableMistakesWithFileAndLine) {
  // One warning to look for: the edit, then the file, line and text part that one warning of the
  // read must carry.
  struct Row {
    const char* what;
    void (*change)(CaseFiles&);
    const char* file;
    int line;
    const char* text_part;
  };
  const Row rows[] = {
      // NU reads as 0 and the 3 is left over: both are said.
      {"decimal comma between digits", [](CaseFiles& c) { c.material = " 2.1E11 7850. 0,3"; },
       "DAN/ROTOR001.WIR", 12, "'0,3': a comma between two digits"},
      {"decimal comma named as the whole number", [](CaseFiles& c) { c.material = " 2.1E11 7850. 0,25"; },
       "DAN/ROTOR001.WIR", 12, "'0,25': a comma between two digits"},
      {"decimal comma leaves a value over", [](CaseFiles& c) { c.material = " 2.1E11 7850. 0,3"; },
       "DAN/ROTOR001.WIR", 12, "ignored: '3'"},
      {"values left over", [](CaseFiles& c) { c.material = " 2.1E11 7850. 0.3 0.25"; },
       "DAN/ROTOR001.WIR", 12, "more values on the line than are read; ignored: '0.25'"},
      {"positive structure stiffness", [](CaseFiles& c) {
         c.head = " 2 2 1 2 0 3000.";
         c.gaf = " -1.E9 0 0 -1.E9 0 0 0 0\n 1.E9 0 0 -1.E9 0 0 0 0\n"; },
       "DAN/ROTOR001.GAF", 11, "entered as a negative number"},
      {"journal started outside its bore", [](CaseFiles& c) { c.epp = " 0.5 300.\n 1.2 90.\n"; },
       "DAN/ROTOR001.EPP", 11, "EPS = 1.2"},
      {"no relaxation of the reactions", [](CaseFiles& c) { c.dok = " 0. 1.E-3 1.0 20"; },
       "DAN/ROTOR001.DOK", 10, "RELAXG = 0"},
      {"IGAF neither rigid nor 2", [](CaseFiles& c) { c.head = " 2 2 1 3 0 3000."; },
       "DAN/ROTOR001.WIR", 10, "IGAF = 3"},
      {"film floor above the clearance", [](CaseFiles& c) { c.bearing.HLIM = 2.0E-4; },
       "DAN/ROTOR001.II1", 10, "HLIM = 0.0002 is not below the clearance"},
      {"overlapping lobes", [](CaseFiles& c) {
         // Lobe 1 runs from 0 to 200 degrees, and lobe 2 starts at 180, 20 degrees inside it.
         c.bearing.NSEG = 2;
         c.bearing.seg[0] = {0.0, 200.0, 0.0, 0.0, 36};
         c.bearing.seg[1] = {180.0, 350.0, 0.0, 0.0, 36}; },
       "DAN/ROTOR001.II1", 13, "lobe 2 starts at 180 degrees, before lobe 1 ends"},
      // The coarsest grid that keeps the film coefficients within a few per
      // cent: 10 degrees per division, 4 axial divisions.
      {"coarse circumferential grid", [](CaseFiles& c) {
         // Lobe 2 spans 450 - 110 = 340 degrees, and 32 divisions give 10.625 degrees each,
         // printed as 10.6; 34 is the least count that keeps each division at 10 degrees or less
         // (340 / 34 = 10).
         c.bearing.NSEG = 2;
         c.bearing.seg[0] = {0.0, 100.0, 0.0, 0.0, 10};  // 10 degrees: no warning
         c.bearing.seg[1] = {110.0, 450.0, 0.0, 0.0, 32}; },
       "DAN/ROTOR001.II1", 19, "NPTS(2) = 32 divisions of a 340-degree lobe, 10.6 degrees each: "
       "coarser than 10 degrees, the film coefficients may be off by 5 % or more; give at least 34"},
      {"coarse axial grid", [](CaseFiles& c) { c.bearing.NZ = 2; },
       "DAN/ROTOR001.II1", 22, "NZ = 2: fewer than 4 axial divisions"},
      // Values in other units, and what else leads a new user astray.
      {"element length in millimetres", [](CaseFiles& c) {
         // 500 read as metres is longer than any rotor, and the warning is given on element 1's
         // line, 14.
         c.elements = "  1  1  2  500  0.1  0.0  0.1  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n"; },
       "DAN/ROTOR001.WIR", 14, "L(1) = 500 m: longer than any rotor"},
      {"rotor longer than 20 m", [](CaseFiles& c) {
         c.elements = "  1  1  2  12  0.1  0.0  0.1  0.0\n  2  2  3  12  0.1  0.0  0.1  0.0\n"; },
       "DAN/ROTOR001.WIR", 15, "the rotor is 24 m long up to element 2"},
      {"shaft diameter in millimetres", [](CaseFiles& c) {
         // 100 for the diameters, read as metres, is over 5 m.
         c.elements = "  1  1  2  0.5  100  0.0  100  0.0\n  2  2  3  0.5  0.1  0.0  0.1  0.0\n"; },
       "DAN/ROTOR001.WIR", 14, "a diameter over 5 m"},
      {"node number given as the degree of freedom", [](CaseFiles& c) { c.loads = "  2  -1000.\n"; },
       "DAN/ROTOR001.WIR", 17, "NKQ = 2 is a rotation (a moment in the x plane at node 1); "
                               "if node 2 was meant, its force in y is NKQ = 7"},
      {"IGAF 1 is rigid", [](CaseFiles& c) { c.head = " 2 2 1 1 0 3000."; },
       "DAN/ROTOR001.WIR", 10, "IGAF = 1: only 2"},
      {"journal diameter in millimetres", [](CaseFiles& c) { c.bearing.D = 100.0; },
       "DAN/ROTOR001.II1", 10, "D = 100 m: a journal diameter over 5 m"},
      {"relative clearance too large", [](CaseFiles& c) { c.bearing.C = 1.0E-3; },
       "DAN/ROTOR001.II1", 10, "the relative clearance 2C/D = 0.02 is outside 0.0003 ... 0.01"},
      {"relative clearance too small", [](CaseFiles& c) {
         // 2 x 1E-6 / 0.1 = 2E-05; HLIM is lowered with C so that it stays below the new
         // clearance.
         c.bearing.C = 1.0E-6;
         c.bearing.HLIM = 1.0E-7; },
       "DAN/ROTOR001.II1", 10, "the relative clearance 2C/D = 2E-05 is outside"},
      {"clearance not below the radius", [](CaseFiles& c) { c.bearing.C = 0.06; },
       "DAN/ROTOR001.II1", 10, "C = 0.06 m is not below the journal radius D/2 = 0.05 m"},
      {"viscosity in mPa s", [](CaseFiles& c) { c.bearing.ETA = 20.0; },
       "DAN/ROTOR001.II1", 10, "ETA = 20 Pa s is outside 1E-4 ... 1 Pa s"},
      {"viscosity too thin for oil", [](CaseFiles& c) { c.bearing.ETA = 1.0E-5; },
       "DAN/ROTOR001.II1", 10, "ETA = 1E-05 Pa s is outside"},
      {"Sommerfeld number far below the bearing range", [](CaseFiles& c) { c.loads = "  7  -1.E9\n"; },
       "DAN/ROTOR001.II1", 10, "the Sommerfeld number at the first load estimate"},
      {"Sommerfeld number far above the bearing range", [](CaseFiles& c) { c.head = " 2 2 1 0 0 300000."; },
       "DAN/ROTOR001.II2", 10, "is outside 0.001 ... 50, where journal bearings run: check the units "
                               "of D, LB, C (m), ETA (Pa s) and of the loads (N), unless the "
                               "bearing truly carries almost nothing ("},
      {"start outside a preloaded bore", [](CaseFiles& c) {
         // Lobe 2's preload of 0.8 leaves the journal about 0.2 of C, so a start at EPS 0.5 lies
         // outside the bore; the warning is given on the .EPP line.
         c.bearing.NSEG = 2;
         c.bearing.seg[0] = {10.0, 170.0, 0.0, -0.8, 36};
         c.bearing.seg[1] = {190.0, 350.0, 0.0, 0.8, 36}; },
       "DAN/ROTOR001.EPP", 10, "EPS = 0.5 at GAM = 300 degrees lies outside the bore of support 1: "
                               "EPS is measured on the lobe clearance C, and lobe 2 (preload 0.8) "
                               "leaves the journal about 0.2 of it"},
      // A disc's weight is a load of .WIR; the check compares the two.
      {"disc without its weight as a load", [](CaseFiles& c) { c.tar = " 1 10 0.1 0.2\n"; },
       "DAN/ROTOR001.TAR", 10, "the downward load at node 1 is 0 N, less than the weight"},
      {"load without its disc", [](CaseFiles& c) {
         // The 1000 N load is at node 2, while the discs sit at nodes 3 and 1.
         c.loads = "  7  -1000.\n";
         c.tar = " 3 10 0.1 0.2\n 1 0 0 0\n"; },
       "DAN/ROTOR001.WIR", 17, "a downward load of 1000 N at node 2 and no disc there"},
      {"polar moment above twice the diametral", [](CaseFiles& c) {
         c.loads = "  7  -98.1\n";
         c.tar = " 2 10 0.2 0.1\n 2 0 0.1 0.3\n"; },
       "DAN/ROTOR001.TAR", 11, "Ip = 0.3 is more than twice Id = 0.1"},
  };
  // Each row reads a fresh case; ASSERT ends the test on a refusal, because no warning can be
  // looked for then.
  for (const Row& row : rows) {
    ScratchDir d;
    CaseFiles c = two_element_case();
    row.change(c);
    c.write(d);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    ASSERT_EQ(r.status, zelbaros::ReadStatus::Read) << row.what << ": " << r.refusal;
    bool found = false;
    // A warning matches only when its file, line and text part all agree.
    for (const zelbaros::Warning& w : r.warnings)
      if (w.file == row.file && w.line == row.line &&
          w.text.find(row.text_part) != std::string::npos)
        found = true;
    // All warnings are gathered as file:line: text for the failure message.
    std::string seen;
    for (const zelbaros::Warning& w : r.warnings)
      seen += w.file + ":" + std::to_string(w.line) + ": " + w.text + "\n";
    EXPECT_TRUE(found) << row.what << "\n" << seen;
    // The base bearing's first lobe must draw no grid warning in any row.
    EXPECT_EQ(seen.find("NPTS(1)"), std::string::npos) << row.what << "\n" << seen;
  }
  // Only a clearance not below the radius is a value no machine has.
  {
    // A clearance of 0.06 m against a radius of 0.05 m must mark its warning as impossible.
    ScratchDir d;
    CaseFiles c = two_element_case();
    c.bearing.C = 0.06;
    c.write(d);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_TRUE(r.warnings.front().impossible);
  }
  // Warnings met before a refusal are kept with it.
  {
    ScratchDir d;
    CaseFiles c = two_element_case();
    c.material = " 2.1E11 7850. 0,3";
    c.supports = "  1  1";
    c.write(d);
    const zelbaros::ReadResult r = zelbaros::read_case(d.path());
    ASSERT_EQ(r.status, zelbaros::ReadStatus::Refused);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings.front().line, 12);
    EXPECT_NE(r.warnings.front().text.find("'0,3'"), std::string::npos);
  }
  // The plain case gives none.
  ScratchDir d;
  // The unchanged base case must read with no warning at all.
  two_element_case().write(d);
  const zelbaros::ReadResult r = zelbaros::read_case(d.path());
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().file << ": " << r.warnings.front().text;
}

// An input that is not a regular file is refused at once, by name: a FIFO
// would block the run, a device would never end.
TEST(ReadCase, InputsThatAreNotRegularFilesAreRefused) {
  // Each input kind, its channel number, and how to put something other than a regular file in its
  // place.
  struct Row {
    const char* ext;
    int unit;
    void (*make)(const std::filesystem::path&);
  };
  const Row rows[] = {
      {".WIR", 2, [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {".DOK", 3, [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {".EPP", 4, [](const std::filesystem::path& p) {
         std::filesystem::create_symlink("/dev/zero", p); }},
      {".II2", 5, [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {".TAR", 41, [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
  };
  for (const Row& r : rows) {
    ScratchDir d;
    CaseFiles c = two_element_case();
    c.write(d);
    // c.file gives the path within the case directory, used both to place the object and in the
    // expected message.
    const std::filesystem::path p = d.path() / c.file(r.ext);
    // The regular file that the case wrote is removed first, so the directory, FIFO or link can be
    // made at its path.
    std::filesystem::remove(p);
    // ASSERT_EQ inside a lambda returns only from the lambda, so a failed mkfifo is reported and
    // the read still runs.
    r.make(p);
    const zelbaros::ReadResult in = zelbaros::read_case(d.path());
    EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused) << r.ext;
    // The message names the file within the case and its channel; no line is named.
    EXPECT_EQ(in.refusal, "ZBIOR " + c.file(r.ext) + " NIE JEST ZWYKLYM PLIKIEM - KANAL " +
                              std::to_string(r.unit));
  }
}

}  // namespace
