// undamped_critical: the undamped critical speeds of a model: the speeds at
// which a synchronous forward circular whirl of the undamped rotor needs no
// force.
//
// For an isotropic model (the same stiffness and mass in both planes) a
// forward circular whirl at the spin speed Omega, x-plane dofs U cos(Omega t)
// and y-plane dofs U sin(Omega t), turns M q'' + Omega G q' + K q = 0 into the
// planar problem
//   K_x U = Omega^2 (M_x - G_xy) U,
// G_xy the gyroscopic block from the y-plane dofs into the x-plane rows: the
// polar inertia reduces the rotary inertia (a disc's Id becomes Id - Ip). With
// K_x = L L^T (Cholesky, positive definite on springy supports) the pencil is
// the symmetric matrix L^-1 (M_x - G_xy) L^-T, whose positive eigenvalues are
// 1 / Omega^2; those not positive are no synchronous forward mode (a disc
// with Ip above Id).
#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dynamics/dynamics.hpp"

namespace zelbaros::dynamics {

std::vector<double> undamped_critical_speeds(const RotorModel& m, int count) {
  const int n = 2 * m.nodes;
  if (m.dofs != 4 * m.nodes)
    throw std::invalid_argument("undamped critical speeds: a model with housings is not isotropic");
  // The x-plane dofs (x, rotation in the x plane) of every node; the y-plane
  // dof in the same place of the node is 2 further.
  auto x_dof = [](int i) { return 4 * (i / 2) + (i % 2); };
  Eigen::MatrixXd K(n, n), B(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      K(i, j) = m.at(m.K, x_dof(i), x_dof(j));
      B(i, j) = m.at(m.M, x_dof(i), x_dof(j)) - m.at(m.G, x_dof(i), x_dof(j) + 2);
    }
  // Round-off may leave B unsymmetric in its last bits.
  const Eigen::MatrixXd Bs = 0.5 * (B + B.transpose());
  const Eigen::LLT<Eigen::MatrixXd> llt(K);
  if (llt.info() != Eigen::Success)
    throw std::runtime_error("undamped critical speeds: the stiffness is not positive definite "
                             "(the supports do not hold the shaft)");
  const Eigen::MatrixXd L = llt.matrixL();
  const Eigen::MatrixXd A = L.triangularView<Eigen::Lower>().solve(
      L.triangularView<Eigen::Lower>().solve(Bs).transpose());
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(0.5 * (A + A.transpose()),
                                                          Eigen::EigenvaluesOnly);
  if (es.info() != Eigen::Success) throw std::runtime_error("undamped critical speeds: no convergence");
  const Eigen::VectorXd& mu = es.eigenvalues();  // ascending
  const double biggest = mu.cwiseAbs().maxCoeff();
  std::vector<double> rpm;
  for (int k = n - 1; k >= 0 && static_cast<int>(rpm.size()) < count; --k) {
    if (!(mu(k) > 1e-12 * biggest)) break;
    rpm.push_back(60.0 / (2.0 * 3.14159265358979323846 * std::sqrt(mu(k))));
  }
  return rpm;
}

}  // namespace zelbaros::dynamics
