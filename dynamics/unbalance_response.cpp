// unbalance_response: the steady forced response to unbalance at the shaft
// speed Omega.
//
// An unbalance u = m e at angle Omega t + p (from x towards y; p taken modulo
// 360 degrees, so that a large angle keeps its digits) pulls its node
// with u Omega^2 (cos(Omega t + p), sin(Omega t + p)); with x(t) = Re(X
// exp(i Omega t)) the complex forces are Fx = u Omega^2 exp(i p), Fy = -i Fx,
// and the response solves
//   (K - Omega^2 M + i Omega (C + Omega G)) q = F.
// A node's orbit splits into a forward circle f = (X + iY)/2 and a backward
// one b = (X - iY)/2: the ellipse's semi-axes are |f| + |b| and ||f| - |b||.
#include <cmath>
#include <stdexcept>

#include <Eigen/Sparse>

#include "dynamics/dynamics.hpp"

namespace zelbaros::dynamics {

namespace {
constexpr double kPi = 3.14159265358979323846;
double degrees(std::complex<double> z) { return std::arg(z) * 180.0 / kPi; }
}  // namespace

std::vector<NodeResponse> unbalance_response(const RotorModel& m,
                                             const std::vector<Unbalance>& unbalances) {
  using cd = std::complex<double>;
  const double W = m.omega();
  const int n = m.dofs;
  Eigen::VectorXcd F = Eigen::VectorXcd::Zero(n);
  for (const Unbalance& u : unbalances) {
    if (u.node < 1 || u.node > m.nodes)
      throw std::invalid_argument("unbalance at node " + std::to_string(u.node) +
                                  ", not a node of the shaft");
    const cd fx = u.amount * W * W * std::polar(1.0, std::fmod(u.phase_deg, 360.0) * kPi / 180.0);
    F[RotorModel::dof(u.node, 0)] += fx;
    F[RotorModel::dof(u.node, 2)] += cd(0.0, -1.0) * fx;
  }
  // A force that is not finite has no response: the speed fails, never a
  // zero response.
  if (!F.allFinite())
    throw std::runtime_error("the unbalance force is not finite at " + std::to_string(m.speed_rpm) +
                             " rev/min");
  Eigen::VectorXcd q = Eigen::VectorXcd::Zero(n);
  if (F.norm() > 0.0) {
    std::vector<Eigen::Triplet<cd>> t;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const cd v(m.at(m.K, i, j) - W * W * m.at(m.M, i, j),
                   W * (m.at(m.C, i, j) + W * m.at(m.G, i, j)));
        if (v != 0.0) t.emplace_back(i, j, v);
      }
    Eigen::SparseMatrix<cd> Z(n, n);
    Z.setFromTriplets(t.begin(), t.end());
    Eigen::SparseLU<Eigen::SparseMatrix<cd>> lu(Z);
    if (lu.info() != Eigen::Success)
      throw std::runtime_error("the dynamic stiffness of the rotor is singular at " +
                               std::to_string(m.speed_rpm) + " rev/min");
    q = lu.solve(F);
    if (!q.allFinite())
      throw std::runtime_error("the unbalance response is not finite at " +
                               std::to_string(m.speed_rpm) + " rev/min");
  }
  std::vector<NodeResponse> out(static_cast<std::size_t>(m.nodes));
  const cd I(0.0, 1.0);
  for (int node = 1; node <= m.nodes; ++node) {
    const cd X = q[RotorModel::dof(node, 0)], Y = q[RotorModel::dof(node, 2)];
    const cd f = 0.5 * (X + I * Y), b = 0.5 * (X - I * Y);
    NodeResponse& r = out[static_cast<std::size_t>(node - 1)];
    r.node = node;
    r.x_amp = std::abs(X);
    r.x_phase_deg = degrees(X);
    r.y_amp = std::abs(Y);
    r.y_phase_deg = degrees(Y);
    r.major = std::abs(f) + std::abs(b);
    r.minor = std::abs(std::abs(f) - std::abs(b));
    r.phase_deg = degrees(f);
    r.forward = std::abs(f) >= std::abs(b);
  }
  return out;
}

}  // namespace zelbaros::dynamics
