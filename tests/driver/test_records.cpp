// Headings, map records, banner and the node table of the driver.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

TEST(Headings, EveryFramedRecordIs80ColumnsAndTheColumnHeadingFollows) {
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
    textio::Channel out;
    out.open_memory();
    driver::write_file_heading(out, "AB      ", c.ext, "");
    const auto l = lines_of(out.text());
    ASSERT_EQ(l.size(), c.records) << c.ext;
    for (int r = 0; r < 8; ++r) EXPECT_EQ(l[r].size(), 80u) << c.ext << " record " << r + 1;
    EXPECT_EQ(l[0], std::string(80, '*'));
    EXPECT_EQ(l[3], "*" + std::string(78, ' ') + "*");
    EXPECT_EQ(l.back(), c.last) << c.ext;
  }
}

TEST(Headings, NameExtensionAndNoticeLine) {
  textio::Channel sld, przv;
  sld.open_memory();
  przv.open_memory();
  driver::write_file_heading(sld, "AB      ", ".SLD", "UWAGA TESTOWA");
  driver::write_file_heading(przv, "ROTOR001", ".PRZ", std::string(100, 'X'));
  const auto s = lines_of(sld.text());
  EXPECT_EQ(s[1], "*     ZBIOR AB      .SLD   WYNIKI OBLICZEN PROGRAMU ZELBAROS                   *");
  EXPECT_EQ(s[2], "*     " + std::string(54, '=') + std::string(19, ' ') + "*");
  EXPECT_EQ(s[3], "*     UWAGA TESTOWA" + std::string(60, ' ') + "*");
  EXPECT_EQ(s[8], "     MAPKA ITERACJI W GLOWNEJ PETLI ITERACYJNEJ");
  const auto p = lines_of(przv.text());
  EXPECT_EQ(p[1], "*     ZBIOR ROTOR001.PRZ   WYNIKI OBLICZEN PROG. ZELBAROS                      *");
  // A long notice starts in column 8 of .PRZ and is cut at column 79.
  EXPECT_EQ(p[3], "*      " + std::string(72, 'X') + "*");
}

TEST(Records, ConsoleHeadingMapAndBanner) {
  textio::Channel con;
  con.open_memory();
  driver::write_console_heading(con);
  auto l = lines_of(con.text());
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[1], "**          PROGRAM  ZELBAROS                                                  *");
  EXPECT_EQ(l[7], "**" + std::string(77, '-') + "*");
  EXPECT_EQ(l[8], "");

  textio::Channel map;
  map.open_memory();
  driver::write_iterg_header(map, 0);
  driver::write_map_line(map, 1, 0.5, 90.0, 0.0, 0.0, 1.5e-5, -2.5e-5, 100.0, -2000.0);
  l = lines_of(map.text());
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "  ITERG=  0");
  EXPECT_EQ(l[2], "  " + std::string(77, '-'));
  EXPECT_EQ(l[3], "");
  EXPECT_EQ(l[4], "  LP= 1    EPS=0.5000    GAM= 90.00");
  EXPECT_EQ(l[5],
            "  UFX=0.000E+00 UFY=0.000E+00 UX=0.150E-04 UY=-.250E-04 QX=0.100E+03 QY=-.200E+04");
  EXPECT_EQ(l[5].size(), 81u);
}

TEST(Ustaw, RestoresNodeOrderAndWritesTheTable) {
  // Two nodes, supports on both displacements of node 2: partitioned order is
  // free DOFs 1,2,3,4,6,8 then constrained 5,7.
  const int NDOF = 8, NP2 = 2;
  common::Vec DISP(NDOF);
  common::IVec NOK(NP2);
  NOK(1) = 5;
  NOK(2) = 7;
  const double part[] = {1, 0.01, 3, 4, 6, 8, 5, 7};
  for (int i = 1; i <= NDOF; ++i) DISP(i) = part[i - 1];
  textio::Channel out;
  out.open_memory();
  driver::ustaw(out, DISP, NOK, NDOF, NP2);
  for (int i = 1; i <= NDOF; ++i) {
    if (i != 2) {
      EXPECT_EQ(DISP(i), i) << i;
    }
  }
  const auto l = lines_of(out.text());
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0].size(), 79u);
  EXPECT_EQ(l[0].substr(40, 1), "\r");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2].size(), 100u);
  EXPECT_EQ(l[2].substr(l[2].size() - 2), "\x1bT");
  EXPECT_EQ(l[3], "         [m]         [st]       [m]        [st]");
  EXPECT_EQ(l[4], "");
  // 0.01 rad is written as 0.573248 (180/3.14), not 0.572958.
  EXPECT_EQ(l[5], "   1   1.000000   0.573248   3.000000 229.299355");
  EXPECT_EQ(l[6].substr(0, 4), "   2");
}

}  // namespace
