// read_bearing: reads the bearing data file of one support.
//
// In:  the file, open on `in` and positioned at its start; OBR, the shaft
//      speed of the case [rev/min], for the check of the derived scales.
// Out: data, every value as the file gives it (angles in degrees).
// Refuses (textio::Refused) data that the model cannot take right after the
// data group that holds them, so that the message names its line: a value
// that a null or a slash leaves without any value, a value outside the
// model's tables or limits, a negative tolerance, and values whose scales at
// the speed of the case are not finite numbers. A short or unreadable file is
// refused by the reader. What is accepted but probably a mistake becomes a
// note of the file (the case check shows them).
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing {

namespace {

// The coarsest circumferential division [degrees] that keeps the film
// coefficients within a few per cent of a fine grid.
constexpr double kCoarsestDivision = 10.0;

// What a journal bearing plausibly has; beyond these the data are most likely
// in other units.
constexpr double kWidest = 5.0;        // journal diameter [m]
constexpr double kTightest = 0.0003;   // relative clearance 2C/D
constexpr double kLoosest = 0.01;
constexpr double kThinnest = 1.0e-4;   // viscosity [Pa s]
constexpr double kThickest = 1.0;
constexpr double kFarthestCentre = 10.0;  // bearing centre X0, Y0 off the shaft's line [clearances]

// "FIP(2,1)", "NPTS(3)": the name of a table entry for a refusal.
std::string entry(const char* name, int k, int col = 0) {
  std::string s = name;
  s += '(' + std::to_string(k);
  if (col != 0) s += ',' + std::to_string(col);
  s += ')';
  return s;
}

// The values of one data group with their names. Every target is first given
// a mark that no data line can produce, so that a value left without any
// value by a null or a slash is found and refused by name.
class Group {
 public:
  void add(const std::string& name, double& v) {
    v = std::numeric_limits<double>::quiet_NaN();
    reals_.push_back({name, &v});
    targets_.emplace_back(v);
  }
  void add(const std::string& name, int& v) {
    v = std::numeric_limits<int>::min();
    ints_.push_back({name, &v});
    targets_.emplace_back(v);
  }
  void read(textio::Input& in) {
    textio::read_targets(in, targets_);
    for (const auto& [name, v] : reals_)
      if (std::isnan(*v)) textio::refuse(in, name, std::string_view("(BRAK WARTOSCI)"));
    for (const auto& [name, v] : ints_)
      if (*v == std::numeric_limits<int>::min())
        textio::refuse(in, name, std::string_view("(BRAK WARTOSCI)"));
  }

 private:
  std::vector<std::pair<std::string, double*>> reals_;
  std::vector<std::pair<std::string, int*>> ints_;
  std::vector<textio::Target> targets_;
};

// Refuses the first value of data group `group` that the model cannot take,
// naming the group's last line.
void check_group(textio::Input& in, const zelbaros::BearingData& b, const double& OBR, int group) {
  if (const std::optional<Refusal> r = bearing_refusal(b, OBR, group))
    textio::refuse(in, r->name, std::string_view(r->value));
}

}  // namespace

void read_bearing(textio::Input& in, zelbaros::BearingData& data, const double& OBR,
                  int* group1_line) {
  zelbaros::BearingData& b = data;

  // 1. Centre, oil, size, clearance, lobes, film floor.
  textio::skip_lines(in, 9);
  {
    Group g;
    g.add("X0", b.X0);
    g.add("Y0", b.Y0);
    g.add("ETA", b.ETA);
    g.add("D", b.D);
    g.add("LB", b.LB);
    g.add("C", b.C);
    g.add("NSEG", b.NSEG);
    g.add("HLIM", b.HLIM);
    g.read(in);
  }
  if (group1_line != nullptr) *group1_line = in.line();
  check_group(in, b, OBR, 1);
  // Sizes in millimetres, a viscosity in mPa s, a clearance that no bearing has.
  if (b.D > kWidest)
    in.note("D = " + textio::shown(b.D) +
            " m: a journal diameter over 5 m; sizes are in metres (80 mm is 0.08)");
  if (b.C >= b.D / 2.0) {
    in.note("C = " + textio::shown(b.C) + " m is not below the journal radius D/2 = " +
                textio::shown(b.D / 2.0) +
                " m: no bearing has such a clearance (C is radial, in metres: 80 micrometres is 8.0E-5)",
            true);
  } else if (const double psi = 2.0 * b.C / b.D; psi < kTightest || psi > kLoosest) {
    in.note("the relative clearance 2C/D = " + textio::shown(psi) +
            " is outside 0.0003 ... 0.01; C is the radial clearance and both are in metres "
            "(C = 80 micrometres, D = 80 mm: 8.0E-5 and 0.08)");
  }
  if (b.ETA > kThickest || b.ETA < kThinnest)
    in.note("ETA = " + textio::shown(b.ETA) +
            " Pa s is outside 1E-4 ... 1 Pa s, where oils lie; the viscosity is in Pa s "
            "(20 mPa s is 0.02)");
  for (const auto& [name, v] : {std::pair{"X0", b.X0}, std::pair{"Y0", b.Y0}})
    if (!(std::fabs(v) < kFarthestCentre * b.C))
      in.note(std::string(name) + " = " + textio::shown(v) + " m sets the bearing centre " +
              textio::shown(v / b.C) +
              " clearances off the shaft's line; it is a small offset (an alignment), in metres");
  if (b.HLIM >= b.C)
    in.note("HLIM = " + textio::shown(b.HLIM) + " is not below the clearance C = " +
            textio::shown(b.C) + ": every film would be raised to it");

  // 2. Lobe angles and the supply pressure.
  textio::skip_lines(in, 2);
  {
    Group g;
    for (int k = 1; k <= b.NSEG; ++k) {
      g.add(entry("FIP", k, 1), b.seg[k - 1].FI1);
      g.add(entry("FIP", k, 2), b.seg[k - 1].FI2);
    }
    g.add("PZ", b.PZ);
    g.read(in);
  }
  // A lobe lies on the bore: it spans at most the whole circle (noted as
  // impossible before the refusal of its end angle).
  for (int k = 1; k <= b.NSEG; ++k) {
    if (!(b.seg[k - 1].FI2 > b.seg[k - 1].FI1)) break;
    if (b.seg[k - 1].FI2 - b.seg[k - 1].FI1 > 360.0) {
      in.note("lobe " + std::to_string(k) + " spans " +
                  textio::shown(b.seg[k - 1].FI2 - b.seg[k - 1].FI1) +
                  " degrees: a lobe spans at most 360",
              true);
      break;
    }
  }
  check_group(in, b, OBR, 2);
  // The lobes follow one another round the bore, a groove between neighbours.
  for (int k = 2; k <= b.NSEG; ++k)
    if (b.seg[k - 1].FI1 < b.seg[k - 2].FI2)
      in.note("lobe " + std::to_string(k) + " starts at " + textio::shown(b.seg[k - 1].FI1) +
              " degrees, before lobe " + std::to_string(k - 1) + " ends: the lobes overlap");
  if (b.seg[b.NSEG - 1].FI2 - b.seg[0].FI1 > 360.0) in.note("the lobes span more than 360 degrees");
  if (b.PZ < 0.0) in.note("a negative supply pressure PZ = " + textio::shown(b.PZ));

  // 3. Offsets of the lobe centres.
  textio::skip_lines(in, 2);
  {
    Group g;
    for (int k = 1; k <= b.NSEG; ++k) {
      g.add(entry("OFF", k, 1), b.seg[k - 1].OFF1);
      g.add(entry("OFF", k, 2), b.seg[k - 1].OFF2);
    }
    g.read(in);
  }

  // 4. Circumferential divisions.
  textio::skip_lines(in, 2);
  {
    Group g;
    for (int k = 1; k <= b.NSEG; ++k) g.add(entry("NPTS", k), b.seg[k - 1].NPTS);
    g.read(in);
  }
  check_group(in, b, OBR, 4);
  // Measured on the examples (docs/sweeps.md, grid resolution): beyond 10
  // degrees per division the film coefficients move by 5 to 25 % of the
  // largest term against the finest grid; within it by at most about 7 %.
  for (int k = 1; k <= b.NSEG; ++k) {
    const double arc = b.seg[k - 1].FI2 - b.seg[k - 1].FI1, step = arc / b.seg[k - 1].NPTS;
    char each[32];
    std::snprintf(each, sizeof each, "%.3g", step);
    if (step > kCoarsestDivision)
      in.note("NPTS(" + std::to_string(k) + ") = " + std::to_string(b.seg[k - 1].NPTS) +
              " divisions of a " + textio::shown(arc) + "-degree lobe, " + each +
              " degrees each: coarser than 10 degrees, the film coefficients may be off by 5 % "
              "or more; give at least " +
              std::to_string(2 * static_cast<int>(std::ceil(arc / kCoarsestDivision / 2.0))));
  }

  // 5. Grid, solver and search settings.
  textio::skip_lines(in, 2);
  {
    Group g;
    g.add("NZ", b.NZ);
    g.add("ACC", b.ACC);
    g.add("IMAX", b.IMAX);
    g.add("DEPS", b.DEPS);
    g.add("TOLW", b.TOLW);
    g.add("ISOM", b.ISOM);
    g.add("TOLG", b.TOLG);
    g.add("ITGMAX", b.ITGMAX);
    g.add("RELAX", b.RELAX);
    g.read(in);
  }
  // NZ = 2, the one count below 4 that the grid takes, is noted before a
  // setting after it is refused.
  if (b.NZ == 2)
    in.note("NZ = " + std::to_string(b.NZ) +
            ": fewer than 4 axial divisions add about 2 % of error to the film coefficients; "
            "give 4 or more");
  check_group(in, b, OBR, 5);
  if (!(b.RELAX > 0.0 && b.RELAX <= 1.0))
    in.note("RELAX = " + textio::shown(b.RELAX) +
            ": outside 0 < RELAX <= 1 the attitude correction does not settle");
  textio::skip_lines(in, 1);
}

}  // namespace zelbaros::bearing
