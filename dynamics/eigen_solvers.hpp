// eigen_solvers: the eigenvalues of a rotor model nearest a real shift, by a
// dense solution or by block Arnoldi iteration on the shift-inverted operator.
//
// With z = (q, q') the equations M q'' + D q' + K q = 0, D = C + Omega G, read
//   A z = lambda B z,   A = [0 I; -K -D],   B = [I 0; 0 M].
// Both solvers work on T = (A - s B)^-1 B, eigenvalues mu = 1 / (lambda - s):
// the eigenvalues of the pencil nearest the shift s are the largest mu, and
// the infinite ones (dofs without mass) become mu = 0.
#pragma once

#include <complex>
#include <vector>

#include <Eigen/Dense>
#include <Eigen/Sparse>

#include "dynamics/dynamics.hpp"

namespace zelbaros::dynamics::eigen {

// The real shift [1/s]: a little below zero, so that a free rotor (K
// singular) is solved as well.
inline constexpr double kShift = kSolverShift;

// T applied to a vector: one solve with the dynamic stiffness at the shift,
//   (K + s D + s^2 M) w1 = -M x2 - (D + s M) x1,   w2 = x1 + s w1.
// Throws std::runtime_error when that stiffness is singular.
class ShiftInvert {
 public:
  ShiftInvert(const RotorModel& m, double omega);
  Eigen::Index rows() const { return 2 * n_; }
  void perform_op(const double* x_in, double* y_out) const;

 private:
  using Sparse = Eigen::SparseMatrix<double>;
  Eigen::Index n_;
  Sparse M_, D_, DsM_;
  Eigen::SparseLU<Sparse> lu_;
  mutable Eigen::VectorXd rhs_;
};

struct Eigenpair {
  std::complex<double> lambda;  // eigenvalue of the pencil [1/s]
  Eigen::VectorXcd z;           // its state vector (q, q')
};

// What a solver found: the eigenpairs nearest the shift, nearest first, and
// the radius about the shift within which it found every eigenvalue.
struct Window {
  std::vector<Eigenpair> pairs;
  double radius = 0.0;  // [1/s]
};

// The radius about the shift within which damped_modes reports every
// eigenvalue found, oscillating or real: `reach`, or as far as the `count`
// oscillating ones of lowest damped frequency among `lambda` if farther.
double reported_radius(const std::vector<std::complex<double>>& lambda, int count, double reach);

// At least `nev` eigenpairs of the pencil nearest the shift (every finite one
// when the model is small enough to solve in full: N <= 2 nev + 12), and
// every one within `reach` of it [1/s]. The block Arnoldi iteration converges
// the `count` lowest oscillating modes among them, and every one within
// `reach` (all within reported_radius), to residuals below 1e-10 of the largest mu, the others to 1e-6 of the
// largest mu. Throws std::runtime_error when the solver fails: no
// convergence, or a breakdown of the iteration that a fresh direction cannot
// cure (the operator's values out of range).
Window nearest(const ShiftInvert& op, int nev, int count, double reach, bool full);

}  // namespace zelbaros::dynamics::eigen
