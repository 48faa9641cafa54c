// dynamics_study: a case's damped modes over speed: the grid of speeds on the
// thread pool, the stability threshold narrowed between two grid speeds by
// static solutions in between, the critical speeds of the modes followed by
// their shapes, the unbalance response and its resonance peaks (refined
// between grid speeds by response solutions with the films' coefficients
// interpolated in speed).
#include <algorithm>
#include <cmath>
#include <complex>
#include <exception>
#include <iterator>
#include <limits>
#include <new>
#include <numeric>

#include <unistd.h>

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
// The critical speeds need every mode whose frequency can reach the running
// speed over the range: each speed's modes are computed up to this factor
// times the top speed of the study, whatever the modes tabulated.
constexpr double kReach = 1.5;
// Unbalance excites a mode with at least this forward share.
constexpr double kExcitable = 0.25;

// The static solution at one speed and the dynamics about it.
DynamicsPoint evaluate(const zelbaros::CaseData& data, double OBR, const DynamicsOptions& o,
                       double reach_rad_s) {
  DynamicsPoint pt;
  pt.OBR = OBR;
  if (o.control != nullptr && o.control->cancelled()) return pt;  // a refinement after a cancel
  const double t0 = now_seconds();
  try {
    zelbaros::CaseData copy = data;
    copy.OBR = OBR;
    zelbaros::RunOptions ro;
    ro.keep_fields = false;
    ro.search = o.search;
    ro.thermal = o.thermal;
    pt.result = zelbaros::run(copy, ro);
    if (pt.result.status == zelbaros::Status::Finished) {
      try {
        const dyn::RotorModel model = dyn::form_rotor(copy, pt.result);
        dyn::ModeSet set = dyn::damped_modes(model, o.modes, dyn::Solver::Automatic, reach_rad_s);
        pt.tracked = std::move(set.modes);
        pt.modes.assign(pt.tracked.begin(),
                        pt.tracked.begin() + std::min<std::ptrdiff_t>(o.modes, std::ssize(pt.tracked)));
        pt.real_roots = std::move(set.real_roots);
        pt.window_rad_s = set.window_rad_s;
        pt.reach_rad_s = reach_rad_s;
        if (!o.unbalances.empty()) pt.response = dyn::unbalance_response(model, o.unbalances);
        pt.analysed = true;
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& e) {
        pt.modes.clear();
        pt.tracked.clear();
        pt.real_roots.clear();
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

// A decrement within the eigen-solver's accuracy of zero is zero.
double log_dec(const dyn::Mode& m) {
  return std::fabs(m.lambda.real()) <= dyn::kEigenAccuracy * std::abs(m.lambda) ? 0.0 : m.log_dec;
}

// The mode with the smallest decrement (null when none was found).
const dyn::Mode* least_damped(const DynamicsPoint& p) {
  const dyn::Mode* least = nullptr;
  for (const dyn::Mode& m : p.tracked)
    if (least == nullptr || log_dec(m) < log_dec(*least)) least = &m;
  return least;
}

// The modal assurance criterion of two modes' shapes (the complex
// translations of the shaft nodes): 1 for the same shape, 0 for orthogonal ones.
double mac(const dyn::Mode& a, const dyn::Mode& b) {
  std::complex<double> ab = 0.0;
  double aa = 0.0, bb = 0.0;
  for (std::size_t n = 0; n < a.shape.size() && n < b.shape.size(); ++n) {
    ab += std::conj(a.shape[n].x) * b.shape[n].x + std::conj(a.shape[n].y) * b.shape[n].y;
    aa += std::norm(a.shape[n].x) + std::norm(a.shape[n].y);
    bb += std::norm(b.shape[n].x) + std::norm(b.shape[n].y);
  }
  return aa > 0.0 && bb > 0.0 ? std::norm(ab) / (aa * bb) : 0.0;
}

// The modes of `a` followed to `b` by their shapes: match[i] is the mode of
// b that mode i of a becomes (-1: none), pairs taken in decreasing modal
// assurance, each mode of b once; a tie goes to the nearer frequency.
std::vector<int> follow(const std::vector<dyn::Mode>& a, const std::vector<dyn::Mode>& b) {
  struct Pair {
    double mac, gap;
    int i, j;
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j)
      pairs.push_back({mac(a[i], b[j]), std::fabs(a[i].omega_d - b[j].omega_d), static_cast<int>(i),
                       static_cast<int>(j)});
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    return x.mac != y.mac ? x.mac > y.mac : x.gap < y.gap;
  });
  std::vector<int> match(a.size(), -1);
  std::vector<char> taken(b.size(), 0);
  for (const Pair& p : pairs) {
    if (match[static_cast<std::size_t>(p.i)] >= 0 || taken[static_cast<std::size_t>(p.j)]) continue;
    match[static_cast<std::size_t>(p.i)] = p.j;
    taken[static_cast<std::size_t>(p.j)] = 1;
  }
  return match;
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
  t.rpm = hi->OBR;
  if (hi->diverges()) {
    // A real root grows: no oscillation, the speed of the first divergence.
    t.frequency_hz = 0.0;
    t.whirl = dyn::Whirl::Forward;
    if (lo != nullptr) t.kind = Threshold::Kind::Found;
  } else {
    const dyn::Mode& m = *least_damped(*hi);
    t.frequency_hz = m.freq_hz;
    t.whirl = m.whirl;
    if (lo != nullptr) {
      // Between the last bounds: where the decrement of the mode that grows
      // at the upper one reaches zero. That mode at the lower bound is the
      // one of the same shape there (or, without one, the least damped).
      t.kind = Threshold::Kind::Found;
      const std::vector<dyn::Mode> one{m};
      const std::vector<int> back = follow(one, lo->tracked);
      const dyn::Mode* below = back[0] >= 0 ? &lo->tracked[static_cast<std::size_t>(back[0])]
                                            : least_damped(*lo);
      if (below != nullptr) {
        const double d0 = std::max(0.0, log_dec(*below)), d1 = m.log_dec;
        const double f = d0 / (d0 - d1);
        t.rpm = lo->OBR + f * (hi->OBR - lo->OBR);
        t.frequency_hz = below->freq_hz + f * (m.freq_hz - below->freq_hz);
      }
    }
  }
  t.whirl_ratio = t.frequency_hz * 60.0 / t.rpm;
  return t;
}

namespace {

// Critical speeds: a mode's damped frequency against the running speed
// changes sign between two analysed grid speeds next to each other. Each mode
// is followed from one speed to the next by its shape (follow), so a
// crossing never jumps from one mode to another where frequencies cross.
// Modes that unbalance can excite count (forward share at least
// kExcitable); those damped beyond kCriticallyDampedRatio are listed apart.
void find_critical_speeds(const std::vector<const DynamicsPoint*>& grid, double reach,
                          DynamicsStudy& st) {
  // The modes within reach: the same set whatever the number tabulated.
  auto within = [reach](const DynamicsPoint& p) {
    std::vector<dyn::Mode> m;
    for (const dyn::Mode& q : p.tracked)
      if (std::abs(q.lambda - dyn::kSolverShift) <= reach) m.push_back(q);
    return m;
  };
  for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
    if (!grid[i]->analysed || !grid[i + 1]->analysed) continue;
    const DynamicsPoint& a = *grid[i];
    const DynamicsPoint& b = *grid[i + 1];
    const std::vector<dyn::Mode> ta = within(a), tb = within(b);
    const std::vector<int> match = follow(ta, tb);
    int forward_rank = 0;
    for (std::size_t k = 0; k < ta.size(); ++k) {
      const dyn::Mode& ma = ta[k];
      if (ma.whirl == dyn::Whirl::Forward) ++forward_rank;
      if (match[k] < 0) continue;
      const dyn::Mode& mb = tb[static_cast<std::size_t>(match[k])];
      const double ga = ma.freq_hz * 60.0 - a.OBR, gb = mb.freq_hz * 60.0 - b.OBR;
      if ((ga > 0.0) == (gb > 0.0)) continue;
      const double f = ga / (ga - gb);
      CriticalSpeed c;
      c.rpm = a.OBR + f * (b.OBR - a.OBR);
      c.mode = static_cast<int>(k) + 1;
      c.forward_mode = ma.whirl == dyn::Whirl::Forward ? forward_rank : 0;
      c.forward_share = ma.forward_share + f * (mb.forward_share - ma.forward_share);
      c.whirl = c.forward_share >= 0.5 ? dyn::Whirl::Forward : dyn::Whirl::Backward;
      c.log_dec = ma.log_dec + f * (mb.log_dec - ma.log_dec);
      c.damping_ratio = ma.damping_ratio + f * (mb.damping_ratio - ma.damping_ratio);
      c.lo_rpm = a.OBR;
      c.hi_rpm = b.OBR;
      if (c.forward_share < kExcitable) continue;
      c.critically_damped = c.damping_ratio > kCriticallyDampedRatio;
      (c.critically_damped ? st.critically_damped : st.critical_speeds).push_back(c);
    }
  }
  for (std::vector<CriticalSpeed>* list : {&st.critical_speeds, &st.critically_damped})
    std::stable_sort(list->begin(), list->end(),
                     [](const CriticalSpeed& x, const CriticalSpeed& y) { return x.rpm < y.rpm; });
}

// The response between two analysed grid speeds next to each other: every
// film coefficient linear in speed between its values there. The shaft, the
// discs and the structures are the same at both speeds, so the model's K and C
// are the linear interpolation of the two models' (M and G do not depend on
// the films).
class Between {
 public:
  Between(const zelbaros::CaseData& data, const std::vector<const DynamicsPoint*>& run,
          const std::vector<dyn::Unbalance>& unbalances)
      : data_(data), run_(run), unbalances_(unbalances) {}

  // The major semi-axis at `node` at a speed inside the run; NaN when the
  // model or the response cannot be had.
  double major(double rpm, int node) {
    try {
      std::size_t k = 0;
      while (k + 2 < run_.size() && run_[k + 1]->OBR < rpm) ++k;
      if (k != k_) {
        // (The model's own speed is set below: the films are those of the runs.)
        a_ = dyn::form_rotor(data_, run_[k]->result);
        b_ = dyn::form_rotor(data_, run_[k + 1]->result);
        at_ = a_;
        k_ = k;
      }
      const double t = (rpm - run_[k]->OBR) / (run_[k + 1]->OBR - run_[k]->OBR);
      for (std::size_t i = 0; i < at_.K.size(); ++i) {
        at_.K[i] = (1.0 - t) * a_.K[i] + t * b_.K[i];
        at_.C[i] = (1.0 - t) * a_.C[i] + t * b_.C[i];
      }
      at_.speed_rpm = rpm;
      return dyn::unbalance_response(at_, unbalances_)[static_cast<std::size_t>(node - 1)].major;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      return kNaN;
    }
  }

 private:
  const zelbaros::CaseData& data_;
  const std::vector<const DynamicsPoint*>& run_;
  const std::vector<dyn::Unbalance>& unbalances_;
  std::size_t k_ = static_cast<std::size_t>(-1);
  dyn::RotorModel a_, b_, at_;
};

// The peaks of each response node (on the pool), every run of analysed
// speeds on its own, refined between the grid speeds.
void find_peaks(const zelbaros::CaseData& data, const std::vector<const DynamicsPoint*>& grid,
                const DynamicsOptions& options, DynamicsStudy& st) {
  st.peaks.assign(st.response_nodes.size(), NodePeaks{});
  run_pool(st.response_nodes.size(), options.jobs, [&](std::size_t n) {
    NodePeaks& np = st.peaks[n];
    np.node = st.response_nodes[n];
    const std::size_t at = static_cast<std::size_t>(np.node - 1);
    std::vector<const DynamicsPoint*> run;
    std::vector<double> s, a;
    auto flush = [&] {
      if (s.size() >= 3) {
        Between between(data, run, options.unbalances);
        std::vector<dyn::Peak> p = dyn::peak_analysis(
            s, a, data.OBR, [&](double rpm) { return between.major(rpm, np.node); });
        np.peaks.insert(np.peaks.end(), p.begin(), p.end());
      }
      run.clear();
      s.clear();
      a.clear();
    };
    for (const DynamicsPoint* p : grid) {
      if (!p->analysed) {
        flush();
        continue;
      }
      run.push_back(p);
      s.push_back(p->OBR);
      a.push_back(p->response[at].major);
    }
    flush();
  });
}

// Each node's phase over the grid with its jumps of 360 degrees taken out,
// every run of analysed speeds from the phase of its first speed.
void unwrap_phases(const std::vector<DynamicsPoint*>& grid) {
  std::vector<double> last;
  for (DynamicsPoint* p : grid) {
    if (!p->analysed || p->response.empty()) {
      last.clear();
      continue;
    }
    p->phase_unwrapped_deg.resize(p->response.size());
    for (std::size_t n = 0; n < p->response.size(); ++n) {
      double v = p->response[n].phase_deg;
      if (!last.empty()) v += 360.0 * std::round((last[n] - v) / 360.0);
      p->phase_unwrapped_deg[n] = v;
    }
    last = p->phase_unwrapped_deg;
  }
}

}  // namespace

double DynamicsPoint::min_log_dec() const {
  if (!analysed) return kNaN;
  if (diverges()) return -std::numeric_limits<double>::infinity();
  // The modes within reach are computed whatever the number tabulated; a
  // mode above them counts only when it grows, so that the smallest
  // decrement does not depend on how many modes are tabulated.
  const dyn::Mode* least = nullptr;
  for (const dyn::Mode& m : tracked) {
    const bool assessed = &m == &tracked.front() ||
                          std::abs(m.lambda - dyn::kSolverShift) <= reach_rad_s || dyn::grows(m);
    if (assessed && (least == nullptr || log_dec(m) < log_dec(*least))) least = &m;
  }
  return least != nullptr ? log_dec(*least) : kNaN;
}

bool DynamicsPoint::diverges() const {
  if (!analysed) return false;
  for (double r : real_roots)
    if (dyn::diverges(r, window_rad_s)) return true;
  return false;
}

bool DynamicsPoint::unstable() const {
  if (!analysed) return false;
  if (diverges()) return true;
  for (const dyn::Mode& m : tracked)
    if (dyn::grows(m)) return true;
  return false;
}

DynamicsStudy dynamics_study(const zelbaros::CaseData& data, const std::vector<double>& given,
                             const DynamicsOptions& options) {
  DynamicsStudy st;
  if (!options.unbalances.empty()) {
    for (const zelbaros::Support& s : data.supports) st.response_nodes.push_back(s.NWP);
    for (const zelbaros::Disc& d : data.discs) st.response_nodes.push_back(d.node);
    for (const RunningClearance& c : options.verdict.clearances) st.response_nodes.push_back(c.node);
    st.response_nodes.insert(st.response_nodes.end(), options.probes.begin(), options.probes.end());
    std::sort(st.response_nodes.begin(), st.response_nodes.end());
    st.response_nodes.erase(std::unique(st.response_nodes.begin(), st.response_nodes.end()),
                            st.response_nodes.end());
    st.table_nodes = st.response_nodes;
    if (options.every_node) {
      st.table_nodes.resize(data.elements.size() + 1);
      std::iota(st.table_nodes.begin(), st.table_nodes.end(), 1);
    }
  }

  // 1. The grid (with the operating speeds) and the case's own speed, on the
  // pool; at each the modes up to kReach times the top speed.
  const std::vector<double> speeds = dynamics_grid(data, given, options.verdict);
  double top = data.OBR;
  for (double s : speeds) top = std::max(top, s);
  const double reach = kReach * angular_speed(top);
  st.points.resize(speeds.size());
  run_pool(speeds.size() + 1, options.jobs, [&](std::size_t i) {
    if (options.control != nullptr && options.control->cancelled()) return;
    if (i == speeds.size()) {
      st.at_case_speed = evaluate(data, data.OBR, options, reach);
      return;
    }
    st.points[i] = evaluate(data, speeds[i], options, reach);
    if (options.progress != nullptr) options.progress->done(!st.points[i].analysed);
    if (options.control != nullptr) ++options.control->done;
  });
  if (options.control != nullptr && options.control->cancelled()) return st;

  // 2. In increasing speed: the threshold, the critical speeds, the peaks.
  std::vector<DynamicsPoint*> in_order;
  for (DynamicsPoint& p : st.points) in_order.push_back(&p);
  std::stable_sort(in_order.begin(), in_order.end(),
                   [](const DynamicsPoint* a, const DynamicsPoint* b) { return a->OBR < b->OBR; });
  unwrap_phases(in_order);
  const std::vector<const DynamicsPoint*> grid(in_order.begin(), in_order.end());
  // The stability threshold and the critical speeds also see the case's own
  // speed, where it lies inside the range and is not a grid speed already.
  std::vector<const DynamicsPoint*> with_case = grid;
  if (!grid.empty() && data.OBR > grid.front()->OBR && data.OBR < grid.back()->OBR &&
      std::none_of(grid.begin(), grid.end(), [&](const DynamicsPoint* p) { return p->OBR == data.OBR; }))
    with_case.insert(std::upper_bound(with_case.begin(), with_case.end(), data.OBR,
                                      [](double v, const DynamicsPoint* p) { return v < p->OBR; }),
                     &st.at_case_speed);
  st.threshold = locate_threshold(
      with_case, [&](double s) { return evaluate(data, s, options, reach); }, options.jobs,
      st.refinement);
  find_critical_speeds(with_case, reach, st);
  find_peaks(data, grid, options, st);
  st.verdict = assess(data, options, st);
  if (options.critical_map_modes > 0)
    st.critical_map = critical_map(data, st, options.critical_map_modes, options.jobs);
  return st;
}

int dynamics_exit_status(const DynamicsStudy& study) {
  zelbaros::Status w = zelbaros::Status::Finished;
  for (const DynamicsPoint& pt : study.points)
    if (!pt.analysed)
      w = worst(w, pt.result.status == zelbaros::Status::Finished ? zelbaros::Status::Stopped
                                                                   : pt.result.status);
  return zelbaros::exit_status(w);
}

double dynamics_bytes_per_speed(const zelbaros::CaseData& data) {
  const double dofs = 4.0 * (static_cast<double>(data.elements.size()) + 1.0) +
                      (data.IGAF == 2 ? 2.0 * static_cast<double>(data.supports.size()) : 0.0);
  // M, K, C, G (4 n^2 doubles), the copies of a condensation (4 n^2), the
  // complex dynamic stiffness of the response (2 n^2) and, solved in full,
  // the operator of size 2n with the eigen-solver's work and vectors
  // (about 4 (2n)^2 doubles and complex numbers).
  return 8.0 * (10.0 * dofs * dofs + 24.0 * dofs * dofs);
}

unsigned dynamics_threads(const zelbaros::CaseData& data, unsigned jobs) {
  const unsigned asked = jobs == 0 ? available_cores() : jobs;
  const long pages = ::sysconf(_SC_AVPHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return asked;
  const double free_bytes = static_cast<double>(pages) * static_cast<double>(page);
  const double fit = std::floor(0.5 * free_bytes / dynamics_bytes_per_speed(data));
  if (fit >= static_cast<double>(asked)) return asked;
  return fit < 1.0 ? 1u : static_cast<unsigned>(fit);
}

}  // namespace zelbaros::study
