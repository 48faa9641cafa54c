// critical_map: the undamped critical speed map of a case: the lowest
// undamped critical speeds against an isotropic support stiffness, the same
// at every support, swept over five decades, beside the films' direct
// stiffnesses over the speeds a study analysed.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "study/study.hpp"

namespace zelbaros::study {

namespace dyn = zelbaros::dynamics;

namespace {
// Unset speeds stay NaN, so a stiffness whose analysis failed shows no speeds in the map.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Ten steps per decade over five decades gives 51 stiffnesses, with both ends of the sweep
// included.
constexpr int kPerDecade = 10;
constexpr int kDecades = 5;
}  // namespace

// Only finite, positive film stiffnesses count toward the centre. For example, films of 1e8 and
// 1e9 N/m have a mean log10 of 8.5, whose floor is 8, so the sweep starts at 1e6 N/m and ends at
// 1e11 N/m.
std::vector<double> map_stiffnesses(const std::vector<double>& film_k) {
  // Centred on the films: from two decades below the decade of their
  // geometric mean; without films, 1e6 to 1e11 N/m.
  double sum = 0.0;
  int count = 0;
  for (double k : film_k)
    if (std::isfinite(k) && k > 0.0) {
      sum += std::log10(k);
      ++count;
    }
  // When no film qualifies, the sweep starts at 1e6 N/m.
  const double first = count > 0 ? std::floor(sum / count) - 2.0 : 6.0;
  std::vector<double> k;
  for (int i = 0; i <= kDecades * kPerDecade; ++i)
    k.push_back(std::pow(10.0, first + double(i) / kPerDecade));
  return k;
}

CriticalMap critical_map(const dyn::RotorModel& rotor, const std::vector<int>& support_nodes,
                         const std::vector<double>& stiffness, int modes, unsigned jobs) {
  CriticalMap map;
  map.stiffness = stiffness;
  // Each row is filled with NaN first, so any mode entry the solver does not write stays NaN.
  map.speeds_rpm.assign(stiffness.size(), std::vector<double>(static_cast<std::size_t>(modes), kNaN));
  // Each task writes only its own slot, so the threads share no string.
  std::vector<std::string> failures(stiffness.size());
  run_pool(stiffness.size(), jobs, [&](std::size_t i) {
    try {
      // Each stiffness works on its own copy of the rotor, so the springs of one task never reach
      // another.
      dyn::RotorModel m = rotor;
      for (int node : support_nodes) dyn::add_spring(m, node, stiffness[i]);
      const std::vector<double> s = dyn::undamped_critical_speeds(m, modes);
      std::copy(s.begin(), s.end(), map.speeds_rpm[i].begin());
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      failures[i] = e.what();
    }
  });
  // The first failure by stiffness order is reported, so the report does not depend on the order
  // the threads finish in.
  for (const std::string& f : failures)
    if (!f.empty()) {
      map.failure = f;
      break;
    }
  return map;
}

CriticalMap critical_map(const zelbaros::CaseData& data, const DynamicsStudy& study, int modes,
                         unsigned jobs) {
  std::vector<double> film_k;
  std::vector<FilmStiffness> films;
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    FilmStiffness f;
    f.support = static_cast<int>(s) + 1;
    f.node = data.supports[s].NWP;
    // The points are sorted by speed, stably, so that each film's speed table rises.
    std::vector<const DynamicsPoint*> grid;
    for (const DynamicsPoint& p : study.points) grid.push_back(&p);
    std::stable_sort(grid.begin(), grid.end(),
                     [](const DynamicsPoint* a, const DynamicsPoint* b) { return a->OBR < b->OBR; });
    for (const DynamicsPoint* p : grid) {
      // A point is skipped unless it was analysed and has one bearing result per support, which
      // keeps index s valid.
      if (!p->analysed || p->result.bearings.size() != data.supports.size()) continue;
      const dyn::BearingCoefficients c = dyn::coefficients(p->result.bearings[s], f.node);
      f.speed_rpm.push_back(p->OBR);
      f.kxx.push_back(c.kxx);
      f.kyy.push_back(c.kyy);
      // Both direct stiffnesses of every support feed the centring of the stiffness sweep.
      film_k.push_back(c.kxx);
      film_k.push_back(c.kyy);
    }
    films.push_back(std::move(f));
  }
  dyn::RotorModel rotor = dyn::form_shaft(data);
  for (const zelbaros::Disc& d : data.discs) dyn::add_disc(rotor, d);
  std::vector<int> nodes;
  for (const zelbaros::Support& s : data.supports) nodes.push_back(s.NWP);
  // Every support node gets the same spring at each swept stiffness.
  CriticalMap map = critical_map(rotor, nodes, map_stiffnesses(film_k), modes, jobs);
  map.films = std::move(films);
  return map;
}

}  // namespace zelbaros::study
