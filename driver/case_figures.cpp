// rotor_weight, first_loads, sommerfeld, lobe_preload, thinnest_film: the
// figures of a case that the case check shows, each from the routine the run
// itself uses.
#include <array>
#include <cmath>
#include <vector>

#include "bearing/bearing.hpp"
#include "driver/driver.hpp"
#include "shaft/shaft.hpp"
#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

zelbaros::RotorWeight zelbaros::rotor_weight(const CaseData& data) {
  RotorWeight w;
  for (const Element& e : data.elements) w.weight += shaft::element_weight(e.DZM, e.DWM, e.L, data.RO);
  w.mass = w.weight / kGravity;
  return w;
}

double zelbaros::lobe_preload(const Segment& lobe) { return bearing::lobe_preload(lobe); }

double zelbaros::thinnest_film(const Segment& lobe, double EPS, double GAM) {
  return bearing::thinnest_film(lobe, EPS, GAM);
}

std::vector<std::array<double, 2>> zelbaros::first_loads(const CaseData& cs) {
  driver::Model m;
  driver::form_model(cs, m);
  shaft::obc(m.NE, m.NDOF, m.NW, m.L, m.DZM, m.DWM, m.RO, m.NQ, m.NKQ, m.QQ, m.F);
  shaft::rekzer(m.NDOF, m.NP2, m.NOK, m.L, m.F, m.RE1);
  std::vector<std::array<double, 2>> w;
  for (int LP = 1; LP <= m.NP; ++LP)
    w.push_back({-m.RE1(common::ix(LP)), -m.RE1(common::iy(LP))});
  return w;
}

double zelbaros::sommerfeld(const BearingData& b, double OBR, double W) {
  // S = ETA N D LB / W (R / C)^2, N in rev/s.
  const double R = b.D / 2.0;
  return b.ETA * std::fabs(OBR / 60.0) * b.LB * b.D / W * ((R / b.C) * (R / b.C));
}
