// run: one calculation of a case, from its data to its results, as values.
// The stages: the arrays of the model and each support's bearing at the
// shaft speed; the global loop; the node table in node order, the reactions
// and each bearing's final state. Every stop ends here, in one place (the
// pass limit returned by the global loop, the others thrown as
// common::RunStopped): the observer is told and the result records it.
#include <cmath>
#include <exception>
#include <new>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

// The results of the final pass.
void collect(Model& m, zelbaros::RunResult& r) {
  Vec& DISP = m.DISP;
  ustaw(DISP, m.NOK, m.NDOF, m.NP2);
  for (int n = 1; n <= m.NDOF / 4; ++n)
    r.nodes.push_back({DISP(common::dof_ux(n)), DISP(common::dof_fx(n)), DISP(common::dof_uy(n)),
                       DISP(common::dof_fy(n))});
  for (int s = 1; s <= m.NP; ++s) {
    r.reactions.push_back({m.RE1(ix(s)), m.RE1(iy(s))});
    zelbaros::BearingResult& b = r.bearings[static_cast<std::size_t>(s - 1)];
    b.EPS = m.EPSGAM(s, 1);
    b.GAM = m.EPSGAM(s, 2);
    // Delivered as 11, 21, 12, 22; kept as .GAB prints them: 11, 12, 21, 22.
    b.K = {m.GAMBET(s, 1), m.GAMBET(s, 3), m.GAMBET(s, 2), m.GAMBET(s, 4)};
    b.B = {m.GAMBET(s, 5), m.GAMBET(s, 7), m.GAMBET(s, 6), m.GAMBET(s, 8)};
  }
}

// Passes every call on to the caller's observer (if any) and keeps the
// evaluations of the bearing search going on, for the result of a run that
// stops inside it. Kept outside the pressure sweeps: one record per
// evaluation, in a vector that keeps its storage from search to search.
class SearchRecorder final : public zelbaros::Observer {
 public:
  explicit SearchRecorder(zelbaros::Observer* next) : next_(next) {}
  std::vector<zelbaros::SearchStep> steps;

  void started(const zelbaros::CaseData& d) override { if (next_) next_->started(d); }
  void search_used(zelbaros::Search s) override { if (next_) next_->search_used(s); }
  void initial(const zelbaros::Pass& p) override { if (next_) next_->initial(p); }
  void search_started(int support) override {
    steps.clear();
    if (next_) next_->search_started(support);
  }
  void search_step(const zelbaros::SearchStep& s) override {
    steps.push_back(s);
    if (next_) next_->search_step(s);
  }
  void film_floor() override { if (next_) next_->film_floor(); }
  void no_equilibrium(int support, double residual) override {
    if (next_) next_->no_equilibrium(support, residual);
  }
  void pressure_retry(int IOMEG) override { if (next_) next_->pressure_retry(IOMEG); }
  void characteristics(int support, const zelbaros::Characteristics& c) override {
    if (next_) next_->characteristics(support, c);
  }
  void pass_done(const zelbaros::Pass& p) override { if (next_) next_->pass_done(p); }
  void pass_unconverged(int ITERG) override { if (next_) next_->pass_unconverged(ITERG); }
  void stopped(const zelbaros::Stop& s) override { if (next_) next_->stopped(s); }

 private:
  zelbaros::Observer* next_;
};

}  // namespace

}  // namespace zelbaros::driver

zelbaros::RunResult zelbaros::run(const CaseData& data, const RunOptions& opt) {
  RunResult r;
  r.search = opt.search;
  bearing::Workspace ws;
  // A speed set by a caller: the Newton search turns the journal one way only
  // (read_case refuses such a case file at its line).
  if (opt.search == Search::Newton && data.OBR < 0.0) {
    r.status = Status::Refused;
    r.stop = {StopKind::DataRefused, 0, "a negative speed (OBR = " + textio::shown(data.OBR) +
                                            ") cannot be run with the Newton search: the shaft "
                                            "turns from x towards y; mirror the case instead"};
    if (opt.observer != nullptr) opt.observer->stopped(r.stop);
    return r;
  }
  // A run at the running temperature needs the oil, and takes the film's
  // leading edges as the lobes' starts (the shaft turning from x towards y).
  if (opt.thermal && (!data.oil.has_value() || data.OBR < 0.0)) {
    r.status = Status::Refused;
    r.stop = {StopKind::DataRefused, 0,
              !data.oil.has_value()
                  ? std::string("a run at the running temperature (--thermal) needs the oil of "
                                "the bearings: the file DAN/") +
                        data.NAZWA + ".OLE"
                  : "a negative speed (OBR = " + textio::shown(data.OBR) +
                        ") cannot be run at the running temperature: the shaft turns from x "
                        "towards y; mirror the case instead"};
    if (opt.observer != nullptr) opt.observer->stopped(r.stop);
    return r;
  }
  driver::SearchRecorder recorder(opt.observer);
  RunOptions ropt = opt;
  ropt.observer = &recorder;
  ws.observer = &recorder;
  try {
    // 1. The model and the bearings at the shaft speed.
    driver::Model m;
    driver::form_model(data, m);
    std::vector<bearing::Bearing> bearings(data.supports.size());
    for (std::size_t s = 0; s < data.supports.size(); ++s) {
      bearing::dane(data.supports[s].bearing, data.OBR, bearings[s]);
      // A case read from files is refused before this; a speed set by a
      // caller may still make a scale overflow.
      if (!driver::scales_finite(bearings[s]))
        throw common::RunStopped{StopKind::NotFinite, static_cast<int>(s) + 1};
    }
    r.bearings.resize(data.supports.size());
    driver::Thermal thermal;
    if (opt.thermal) driver::thermal_start(data, thermal, bearings);

    // 2. The global loop.
    if (opt.observer != nullptr) {
      opt.observer->started(data);
      opt.observer->search_used(opt.search);
    }
    if (!driver::global_loop(m, bearings, ws, ropt, r.passes, r.bearings,
                             opt.thermal ? &thermal : nullptr)) {
      // The pass limit: a stop like the others, handled below. It is not
      // thrown: the first exception of a static executable costs about a
      // millisecond of unwinding tables.
      r.status = Status::Stopped;
      r.stop = {StopKind::PassLimit, 0, ""};
    } else {
      // 3. The results of the final pass; a value that is not a finite
      // number never passes for a result.
      driver::collect(m, r);
      for (std::size_t s = 0; s < r.bearings.size(); ++s) {
        BearingResult& b = r.bearings[s];
        const double EC = b.EPS * data.supports[s].bearing.C;
        b.x = EC * std::cos(b.GAM);
        b.y = EC * std::sin(b.GAM);
      }
      if (!driver::results_finite(r)) throw common::RunStopped{StopKind::NotFinite, 0};
    }
  } catch (const common::RunStopped& s) {
    r.status = Status::Stopped;
    r.stop = {s.kind, s.support, s.message, s.residual, s.newton, ""};
  } catch (const std::bad_alloc&) {
    r.status = Status::OutOfMemory;
    r.stop = {StopKind::OutOfMemory, 0, ""};
  } catch (const std::exception& e) {
    r.status = Status::Stopped;
    r.stop = {StopKind::Internal, 0, e.what()};
  }
  if (r.status != Status::Finished) {
    r.stop.message = driver::stop_message(r.stop);
    if (r.stop.kind == StopKind::NewtonNoConvergence) r.stop.advice = driver::newton_advice(r.stop);
    r.nodes.clear();
    r.reactions.clear();
    r.bearings.clear();
    if (driver::stop_kind(r.stop.kind).in_search) r.stop_search = std::move(recorder.steps);
    if (opt.observer != nullptr) opt.observer->stopped(r.stop);
  }
  r.counters = {ws.sweeps, ws.node_updates, ws.evaluations};
  return r;
}
