// obtain_arrays: every array of the model with the sizes of the case, zeroed.
// In: NE, NP, NQ of m. Out: NDOF, NP2 and the arrays of m.
// Throws std::bad_alloc when the storage cannot be had; storage that is never
// touched costs nothing, so a probe of the sizes is cheap.
#include "driver/driver.hpp"

namespace zelbaros::driver {

void obtain_arrays(Model& m) {
  m.NDOF = common::dof_fy(m.NE + 1);
  m.NP2 = iy(m.NP);
  const std::size_t ne = m.NE, np = m.NP, np2 = m.NP2, ndof = m.NDOF, nq = m.NQ;
  m.NKQ.resize(nq);
  m.NWP.resize(np);
  m.NOK.resize(np2);
  m.NW.resize(ne, 2);
  for (Vec* v : {&m.L, &m.DZM, &m.DWM, &m.DZB, &m.DWB}) v->resize(ne);
  for (Vec* v : {&m.UG, &m.RE, &m.RE1, &m.RE2}) v->resize(np2);
  m.QQ.resize(nq);
  m.F.resize(ndof);
  m.DISP.resize(ndof);
  m.POMF.resize(np2);
  m.QF.resize(np2);
  m.UF.resize(np2);
  m.GAMBET.resize(np, 8);
  m.EPSGAM.resize(np, 2);
  m.K.resize(ndof, 8);
  m.POM.resize(np2, ndof);
  m.GAF.resize(np, 8);
}

}  // namespace zelbaros::driver
