// dynamics_study: a case's damped modes over speed: the grid of speeds on the
// thread pool, the stability threshold narrowed between two grid speeds by
// static solutions in between, the critical speeds, the unbalance response
// and its resonance peaks.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <numeric>

#include "study/study.hpp"

namespace zelbaros::study {

namespace dyn = zelbaros::dynamics;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The threshold is narrowed by cutting its interval into kParts at every
// step (kParts - 1 static solutions, solved side by side) until it is no
// wider than kWidth rev/min, for at most kSteps steps. The parts do not
// depend on the number of threads, so neither does the result.
constexpr int kParts = 8;
constexpr double kWidth = 0.5;
constexpr int kSteps = 8;

// The static solution at one speed and the dynamics about it.
DynamicsPoint evaluate(const zelbaros::CaseData& data, double OBR, const DynamicsOptions& o,
                       const std::vector<int>& response_nodes) {
  DynamicsPoint pt;
  pt.OBR = OBR;
  const double t0 = now_seconds();
  try {
    zelbaros::CaseData copy = data;
    copy.OBR = OBR;
    zelbaros::RunOptions ro;
    ro.keep_fields = false;
    ro.search = o.search;
    pt.result = zelbaros::run(copy, ro);
    if (pt.result.status == zelbaros::Status::Finished) {
      try {
        const dyn::RotorModel model = dyn::form_rotor(copy, pt.result, OBR);
        pt.modes = dyn::damped_modes(model, OBR, o.modes).modes;
        if (!o.unbalances.empty()) {
          const std::vector<dyn::NodeResponse> all = dyn::unbalance_response(model, OBR, o.unbalances);
          for (int n : response_nodes) pt.response.push_back(all[static_cast<std::size_t>(n - 1)]);
        }
        pt.analysed = true;
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& e) {
        pt.modes.clear();
        pt.response.clear();
        pt.failure = e.what();
      }
    }
  } catch (const std::exception& e) {
    pt.result = thrown_result(e);
  }
  pt.seconds = now_seconds() - t0;
  return pt;
}

// The mode with the smallest decrement.
const dyn::Mode& least_damped(const DynamicsPoint& p) {
  return *std::min_element(p.modes.begin(), p.modes.end(), [](const dyn::Mode& a, const dyn::Mode& b) {
    return a.log_dec < b.log_dec;
  });
}

}  // namespace

Threshold locate_threshold(const std::vector<const DynamicsPoint*>& grid,
                           const std::function<DynamicsPoint(double)>& solve, unsigned jobs,
                           std::vector<DynamicsPoint>& solved) {
  Threshold t;
  std::size_t u = 0;
  while (u < grid.size() && !grid[u]->unstable()) ++u;
  if (u == grid.size()) return t;  // stable throughout
  solved.clear();
  solved.reserve(kSteps * (kParts - 1));  // the pointers into it stay valid
  const DynamicsPoint* hi = grid[u];
  t.kind = Threshold::Kind::AtOrBelow;
  t.rpm = t.hi_rpm = hi->OBR;
  const DynamicsPoint* lo = u > 0 && grid[u - 1]->analysed ? grid[u - 1] : nullptr;
  t.lo_rpm = lo != nullptr ? lo->OBR : kNaN;
  int hi_index = -1;
  for (int step = 0; lo != nullptr && step < kSteps && hi->OBR - lo->OBR > kWidth; ++step) {
    const std::size_t first = solved.size();
    solved.resize(first + kParts - 1);
    const double a = lo->OBR, b = hi->OBR;
    run_pool(kParts - 1, jobs, [&](std::size_t k) {
      solved[first + k] = solve(a + (b - a) * double(k + 1) / double(kParts));
    });
    const DynamicsPoint* prev = lo;  // the last stable speed, null after a stop
    const DynamicsPoint* next_hi = hi;
    for (int k = 0; k < kParts - 1; ++k) {
      const DynamicsPoint& p = solved[first + static_cast<std::size_t>(k)];
      if (!p.analysed) {
        prev = nullptr;
      } else if (p.unstable()) {
        next_hi = &p;
        hi_index = static_cast<int>(first) + k;
        break;
      } else {
        prev = &p;
      }
    }
    lo = prev;
    hi = next_hi;
    t.hi_rpm = hi->OBR;
    t.lo_rpm = lo != nullptr ? lo->OBR : kNaN;
  }
  t.hi_point = hi_index;
  const dyn::Mode& m = least_damped(*hi);
  t.frequency_hz = m.freq_hz;
  t.whirl = m.whirl;
  t.rpm = hi->OBR;
  if (lo != nullptr && lo->modes.empty()) {
    t.kind = Threshold::Kind::Found;  // no oscillating mode below: the upper bound
  } else if (lo != nullptr) {
    // Between the last bounds: where the smallest decrement reaches zero, and
    // the frequency of the mode there (the mode of nearest frequency below).
    const double d0 = lo->min_log_dec(), d1 = m.log_dec;
    const double f = d0 / (d0 - d1);
    t.kind = Threshold::Kind::Found;
    t.rpm = lo->OBR + f * (hi->OBR - lo->OBR);
    const dyn::Mode* near = &lo->modes.front();
    for (const dyn::Mode& q : lo->modes)
      if (std::fabs(q.freq_hz - m.freq_hz) < std::fabs(near->freq_hz - m.freq_hz)) near = &q;
    t.frequency_hz = near->freq_hz + f * (m.freq_hz - near->freq_hz);
  }
  t.whirl_ratio = t.frequency_hz * 60.0 / t.rpm;
  return t;
}

namespace {

// Critical speeds: a forward mode's frequency against the running speed
// changes sign between two analysed grid speeds next to each other. A mode is
// followed from one speed to the next as the forward mode of nearest
// frequency there (the order of the modes changes where they cross).
void find_critical_speeds(const std::vector<const DynamicsPoint*>& grid, DynamicsStudy& st) {
  auto forward = [](const DynamicsPoint& p) {
    std::vector<double> f;  // [rev/min], ascending
    for (const dyn::Mode& m : p.modes)
      if (m.whirl == dyn::Whirl::Forward) f.push_back(m.freq_hz * 60.0);
    return f;
  };
  for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
    const DynamicsPoint& a = *grid[i];
    const DynamicsPoint& b = *grid[i + 1];
    if (!a.analysed || !b.analysed) continue;
    const std::vector<double> fa = forward(a), fb = forward(b);
    if (fb.empty()) continue;
    std::vector<char> taken(fb.size(), 0);
    for (std::size_t k = 0; k < fa.size(); ++k) {
      std::size_t j = 0;
      for (std::size_t q = 1; q < fb.size(); ++q)
        if (std::fabs(fb[q] - fa[k]) < std::fabs(fb[j] - fa[k])) j = q;
      const double ga = fa[k] - a.OBR, gb = fb[j] - b.OBR;
      if ((ga > 0.0) == (gb > 0.0) || taken[j]) continue;
      taken[j] = 1;
      CriticalSpeed c;
      c.rpm = a.OBR + ga / (ga - gb) * (b.OBR - a.OBR);
      c.forward_mode = static_cast<int>(k) + 1;
      c.lo_rpm = a.OBR;
      c.hi_rpm = b.OBR;
      st.critical_speeds.push_back(c);
    }
  }
  std::stable_sort(st.critical_speeds.begin(), st.critical_speeds.end(),
                   [](const CriticalSpeed& x, const CriticalSpeed& y) { return x.rpm < y.rpm; });
}

// The peaks of each response node, every run of analysed speeds on its own.
void find_peaks(const zelbaros::CaseData& data, const std::vector<const DynamicsPoint*>& grid,
                DynamicsStudy& st) {
  for (std::size_t n = 0; n < st.response_nodes.size(); ++n) {
    NodePeaks np;
    np.node = st.response_nodes[n];
    std::vector<double> s, a;
    auto flush = [&] {
      if (s.size() >= 3) {
        std::vector<dyn::Peak> p = dyn::peak_analysis(s, a, data.OBR);
        np.peaks.insert(np.peaks.end(), p.begin(), p.end());
      }
      s.clear();
      a.clear();
    };
    for (const DynamicsPoint* p : grid) {
      if (!p->analysed) {
        flush();
        continue;
      }
      s.push_back(p->OBR);
      a.push_back(p->response[n].major);
    }
    flush();
    st.peaks.push_back(std::move(np));
  }
}

}  // namespace

double DynamicsPoint::min_log_dec() const {
  if (!analysed || modes.empty()) return kNaN;
  return least_damped(*this).log_dec;
}

DynamicsStudy dynamics_study(const zelbaros::CaseData& data, const std::vector<double>& given,
                             const DynamicsOptions& options) {
  DynamicsStudy st;
  if (!options.unbalances.empty()) {
    for (const zelbaros::Support& s : data.supports) st.response_nodes.push_back(s.NWP);
    for (const zelbaros::Disc& d : data.discs) st.response_nodes.push_back(d.node);
    for (const RunningClearance& c : options.verdict.clearances) st.response_nodes.push_back(c.node);
    std::sort(st.response_nodes.begin(), st.response_nodes.end());
    st.response_nodes.erase(std::unique(st.response_nodes.begin(), st.response_nodes.end()),
                            st.response_nodes.end());
  }

  // 1. The grid (with the operating speeds) and the case's own speed, on the pool.
  const std::vector<double> speeds = dynamics_grid(data, given, options.verdict);
  st.points.resize(speeds.size());
  run_pool(speeds.size() + 1, options.jobs, [&](std::size_t i) {
    if (i == speeds.size()) {
      st.at_case_speed = evaluate(data, data.OBR, options, st.response_nodes);
      return;
    }
    st.points[i] = evaluate(data, speeds[i], options, st.response_nodes);
    if (options.progress != nullptr) options.progress->done(!st.points[i].analysed);
  });

  // 2. In increasing speed: the threshold, the critical speeds, the peaks.
  std::vector<const DynamicsPoint*> grid;
  for (const DynamicsPoint& p : st.points) grid.push_back(&p);
  std::stable_sort(grid.begin(), grid.end(),
                   [](const DynamicsPoint* a, const DynamicsPoint* b) { return a->OBR < b->OBR; });
  st.threshold = locate_threshold(
      grid, [&](double s) { return evaluate(data, s, options, st.response_nodes); }, options.jobs,
      st.refinement);
  find_critical_speeds(grid, st);
  find_peaks(data, grid, st);
  st.verdict = assess(data, options, st);
  if (options.critical_map_modes > 0)
    st.critical_map = critical_map(data, st, options.critical_map_modes, options.jobs);
  return st;
}

}  // namespace zelbaros::study
