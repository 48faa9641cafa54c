// damped_modes: the damped modes of the rotor-bearing system in state space:
// the eigenpairs nearest the shift (eigen_solvers.hpp), dofs without mass or
// damping condensed out first, and each pair's mode: frequency, decrement,
// whirl and shape.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <Eigen/Dense>
#include <Eigen/Sparse>

#include "dynamics/dynamics.hpp"
#include "dynamics/eigen_solvers.hpp"

namespace zelbaros::dynamics {

namespace {

constexpr double kPi = 3.14159265358979323846;

using eigen::Eigenpair;

Mode make_mode(const RotorModel& m, const Eigenpair& p) {
  Mode md;
  md.lambda = p.lambda;
  md.omega_d = p.lambda.imag();
  md.freq_hz = md.omega_d / (2.0 * kPi);
  md.log_dec = -2.0 * kPi * p.lambda.real() / p.lambda.imag();
  md.damping_ratio = -p.lambda.real() / std::abs(p.lambda);
  md.shape.resize(static_cast<std::size_t>(m.nodes));
  std::complex<double> ref = 0.0;
  double forward = 0.0, backward = 0.0;
  for (int n = 1; n <= m.nodes; ++n) {
    const std::complex<double> X = p.z[RotorModel::dof(n, 0)], Y = p.z[RotorModel::dof(n, 2)];
    md.shape[static_cast<std::size_t>(n - 1)] = {X, Y};
    for (std::complex<double> v : {X, Y})
      if (std::abs(v) > std::abs(ref)) ref = v;
    // With time as exp(i omega_d t): forward circle (X + iY)/2, backward (X - iY)/2.
    const std::complex<double> I(0.0, 1.0);
    forward += std::norm(0.5 * (X + I * Y));
    backward += std::norm(0.5 * (X - I * Y));
  }
  md.forward_share = forward + backward > 0.0 ? forward / (forward + backward) : 0.5;
  md.whirl = forward >= backward ? Whirl::Forward : Whirl::Backward;
  if (std::abs(ref) > 0.0)
    for (NodeShape& s : md.shape) {
      s.x /= ref;
      s.y /= ref;
    }
  return md;
}

// Dofs without mass and damping (their rows and columns of M, C and G all
// zero, e.g. the rotations of shaft sections without mass or disc) are
// algebraic: K_bb q_b = -K_br q_r. They are condensed out before the
// eigenproblem, so that they leave no infinite eigenvalues whose rounding
// noise could pass for modes, and their amplitudes come back by the same
// relation.
struct Condensed {
  RotorModel model;             // the remaining dofs (only the matrices are used)
  std::vector<int> kept, dropped;
  Eigen::MatrixXd back;         // q_dropped = back * q_kept
};

bool condense(const RotorModel& m, Condensed& c) {
  for (int i = 0; i < m.dofs; ++i) {
    bool inert = true;
    for (int j = 0; j < m.dofs && inert; ++j)
      for (const std::vector<double>* A : {&m.M, &m.C, &m.G})
        if (m.at(*A, i, j) != 0.0 || m.at(*A, j, i) != 0.0) inert = false;
    (inert ? c.dropped : c.kept).push_back(i);
  }
  if (c.dropped.empty() || c.kept.empty()) return false;
  const Eigen::Index r = static_cast<Eigen::Index>(c.kept.size());
  const Eigen::Index b = static_cast<Eigen::Index>(c.dropped.size());
  Eigen::MatrixXd Kbb(b, b), Kbr(b, r);
  for (Eigen::Index i = 0; i < b; ++i) {
    for (Eigen::Index j = 0; j < b; ++j) Kbb(i, j) = m.at(m.K, c.dropped[i], c.dropped[j]);
    for (Eigen::Index j = 0; j < r; ++j) Kbr(i, j) = m.at(m.K, c.dropped[i], c.kept[j]);
  }
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(Kbb);
  if (!lu.isInvertible()) return false;
  c.back = -lu.solve(Kbr);
  RotorModel& k = c.model;
  k.dofs = static_cast<int>(r);
  for (std::vector<double>* A : {&k.M, &k.K, &k.C, &k.G}) A->assign(static_cast<std::size_t>(r * r), 0.0);
  for (Eigen::Index i = 0; i < r; ++i)
    for (Eigen::Index j = 0; j < r; ++j) {
      const int fi = c.kept[i], fj = c.kept[j];
      k.at(k.M, int(i), int(j)) = m.at(m.M, fi, fj);
      k.at(k.C, int(i), int(j)) = m.at(m.C, fi, fj);
      k.at(k.G, int(i), int(j)) = m.at(m.G, fi, fj);
      double v = m.at(m.K, fi, fj);
      for (Eigen::Index l = 0; l < b; ++l) v += m.at(m.K, fi, c.dropped[l]) * c.back(l, j);
      k.at(k.K, int(i), int(j)) = v;
    }
  return true;
}

}  // namespace

ModeSet damped_modes(const RotorModel& model, int count, Solver solver, double reach_rad_s) {
  ModeSet out;
  if (count <= 0 || model.dofs == 0) return out;
  for (const std::vector<double>* A : {&model.M, &model.K, &model.C, &model.G})
    for (double v : *A)
      if (!std::isfinite(v)) throw std::runtime_error("the rotor's matrices hold a value that is not finite");
  Condensed cond;
  const bool condensed = condense(model, cond);
  const RotorModel& reduced = condensed ? cond.model : model;
  const eigen::ShiftInvert op(reduced, model.omega());
  const int N = 2 * reduced.dofs;
  const int nev = std::min(2 * count + 8, N - 2);
  if (nev < 1) return out;
  const bool full = solver == Solver::Dense || (solver == Solver::Automatic && N <= 2 * nev + 12);
  eigen::Window window = eigen::nearest(op, nev, count, reach_rad_s, full);
  std::vector<Eigenpair>& pairs = window.pairs;
  if (condensed)
    for (Eigenpair& p : pairs) {
      const Eigen::Index r = static_cast<Eigen::Index>(cond.kept.size());
      const Eigen::VectorXcd qr = p.z.head(r);
      Eigen::VectorXcd q(model.dofs);
      for (Eigen::Index i = 0; i < r; ++i) q[cond.kept[i]] = qr[i];
      const Eigen::VectorXd br = cond.back.lazyProduct(qr.real()), bi = cond.back.lazyProduct(qr.imag());
      for (std::size_t l = 0; l < cond.dropped.size(); ++l)
        q[cond.dropped[l]] = {br[Eigen::Index(l)], bi[Eigen::Index(l)]};
      p.z = std::move(q);
    }
  // Reported: every eigenvalue within the radius that the solver converged
  // closely (the others only rank the window).
  std::vector<std::complex<double>> lambdas;
  for (const Eigenpair& p : pairs) lambdas.push_back(p.lambda);
  const double radius = eigen::reported_radius(lambdas, count, reach_rad_s);
  out.window_rad_s = radius;
  for (const Eigenpair& p : pairs) {
    const double mag = std::abs(p.lambda);
    if (std::abs(p.lambda.imag()) <= 1e-9 * mag) {
      if (std::abs(p.lambda - eigen::kShift) <= radius) out.real_roots.push_back(p.lambda.real());
    } else if (p.lambda.imag() > 0.0) {
      out.modes.push_back(make_mode(model, p));
    }
  }
  std::stable_sort(out.modes.begin(), out.modes.end(),
                   [](const Mode& a, const Mode& b) { return a.omega_d < b.omega_d; });
  // The `count` lowest, and above them those within reach.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < out.modes.size(); ++i)
    if (i < static_cast<std::size_t>(count) || std::abs(out.modes[i].lambda - eigen::kShift) <= reach_rad_s)
      keep = i + 1;
  out.modes.resize(keep);
  std::stable_sort(out.real_roots.begin(), out.real_roots.end(),
                   [](double a, double b) { return std::abs(a) < std::abs(b); });
  return out;
}

}  // namespace zelbaros::dynamics
