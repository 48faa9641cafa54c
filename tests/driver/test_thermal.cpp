// The bearings at their running temperature: the oil's viscosity law, the
// heat balance's temperature-rise variable against the published tables of
// the finite full bearing, the oil file's refusals and a measured test rig.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "driver/driver.hpp"
#include "tests/support/bearing_routines.hpp"
#include "tests/support/case_builder.hpp"
#include "tests/support/examples.hpp"

namespace {

using zelbaros::test_support::kPi;

// A plain full bearing whose one lobe starts and ends at 0 degrees, on the
// finest grid a data file allows.
zelbaros::BearingData full_bearing() {
  zelbaros::BearingData d;
  d.ETA = 0.02;
  d.D = 0.1;
  d.LB = 0.1;
  d.C = 1.0e-4;
  d.NSEG = 1;
  d.HLIM = 1.0e-9;
  d.seg[0] = {0.0, 360.0, 0.0, 0.0, 72};
  d.NZ = 8;
  d.ACC = 1.0e-7;
  d.IMAX = 100000;
  return d;
}

// rho c Delta T / P of the full bearing at eccentricity eps, with the film
// starting at its thickest point: P_f D L / (W (Q_in - Q_s / 2)).
double rise_variable(double eps) {
  const zelbaros::BearingData d = full_bearing();
  zelbaros::bearing::Bearing B;
  zelbaros::bearing::dane(d, 3000.0, B);
  zelbaros::bearing::Workspace ws;
  double P_f = 0.0, Q_s = 0.0, Q_in = 0.0;
  // The journal towards 180 degrees: the film is thickest at 0.
  zelbaros::driver::film_flows(ws, B, eps, kPi, P_f, Q_s, Q_in);
  double FX = 0.0, FY = 0.0;
  zelbaros::bearing::nosno(ws, ws.P, 0.0, 2.0 * kPi, FX, FY);
  const double W = B.FS * std::hypot(FX, FY);
  return P_f * d.D * d.LB / (W * (Q_in - Q_s / 2.0));
}

TEST(Thermal, RiseVariableOfTheFullBearing) {
  const struct {
    double eps, table;
  } rows[] = {{0.2, 52.1}, {0.4, 24.3}, {0.6, 14.2}, {0.8, 7.99}, {0.9, 5.15}};
  for (const auto& r : rows) {
    const double v = rise_variable(r.eps);
    std::printf("eps %.1f: %.3f (table %.3f, %+.2f %%)\n", r.eps, v, r.table,
                100.0 * (v / r.table - 1.0));
    EXPECT_NEAR(v / r.table, 1.0, 0.03) << "eps " << r.eps;
  }
}

}  // namespace

namespace {

using zelbaros::test_support::CaseFiles;
using zelbaros::test_support::ScratchDir;

// An ISO VG 32 oil given by two points.
zelbaros::Oil vg32_points() {
  zelbaros::Oil o;
  o.T1 = 40.0;
  o.ETA1 = 0.02797;
  o.T2 = 100.0;
  o.ETA2 = 0.004667;
  o.RHO15 = 874.0;
  o.CP = 2000.0;
  o.TSUP = 50.0;
  o.KEFF = 0.5;
  return o;
}

TEST(Thermal, WaltherThroughTwoPointsAndByGrade) {
  const zelbaros::Oil o = vg32_points();
  const struct {
    double T, mPa_s;
  } rows[] = {{50.0, 18.73}, {60.0, 13.20}, {70.0, 9.70}, {80.0, 7.39}};
  for (const auto& r : rows)
    EXPECT_NEAR(zelbaros::oil_viscosity(o, r.T) * 1000.0 / r.mPa_s, 1.0, 0.005) << r.T;
  // The two points themselves, and a grade by its own values.
  EXPECT_NEAR(zelbaros::oil_viscosity(o, 40.0), 0.02797, 1e-12);
  EXPECT_NEAR(zelbaros::oil_viscosity(o, 100.0), 0.004667, 1e-12);
  zelbaros::Oil g = o;
  g.GRADE = 46;
  double nu40 = 0.0, nu100 = 0.0;
  ASSERT_TRUE(zelbaros::grade_viscosities(46, nu40, nu100));
  EXPECT_NEAR(zelbaros::oil_viscosity(g, 40.0), 46.0e-6 * 874.0, 1e-12);
  EXPECT_NEAR(zelbaros::oil_viscosity(g, 100.0), nu100 * 1e-6 * 874.0, 1e-12);
  EXPECT_FALSE(zelbaros::grade_viscosities(47, nu40, nu100));
}

// The small case with an oil file whose values are `values`.
zelbaros::ReadResult read_with_oil(const std::string& values, bool oil = true) {
  ScratchDir d;
  CaseFiles c = zelbaros::test_support::small_case();
  c.ole = values;
  c.write(d);
  return zelbaros::read_case(d.path(), zelbaros::Search::Standard, oil);
}

TEST(Thermal, OilFileRefusesWhatTheBalanceCannotTake) {
  const struct {
    const char* values;
    const char* refusal;  // empty: read
  } rows[] = {
      {" 0 40. 0.028 100. 0.0047 874. 2000. 50. 0.2 0.5\n", ""},
      {" 32 0 0 0 0 874. 2000. 50. 0.2 0.5\n 45. 48.\n", ""},
      {" 33 0 0 0 0 874. 2000. 50. 0.2 0.5\n",
       "BLEDNE DANE: GRADE = 33 - KANAL 42, ZBIOR DAN/MALY0001.OLE, WIERSZ 10"},
      {" 0 40. 0.028 100. 0.0047 874. 2000. 50. 1.0 0.5\n", "LAMBDA = 1 -"},
      {" 0 40. 0.028 100. 0.0047 874. 2000. 50. 0.2 1.5\n", "KEFF = 1.5 -"},
      {" 0 40. 0.028 30. 0.0047 874. 2000. 50. 0.2 0.5\n", "T2 = 30 -"},
      {" 0 40. 0.028 100. 0.03 874. 2000. 50. 0.2 0.5\n", "ETA2 = 0.03 -"},
      {" 0 40. 0.0001 100. 0.00005 874. 2000. 50. 0.2 0.5\n", "ETA1 = 0.0001 -"},
      {" 0 40. 0.028 100. 0.0047 0. 2000. 50. 0.2 0.5\n", "RHO15 = 0 -"},
      {" 0 40. 0.028 100. 0.0047 874. -1. 50. 0.2 0.5\n", "CP = -1 -"},
      {" 0 40. 0.028 100. 0.0047 874. 2000. -300. 0.2 0.5\n", "TSUP = -300 -"},
      {" 0 40. 0.028 100. 0.0047 874. 2000. 50. 0.2\n",
       "KONIEC ZBIORU PRZY ODCZYCIE - KANAL 42, ZBIOR DAN/MALY0001.OLE, WIERSZ 10"},
      {" 0 40. 0.028 100. 0.0047 874. 2000. 50. 0.2 0.5\n 45.\n",
       "KONIEC ZBIORU PRZY ODCZYCIE - KANAL 42, ZBIOR DAN/MALY0001.OLE, WIERSZ 11"},
  };
  for (const auto& r : rows) {
    const zelbaros::ReadResult in = read_with_oil(r.values);
    if (*r.refusal == '\0') {
      ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << r.values << in.refusal;
      ASSERT_TRUE(in.data.oil.has_value());
    } else {
      EXPECT_EQ(in.status, zelbaros::ReadStatus::Refused) << r.values;
      EXPECT_NE(in.refusal.find(r.refusal), std::string::npos) << in.refusal;
    }
  }
  // The supply temperatures per support, and TSUP for a support without one.
  const zelbaros::ReadResult in = read_with_oil(" 32 0 0 0 0 874. 2000. 50. 0.2 0.5\n 45. 48.\n");
  EXPECT_EQ(zelbaros::supply_temperature(*in.data.oil, 2), 48.0);
  // Not asked for, the file is not read at all, however bad.
  const zelbaros::ReadResult unread = read_with_oil(" 33\n", false);
  EXPECT_EQ(unread.status, zelbaros::ReadStatus::Read);
  EXPECT_FALSE(unread.data.oil.has_value());
}

TEST(Thermal, OilFileNotesUnusualValues) {
  const zelbaros::ReadResult in =
      read_with_oil(" 0 40. 28. 100. 4.7 874. 2.0 50. 0.2 0.5\n");  // mPa s and kJ
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  std::string notes;
  for (const zelbaros::Warning& w : in.warnings)
    if (w.file == "DAN/MALY0001.OLE") notes += std::to_string(w.line) + ": " + w.text + "\n";
  EXPECT_NE(notes.find("10: CP = 2 J/(kg K)"), std::string::npos) << notes;
  EXPECT_NE(notes.find("viscosities are in Pa s"), std::string::npos) << notes;
}

}  // namespace

namespace {

// The measured rig: a plain bearing of D = 100 mm, L = 80 mm, C = 145 um,
// one axial supply groove of 18 degrees at the top (one lobe from 99 to 441
// degrees), fed at 0.07 MPa and 40 deg C. Two of them carry a short, stiff,
// weightless shaft loaded at its middle, so each carries `W` downward.
CaseFiles rig_case(double rpm, double W) {
  CaseFiles c;
  c.name = "STANOWIS";
  char head[64];
  std::snprintf(head, sizeof head, " 2  2  1  0  0  %.1f", rpm);
  c.head = head;
  c.material = " 2.1E11 0. 0.3";
  c.elements = " 1 1 2 0.1 0.1 0 0.1 0\n 2 2 3 0.1 0.1 0 0.1 0\n";
  c.loads = " 7 " + std::to_string(-2.0 * W) + "\n";
  c.supports = " 1 3";
  c.dok = " 1.0 1.E-4 1.0 60";
  c.epp = " 0.5 270.\n 0.5 270.\n";
  zelbaros::BearingData& b = c.bearing;
  b = zelbaros::test_support::plain_bearing();
  b.ETA = 0.0277;
  b.D = 0.1;
  b.LB = 0.08;
  b.C = 145.0e-6;
  b.NSEG = 1;
  b.HLIM = 1.0e-6;
  b.seg[0] = {99.0, 441.0, 0.0, 0.0, 72};
  b.PZ = 0.07e6;
  b.NZ = 8;
  b.ACC = 1.0e-5;
  b.IMAX = 20000;
  b.ISOM = 100;
  b.TOLG = 0.2;
  b.ITGMAX = 60;
  // 0.0277 Pa s at 40 deg C falling as exp(-0.034 (T - 40)), through 80 deg C;
  // rho c = 1.72e6 J/(m^3 K); the fresh oil fills the inlet.
  c.ole = " 0 40. 0.0277 80. " + std::to_string(0.0277 * std::exp(-0.034 * 40.0)) +
          " 860. 2000. 40. 0.0 0.5\n";
  return c;
}

zelbaros::RunResult run_rig(double rpm, double W, bool thermal) {
  ScratchDir d;
  rig_case(rpm, W).write(d);
  const zelbaros::ReadResult in = zelbaros::read_case(d.path(), zelbaros::Search::Standard, true);
  EXPECT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  zelbaros::RunOptions opt;
  opt.thermal = thermal;
  return zelbaros::run(in.data, opt);
}

TEST(Thermal, MeasuredRigEffectiveTemperatureBetweenInletAndMaximum) {
  const struct {
    double rpm, W, inlet, maximum;  // measured on the bush [deg C]
  } rows[] = {{2000.0, 4000.0, 40.5, 49.0}, {4000.0, 6000.0, 42.0, 57.9}};
  for (const auto& r : rows) {
    const zelbaros::RunResult t = run_rig(r.rpm, r.W, true);
    ASSERT_EQ(t.status, zelbaros::Status::Finished) << t.stop.message;
    const zelbaros::BearingThermal& b = *t.bearings[0].thermal;
    std::printf("rig %.0f rev/min %.0f N: T_in %.2f T_eff %.2f T_out %.2f, eps %.3f\n", r.rpm,
                r.W, b.T_in, b.T_eff, b.T_out, t.bearings[0].EPS);
    EXPECT_GT(b.T_eff, r.inlet);
    EXPECT_LT(b.T_eff, r.maximum);
  }
  // The eccentricities at 2000 rev/min beside the measured ones (0.492,
  // 0.751, 0.850), for the validation table: thermal and isoviscous at the
  // supply temperature.
  for (const double W : {2000.0, 6000.0, 10000.0}) {
    const zelbaros::RunResult t = run_rig(2000.0, W, true);
    const zelbaros::RunResult iso = run_rig(2000.0, W, false);
    ASSERT_EQ(t.status, zelbaros::Status::Finished) << t.stop.message;
    ASSERT_EQ(iso.status, zelbaros::Status::Finished) << iso.stop.message;
    std::printf("rig 2000 rev/min %.0f N: eps thermal %.3f isoviscous %.3f (T_eff %.2f)\n", W,
                t.bearings[0].EPS, iso.bearings[0].EPS, t.bearings[0].thermal->T_eff);
    EXPECT_GT(t.bearings[0].EPS, iso.bearings[0].EPS);
  }
}

}  // namespace

namespace {

// The three-support example with its oil, as read for a thermal run.
zelbaros::CaseData three_supports() {
  const zelbaros::ReadResult in = zelbaros::read_case(
      zelbaros::test_support::example_dir("three_supports"), zelbaros::Search::Standard, true);
  EXPECT_EQ(in.status, zelbaros::ReadStatus::Read) << in.refusal;
  EXPECT_TRUE(in.data.oil.has_value());
  return in.data;
}

TEST(Thermal, RotorAtRunningTemperature) {
  const zelbaros::CaseData data = three_supports();
  zelbaros::RunOptions opt;
  opt.thermal = true;
  const zelbaros::RunResult t = zelbaros::run(data, opt);
  ASSERT_EQ(t.status, zelbaros::Status::Finished) << t.stop.message;
  // Isoviscous at the supply temperature.
  zelbaros::CaseData iso_data = data;
  for (zelbaros::Support& s : iso_data.supports)
    s.bearing.ETA = zelbaros::oil_viscosity(*data.oil, data.oil->TSUP);
  const zelbaros::RunResult iso = zelbaros::run(iso_data);
  ASSERT_EQ(iso.status, zelbaros::Status::Finished) << iso.stop.message;
  std::printf("three supports: %d passes thermal, %d isoviscous\n", t.passes.back().ITERG,
              iso.passes.back().ITERG);
  for (std::size_t s = 0; s < t.bearings.size(); ++s) {
    const zelbaros::BearingResult& b = t.bearings[s];
    ASSERT_TRUE(b.thermal.has_value());
    const zelbaros::BearingThermal& h = *b.thermal;
    std::printf("  support %zu: T_in %.2f T_eff %.2f T_out %.2f rise %.2f; GM %.3f / %.3f kW, "
                "HMIN %.2f / %.2f um\n",
                s + 1, h.T_in, h.T_eff, h.T_out, h.delta_T, b.chi.GM, iso.bearings[s].chi.GM,
                b.chi.HMIN * 1e6, iso.bearings[s].chi.HMIN * 1e6);
    EXPECT_GT(h.delta_T, 5.0);
    EXPECT_LT(h.delta_T, 30.0);
    EXPECT_NEAR(h.T_out - h.T_in, h.delta_T, 1e-9);
    EXPECT_GE(h.T_in, data.oil->TSUP);
    // The film's own balance: the inflow feeds the side flow, the supply the
    // share not carried over; the result carries the friction of the .CHI line.
    EXPECT_GT(h.inflow, h.side_flow);
    EXPECT_NEAR(h.supply_flow, h.inflow - data.oil->LAMBDA * (h.inflow - h.side_flow), 1e-15);
    EXPECT_NEAR(h.friction / 1000.0, b.chi.GM, 1e-9 * b.chi.GM);
    EXPECT_NEAR(h.viscosity, zelbaros::oil_viscosity(*data.oil, h.T_eff), 0.01 * h.viscosity);
    EXPECT_LT(b.chi.GM, iso.bearings[s].chi.GM);
    EXPECT_LT(b.chi.HMIN, iso.bearings[s].chi.HMIN);
    EXPECT_GE(h.passes, 1);
    EXPECT_LE(h.passes, t.passes.back().ITERG);
  }
}

TEST(Thermal, StopsAndRefusals) {
  zelbaros::CaseData data = three_supports();
  zelbaros::RunOptions opt;
  opt.thermal = true;
  // Passes run out while the temperatures still move: the bearing and its
  // last two effective temperatures are named.
  data.ITERGM = 1;
  const zelbaros::RunResult r = zelbaros::run(data, opt);
  EXPECT_EQ(r.status, zelbaros::Status::Stopped);
  EXPECT_EQ(r.stop.kind, zelbaros::StopKind::ThermalBalance);
  EXPECT_EQ(r.stop.support, 1);
  EXPECT_NE(r.stop.message.find("the heat balance of the bearing of support 1 did not converge "
                                "within ITERGM = 1 passes; its effective temperature was 55.00 C "
                                "and then "),
            std::string::npos)
      << r.stop.message;
  EXPECT_STREQ(zelbaros::stop_kind_name(r.stop.kind), "thermal_balance");
  // Without the oil, or turning the other way, a thermal run is refused.
  data.oil.reset();
  const zelbaros::RunResult no_oil = zelbaros::run(data, opt);
  EXPECT_EQ(no_oil.status, zelbaros::Status::Refused);
  EXPECT_NE(no_oil.stop.message.find("DAN/TRZYPODP.OLE"), std::string::npos);
  data = three_supports();
  data.OBR = -data.OBR;
  EXPECT_EQ(zelbaros::run(data, opt).status, zelbaros::Status::Refused);
  // Without --thermal the oil changes nothing.
  zelbaros::CaseData plain = three_supports();
  const zelbaros::RunResult with_oil = zelbaros::run(plain);
  plain.oil.reset();
  const zelbaros::RunResult without = zelbaros::run(plain);
  ASSERT_EQ(with_oil.status, zelbaros::Status::Finished);
  EXPECT_EQ(with_oil.bearings[1].EPS, without.bearings[1].EPS);
  EXPECT_FALSE(with_oil.bearings[1].thermal.has_value());
}

}  // namespace
