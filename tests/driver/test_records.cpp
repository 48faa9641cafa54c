// The fixed-format records of the driver: headings, map records, the result
// tables, and what the report observer writes on the console, .SLD and .CHI
// for every report of a run and every stop.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "tests/support/records.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::StopKind;

// Computed as four times atan(1), which is pi/4; it gives the pi/2 radians that the map record
// prints as 90.00.
const double kPi = 4.0 * std::atan(1.0);

// Files and console of a run, all in memory.
struct MemoryFiles {
  zelbaros::driver::Files f;
  // Each of the seven channels is opened in memory before any writer runs, so a test can read back
  // each channel's text. The tests read them as follows: out16 as .PRZ, out7 as .GAB, out8 as
  // .REA, out9 as .EPK, out10 as .SLD, out11 as .CHI, plus the console.
  MemoryFiles() {
    for (zelbaros::textio::Channel* c : {&f.out16, &f.out7, &f.out8, &f.out9, &f.out10, &f.out11, &f.console})
      c->open_memory();
  }
};

TEST(Headings, EveryFramedRecordIs80ColumnsAndTheColumnHeadingFollows) {
  // The expected record count is the eight framed records plus any column-heading records. .PRZ
  // has exactly eight, so its last record is the closing frame. .SLD has ten and ends in an empty
  // record.
  struct Case {
    const char* ext;
    std::size_t records;
    const char* last;
  };
  const Case cases[] = {
      {".SLD", 10, ""},
      {".CHI", 9,
       "   EPS     GAM [STOP]     FI        GM [KW]   QC [M**3/S] PMAX [N/M**2] HMIN [M]"},
      {".PRZ", 8, "*------------------------------------------------------------------------------*"},
      {".REA", 9, "          QX          QY"},
      {".GAB", 9,
       "  GAM11     GAM12     GAM21     GAM22     BETA11    BETA12    BETA21    BETA22"},
      {".EPK", 9, "       EPS       GAM [STOP]"},
  };
  for (const Case& c : cases) {
    zelbaros::textio::Channel out;
    out.open_memory();
    // The case name is passed padded to eight characters, as it is everywhere in these tests.
    zelbaros::driver::write_file_heading(out, "AB      ", c.ext, "");
    const auto l = records(out.text());
    ASSERT_EQ(l.size(), c.records) << c.ext;
    // Only the eight framed records must be exactly 80 columns. The heading records that follow
    // them keep their own widths.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(l[r].size(), 80u) << c.ext << " record " << r + 1;
    EXPECT_EQ(l[0], std::string(80, '*'));
    // With an empty notice, the notice record is a blank framed line.
    EXPECT_EQ(l[3], "*" + std::string(78, ' ') + "*");
    EXPECT_EQ(l.back(), c.last) << c.ext;
  }
}

// Any other name is a programmer's error: refused, and nothing is written.
TEST(Headings, OnlyTheSixResultFilesHaveOne) {
  zelbaros::textio::Channel out;
  out.open_memory();
  // Each name is refused: a wrong letter case, a missing dot, a missing extension, an unknown
  // extension, and a trailing space.
  for (const char* ext : {".WIR", "", ".sld", "SLD", ".SLD "})
    EXPECT_THROW(zelbaros::driver::write_file_heading(out, "AB      ", ext, ""), std::logic_error) << ext;
  // All five refusals together leave the channel empty, so a refusal happens before anything is
  // written.
  EXPECT_EQ(out.text(), "");
}

TEST(Headings, NameExtensionAndNoticeLine) {
  zelbaros::textio::Channel sld, przv;
  sld.open_memory();
  przv.open_memory();
  zelbaros::driver::write_file_heading(sld, "AB      ", ".SLD", "UWAGA TESTOWA");
  // The 100-character notice checks that a notice is cut to fit rather than widening the frame.
  zelbaros::driver::write_file_heading(przv, "ROTOR001", ".PRZ", std::string(100, 'X'));
  const auto s = records(sld.text());
  // The name follows "ZBIOR " and the extension follows the name directly. "AB" plus six spaces
  // keeps the extension at a fixed column.
  EXPECT_EQ(s[1], "*     ZBIOR AB      .SLD   WYNIKI OBLICZEN PROGRAMU ZELBAROS                   *");
  EXPECT_EQ(s[2], "*     " + std::string(54, '=') + std::string(19, ' ') + "*");
  // The .SLD notice starts in column 7, right after the star and five spaces. It is padded with
  // spaces so that the closing star lands in column 80.
  EXPECT_EQ(s[3], "*     UWAGA TESTOWA" + std::string(60, ' ') + "*");
  EXPECT_EQ(s[8], "     MAPKA ITERACJI W GLOWNEJ PETLI ITERACYJNEJ");
  const auto p = records(przv.text());
  // .PRZ's title abbreviates the word to "PROG.", and its padding grows so the record stays 80
  // columns.
  EXPECT_EQ(p[1], "*     ZBIOR ROTOR001.PRZ   WYNIKI OBLICZEN PROG. ZELBAROS                      *");
  // A long notice starts in column 8 of .PRZ and is cut at column 79.
  EXPECT_EQ(p[3], "*      " + std::string(72, 'X') + "*");
}

TEST(Records, ConsoleHeadingMapAndBanner) {
  zelbaros::textio::Channel con;
  con.open_memory();
  zelbaros::driver::write_console_heading(con);
  auto l = records(con.text());
  // The console heading has nine records: its own frame, a dashed rule as the eighth record, and
  // an empty last record.
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[1], "**          PROGRAM  ZELBAROS                                                  *");
  EXPECT_EQ(l[7], "**" + std::string(77, '-') + "*");
  EXPECT_EQ(l[8], "");

  zelbaros::textio::Channel map;
  map.open_memory();
  // The header of a pass gives four records: an empty record, the ITERG number in a field of
  // three, a rule of 77 dashes, and another empty record.
  zelbaros::driver::write_iterg_header(map, 0);
  // The attitude is held in radians and shown in degrees.
  zelbaros::driver::write_map_line(map, 1, {0.5, kPi / 2, 0.0, 0.0, 1.5e-5, -2.5e-5, 100.0, -2000.0});
  l = records(map.text());
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "  ITERG=  0");
  EXPECT_EQ(l[2], "  " + std::string(77, '-'));
  EXPECT_EQ(l[3], "");
  EXPECT_EQ(l[4], "  LP= 1    EPS=0.5000    GAM= 90.00");
  // The E fields use a leading "0." for positive values. A negative value gives up that zero for
  // the sign, as in -.250E-04.
  EXPECT_EQ(l[5],
            "  UFX=0.000E+00 UFY=0.000E+00 UX=0.150E-04 UY=-.250E-04 QX=0.100E+03 QY=-.200E+04");
  // Six fields of this width make the second record 81 columns, one more than the frame width.
  EXPECT_EQ(l[5].size(), 81u);

  MemoryFiles m;
  zelbaros::driver::write_closing_banner(m.f);
  const std::string banner =
      "\n" + std::string(80, '*') +
      "\n**          OBLICZENIA ZAKONCZONO POPRAWNIE   ----  PROG. ZELBAROS             *\n" +
      std::string(80, '*') + "\n";
  // The banner is an empty record, a row of stars, the message, and a row of stars. It is written
  // identically to the console and to .SLD.
  EXPECT_EQ(m.f.console.text(), banner);
  EXPECT_EQ(m.f.out10.text(), banner);
}

TEST(Ustaw, RestoresNodeOrder) {
  // Two nodes, supports on both displacements of node 2: partitioned order is
  // free DOFs 1,2,3,4,6,8 then constrained 5,7.
  const int NDOF = 8, NP2 = 2;
  zelbaros::common::Vec DISP(NDOF);
  zelbaros::common::IVec NOK(NP2);
  NOK(1) = 5;
  NOK(2) = 7;
  // DOF 2 carries 0.01 instead of 2, so the check can tell a moved value from an index written in
  // its place. The trace: positions 5 and 6 hold DOFs 6 and 8, and positions 7 and 8 hold DOFs 5
  // and 7. The restored result is 1, 0.01, 3, 4, 5, 6, 7, 8.
  const double part[] = {1, 0.01, 3, 4, 6, 8, 5, 7};
  for (int i = 1; i <= NDOF; ++i) DISP(i) = part[i - 1];
  zelbaros::driver::ustaw(DISP, NOK, NDOF, NP2);
  // Vec and IVec are indexed from 1 here, so the loop runs from 1 to NDOF inclusive.
  for (int i = 1; i <= NDOF; ++i) EXPECT_EQ(DISP(i), i == 2 ? 0.01 : i) << i;
}

// The result tables of the final pass, each after its heading; the live
// records (.SLD, .CHI, console) are not touched.
TEST(Results, TablesOfTheFinalPass) {
  MemoryFiles m;
  zelbaros::CaseData data;
  data.NAZWA = "AB      ";
  data.IBELKA = 0;
  zelbaros::RunResult r;
  r.nodes = {{1.0, 0.01, 3.0, 4.0}, {5.0, -0.5, 7.0, 0.0}};
  r.reactions = {{1234.5, -0.5}, {0.0, 2.5e10}};
  r.bearings.resize(2);
  r.bearings[0].EPS = 0.5;
  // The attitude is stored in radians, so 300 degrees goes in through kDegToRad.
  r.bearings[0].GAM = 300.0 * zelbaros::driver::kDegToRad;
  r.bearings[0].K = {1.0, 2.0, 3.0, 4.0};
  r.bearings[0].B = {5.0, 6.0, 7.0, 8.0};
  r.bearings[1].EPS = 0.12345;
  r.bearings[1].GAM = 0.0;
  const std::string notice = "PROBA";
  zelbaros::driver::write_results(m.f, data, r, notice);

  // .PRZ: heading, beam type, the node table.
  const auto prz = records(m.f.out16.text());
  // The count is eight heading records, one beam-type record, five column-heading records and one
  // record for each of the two nodes.
  ASSERT_EQ(prz.size(), 8u + 1u + 5u + 2u);
  EXPECT_EQ(prz[1].substr(0, 24), "*     ZBIOR AB      .PRZ");
  EXPECT_EQ(prz[8], "  BELKA BERNOULIEGO ");
  const std::vector<std::string> table(prz.begin() + 9, prz.end());
  EXPECT_EQ(table[0].size(), 79u);
  // The first column-heading record carries a carriage return in column 41, so its two halves
  // print over one another. The test pins these bytes exactly as written.
  EXPECT_EQ(table[0].substr(40, 1), "\r");
  EXPECT_EQ(table[1], "");
  EXPECT_EQ(table[2].size(), 100u);
  // The third column-heading record is 100 bytes long and ends in the two bytes ESC and 'T'. These
  // are checked as written.
  EXPECT_EQ(table[2].substr(table[2].size() - 2), "\x1bT");
  EXPECT_EQ(table[3], "         [m]         [st]       [m]        [st]");
  EXPECT_EQ(table[4], "");
  // 0.01 rad is written as 0.573248 (180/3.14), not 0.572958.
  EXPECT_EQ(table[5], "   1   1.000000   0.573248   3.000000 229.299355");
  EXPECT_EQ(table[6].substr(0, 4), "   2");

  // IBELKA picks the beam label. Both labels are padded to 20 columns. Fresh files are used
  // because the channels only append.
  data.IBELKA = 1;
  MemoryFiles t;
  zelbaros::driver::write_results(t.f, data, r, notice);
  EXPECT_EQ(records(t.f.out16.text())[8], "  BELKA TIMOSHENKI  ");

  const auto rea = records(m.f.out8.text());
  ASSERT_EQ(rea.size(), 9u + 2u);
  EXPECT_EQ(rea[3].substr(0, 11), "*     PROBA");
  // The reactions use five-digit E fields: 1234.5 gives 0.12345E+04, and 2.5e10 gives 0.25000E+11.
  EXPECT_EQ(rea[9], "     0.12345E+04  -.50000E+00");
  EXPECT_EQ(rea[10], "     0.00000E+00  0.25000E+11");
  const auto gab = records(m.f.out7.text());
  ASSERT_EQ(gab.size(), 9u + 2u);
  EXPECT_EQ(gab[9],
            "0.100E+01 0.200E+01 0.300E+01 0.400E+01 0.500E+01 0.600E+01 0.700E+01 0.800E+01");
  const auto epk = records(m.f.out9.text());
  ASSERT_EQ(epk.size(), 9u + 2u);
  // EPS prints with five decimals and GAM in degrees with three, so 300 degrees in radians reads
  // back as 300.000.
  EXPECT_EQ(epk[9], "      0.50000     300.000");
  EXPECT_EQ(epk[10], "      0.12345       0.000");

  // An angle too wide for its field is written as the same direction within
  // one turn, so that the file reads back as an .EPP; every other as it is.
  const struct {
    double deg;
    const char* field;
  } angles[] = {{1045.196, "325.196"}, {-120.0, "240.000"}, {-99.9994, "-99.999"},
                {999.9994, "999.999"}, {999.9996, "280.000"}, {-34.804, "-34.804"}};
  for (const auto& a : angles) {
    MemoryFiles e;
    r.bearings[0].GAM = a.deg / zelbaros::driver::kRadToDeg;
    zelbaros::driver::write_results(e.f, data, r, notice);
    EXPECT_EQ(records(e.f.out9.text())[9].substr(18), a.field) << a.deg;
  }

  // write_results touches none of the live channels, even though all seven are open.
  EXPECT_EQ(m.f.out10.text(), "");
  EXPECT_EQ(m.f.out11.text(), "");
  EXPECT_EQ(m.f.console.text(), "");
}

// ----------------------------------------------------------- report observer

// One report of a bearing routine and what it leaves on each channel.
struct Report {
  const char* what;
  // Pushes exactly one report into the observer. The expected text follows for the console, .SLD
  // and .CHI.
  void (*call)(zelbaros::driver::ReportObserver&);
  std::string console, sld, chi;
};

const std::string kMapHead =
    "\n\n" + std::string(15, ' ') + "MAPKA ITERACJI W PROC. IZOMES - NR PODPORY = 3\n\n";
const std::string kStep =
    "  ISO=  2 ITG=  3 FI= 45.68 EPS=0.6123 GAM=273.00 WX=0.1235E+04 WY=-.9877E+05\n";
const std::string kFloor = "\n\n" + std::string(15, ' ') + " UWAGA :  H(I) .LE. HMIN \n\n\n";
const std::string kRetry = std::string(30, ' ') + "UWAGA - IP=IMAX -- SOR, IOMEG= 2\n";
const std::string kChi =
    "  0.3123     283.46     269.95     .1235E+01  .2500E-04  .3400E+07    .6900E-04\n";

TEST(ReportObserver, RecordsOfTheBearingReports) {
  const Report reports[] = {
      {"search started", [](zelbaros::driver::ReportObserver& o) { o.search_started(3); }, kMapHead, kMapHead,
       ""},
      {"search step",
       [](zelbaros::driver::ReportObserver& o) {
         o.search_step({1, 2, 3, 45.678, 0.61234, 273.0, 1234.5678, -98765.4321});
       },
       kStep, kStep, ""},
      {"film floor", [](zelbaros::driver::ReportObserver& o) { o.film_floor(); }, kFloor, kFloor, ""},
      {"pressure retry", [](zelbaros::driver::ReportObserver& o) { o.pressure_retry(2); }, kRetry, kRetry, ""},
      {"characteristics",
       [](zelbaros::driver::ReportObserver& o) {
         o.characteristics(1, {0.31234, 283.456, 269.95, 1.2346, 2.5e-5, 3.4e6, 6.9e-5});
       },
       "", "", kChi},
  };
  // Each report gets fresh files, so every expected text is that report's output alone. The four
  // result channels must stay empty.
  for (const Report& r : reports) {
    MemoryFiles m;
    const std::string notice;
    zelbaros::driver::ReportObserver obs(m.f, notice);
    r.call(obs);
    EXPECT_EQ(m.f.console.text(), r.console) << r.what;
    EXPECT_EQ(m.f.out10.text(), r.sld) << r.what;
    EXPECT_EQ(m.f.out11.text(), r.chi) << r.what;
    for (const zelbaros::textio::Channel* c : {&m.f.out16, &m.f.out7, &m.f.out8, &m.f.out9})
      EXPECT_EQ(c->text(), "") << r.what;
  }

  // .CHI's angles follow .EPK's rule: too wide for the field (a search
  // started at 1000 degrees), the same direction within one turn; every
  // other angle as it is.
  const struct {
    double deg;
    const char* field;
  } angles[] = {{1045.196, "325.20"}, {-120.0, "240.00"}, {-99.994, "-99.99"},
                {999.994, "999.99"}, {999.996, "280.00"}, {-34.804, "-34.80"}};
  for (const auto& a : angles) {
    MemoryFiles m;
    zelbaros::driver::ReportObserver obs(m.f, "");
    obs.characteristics(1, {0.5, a.deg, a.deg, 1.0, 1.0, 1.0, 1.0});
    EXPECT_EQ(m.f.out11.text().substr(13, 6), a.field) << a.deg;
    EXPECT_EQ(m.f.out11.text().substr(24, 6), a.field) << a.deg;
  }
}

// The headings of .SLD and .CHI when the run starts; the map blocks of the
// global loop on the console and .SLD; .SLD restarted after a pass that did
// not converge.
TEST(ReportObserver, HeadingsAndMapBlocksOfTheGlobalLoop) {
  MemoryFiles m;
  const std::string notice = "UWAGA";
  zelbaros::driver::ReportObserver obs(m.f, notice);
  // Builds the expected heading with the same notice, so the observer's .SLD and .CHI headings are
  // compared byte for byte.
  auto heading = [&](const char* ext) {
    zelbaros::textio::Channel c;
    c.open_memory();
    zelbaros::driver::write_file_heading(c, "AB      ", ext, notice);
    return c.text();
  };
  // Builds the expected map block of one pass: the ITERG header, then one numbered record for each
  // support.
  auto block = [](const zelbaros::Pass& p) {
    zelbaros::textio::Channel c;
    c.open_memory();
    zelbaros::driver::write_iterg_header(c, p.ITERG);
    for (std::size_t s = 0; s < p.supports.size(); ++s)
      zelbaros::driver::write_map_line(c, int(s) + 1, p.supports[s]);
    return c.text();
  };
  // Each pass has two supports with eight values each, so every block holds records for LP 1 and
  // LP 2.
  auto pass = [](int ITERG, double eps) {
    return zelbaros::Pass{ITERG, false,
                          {{eps, 1.0, 0.0, 0.0, 1e-6, -1e-6, 10.0, -20.0},
                           {eps / 2, 2.0, 1e-7, 2e-7, 3e-6, -3e-6, 30.0, -40.0}}};
  };
  zelbaros::CaseData data;
  data.NAZWA = "AB      ";
  // started writes only the .SLD and .CHI headings. The console stays empty until the first pass.
  obs.started(data);
  EXPECT_EQ(m.f.out10.text(), heading(".SLD"));
  EXPECT_EQ(m.f.out11.text(), heading(".CHI"));
  EXPECT_EQ(m.f.console.text(), "");

  const zelbaros::Pass p0 = pass(0, 0.5), p1 = pass(1, 0.4), p2 = pass(2, 0.3);
  // The console heading first appears with the initial pass, ahead of that pass's block.
  obs.initial(p0);
  zelbaros::textio::Channel console_heading;
  console_heading.open_memory();
  zelbaros::driver::write_console_heading(console_heading);
  EXPECT_EQ(m.f.console.text(), console_heading.text() + block(p0));
  EXPECT_EQ(m.f.out10.text(), heading(".SLD") + block(p0));
  EXPECT_NE(block(p0).find("  LP= 2"), std::string::npos);

  obs.pass_done(p1);
  EXPECT_EQ(m.f.console.text(), console_heading.text() + block(p0) + block(p1));
  EXPECT_EQ(m.f.out10.text(), heading(".SLD") + block(p0) + block(p1));
  // A pass that did not converge empties .SLD completely, heading included. The next block is then
  // the whole file, while the console keeps everything.
  obs.pass_unconverged(2);
  EXPECT_EQ(m.f.out10.text(), "");
  obs.pass_done(p2);
  EXPECT_EQ(m.f.out10.text(), block(p2));
  EXPECT_EQ(m.f.console.text(), console_heading.text() + block(p0) + block(p1) + block(p2));
  // Map blocks never reach .CHI, so it still holds only its heading.
  EXPECT_EQ(m.f.out11.text(), heading(".CHI"));
}

// Every stop: the message a library user sees, and the records on the
// console and in .SLD. The pass limit ends like a run, with the banner.
TEST(ReportObserver, RecordsOfEveryStop) {
  const std::string banner =
      "\n" + std::string(80, '*') +
      "\n**          OBLICZENIA ZAKONCZONO POPRAWNIE   ----  PROG. ZELBAROS             *\n" +
      std::string(80, '*') + "\n";
  struct Row {
    StopKind kind;
    int support;
    const char* detail;
    std::string message, console, sld;
    // Defaults to zero, so only the Newton row needs to set it.
    double residual = 0.0;  // of a Newton search [N]
  };
  // Most stop records are indented by these five spaces after two empty records.
  const std::string sp5(5, ' ');
  const Row rows[] = {
      {StopKind::PassLimit, 0, "", "OBLICZENIA PRZERWANO  ITERG > ITERGM",
       "\n\n" + sp5 + " OBLICZENIA PRZERWANO  ITERG > ITERGM \n\n\n" + banner,
       "\n\n" + sp5 + " OBLICZENIA PRZERWANO  ITERG > ITERGM \n\n\n" + banner},
      {StopKind::AttitudeLimit, 3, "", "OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  3",
       "\n\n" + sp5 + "OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  3\n\n\n",
       "\n\n" + sp5 + "OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  3\n\n\n"},
      {StopKind::EccentricityLimit, 3, "", "OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.= 3",
       "\n\n" + sp5 + "OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.= 3\n\n\n",
       "\n\n" + sp5 + "OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.= 3\n\n\n"},
      {StopKind::ZeroFilmForce, 2, "",
       "OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.= 2",
       "\n\n" + sp5 + "OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.= 2\n\n\n",
       "\n\n" + sp5 + "OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.= 2\n\n\n"},
      {StopKind::PressureSolver, 0, "",
       "OBLICZENIA PRZERWANO IP=IMAX--SOR ----  ZWIEKSZ DOKLADNOSC PODZIALU SIATKI",
       "\n          OBLICZENIA PRZERWANO IP=IMAX--SOR ----  ZWIEKSZ DOKLADNOSC PODZIALU SIATKI \n\n",
       "\n          OBLICZENIA PRZERWANO IP=IMAX--SOR ----  ZWIEKSZ DOKLADNOSC PODZIALU SIATKI \n\n"},
      {StopKind::PerturbationSolver, 0, "", "OBLICZENIA PRZERWANO - IP=IMAX -- SOR1",
       "\n\n" + std::string(30, ' ') + "OBLICZENIA PRZERWANO - IP=IMAX -- SOR1\n\n\n",
       "\n\n" + std::string(30, ' ') + "OBLICZENIA PRZERWANO - IP=IMAX -- SOR1\n\n\n"},
      {StopKind::ZeroPivot, 0, "", "ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL",
       " ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL\n",
       " ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL \n"},
      {StopKind::OutOfMemory, 0, "", "BRAK PAMIECI - OBLICZENIA PRZERWANO",
       " BRAK PAMIECI - OBLICZENIA PRZERWANO\n", ""},
      {StopKind::Internal, 0, "indeks poza zakresem", "BLAD WEWNETRZNY: indeks poza zakresem",
       " BLAD WEWNETRZNY: indeks poza zakresem\n", ""},
      {StopKind::NewtonNoConvergence, 2, "",
       "OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - IZOMES NR POD.= 2 RESZTA=0.1421E+03 N",
       "\n\n" + sp5 +
           "OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - IZOMES NR POD.= 2 RESZTA=0.1421E+03 N\n\n\n",
       "\n\n" + sp5 +
           "OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - IZOMES NR POD.= 2 RESZTA=0.1421E+03 N\n\n\n",
       142.1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(zelbaros::stop_kind_name(r.kind));
    zelbaros::Stop stop{r.kind, r.support, r.detail};
    stop.residual = r.residual;
    // The message is formed before stopped is called. The records written are compared separately
    // from it.
    stop.message = zelbaros::driver::stop_message(stop);  // as the run forms it
    EXPECT_EQ(stop.message, r.message);
    MemoryFiles m;
    const std::string notice;
    zelbaros::driver::ReportObserver obs(m.f, notice);
    obs.stopped(stop);
    EXPECT_EQ(m.f.console.text(), r.console);
    EXPECT_EQ(m.f.out10.text(), r.sld);
    // No stop writes to .CHI.
    EXPECT_EQ(m.f.out11.text(), "");
  }
}

}  // namespace
