// dynamics_verdict: whether a machine may run in its operating range, judged
// from a finished dynamics study: the smallest logarithmic decrement in the
// range, the separation of every resonance from the range, the response
// against the running clearances; and the speeds the study must compute for it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "study/study.hpp"

namespace zelbaros::study {

namespace dyn = zelbaros::dynamics;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest separation margins the standards' formula asks for any
// amplification factor (its limits as AF grows): what a resonance whose AF
// is undefined must clear.
constexpr double kMostBelowPct = 16.0;
constexpr double kMostAbovePct = 26.0;
// The fraction of a running clearance the peak-to-peak response may use.
constexpr double kClearanceShare = 0.75;

// Rounds to one decimal before formatting, so 2999.96 is shown as 3000 and 1234.56 as 1234.6.
std::string rpm_text(double v) { return number_text(std::round(v * 10.0) / 10.0); }

// Formats with the given number of significant digits, so 0.12345 with 3 digits gives "0.123". A
// NaN or infinite value reads "undefined", which covers an undefined AF or a peak that was never
// found.
std::string g(double v, int digits) {
  if (!std::isfinite(v)) return "undefined";
  char b[32];
  std::snprintf(b, sizeof b, "%.*g", digits, v);
  return b;
}

// The worst of the statuses: a failure before anything not assessed.
Check worst_of(Check a, Check b) {
  // Fail outranks NotAssessed, which outranks Pass, whatever the argument order.
  if (a == Check::Fail || b == Check::Fail) return Check::Fail;
  if (a == Check::NotAssessed || b == Check::NotAssessed) return Check::NotAssessed;
  return Check::Pass;
}

// Both bounds are inclusive, so when lo equals hi only the operating speed itself is within.
bool within(double s, double lo, double hi) { return s >= lo && s <= hi; }

// Every computed point of the study in increasing speed (grid and the
// threshold's refinement).
std::vector<const DynamicsPoint*> all_points(const DynamicsStudy& st) {
  // The pointers refer into st.points and st.refinement, so they stay valid only while st is alive
  // and unchanged. The stable sort keeps a grid point ahead of a refinement point at the same
  // speed.
  std::vector<const DynamicsPoint*> v;
  for (const DynamicsPoint& p : st.points) v.push_back(&p);
  for (const DynamicsPoint& p : st.refinement) v.push_back(&p);
  std::stable_sort(v.begin(), v.end(),
                   [](const DynamicsPoint* a, const DynamicsPoint* b) { return a->OBR < b->OBR; });
  return v;
}

StabilityCheck stability(const std::vector<const DynamicsPoint*>& pts, double lo, double hi,
                         double limit) {
  StabilityCheck c;
  c.limit = limit;
  std::string missing;
  for (const DynamicsPoint* p : pts) {
    if (!within(p->OBR, lo, hi)) continue;
    // A point that was not analysed counts like a NaN decrement. Because the points come in
    // increasing speed, missing keeps the lowest such speed.
    const double d = p->analysed ? p->min_log_dec() : kNaN;
    if (std::isnan(d)) {
      if (missing.empty()) missing = rpm_text(p->OBR);
      continue;
    }
    c.speeds.push_back(p->OBR);
    // Keeps the smallest decrement and its speed. On a tie the earlier, lower speed stays.
    if (std::isnan(c.min_log_dec) || d < c.min_log_dec) {
      c.min_log_dec = d;
      c.at_rpm = p->OBR;
    }
  }
  // A known failure wins over any missing speed. With a finite limit, only negative infinity
  // passes the comparison, which is why the infinite case is reported as growth without
  // oscillation.
  if (!std::isnan(c.min_log_dec) && c.min_log_dec < limit) {
    c.status = Check::Fail;
    c.reason = std::isinf(c.min_log_dec)
                   ? "a real eigenvalue grows at " + rpm_text(c.at_rpm) + " rev/min (the rotor "
                     "diverges without oscillating)"
                   : "log decrement " + g(c.min_log_dec, 3) + " at " + rpm_text(c.at_rpm) +
                         " rev/min is below " + g(limit, 3);
  } else if (!missing.empty()) {
    c.status = Check::NotAssessed;
    c.reason = "no modes at " + missing + " rev/min (the static solution stopped or the modes "
               "could not be found)";
  } else if (c.speeds.empty()) {
    c.status = Check::NotAssessed;
    c.reason = "no speed analysed within the range";
  } else {
    c.status = Check::Pass;
  }
  return c;
}

// The margin is a percentage of the nearer range bound. With lo 3000 and a speed of 2400 it is 20
// %. With hi 3600 and a speed of 4000 it is about 11.1 %. A speed inside the range has margin 0.
ResonanceRow judge(double speed, int node, double af, double lo, double hi) {
  ResonanceRow r;
  r.speed_rpm = speed;
  r.node = node;
  r.amplification = af;
  if (speed < lo) {
    r.side = Side::Below;
    r.margin_pct = 100.0 * (lo - speed) / lo;
  } else if (speed > hi) {
    r.side = Side::Above;
    r.margin_pct = 100.0 * (speed - hi) / hi;
  } else {
    r.side = Side::Within;
    r.margin_pct = 0.0;
  }
  const bool below = r.side == Side::Below;
  const double most = below ? kMostBelowPct : kMostAbovePct;
  // With no AF the row can pass or be not assessed, never fail. Inside the range its margin of 0
  // cannot reach 26 %, so it is always not assessed there.
  if (std::isnan(af)) {
    // Without an AF only the largest margin of any AF clears the resonance.
    r.required_pct = r.side == Side::Within ? std::max(kMostBelowPct, kMostAbovePct) : most;
    r.status = r.margin_pct >= r.required_pct ? Check::Pass : Check::NotAssessed;
    r.reason = "amplification factor undefined";
    if (r.status == Check::NotAssessed)
      r.reason += ": the margin clears no AF's requirement of " + g(r.required_pct, 3) + " %";
    return r;
  }
  // Within the range, the stricter of the two sides' requirements.
  r.required_pct = r.side == Side::Within
                       ? std::max(dyn::required_separation_margin(af, true),
                                  dyn::required_separation_margin(af, false))
                       : dyn::required_separation_margin(af, below);
  // A margin exactly equal to the requirement passes.
  r.status = r.margin_pct >= r.required_pct ? Check::Pass : Check::Fail;
  if (r.status == Check::Fail)
    r.reason = "separation margin " + g(r.margin_pct, 3) + " % < " + g(r.required_pct, 3) +
               " % required for AF " + g(af, 3);
  return r;
}

// With unbalance, every peak of every node is judged with its own AF. Without it, critical speeds
// are judged with node 0 and a NaN AF, so they can only pass or be not assessed.
ResonanceCheck resonances(const DynamicsStudy& st, bool with_unbalance, double lo, double hi) {
  ResonanceCheck c;
  c.from_peaks = with_unbalance;
  // The range is widened by the largest margins, so lo 3000 gives 2520 and hi 3600 gives 4536.
  c.checked_lo_rpm = lo * (1.0 - kMostBelowPct / 100.0);
  c.checked_hi_rpm = hi * (1.0 + kMostAbovePct / 100.0);
  if (with_unbalance) {
    for (const NodePeaks& np : st.peaks)
      for (const dyn::Peak& p : np.peaks)
        c.rows.push_back(judge(p.speed_rpm, np.node, p.amplification, lo, hi));
  } else {
    for (const CriticalSpeed& k : st.critical_speeds) c.rows.push_back(judge(k.rpm, 0, kNaN, lo, hi));
  }
  std::stable_sort(c.rows.begin(), c.rows.end(), [](const ResonanceRow& a, const ResonanceRow& b) {
    return a.speed_rpm < b.speed_rpm;
  });
  // No rows at all still starts as Pass; only the coverage check below can lower it.
  c.status = Check::Pass;
  for (const ResonanceRow& r : c.rows) c.status = worst_of(c.status, r.status);

  // A resonance is only known where the speeds were analysed: the grid must
  // reach across the widened range without a stop in it.
  double first = kNaN, last = kNaN;
  std::string stopped;
  // Only grid points are scanned here, not the refinement. The first unanalysed grid point inside
  // the widened range is reported. first and last are taken over all analysed grid points,
  // wherever they lie.
  for (const DynamicsPoint& p : st.points) {
    if (within(p.OBR, c.checked_lo_rpm, c.checked_hi_rpm) && !p.analysed && stopped.empty())
      stopped = rpm_text(p.OBR);
    if (!p.analysed) continue;
    if (std::isnan(first) || p.OBR < first) first = p.OBR;
    if (std::isnan(last) || p.OBR > last) last = p.OBR;
  }
  std::string gap;
  if (!stopped.empty())
    gap = "no modes at " + stopped + " rev/min, within the largest margins of the range (" +
          rpm_text(c.checked_lo_rpm) + " to " + rpm_text(c.checked_hi_rpm) + " rev/min)";
  else if (std::isnan(first) || first > c.checked_lo_rpm || last < c.checked_hi_rpm)
    gap = "the speeds analysed do not reach across the range's largest margins, " +
          rpm_text(c.checked_lo_rpm) + " to " + rpm_text(c.checked_hi_rpm) + " rev/min";
  // A Fail stays Fail through worst_of, but the reason is then replaced by the coverage text.
  if (!gap.empty()) {
    c.status = worst_of(c.status, Check::NotAssessed);
    c.reason = gap;
  }
  return c;
}

AmplitudeCheck amplitude(const DynamicsStudy& st, const DynamicsOptions& o, double lo, double hi) {
  AmplitudeCheck c;
  // Returns with only the reason set, and with no rows.
  if (o.verdict.clearances.empty()) {
    c.reason = "no running clearance given (--running-clearance NODE:MICRONS)";
    return c;
  }
  // The loop still runs when there is no unbalance: complete starts false and no peak is read, so
  // every row ends not assessed under this reason.
  if (o.unbalances.empty()) c.reason = "no unbalance given: no response to compare";
  c.status = Check::Pass;
  const std::vector<const DynamicsPoint*> pts = all_points(st);
  for (const RunningClearance& rc : o.verdict.clearances) {
    AmplitudeRow row;
    row.node = rc.node;
    row.clearance_um = rc.microns;
    row.limit_um = kClearanceShare * rc.microns;
    // Each point's response holds every node, in node order.
    bool complete = !o.unbalances.empty() && rc.node >= 1;
    bool any = false;
    if (complete) {
      // Node numbers start at 1, so node 3 reads response[2].
      const std::size_t k = static_cast<std::size_t>(rc.node - 1);
      for (const DynamicsPoint* p : pts) {
        if (!within(p->OBR, lo, hi)) continue;
        if (!p->analysed || k >= p->response.size()) {
          complete = false;
          continue;
        }
        // Doubles major and scales by 1e6, so major 2.5e-5 gives 50 um peak to peak.
        const double pp = 2.0 * p->response[k].major * 1e6;
        if (!std::isfinite(pp)) {
          complete = false;
          continue;
        }
        if (!any || pp > row.peak_to_peak_um) {
          row.peak_to_peak_um = pp;
          row.at_rpm = p->OBR;
        }
        any = true;
      }
    }
    // A single point over the limit fails the node even if other points are missing. Pass needs
    // every in-range point analysed and finite. A clearance of 100 um gives a limit of 75 um.
    if (any && row.peak_to_peak_um > row.limit_um)
      row.status = Check::Fail;
    else if (complete && any)
      row.status = Check::Pass;
    else
      row.status = Check::NotAssessed;
    // Only the first not-assessed node is named, and only if no reason was set already.
    if (row.status == Check::NotAssessed && c.reason.empty())
      c.reason = "no response at node " + std::to_string(rc.node) + " over the whole range";
    c.status = worst_of(c.status, row.status);
    c.rows.push_back(row);
  }
  return c;
}

// Spells out "not assessed" with a space; the other statuses use check_name.
std::string lower(Check c) { return c == Check::NotAssessed ? "not assessed" : check_name(c); }

std::string word(Check c) {
  return c == Check::Pass ? "PASS" : c == Check::Fail ? "FAIL" : "NOT ASSESSED";
}

// Joins the overall status, the range, and one bracketed detail per check into a single line.
std::string summary(const Verdict& v) {
  std::string s = "verdict: " + word(v.status) + " at " + rpm_text(v.operating_rpm) + " rev/min";
  if (v.lo_rpm != v.hi_rpm) s += " (range " + rpm_text(v.lo_rpm) + " to " + rpm_text(v.hi_rpm) + ")";
  s += "; stability " + lower(v.stability.status);
  if (std::isinf(v.stability.min_log_dec))
    s += " (" + v.stability.reason + ")";
  else if (!std::isnan(v.stability.min_log_dec))
    s += " (log decrement " + g(v.stability.min_log_dec, 3) + " at " + rpm_text(v.stability.at_rpm) +
         " rev/min, limit " + g(v.stability.limit, 3) + ")";
  else if (!v.stability.reason.empty())
    s += " (" + v.stability.reason + ")";
  s += "; resonances " + lower(v.resonances.status);
  const ResonanceRow* worst = nullptr;
  // The worst row is the non-passing one with the most negative margin minus requirement. On a tie
  // the first, lowest speed is kept. When every row passes, the coverage reason or a count of rows
  // is shown instead.
  for (const ResonanceRow& r : v.resonances.rows)
    if (r.status != Check::Pass &&
        (worst == nullptr || r.margin_pct - r.required_pct < worst->margin_pct - worst->required_pct))
      worst = &r;
  if (worst != nullptr) {
    // The wording follows from_peaks, which is the with_unbalance flag given to resonances.
    s += " (" + std::string(v.resonances.from_peaks ? "peak" : "critical speed") + " at " +
         rpm_text(worst->speed_rpm) + " rev/min";
    if (worst->node > 0) s += " node " + std::to_string(worst->node);
    s += ": separation margin " + g(worst->margin_pct, 3) + " %, " + g(worst->required_pct, 3) +
         " % required, AF " + g(worst->amplification, 3) + ")";
  } else if (!v.resonances.reason.empty()) {
    s += " (" + v.resonances.reason + ")";
  } else {
    s += " (" + std::to_string(v.resonances.rows.size()) +
         (v.resonances.rows.size() == 1 ? " resonance" : " resonances") + " clear of the range)";
  }
  s += "; amplitude " + lower(v.amplitude.status);
  const AmplitudeRow* a = nullptr;
  // A non-passing row replaces a passing one. Among rows of the same status, the one with the
  // highest ratio of peak to limit is kept.
  for (const AmplitudeRow& r : v.amplitude.rows)
    if (a == nullptr || (r.status != Check::Pass && a->status == Check::Pass) ||
        (r.status == a->status && r.peak_to_peak_um / r.limit_um > a->peak_to_peak_um / a->limit_um))
      a = &r;
  // The chosen row's figures are printed only if its peak is a number; otherwise the check's
  // reason is shown.
  if (a != nullptr && !std::isnan(a->peak_to_peak_um))
    s += " (" + g(a->peak_to_peak_um, 3) + " um peak to peak at node " + std::to_string(a->node) +
         ", limit " + g(a->limit_um, 3) + " um)";
  else if (!v.amplitude.reason.empty())
    s += " (" + v.amplitude.reason + ")";
  return s;
}

}  // namespace

// These snake-case names are also what lower prints for pass and fail.
const char* check_name(Check c) {
  return c == Check::Pass ? "pass" : c == Check::Fail ? "fail" : "not_assessed";
}

// A NaN option falls back: the operating speed to the case's OBR, and each range bound to the
// operating speed. With no range given, lo, operating and hi are therefore the same speed.
double VerdictOptions::operating(const zelbaros::CaseData& data) const {
  return std::isnan(operating_rpm) ? data.OBR : operating_rpm;
}
double VerdictOptions::lo(const zelbaros::CaseData& data) const {
  return std::isnan(range_lo_rpm) ? operating(data) : range_lo_rpm;
}
double VerdictOptions::hi(const zelbaros::CaseData& data) const {
  return std::isnan(range_hi_rpm) ? operating(data) : range_hi_rpm;
}

// Adds lo, operating and hi to the requested speeds so that each check has points at the range's
// ends. The !(s > 0.0) test also skips NaN. Exact duplicates are not added again.
std::vector<double> dynamics_grid(const zelbaros::CaseData& data, const std::vector<double>& speeds,
                                  const VerdictOptions& verdict) {
  std::vector<double> grid = speeds;
  const bool ascending = std::is_sorted(grid.begin(), grid.end());
  for (double s : {verdict.lo(data), verdict.operating(data), verdict.hi(data)}) {
    if (!(s > 0.0) || std::find(grid.begin(), grid.end(), s) != grid.end()) continue;
    // A sorted grid stays sorted, while an unsorted one gets the speeds appended at its end. For
    // example, {1000, 2000, 4000} with operating speed 3000 and no range becomes {1000, 2000,
    // 3000, 4000}.
    if (ascending)
      grid.insert(std::upper_bound(grid.begin(), grid.end(), s), s);
    else
      grid.push_back(s);
  }
  return grid;
}

Verdict assess(const zelbaros::CaseData& data, const DynamicsOptions& o, const DynamicsStudy& st) {
  Verdict v;
  v.operating_rpm = o.verdict.operating(data);
  v.lo_rpm = o.verdict.lo(data);
  v.hi_rpm = o.verdict.hi(data);
  v.stability = stability(all_points(st), v.lo_rpm, v.hi_rpm, o.verdict.min_log_dec);
  v.resonances = resonances(st, !o.unbalances.empty(), v.lo_rpm, v.hi_rpm);
  v.amplitude = amplitude(st, o, v.lo_rpm, v.hi_rpm);
  // The overall status is the worst of the three checks, so any one Fail fails the machine.
  v.status = worst_of(worst_of(v.stability.status, v.resonances.status), v.amplitude.status);
  // summary reads the fields set above, so it must come last.
  v.summary = summary(v);
  return v;
}

}  // namespace zelbaros::study
