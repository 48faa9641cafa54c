// form_model: the arrays of the model filled from the case.
// In:  data. Out: m: sizes, flags, material, accuracy settings; NW, L, DZM,
//      DWM, DZB, DWB of the elements; NKQ, QQ of the loads; NWP, the
//      constrained degrees of freedom NOK and the start positions EPSGAM
//      (angles into radians by the single-precision factor).
// Throws std::bad_alloc when the arrays cannot be had.
#include "driver/driver.hpp"

namespace zelbaros::driver {

void form_model(const zelbaros::CaseData& data, Model& m) {
  m.NE = static_cast<int>(data.elements.size());
  m.NP = static_cast<int>(data.supports.size());
  m.NQ = static_cast<int>(data.loads.size());
  m.IGAF = data.IGAF;
  m.IBELKA = data.IBELKA;
  m.OBR = data.OBR;
  m.E = data.E;
  m.RO = data.RO;
  m.NU = data.NU;
  m.RELAXG = data.RELAXG;
  m.RTOL = data.RTOL;
  m.ATOL = data.ATOL;
  m.ITERGM = data.ITERGM;
  obtain_arrays(m);

  for (int J = 1; J <= m.NE; ++J) {
    const zelbaros::Element& e = data.elements[static_cast<std::size_t>(J - 1)];
    m.NW(J, 1) = J;
    m.NW(J, 2) = J + 1;
    m.L(J) = e.L;
    m.DZM(J) = e.DZM;
    m.DWM(J) = e.DWM;
    m.DZB(J) = e.DZB;
    m.DWB(J) = e.DWB;
  }
  for (int i = 1; i <= m.NQ; ++i) {
    m.NKQ(i) = data.loads[static_cast<std::size_t>(i - 1)].NKQ;
    m.QQ(i) = data.loads[static_cast<std::size_t>(i - 1)].QQ;
  }
  for (int s = 1; s <= m.NP; ++s) {
    const zelbaros::Support& sp = data.supports[static_cast<std::size_t>(s - 1)];
    m.NWP(s) = sp.NWP;
    // The two displacements of the support node are constrained.
    m.NOK(ix(s)) = common::dof_ux(sp.NWP);
    m.NOK(iy(s)) = common::dof_uy(sp.NWP);
    m.EPSGAM(s, 1) = sp.EPS0;
    m.EPSGAM(s, 2) = sp.GAM0 * kDegToRad;
    for (int k = 1; k <= 8; ++k) m.GAF(s, k) = sp.GAF[static_cast<std::size_t>(k - 1)];
  }
}

}  // namespace zelbaros::driver
