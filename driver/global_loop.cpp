// global_loop: the fixed-point iteration that couples the shaft with its
// bearings. Each pass hands the relaxed reactions to the bearing searches as
// loads, displaces the support nodes to the journal centres, solves the shaft
// and compares the new reactions with those of the previous pass. Once they
// agree, one final pass (LAST = 1) computes the film coefficients.
//
// In:  opt (observer, bearing search: izomes, or izomes_newton with the
//      relaxation rule below).
// In/out: bearings (each support's bearing at the shaft speed; with
//      `thermal`, at the viscosity of its last heat balance), thermal (a run
//      at the running temperature, or null).
// In/out: m (the arrays of the model; on return GAMBET, EPSGAM, RE1, DISP
//      hold the final pass), ws (the bearing workspace).
// Out: passes (every map block, ITERG = 0 first), finals (per support: the
//      load, characteristics and fields of the final pass, and with
//      `thermal` its heat balance).
// With `thermal`, each pass ends with every bearing's heat balance at its
// journal position, the next pass runs at the viscosities found, and a pass
// converges only when no effective temperature moved by kThermalTolerance;
// at the pass limit a temperature still moving stops the run
// (StopKind::ThermalBalance) instead of the pass limit.
// Returns true after the final pass, false at the pass limit (after its map
// block and the restart of the map); the called routines stop the run by
// throwing common::RunStopped.
#include <cmath>
#include <string>
#include <utility>

#include "driver/driver.hpp"
#include "shaft/shaft.hpp"

namespace zelbaros::driver {

namespace {

// Whether the relaxation of the reactions adapts in this run.
bool adapts(const zelbaros::RunOptions& opt) {
  switch (opt.relaxation) {
    case zelbaros::Relaxation::Fixed: return false;
    case zelbaros::Relaxation::Adaptive: return true;
    case zelbaros::Relaxation::BySearch: break;
  }
  return opt.search == zelbaros::Search::Newton;
}

// The map block of one pass (or of the initial state), Q the reactions shown.
zelbaros::Pass map_block(const Model& m, int ITERG, bool final, const Vec& Q) {
  zelbaros::Pass p;
  p.ITERG = ITERG;
  p.final = final;
  for (int LP = 1; LP <= m.NP; ++LP)
    p.supports.push_back({m.EPSGAM(LP, 1), m.EPSGAM(LP, 2), m.UF(ix(LP)), m.UF(iy(LP)),
                          m.UG(ix(LP)), m.UG(iy(LP)), Q(ix(LP)), Q(iy(LP))});
  return p;
}

}  // namespace

bool global_loop(Model& m, std::vector<bearing::Bearing>& bearings,
                 bearing::Workspace& ws, const zelbaros::RunOptions& opt,
                 std::vector<zelbaros::Pass>& passes,
                 std::vector<zelbaros::BearingResult>& finals, Thermal* thermal) {
  zelbaros::Observer* const obs = opt.observer;
  const int NP2 = m.NP2;

  // Preparation: load vector, first reactions by the lever rule.
  int LAST = 0;
  shaft::obc(m.NE, m.NDOF, m.NW, m.L, m.DZM, m.DWM, m.RO, m.NQ, m.NKQ, m.QQ, m.F);
  shaft::rekzer(m.NDOF, NP2, m.NOK, m.L, m.F, m.RE1);
  for (int i = 1; i <= NP2; ++i) {
    m.UF(i) = 0.0;
    m.UG(i) = 0.0;
    m.RE(i) = m.RE1(i);
    m.RE2(i) = m.RE1(i);
  }
  passes.push_back(map_block(m, 0, false, m.RE));
  if (obs != nullptr) obs->initial(passes.back());

  int ITERG = 1;
  bearing::Film FILM;
  // Relaxation of the reactions: RELAXG throughout, or, when it adapts
  // (RunOptions::relaxation), halved (down to RELAXG / 16) after every pass
  // whose largest change of a reaction exceeds that of the pass before.
  const bool adapt = adapts(opt);
  double relax = m.RELAXG;
  double change_before = HUGE_VAL;
  for (;;) {
    // 1. Support structure: its deflection under the relaxed reactions.
    if (m.IGAF != 0) {
      for (int i = 1; i <= NP2; ++i) m.QF(i) = -m.RE1(i);
      if (m.IGAF == 2) {
        for (int s = 1; s <= m.NP; ++s) {
          m.UF(ix(s)) = -(m.QF(ix(s)) / m.GAF(s, 1));
          m.UF(iy(s)) = -(m.QF(iy(s)) / m.GAF(s, 4));
        }
      }
    }

    // 2. Bearings: journal positions for the relaxed reactions.
    for (int LP = 1; LP <= m.NP; ++LP) {
      const double WX = -m.RE1(ix(LP));
      const double WY = -m.RE1(iy(LP));
      double EPS = m.EPSGAM(LP, 1);
      double GAM = m.EPSGAM(LP, 2);
      double X0 = 0.0, Y0 = 0.0, C = 0.0;
      bearing::Final final_state;
      bearing::Final* out = LAST != 0 ? &final_state : nullptr;
      const bearing::Bearing& B = bearings[static_cast<std::size_t>(LP - 1)];
      if (opt.search == zelbaros::Search::Newton) {
        bearing::izomes_newton(ws, B, LP, LAST, WX, WY, X0, Y0, C, EPS, GAM, FILM, out,
                               opt.keep_fields);
      } else {
        bearing::izomes(ws, B, LP, LAST, WX, WY, X0, Y0, C, EPS, GAM, FILM, out, opt.keep_fields);
      }
      if (LAST != 0) {
        const double f[8] = {FILM.GAM11, FILM.GAM21, FILM.GAM12, FILM.GAM22,
                             FILM.BETA11, FILM.BETA21, FILM.BETA12, FILM.BETA22};
        for (int k = 1; k <= 8; ++k) m.GAMBET(LP, k) = f[k - 1];
        zelbaros::BearingResult& b = finals[static_cast<std::size_t>(LP - 1)];
        b.chi = final_state.chi;
        b.residual = final_state.residual;
        b.segments = std::move(final_state.segments);
        b.WX = WX;
        b.WY = WY;
      }
      if (thermal != nullptr) thermal_balance(ws, B, LP, EPS, GAM, *thermal, LAST != 0);
      m.UG(ix(LP)) = (EPS * C) * std::cos(GAM) + X0 + m.UF(ix(LP));
      m.UG(iy(LP)) = (EPS * C) * std::sin(GAM) + Y0 + m.UF(iy(LP));
      m.EPSGAM(LP, 1) = EPS;
      m.EPSGAM(LP, 2) = GAM;
    }

    // 3. Shaft.
    shaft::glob(m.IBELKA, m.NE, m.NQ, m.NDOF, NP2, m.NW, m.NKQ, m.NOK, m.L, m.DZM, m.DWM, m.DZB,
                m.DWB, m.QQ, m.E, m.RO, m.NU, m.UG, m.DISP, m.RE, m.K, m.POM, m.POMF, m.F);

    // 4. Map of the pass; the reactions shown are those of RE1.
    passes.push_back(map_block(m, ITERG, LAST != 0, m.RE1));
    if (obs != nullptr) obs->pass_done(passes.back());

    // 5. The final pass ends the loop.
    if (LAST != 0) {
      if (thermal != nullptr) thermal_results(*thermal, finals);
      return true;
    }

    // 6. Convergence test, stopping at the first entry that fails.
    bool converged = true;
    for (int i = 1; i <= NP2; ++i) {
      if (std::fabs(m.RE(i) - m.RE2(i)) > std::fabs(m.RTOL * m.RE(i)) + m.ATOL) {
        converged = false;
        break;
      }
    }
    // The next pass at the viscosities of this one's heat balances.
    if (thermal != nullptr && !thermal_update(*thermal, bearings, ITERG)) converged = false;

    // 7. Converged: one final pass with the new reactions taken whole.
    if (converged) {
      LAST = 1;
      for (int i = 1; i <= NP2; ++i) m.RE1(i) = m.RE(i);
      continue;
    }

    // 8. Unconverged: relax, count the pass, restart the map file.
    if (adapt) {
      double change = 0.0;
      for (int i = 1; i <= NP2; ++i) change = std::fmax(change, std::fabs(m.RE(i) - m.RE2(i)));
      if (change > change_before) relax = std::fmax(relax / 2, m.RELAXG / 16);
      change_before = change;
    }
    for (int i = 1; i <= NP2; ++i) {
      m.RE2(i) = m.RE(i);
      m.RE1(i) = m.RE1(i) + relax * (m.RE(i) - m.RE1(i));
    }
    ITERG = ITERG + 1;
    if (obs != nullptr) obs->pass_unconverged(ITERG);
    if (ITERG > m.ITERGM) {
      if (thermal != nullptr) {
        if (const int LP = thermal_unsettled(*thermal); LP != 0) {
          const ThermalState& t = thermal->s[static_cast<std::size_t>(LP - 1)];
          common::RunStopped s{zelbaros::StopKind::ThermalBalance, LP};
          s.message = "the heat balance of the bearing of support " + std::to_string(LP) +
                      " did not converge within ITERGM = " + std::to_string(m.ITERGM) +
                      " passes; its effective temperature was " + thermal_degrees(t.T_before) +
                      " C and then " + thermal_degrees(t.T_eff) + " C";
          throw s;
        }
      }
      return false;
    }
  }
}

}  // namespace zelbaros::driver
