// dynamics: the rotor-bearing system in small motion about the static
// equilibrium of a run: its model at a shaft speed, its damped modes, its
// response to unbalance and the resonance peaks of that response.
//
// Frame and units as in the rest of the library: x horizontal, y vertical
// upward, z along the shaft in the order of the nodes; the shaft turns from x
// towards y. Node n (1-based) owns four degrees of freedom, in this order:
// x displacement, rotation in the x plane (dx/dz), y displacement, rotation in
// the y plane (dy/dz). SI units; speeds in rev/min where a name says rpm.
//
// The equations of motion are
//
//   M q'' + (C + Omega G) q' + K q = f(t)
//
// with Omega the shaft speed [rad/s], G skew-symmetric (gyroscopic), and the
// film and the support structure in K and C at that speed. A support
// structure in series with a film adds two degrees of freedom without mass
// (the bearing housing, x and y) after those of the shaft.
#pragma once

#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "zelbaros/zelbaros.hpp"

namespace zelbaros::dynamics {

// The linearized film (or any support) at a node: the force on the journal is
// F = -K x - C xdot for a displacement x = (x, y) of the journal centre from
// its equilibrium, K = [kxx kxy; kyx kyy], C = [cxx cxy; cyx cyy].
struct BearingCoefficients {
  int node = 0;
  double kxx = 0.0, kxy = 0.0, kyx = 0.0, kyy = 0.0;  // [N/m]
  double cxx = 0.0, cxy = 0.0, cyx = 0.0, cyy = 0.0;  // [N s/m]
};

// The coefficients of a bearing of a run in the frame above: every entry is
// the negative of the .GAB entry in the same place (kxy = -GAM12).
BearingCoefficients coefficients(const BearingResult& b, int node);

// A support: the film at a node, optionally in series with a massless support
// structure (spring and damper to the ground) through a housing of its own.
struct SupportModel {
  BearingCoefficients film;
  bool has_structure = false;     // false: the film acts between shaft and ground
  BearingCoefficients structure;  // between housing and ground (node ignored)
  int housing = -1;               // first of the housing's two dofs (x, y) when has_structure
};

// One shaft element for the dynamic model.
struct BeamSection {
  double L = 0.0;                  // length [m]
  double DZM = 0.0, DWM = 0.0;     // section of the mass (outer, inner diameter) [m]
  double DZB = 0.0, DWB = 0.0;     // section of the bending stiffness [m]
};

// The linear model at one shaft speed. Matrices are dense, row-major
// n x n with n = dofs (shaft dofs 4 * nodes, then the housings' dofs).
struct RotorModel {
  int nodes = 0;            // shaft nodes (NE + 1)
  int dofs = 0;             // total degrees of freedom
  // The shaft speed of the model [rev/min]: the film coefficients belong to
  // it, and the gyroscopic terms and the unbalance forces scale with it.
  double speed_rpm = 0.0;
  std::vector<double> M, K, C, G;  // mass, stiffness, damping, gyroscopic (per rad/s)
  std::vector<SupportModel> supports;
  // Index of dof `k` (0: x, 1: rotation in x plane, 2: y, 3: rotation in y plane)
  // of node n (1-based).
  static int dof(int node, int k) { return 4 * (node - 1) + k; }
  double omega() const { return speed_rpm * 3.14159265358979323846 / 30.0; }  // [rad/s]
  double& at(std::vector<double>& A, int i, int j) { return A[static_cast<std::size_t>(i) * dofs + j]; }
  double at(const std::vector<double>& A, int i, int j) const {
    return A[static_cast<std::size_t>(i) * dofs + j];
  }
};

// The shaft alone (free-free): elements of the case's kind (timoshenko: the
// textbook shear parameter 12 E I / (kappa G A L^2) of the bending section,
// kappa Cowper's for a hollow circular section), material E, RO, NU.
RotorModel form_shaft(const std::vector<BeamSection>& elements, double E, double RO, double NU,
                      bool timoshenko);
RotorModel form_shaft(const CaseData& data);

// Adds a rigid disc at a node (mass on both translations, Id on both
// rotations, Ip to the gyroscopic matrix).
void add_disc(RotorModel& model, const Disc& disc);

// Adds a linear support at a node, acting between the shaft and the ground.
void add_support(RotorModel& model, const BearingCoefficients& c);

// Adds a support whose film acts between the shaft and a massless housing, and
// the structure between the housing and the ground: the two in series.
void add_support_in_series(RotorModel& model, const BearingCoefficients& film,
                           const BearingCoefficients& structure);

// Adds an isotropic spring (and damper) between a node's translations and the
// ground.
void add_spring(RotorModel& model, int node, double k, double c = 0.0);

// The model of a case at its speed data.OBR, about a finished run of it at
// that speed: shaft, discs of data.discs, and at every support node the
// film's coefficients from the run; with IGAF = 2 the .GAF structure
// (stiffness and damping, .GAB layout) in series with the film.
RotorModel form_rotor(const CaseData& data, const RunResult& result);

// The `count` lowest undamped critical speeds [rev/min] of a model without
// housings whose supports are isotropic springs (add_spring): the speeds at
// which the undamped rotor whirls forward, circularly, in step with its spin
// (the gyroscopic moments included); ascending, fewer when the model has
// fewer. Throws std::invalid_argument for a model with housings and
// std::runtime_error when its stiffness does not hold the shaft.
std::vector<double> undamped_critical_speeds(const RotorModel& model, int count);

// The separation margin [%] the industry's rotordynamic standards require of a
// resonance of amplification factor `af` below (or above) the operating
// speeds: 0 below AF 2.5, NaN when af is NaN.
double required_separation_margin(double af, bool below);

enum class Whirl { Forward, Backward };

struct NodeShape {
  std::complex<double> x, y;  // complex amplitudes of the two displacements
};

// A damped mode: eigenvalue lambda = -zeta * wn + i omega_d.
struct Mode {
  std::complex<double> lambda;  // [1/s]
  double omega_d = 0.0;         // damped natural frequency [rad/s]
  double freq_hz = 0.0;         // omega_d / (2 pi)
  double log_dec = 0.0;         // logarithmic decrement, -2 pi Re / Im
  double damping_ratio = 0.0;   // -Re lambda / |lambda|
  Whirl whirl = Whirl::Forward;  // Forward when forward_share >= 0.5
  // |f|^2 / (|f|^2 + |b|^2) summed over the shaft nodes, f and b the forward
  // and backward circular components of each node's orbit: 1 a purely
  // forward mode, 0 a purely backward one, near 0.5 a planar one.
  double forward_share = 0.0;
  std::vector<NodeShape> shape;  // per shaft node, largest translation 1 at phase 0
};

// The real shift of the eigen-solvers [1/s]: they find the eigenvalues
// nearest to it first.
inline constexpr double kSolverShift = -1.0;

// The eigen-solvers' accuracy relative to an eigenvalue's size: a real part
// within kEigenAccuracy |lambda| of zero is taken for zero (for a lightly
// damped mode, a decrement within 2 pi 1e-7 = 6.3e-7 of zero; the dense and
// the Arnoldi solver agree to some 1e-8 of the size on the examples).
inline constexpr double kEigenAccuracy = 1e-7;

// A mode that grows: its real part above zero beyond the accuracy.
inline bool grows(const Mode& m) { return m.lambda.real() > kEigenAccuracy * std::abs(m.lambda); }

struct ModeSet {
  std::vector<Mode> modes;        // positive damped frequency, ascending
  // The real eigenvalues [1/s] found with them (no oscillation), ascending
  // magnitude: a negative one a mode damped beyond oscillation, a positive
  // one a divergence (the rotor is unstable).
  std::vector<double> real_roots;
  // Every real eigenvalue lambda with |lambda + 1/s| within this radius
  // [1/s] about the solver's shift is in real_roots: the reach asked for, or
  // as far as the highest of the `count` lowest modes if farther.
  double window_rad_s = 0.0;
};

// A real eigenvalue that grows: positive beyond the accuracy of the window of
// radius `window_rad_s` it was found in (a root of a free rotor, zero in
// exact arithmetic, comes out of the solver as rounding noise of the size of
// the window's largest eigenvalues times the accuracy).
inline bool diverges(double real_root, double window_rad_s) {
  return real_root > kEigenAccuracy * window_rad_s;
}

// How the eigenproblem is solved: Automatic takes Dense for small models and
// Arnoldi for the others; both give the same lowest modes.
enum class Solver { Automatic, Dense, Arnoldi };

// The `count` lowest damped modes at the model's speed (the gyroscopic
// terms scale with it; the support coefficients are those in the model), and
// above them every mode whose eigenvalue lies within `reach_rad_s` of the
// solver's shift (-1/s, so in effect of modulus up to reach_rad_s).
// "Lowest": among the 2 count + 8 eigenvalues nearest to -1/s (in effect of
// smallest modulus), those of positive damped frequency, in ascending order
// of it; a mode damped so strongly that its eigenvalue lies beyond these is
// not listed. The real eigenvalues within the same window are listed apart
// (real_roots): any positive one is a divergence. Small models are solved in
// full; larger ones by shift-invert block Arnoldi iteration on the same
// operator, which converges to the same lowest modes (to 1e-10 of the lowest
// eigenvalue's size), every iteration bounded. Throws std::runtime_error when
// the system cannot be solved (a singular dynamic stiffness, no convergence,
// a breakdown of the iteration, matrices with values out of range).
ModeSet damped_modes(const RotorModel& model, int count, Solver solver = Solver::Automatic,
                     double reach_rad_s = 0.0);

struct Unbalance {
  int node = 0;
  double amount = 0.0;     // mass times radius [kg m]
  double phase_deg = 0.0;  // angular position of the unbalance at t = 0, from x towards y
};

// Steady response of a node to the unbalances at the model's speed Omega:
//   x(t) = x_amp cos(Omega t + x_phase), y(t) = y_amp cos(Omega t + y_phase);
// the orbit is an ellipse with semi-axes major >= minor.
struct NodeResponse {
  int node = 0;
  double x_amp = 0.0, x_phase_deg = 0.0;
  double y_amp = 0.0, y_phase_deg = 0.0;
  double major = 0.0, minor = 0.0;  // semi-axes of the orbit [m]
  // Angle of the forward circular component: for a circular forward orbit
  // the journal's direction from x towards y at t = 0; the response lags an
  // unbalance at phase p by p - phase_deg.
  double phase_deg = 0.0;
  bool forward = true;  // the orbit is travelled from x towards y
};

// The response at every shaft node, in node order.
std::vector<NodeResponse> unbalance_response(const RotorModel& model,
                                             const std::vector<Unbalance>& unbalances);

// A resonance peak of an amplitude curve over speed, by the half-power
// method: N1, N2 where the amplitude is the peak's over sqrt(2) on either
// side; amplification factor AF = Nc / (N2 - N1); separation margin from the
// operating speed, 100 |Nc - Nop| / Nop [%], and the margin required for that
// AF (none below AF 2.5; below the operating speed min(16, 17 (1 - 1/(AF-1.5))),
// above it min(26, 10 + 17 (1 - 1/(AF-1.5)))).
struct Peak {
  double speed_rpm = 0.0;      // Nc
  double amplitude = 0.0;
  double n1_rpm = 0.0, n2_rpm = 0.0;  // NaN when the curve does not fall so far
  double amplification = 0.0;  // NaN when N1 or N2 is missing
  double separation_margin = 0.0;           // [%]
  double required_separation_margin = 0.0;  // [%]; 0 when none is required; NaN when AF is
  bool refined = false;  // Nc, its amplitude, N1 and N2 from solutions between the grid speeds
  std::string reason;    // why AF is undefined; empty when it is defined
};

// The amplitude of the curve at a speed between its grid speeds, from a
// solution there; NaN when it cannot be had.
using AmplitudeAt = std::function<double(double rpm)>;

// Speeds ascending, one amplitude each; a NaN amplitude (a stopped point)
// breaks the curve: no half-power point is sought across it.
//
// A peak is a point above both neighbours whose prominence (its height over
// the higher of the lowest points on its two sides, each side looked at as
// far as a higher point) is at least 5 % of the curve's range and 5 % of its
// own height: smaller ripples are no resonances. A half-power point is sought
// only down to the next valley (where the curve rises again by more than that
// 5 % of the range): a peak whose curve rises into another one first, or
// meets a stopped speed or the end of the range, has no N1 or N2 there, its
// AF is NaN and `reason` says why.
//
// Without `at`, Nc and the amplitude are those of the parabola through the
// peak and its neighbours and N1, N2 are interpolated linearly between grid
// speeds. With `at`, they are found from further solutions between the grid
// speeds: Nc as the maximum between the peak's neighbours, N1 and N2 by
// bracketing on the grid intervals where the curve passes the half-power
// level, each to 1e-7 of Nc, so that the bandwidth N2 - N1 and Nc are
// converged (to 0.5 % for AF up to 10^4) whatever the grid's step; a failed
// solution there leaves the grid's values. Empty when the sizes differ or
// there are fewer than three points.
std::vector<Peak> peak_analysis(const std::vector<double>& speeds_rpm,
                                const std::vector<double>& amplitudes, double operating_rpm,
                                const AmplitudeAt& at = nullptr);

}  // namespace zelbaros::dynamics
