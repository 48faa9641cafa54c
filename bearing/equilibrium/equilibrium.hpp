// The pieces of the Newton bearing search (izomes_newton): the film force and
// stiffness at a journal position, the damped Newton iteration, the
// Levenberg-Marquardt iteration that takes over where a Newton step cannot
// lower the residual, a coarse scan of the admissible region for a start,
// and the continuation along the load that finds the equilibrium or the
// largest load the film carries in that direction.
//
// Positions are journal centres (x, y) in units of C; forces and loads are in
// units of the bearing's force scale FS. The admissible region is where every
// film node of every lobe is thicker than HMIN = HLIM / C.
#pragma once

#include <array>

#include "bearing/bearing.hpp"

namespace zelbaros::bearing::equilibrium {

inline constexpr int kHalvings = 30;          // largest number of halvings of one step
inline constexpr double kZeroLoad = 1.0E-6;   // absolute floor of the residual [units of FS]
inline constexpr int kFallbackSteps = 20;     // fewest steps an attempt after the first may take
inline constexpr double kEdge = 0.01;         // a film within this of HMIN [C] is on the edge
inline constexpr double kSingular = 1.0E-12;  // a stiffness whose determinant is below this
                                              // fraction of its products has no inverse

// Film force and stiffness of all lobes at one position, and the residual.
struct State {
  double x = 0.0, y = 0.0;          // journal centre [C]
  double EPS = 0.0, GAM = 0.0;      // the same as eccentricity and attitude
  double FX = 0.0, FY = 0.0;        // film force [FS]
  double G11 = 0.0, G21 = 0.0, G12 = 0.0, G22 = 0.0;  // dFX/dx, dFY/dx, dFX/dy, dFY/dy
  double RX = 0.0, RY = 0.0, R = 0.0;  // residual F + W and its size
};

// Thinnest film over every node of every lobe at (EPS, GAM) [C], formed by
// szczel without a floor (a film that is not a number counts as thinnest).
double thinnest(Workspace& ws, const Bearing& B, double EPS, double GAM);

// The radius of the bore [C]: the circle round the bearing centre that holds
// the clearance circle of every lobe. Beside a partial arc or a groove no film
// holds the journal back, but the housing does.
double bore(const Bearing& B);

// True when the journal is inside the bore and every film node of every lobe
// is thicker than HMIN.
inline bool inside(Workspace& ws, const Bearing& B, double EPS, double GAM) {
  return EPS < bore(B) && thinnest(ws, B, EPS, GAM) > B.HMIN;
}

// s placed at (x, y), its attitude taken within pi of `previous`, so that the
// angle runs on continuously past 360 degrees as the standard search's does.
void place(State& s, double x, double y, double previous);

// The residual F + W of s against the load (wx, wy).
void residual(State& s, double wx, double wy);

// Film force at s's position and, with `stiffness`, its stiffness (dynper),
// summed over the lobes; the residual against (wx, wy). One evaluation.
void evaluate(Workspace& ws, const Bearing& B, double wx, double wy, State& s,
              bool stiffness = true);

// The admissible position of least residual against the search's own load,
// over every evaluation of the search.
struct Best {
  double wx = 0.0, wy = 0.0;  // the search's load
  State s;
  bool any = false;
  void consider(const State& t);
};

// One load to be carried: the bearing, the load, its tolerance, how many steps
// an attempt may take, the map lines of the evaluations (support LP; none for
// LP = 0) and the least residual of the whole search. A map line's ISO is the
// step of its attempt (0 at a start the attempt evaluates, and for every
// sample of the scan), ITG the trial of that step (the sample of the scan).
struct Problem {
  Workspace& ws;
  const Bearing& B;
  double wx, wy;       // load [FS]
  double TOL;          // the residual that ends the search [FS]
  int steps;           // steps of one attempt
  int LP;              // support of the map lines, 0: none
  double ALFA;         // direction of the search's load, for the map lines
  int& ISO;            // the map's step number: the step of the attempt, 0 at its start
  Best& best;
  void take(int ITG, const State& s);  // map line ISO, ITG; s considered for best
};

// How an attempt ended.
enum class Ending { Converged, StepLimit, Singular, NoDescent };

// Damped Newton steps from s (evaluated): the full step J d = -R, halved until
// the trial is admissible and lowers |R|.
Ending newton(Problem& p, State& s);

// Levenberg-Marquardt steps from s (evaluated): (J'J + mu I) d = -J'R, mu
// raised until the trial is admissible and lowers |R|, lowered after a step.
Ending levenberg_marquardt(Problem& p, State& s);

// Newton from s (evaluated); where it fails, Levenberg-Marquardt from the same
// start. s ends at the equilibrium, or at the end of the Newton attempt (its
// ending is returned).
Ending descend(Problem& p, State& s);

// The film force on a polar grid of the admissible region around the bearing
// centre: kRays directions, on each kRings radii up to the edge.
inline constexpr int kRays = 24;
inline constexpr int kRings = 5;
struct Scan {
  struct Sample {
    double x, y, FX, FY;
  };
  std::array<Sample, kRays * kRings> at{};
  int n = 0;
};
void scan(Problem& p, Scan& out);

// The sample that comes nearest to carrying (wx, wy), none of the `used`
// first entries of `skip` within 0.1 C of it; -1 when none is left.
int nearest(const Scan& scan, double wx, double wy, const std::array<int, 4>& skip, int used);

// The start s evaluated at sample k of the scan, for the load of p.
void start_at(Problem& p, const Scan& scan, int k, double previous, State& s);

// Continuation along the load of p: the equilibria of the fractions 0.1, 0.2,
// ..., 1 of it, each from the last one found or else from the scan's sample
// nearest to carrying it, then a bisection above the largest fraction carried.
// Returns that fraction (1 when the whole load is carried: s then holds its
// equilibrium).
double carried_fraction(Problem& p, const Scan& scan, double previous, State& s);

// Where the load direction ALFA [rad] points: 0 at a lobe; 1 into the groove
// between lobes `before` and `after`; 2 at the open side of a single arc.
int groove(const Bearing& B, double ALFA, int& before, int& after);

}  // namespace zelbaros::bearing::equilibrium
