// solve_bearing: one bearing without a rotor: its equilibrium under a given
// load, searched as a run's passes search each support's (the equilibrium,
// then the final search from it), with the film coefficients and
// characteristics of the final evaluation.
//
// In:  the bearing's data, the shaft speed OBR [rev/min], the load (WX, WY)
//      [N] on the bearing, the search and its start.
// Out: the BearingSolution: the bearing's final state as support 1, or the
//      stop of its search (with the search's map), or the refusal of data
//      that cannot be run.
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

// Keeps the evaluations of the search, for the solution of one that stops.
class StepRecorder final : public zelbaros::Observer {
 public:
  std::vector<zelbaros::SearchStep> steps;
  void search_started(int) override { steps.clear(); }
  void search_step(const zelbaros::SearchStep& s) override { steps.push_back(s); }
};

zelbaros::BearingSolution refused(std::string message) {
  zelbaros::BearingSolution out;
  out.status = zelbaros::Status::Refused;
  out.stop = {zelbaros::StopKind::DataRefused, 1, std::move(message)};
  return out;
}

bool finite(const zelbaros::BearingResult& b) {
  for (double v : {b.EPS, b.GAM, b.x, b.y, b.residual, b.chi.GM, b.chi.QC, b.chi.PMAX, b.chi.HMIN})
    if (!std::isfinite(v)) return false;
  for (int k = 0; k < 4; ++k)
    if (!std::isfinite(b.K[static_cast<std::size_t>(k)]) ||
        !std::isfinite(b.B[static_cast<std::size_t>(k)]))
      return false;
  return true;
}

}  // namespace

}  // namespace zelbaros::driver

zelbaros::BearingSolution zelbaros::solve_bearing(const BearingData& data, double OBR, double WX,
                                                  double WY, const BearingOptions& opt) {
  if (const DataProblem p = bearing_problem(data, OBR))
    return driver::refused("the bearing's " + p.name + " = " + p.value + " cannot be run");
  if (!std::isfinite(WX) || !std::isfinite(WY))
    return driver::refused("the load (" + textio::shown(WX) + ", " + textio::shown(WY) +
                           ") N is not a pair of finite numbers");
  if (!std::isfinite(opt.EPS0) || opt.EPS0 < 0.0 || std::isinf(opt.GAM0))
    return driver::refused("the start (EPS0 = " + textio::shown(opt.EPS0) + ", GAM0 = " +
                           textio::shown(opt.GAM0) + ") is not a position in the bore");
  if (opt.search == Search::Newton && OBR < 0.0)
    return driver::refused("a negative speed (OBR = " + textio::shown(OBR) +
                           ") cannot be run with the Newton search: the shaft turns from x "
                           "towards y; mirror the bearing instead");
  BearingSolution out;
  bearing::Workspace ws;
  driver::StepRecorder recorder;
  ws.observer = &recorder;
  try {
    bearing::Bearing B;
    bearing::dane(data, OBR, B);
    // The start: 45 degrees past the load's direction in the sense of
    // rotation, unless given.
    double start_deg = opt.GAM0;
    if (std::isnan(start_deg)) {
      start_deg = std::atan2(WY, WX) * (180.0 / std::numbers::pi) + 45.0;
      if (start_deg < 0.0) start_deg += 360.0;
    }
    // As a run's passes do: the equilibrium first, then the final search
    // from it, whose last evaluation gives the coefficients and the
    // characteristics.
    const int LP = 1;
    double X0 = 0.0, Y0 = 0.0, C = 0.0;
    double EPS = opt.EPS0, GAM = start_deg * driver::kDegToRad;
    bearing::Film FILM;
    bearing::Final final_state;
    for (int LAST : {0, 1}) {
      bearing::Final* kept = LAST != 0 ? &final_state : nullptr;
      if (opt.search == Search::Newton)
        bearing::izomes_newton(ws, B, LP, LAST, WX, WY, X0, Y0, C, EPS, GAM, FILM, kept,
                               opt.keep_fields);
      else
        bearing::izomes(ws, B, LP, LAST, WX, WY, X0, Y0, C, EPS, GAM, FILM, kept, opt.keep_fields);
    }
    BearingResult& b = out.bearing;
    b.EPS = EPS;
    b.GAM = GAM;
    const double EC = b.EPS * data.C;
    b.x = EC * std::cos(b.GAM);
    b.y = EC * std::sin(b.GAM);
    b.WX = WX;
    b.WY = WY;
    b.residual = final_state.residual;
    b.chi = final_state.chi;
    b.segments = std::move(final_state.segments);
    // As .GAB prints them: 11, 12, 21, 22.
    b.K = {FILM.GAM11, FILM.GAM12, FILM.GAM21, FILM.GAM22};
    b.B = {FILM.BETA11, FILM.BETA12, FILM.BETA21, FILM.BETA22};
    if (!driver::finite(b)) throw common::RunStopped{StopKind::NotFinite, LP};
  } catch (const common::RunStopped& s) {
    out.status = Status::Stopped;
    out.stop = {s.kind, s.support, "", s.residual, s.newton, ""};
  } catch (const std::bad_alloc&) {
    out.status = Status::OutOfMemory;
    out.stop = {StopKind::OutOfMemory, 0, ""};
  }
  if (out.status != Status::Finished) {
    out.stop.message = driver::stop_message(out.stop);
    if (out.stop.kind == StopKind::NewtonNoConvergence)
      out.stop.advice = driver::newton_advice(out.stop);
    out.bearing = {};
    if (driver::stop_kind(out.stop.kind).in_search) out.stop_search = std::move(recorder.steps);
  }
  out.counters = {ws.sweeps, ws.node_updates, ws.evaluations};
  return out;
}
