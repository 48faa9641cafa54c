// read_bearing: reads the bearing data file of one support.
//
// In:  the file, open on `in` and positioned at its start.
// Out: data, every value as the file gives it (angles in degrees); a null
//      value leaves the entry as it was.
// Refuses (textio::Refused) data that the model cannot take right after the
// data group that holds them, so that the message names its line; a short or
// unreadable file is refused by the reader.
#include <string>
#include <vector>

#include "bearing/bearing.hpp"

namespace bearing {

namespace {

// "FIP(2,1)", "NPTS(3)": the name of a table entry for a refusal.
std::string entry(const char* name, int k, int col = 0) {
  std::string s = name;
  s += '(' + std::to_string(k);
  if (col != 0) s += ',' + std::to_string(col);
  s += ')';
  return s;
}

}  // namespace

void read_bearing(textio::Input& in, zelbaros::BearingData& data) {
  zelbaros::BearingData& b = data;

  // 1. Centre, oil, size, clearance, lobes, film floor.
  textio::skip_lines(in, 9);
  textio::read(in, b.X0, b.Y0, b.ETA, b.D, b.LB, b.C, b.NSEG, b.HLIM);
  if (!(b.ETA > 0.0)) textio::refuse(in, "ETA", b.ETA);
  if (!(b.D > 0.0)) textio::refuse(in, "D", b.D);
  if (!(b.LB > 0.0)) textio::refuse(in, "LB", b.LB);
  if (!(b.C > 0.0)) textio::refuse(in, "C", b.C);
  // The segment tables have room for four lobes.
  if (b.NSEG < 1 || b.NSEG > 4) textio::refuse(in, "NSEG", b.NSEG);

  std::vector<textio::Target> group;
  group.reserve(2 * 4 + 1);

  // 2. Lobe angles and the supply pressure.
  textio::skip_lines(in, 2);
  for (int k = 1; k <= b.NSEG; ++k) {
    group.emplace_back(b.seg[k - 1].FI1);
    group.emplace_back(b.seg[k - 1].FI2);
  }
  group.emplace_back(b.PZ);
  textio::read_targets(in, group);
  for (int k = 1; k <= b.NSEG; ++k) {
    if (!(b.seg[k - 1].FI2 > b.seg[k - 1].FI1))
      textio::refuse(in, entry("FIP", k, 2), b.seg[k - 1].FI2);
  }

  // 3. Offsets of the lobe centres.
  textio::skip_lines(in, 2);
  group.clear();
  for (int k = 1; k <= b.NSEG; ++k) {
    group.emplace_back(b.seg[k - 1].OFF1);
    group.emplace_back(b.seg[k - 1].OFF2);
  }
  textio::read_targets(in, group);

  // 4. Circumferential divisions: Simpson's rule needs an even count; the
  // grid holds at most 73 nodes.
  textio::skip_lines(in, 2);
  group.clear();
  for (int k = 1; k <= b.NSEG; ++k) group.emplace_back(b.seg[k - 1].NPTS);
  textio::read_targets(in, group);
  for (int k = 1; k <= b.NSEG; ++k) {
    const int n = b.seg[k - 1].NPTS;
    if (n < 2 || n > common::kGridI - 1 || n % 2 != 0) textio::refuse(in, entry("NPTS", k), n);
  }

  // 5. Grid, solver and search settings.
  textio::skip_lines(in, 2);
  textio::read(in, b.NZ, b.ACC, b.IMAX, b.DEPS, b.TOLW, b.ISOM, b.TOLG, b.ITGMAX, b.RELAX);
  if (b.NZ < 2 || b.NZ > common::kGridJ - 1 || b.NZ % 2 != 0) textio::refuse(in, "NZ", b.NZ);
  // With IMAX below 2 a solver attempt would never end before convergence.
  if (b.IMAX < 2) textio::refuse(in, "IMAX", b.IMAX);
  if (b.ISOM < 1) textio::refuse(in, "ISOM", b.ISOM);
  if (b.ITGMAX < 1) textio::refuse(in, "ITGMAX", b.ITGMAX);
  textio::skip_lines(in, 1);
}

}  // namespace bearing
