// eigen_solvers: the eigenpairs of a rotor model nearest the shift, dense or
// by block Arnoldi iteration on the shift-inverted operator.
#include "dynamics/eigen_solvers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace zelbaros::dynamics::eigen {

namespace {

// The infinite eigenvalues of dofs without mass come out of T as rounding
// noise around mu = 0: anything below this fraction of the largest mu, a mode
// 10^9 times faster than the lowest, is taken for one of them.
constexpr double kInfinite = 1e-9;
// A breakdown of the Arnoldi iteration (the new direction lies in the space
// already spanned) is cured by a fresh pseudo-random direction; when so many
// in a row fail too, the operator's values are out of range.
constexpr int kFreshTries = 8;

using Sparse = Eigen::SparseMatrix<double>;

Sparse sparse(const RotorModel& m, const std::vector<double>& A, double factor = 1.0) {
  std::vector<Eigen::Triplet<double>> t;
  for (int i = 0; i < m.dofs; ++i)
    for (int j = 0; j < m.dofs; ++j) {
      const double v = m.at(A, i, j);
      if (v != 0.0) t.emplace_back(i, j, factor * v);
    }
  Sparse s(m.dofs, m.dofs);
  s.setFromTriplets(t.begin(), t.end());
  return s;
}

// Indices 0..n-1 by decreasing |mu|.
std::vector<Eigen::Index> by_size(const Eigen::VectorXcd& mu) {
  std::vector<Eigen::Index> order(static_cast<std::size_t>(mu.size()));
  for (Eigen::Index i = 0; i < mu.size(); ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](Eigen::Index a, Eigen::Index b) { return std::abs(mu[a]) > std::abs(mu[b]); });
  return order;
}

// The `nev` eigenvalues of T of largest modulus and every one with |mu| of
// at least 1/reach, dense.
Window dense(const ShiftInvert& op, int nev, double reach) {
  const Eigen::Index N = op.rows();
  Eigen::MatrixXd T(N, N);
  Eigen::VectorXd e = Eigen::VectorXd::Zero(N);
  for (Eigen::Index j = 0; j < N; ++j) {
    e[j] = 1.0;
    op.perform_op(e.data(), T.col(j).data());
    e[j] = 0.0;
  }
  if (!T.allFinite()) throw std::runtime_error("the rotor's matrices hold values out of range");
  Eigen::EigenSolver<Eigen::MatrixXd> es(T, true);
  if (es.info() != Eigen::Success) throw std::runtime_error("the eigensolver did not converge");
  const Eigen::VectorXcd mu = es.eigenvalues();
  const std::vector<Eigen::Index> order = by_size(mu);
  Window w;
  w.radius = std::numeric_limits<double>::infinity();
  const Eigen::MatrixXcd vectors = es.eigenvectors();
  const double top = N > 0 ? std::abs(mu[order[0]]) : 0.0;
  for (Eigen::Index k = 0; k < N; ++k) {
    const Eigen::Index i = order[static_cast<std::size_t>(k)];
    if (std::abs(mu[i]) <= kInfinite * top) break;
    if (k >= nev && std::abs(mu[i]) * reach < 1.0) {
      w.radius = 1.0 / std::abs(mu[i]);
      break;
    }
    w.pairs.push_back({kShift + 1.0 / mu[i], vectors.col(i)});
  }
  return w;
}

// A pseudo-random vector of a fixed sequence (the same on every machine).
void fill_start(Eigen::Ref<Eigen::VectorXd> v, std::uint64_t seed) {
  std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (Eigen::Index i = 0; i < v.size(); ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    v[i] = static_cast<double>(x >> 11) / 9007199254740992.0 - 0.5;
  }
}

// The eigenpairs that damped_modes reports closely: every one within the
// reported radius of the shift (reported_radius).
std::vector<std::size_t> chosen(const std::vector<std::complex<double>>& lambda, int count,
                                double reach) {
  const double r = reported_radius(lambda, count, reach);
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < lambda.size(); ++i)
    if (std::abs(lambda[i] - kShift) <= r) out.push_back(i);
  return out;
}

// Block Arnoldi iteration with blocks of two: the plane symmetry of a rotor
// on isotropic supports makes every eigenvalue double at rest, which a
// single Krylov sequence cannot see twice. The basis V grows by T applied to
// its last block, orthogonalized twice against all of V; the Ritz values of
// Vt T V converge first to the largest mu, the lowest modes. It grows until
// the Ritz pairs of the modes chosen have residuals |T x - mu x| below
// 1e-10 |mu_1| and the other of the `nev` largest below 1e-6 |mu_1|, enough
// to rank them (or until V spans everything, when they are exact). Every
// step is bounded: the basis grows by a column a step up to the operator's
// size, and a breakdown gets kFreshTries fresh directions at most.
std::vector<Eigenpair> block_arnoldi(const ShiftInvert& op, int nev, int count, double reach) {
  using Complex = std::complex<double>;
  const Eigen::Index N = op.rows();
  Eigen::Index m = std::min<Eigen::Index>(N, nev + 16);
  Eigen::MatrixXd V(N, std::min(N, 2 * m)), Z(N, V.cols());
  Eigen::Index cols = 0;
  std::uint64_t seed = 1;
  auto orthogonalize = [&](Eigen::VectorXd& w) {
    for (int pass = 0; pass < 2; ++pass) w -= V.leftCols(cols) * (V.leftCols(cols).transpose() * w);
  };
  auto add_column = [&](Eigen::VectorXd w) {
    const double before = w.norm();
    orthogonalize(w);
    double after = w.norm();
    for (int tries = 0; !(after > 1e-10 * before); ++tries) {  // breakdown: take a fresh direction
      if (tries == kFreshTries)
        throw std::runtime_error(
            "the eigen-solver broke down (the Arnoldi iteration found no fresh direction): the "
            "rotor's matrices hold values out of range");
      fill_start(w, seed++);
      orthogonalize(w);
      after = w.norm() / std::max(before, 1.0) > 1e-10 ? w.norm() : 0.0;
    }
    V.col(cols) = w / after;
    op.perform_op(V.col(cols).data(), Z.col(cols).data());
    if (!Z.col(cols).allFinite())
      throw std::runtime_error("the rotor's matrices hold values out of range");
    ++cols;
  };
  Eigen::VectorXd w(N);
  for (int k = 0; k < 2 && cols < N; ++k) {
    fill_start(w, seed++);
    add_column(w);
  }
  for (;;) {
    while (cols < m) add_column(Z.col(cols - 2));
    // Products by coefficients (lazyProduct): the blocked matrix product
    // splits its sums by the cache sizes of the machine, which would change
    // the last bits from one machine to another.
    const Eigen::MatrixXd H = V.leftCols(cols).transpose().lazyProduct(Z.leftCols(cols));
    Eigen::EigenSolver<Eigen::MatrixXd> es(H, true);
    if (es.info() != Eigen::Success) throw std::runtime_error("the eigensolver did not converge");
    const Eigen::VectorXcd mu = es.eigenvalues();
    const std::vector<Eigen::Index> order = by_size(mu);
    const double top = std::abs(mu[order[0]]);
    int k = 0;
    while (k < nev && k < cols && std::abs(mu[order[static_cast<std::size_t>(k)]]) > kInfinite * top) ++k;
    const Eigen::MatrixXcd Yall = es.eigenvectors();
    Eigen::MatrixXcd Y(cols, k);
    std::vector<Complex> lambda(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) {
      Y.col(j) = Yall.col(order[static_cast<std::size_t>(j)]);
      lambda[static_cast<std::size_t>(j)] = kShift + 1.0 / mu[order[static_cast<std::size_t>(j)]];
    }
    const Eigen::MatrixXd Yr = Y.real(), Yi = Y.imag();
    const Eigen::MatrixXd Xr = V.leftCols(cols).lazyProduct(Yr), Xi = V.leftCols(cols).lazyProduct(Yi);
    const Eigen::MatrixXd Tr = Z.leftCols(cols).lazyProduct(Yr), Ti = Z.leftCols(cols).lazyProduct(Yi);
    std::vector<double> tol(static_cast<std::size_t>(k), 1e-6 * top);
    for (std::size_t j : chosen(lambda, count, reach)) tol[j] = 1e-10 * top;
    bool converged = true;
    std::vector<Eigenpair> out;
    for (int j = 0; j < k; ++j) {
      const Complex u = mu[order[static_cast<std::size_t>(j)]];
      // T x - mu x with x = Xr + i Xi.
      const Eigen::VectorXd rr = Tr.col(j) - u.real() * Xr.col(j) + u.imag() * Xi.col(j);
      const Eigen::VectorXd ri = Ti.col(j) - u.real() * Xi.col(j) - u.imag() * Xr.col(j);
      const double xn = std::sqrt(Xr.col(j).squaredNorm() + Xi.col(j).squaredNorm());
      if (!(std::sqrt(rr.squaredNorm() + ri.squaredNorm()) <= tol[static_cast<std::size_t>(j)] * xn))
        converged = false;
      Eigen::VectorXcd x(N);
      x.real() = Xr.col(j);
      x.imag() = Xi.col(j);
      out.push_back({lambda[static_cast<std::size_t>(j)], std::move(x)});
    }
    if (converged || cols == N) return out;
    m = std::min(N, m + m / 2 + 2);
    if (m > V.cols()) {
      V.conservativeResize(N, std::min(N, 2 * m));
      Z.conservativeResize(N, V.cols());
    }
  }
}

}  // namespace

double reported_radius(const std::vector<std::complex<double>>& lambda, int count, double reach) {
  std::vector<std::size_t> idx;
  for (std::size_t i = 0; i < lambda.size(); ++i)
    if (lambda[i].imag() > 1e-9 * std::abs(lambda[i])) idx.push_back(i);
  std::stable_sort(idx.begin(), idx.end(),
                   [&](std::size_t a, std::size_t b) { return lambda[a].imag() < lambda[b].imag(); });
  double r = reach;
  for (std::size_t k = 0; k < idx.size() && k < static_cast<std::size_t>(count); ++k)
    r = std::max(r, std::abs(lambda[idx[k]] - kShift));
  return r;
}

ShiftInvert::ShiftInvert(const RotorModel& m, double omega) : n_(m.dofs) {
  M_ = sparse(m, m.M);
  D_ = sparse(m, m.C) + sparse(m, m.G, omega);
  const double s = kShift;
  const Sparse Kd = sparse(m, m.K) + s * D_ + (s * s) * M_;
  DsM_ = D_ + s * M_;
  lu_.compute(Kd);
  if (lu_.info() != Eigen::Success)
    throw std::runtime_error("the dynamic stiffness of the rotor is singular");
  rhs_.resize(n_);
}

void ShiftInvert::perform_op(const double* x_in, double* y_out) const {
  Eigen::Map<const Eigen::VectorXd> x1(x_in, n_), x2(x_in + n_, n_);
  Eigen::Map<Eigen::VectorXd> w1(y_out, n_), w2(y_out + n_, n_);
  rhs_.noalias() = -(M_ * x2);
  rhs_.noalias() -= DsM_ * x1;
  w1 = lu_.solve(rhs_);
  w2 = x1 + kShift * w1;
}

Window nearest(const ShiftInvert& op, int nev, int count, double reach, bool full) {
  if (full) return dense(op, nev, reach);
  // The window (every eigenvalue nearer the shift than the farthest found)
  // grows until that farthest one lies beyond `reach`, or it holds them all.
  const int N = static_cast<int>(op.rows());
  for (;;) {
    Window w;
    w.pairs = block_arnoldi(op, nev, count, reach);
    const bool all = nev >= N - 2 || static_cast<int>(w.pairs.size()) < nev;
    w.radius = all || w.pairs.empty() ? std::numeric_limits<double>::infinity()
                                      : std::abs(w.pairs.back().lambda - kShift);
    if (all || w.radius > reach) return w;
    nev = std::min(N - 2, 2 * nev);
  }
}

}  // namespace zelbaros::dynamics::eigen
