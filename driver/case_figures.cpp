// rotor_weight, lobe_preload, thinnest_film: figures of a case that the
// case check shows, each from the routine the run itself uses (first_loads
// and sommerfeld are case_warnings.cpp's).
#include "bearing/bearing.hpp"
#include "driver/driver.hpp"
#include "shaft/shaft.hpp"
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
