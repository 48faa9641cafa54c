// case_warnings: what the case check says about a case as a
// whole, beyond the notes of each file: the Sommerfeld number of every bearing
// at the first load estimate, and a start position that lies outside a
// preloaded bore.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "shaft/shaft.hpp"

namespace zelbaros::driver {

namespace {

// Where journal bearings run; a number far outside comes from data in other
// units (sizes in millimetres, a viscosity in mPa s).
constexpr double kLeastSommerfeld = 0.001;
constexpr double kMostSommerfeld = 50.0;

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

}  // namespace

void case_warnings(const zelbaros::CaseData& cs, const std::vector<SupportLines>& lines,
                   const std::string& epp, std::vector<zelbaros::Warning>& out) {
  const std::vector<std::array<double, 2>> w = zelbaros::first_loads(cs);
  for (std::size_t s = 0; s < cs.supports.size(); ++s) {
    const zelbaros::Support& sp = cs.supports[s];
    const zelbaros::BearingData& b = sp.bearing;
    const std::string LP = std::to_string(s + 1);

    // EPS is measured on the lobe clearance C: a preloaded lobe leaves the
    // journal less room than C.
    if (sp.EPS0 >= 0.0 && sp.EPS0 < 1.0) {
      for (int k = 0; k < b.NSEG; ++k) {
        const zelbaros::Segment& g = b.seg[static_cast<std::size_t>(k)];
        if (bearing::thinnest_film(g, sp.EPS0, sp.GAM0) > 0.0) continue;
        const double room = bearing::thinnest_film(g, 0.0, 0.0);
        out.push_back({epp, lines[s].epp,
                       "EPS = " + number(sp.EPS0) + " at GAM = " + number(sp.GAM0) +
                           " degrees lies outside the bore of support " + LP + ": EPS is "
                           "measured on the lobe clearance C, and lobe " + std::to_string(k + 1) +
                           " (preload " + number(bearing::lobe_preload(g)) +
                           ") leaves the journal about " + number(room) +
                           " of it; start inside, at about half that"});
        break;
      }
    }

    const double W = std::hypot(w[s][0], w[s][1]);
    if (W > 0.0) {
      const double S = zelbaros::sommerfeld(b, cs.OBR, W);
      // Far above the range a right case may also hold a bearing that the
      // first estimate leaves almost unloaded (one of several supports).
      if (!(S >= kLeastSommerfeld && S <= kMostSommerfeld))
        out.push_back({lines[s].bearing_file, lines[s].bearing,
                       "the Sommerfeld number at the first load estimate, " + number(S) +
                           ", is outside 0.001 ... 50, where journal bearings run: check the "
                           "units of D, LB, C (m), ETA (Pa s) and of the loads (N)" +
                           (S > kMostSommerfeld ? ", unless the bearing truly carries almost "
                                                  "nothing (" + number(W) + " N)"
                                                : std::string())});
    }
  }
}

}  // namespace zelbaros::driver
