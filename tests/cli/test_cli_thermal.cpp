// --thermal on the command line: the run ends with its English table of the
// heat balances, the studies take it (the sweep table gains its temperature
// columns), and a case without its oil is refused before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_builder.hpp"
#include "tests/support/command_line.hpp"

namespace {

using namespace zelbaros::test_support;

// The small case with an ISO VG 46 oil supplied at 45 deg C.
CaseFiles oiled_case() {
  CaseFiles c = small_case();
  c.ole = " 46 0 0 0 0 870. 2000. 45. 0.2 0.5\n";
  return c;
}

TEST(CommandLineThermal, RunAndStudiesAtTheRunningTemperature) {
  ScratchDir d;
  oiled_case().write(d);
  const std::string dir = d.path().string();

  // Without --thermal the oil is not read, and the run is what it was.
  const Ran plain = command({"-C", dir});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.find("running temperature"), std::string::npos);
  const std::string sld = d.get("WYN/MALY0001.SLD");

  const Ran hot = command({"-C", dir, "--thermal", "--quiet"});
  ASSERT_EQ(hot.status, 0) << hot.out << hot.err;
  EXPECT_NE(hot.out.find("The bearings at their running temperature"), std::string::npos)
      << hot.out;
  // One line per support, the inlet above the supply (hot oil carried over).
  EXPECT_NE(hot.out.find("\n      1    4"), std::string::npos) << hot.out;
  EXPECT_NE(hot.out.find("\n      2    4"), std::string::npos) << hot.out;
  EXPECT_NE(d.get("WYN/MALY0001.SLD"), sld);  // a lower viscosity, another map

  const Ran sweep = command({"sweep", "-C", dir, "--speed", "2000,3000", "--thermal"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::string csv = d.get("WYN/MALY0001.sweep.csv");
  EXPECT_NE(csv.find(",T_eff_C,T_out_C,viscosity_Pa_s,supply_flow_m3_per_s,message\n"),
            std::string::npos)
      << csv.substr(0, 400);
  const std::string json = d.get("WYN/MALY0001.sweep.json");
  EXPECT_NE(json.find("\"T_eff_C\""), std::string::npos);

  // A plain sweep has no such columns.
  ASSERT_EQ(command({"sweep", "-C", dir, "--speed", "2000"}).status, 0);
  EXPECT_EQ(d.get("WYN/MALY0001.sweep.csv").find("T_eff_C"), std::string::npos);
}

TEST(CommandLineThermal, WithoutTheOilTheCaseIsRefused) {
  ScratchDir d;
  small_case().write(d);
  const std::string dir = d.path().string();
  const Ran run = command({"-C", dir, "--thermal", "--quiet"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("DAN/MALY0001.OLE"), std::string::npos) << run.out;
  for (const char* study : {"sweep", "dynamics"}) {
    const Ran r = command({study, "-C", dir, "--speed", "3000", "--thermal"});
    EXPECT_EQ(r.status, 1) << study;
    EXPECT_NE(r.err.find("--thermal needs the oil of the bearings"), std::string::npos) << r.err;
  }
}

}  // namespace
