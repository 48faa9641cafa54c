// damped_modes: the eigenvalues of the rotor-bearing system in state space.
//
// With z = (q, q') the equations M q'' + D q' + K q = 0, D = C + Omega G, read
//   A z = lambda B z,   A = [0 I; -K -D],   B = [I 0; 0 M].
// M may be singular (the housings of supports in series have no mass); the
// pencil then has infinite eigenvalues besides the finite ones. Dofs with
// neither mass nor damping are condensed out first (below); those with
// damping but no mass (the housings) stay, of first order. Both solvers
// work on the shift-inverted operator
//   T = (A - s B)^-1 B,   eigenvalues mu = 1 / (lambda - s),
// on which the infinite eigenvalues become mu = 0 and the lowest modes the
// largest mu. Applying T needs one solve with the dynamic stiffness at the
// real shift s:
//   (K + s D + s^2 M) w1 = -M x2 - (D + s M) x1,   w2 = x1 + s w1.
// The shift is a little below zero so that a free rotor (K singular) is
// solved as well. Small systems: T formed in full and solved densely; larger
// ones: block Arnoldi iteration on T for the same eigenvalues, those nearest
// the shift first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <Eigen/Dense>
#include <Eigen/Sparse>

#include "dynamics/dynamics.hpp"

namespace zelbaros::dynamics {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kShift = -1.0;  // [1/s]
// The infinite eigenvalues of dofs without mass come out of T as rounding
// noise around mu = 0: anything below this fraction of the largest mu, a mode
// 10^9 times faster than the lowest, is taken for one of them.
constexpr double kInfinite = 1e-9;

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

// T = (A - s B)^-1 B, applied to a vector.
class ShiftInvert {
 public:
  using Scalar = double;

  ShiftInvert(const RotorModel& m, double omega) : n_(m.dofs) {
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

  Eigen::Index rows() const { return 2 * n_; }
  Eigen::Index cols() const { return 2 * n_; }

  void perform_op(const double* x_in, double* y_out) const {
    Eigen::Map<const Eigen::VectorXd> x1(x_in, n_), x2(x_in + n_, n_);
    Eigen::Map<Eigen::VectorXd> w1(y_out, n_), w2(y_out + n_, n_);
    rhs_.noalias() = -(M_ * x2);
    rhs_.noalias() -= DsM_ * x1;
    w1 = lu_.solve(rhs_);
    w2 = x1 + kShift * w1;
  }

 private:
  Eigen::Index n_;
  Sparse M_, D_, DsM_;
  Eigen::SparseLU<Sparse> lu_;
  mutable Eigen::VectorXd rhs_;
};

struct Eigenpair {
  std::complex<double> lambda;
  Eigen::VectorXcd z;
};

// The `nev` eigenvalues of T of largest modulus, dense.
std::vector<Eigenpair> dense(const ShiftInvert& op, int nev) {
  const Eigen::Index N = op.rows();
  Eigen::MatrixXd T(N, N);
  Eigen::VectorXd e = Eigen::VectorXd::Zero(N);
  for (Eigen::Index j = 0; j < N; ++j) {
    e[j] = 1.0;
    op.perform_op(e.data(), T.col(j).data());
    e[j] = 0.0;
  }
  Eigen::EigenSolver<Eigen::MatrixXd> es(T, true);
  if (es.info() != Eigen::Success) throw std::runtime_error("the eigensolver did not converge");
  std::vector<Eigen::Index> order(static_cast<std::size_t>(N));
  for (Eigen::Index i = 0; i < N; ++i) order[static_cast<std::size_t>(i)] = i;
  const Eigen::VectorXcd mu = es.eigenvalues();
  std::stable_sort(order.begin(), order.end(),
                   [&](Eigen::Index a, Eigen::Index b) { return std::abs(mu[a]) > std::abs(mu[b]); });
  std::vector<Eigenpair> out;
  const Eigen::MatrixXcd vectors = es.eigenvectors();
  const double top = N > 0 ? std::abs(mu[order[0]]) : 0.0;
  for (int k = 0; k < nev && k < N; ++k) {
    const Eigen::Index i = order[static_cast<std::size_t>(k)];
    if (std::abs(mu[i]) <= kInfinite * top) break;
    out.push_back({kShift + 1.0 / mu[i], vectors.col(i)});
  }
  return out;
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

// The eigenpairs of those of the nev largest mu that damped_modes returns:
// positive damped frequency, the `count` lowest of it.
std::vector<std::size_t> chosen(const std::vector<std::complex<double>>& lambda, int count) {
  std::vector<std::size_t> idx;
  for (std::size_t i = 0; i < lambda.size(); ++i)
    if (lambda[i].imag() > 1e-9 * std::abs(lambda[i])) idx.push_back(i);
  std::stable_sort(idx.begin(), idx.end(),
                   [&](std::size_t a, std::size_t b) { return lambda[a].imag() < lambda[b].imag(); });
  if (idx.size() > static_cast<std::size_t>(count)) idx.resize(static_cast<std::size_t>(count));
  return idx;
}

// Block Arnoldi iteration with blocks of two: the plane symmetry of a rotor
// on isotropic supports makes every eigenvalue double at rest, which a
// single Krylov sequence cannot see twice. The basis V grows by T applied to
// its last block, orthogonalized twice against all of V; the Ritz values of
// Vt T V converge first to the largest mu, the lowest modes. It grows until
// the Ritz pairs of the modes returned have residuals |T x - mu x| below
// 1e-10 |mu_1| and the other of the `nev` largest below 1e-6 |mu_1|, enough
// to rank them (or until V spans everything, when they are exact).
std::vector<Eigenpair> block_arnoldi(const ShiftInvert& op, int nev, int count) {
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
    while (!(after > 1e-10 * before) && cols < N) {  // breakdown: take a fresh direction
      fill_start(w, seed++);
      orthogonalize(w);
      after = w.norm() / std::max(before, 1.0) > 1e-10 ? w.norm() : 0.0;
    }
    V.col(cols) = w / after;
    op.perform_op(V.col(cols).data(), Z.col(cols).data());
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
    std::vector<Eigen::Index> order(static_cast<std::size_t>(cols));
    for (Eigen::Index i = 0; i < cols; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](Eigen::Index a, Eigen::Index b) {
      return std::abs(mu[a]) > std::abs(mu[b]);
    });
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
    for (std::size_t j : chosen(lambda, count)) tol[j] = 1e-10 * top;
    bool converged = true;
    std::vector<Eigenpair> out;
    for (int j = 0; j < k; ++j) {
      const Complex u = mu[order[static_cast<std::size_t>(j)]];
      // T x - mu x with x = Xr + i Xi.
      const Eigen::VectorXd rr = Tr.col(j) - u.real() * Xr.col(j) + u.imag() * Xi.col(j);
      const Eigen::VectorXd ri = Ti.col(j) - u.real() * Xi.col(j) - u.imag() * Xr.col(j);
      const double xn = std::sqrt(Xr.col(j).squaredNorm() + Xi.col(j).squaredNorm());
      if (std::sqrt(rr.squaredNorm() + ri.squaredNorm()) > tol[static_cast<std::size_t>(j)] * xn)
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

ModeSet damped_modes(const RotorModel& model, double speed_rpm, int count, Solver solver) {
  ModeSet out;
  if (count <= 0 || model.dofs == 0) return out;
  const double omega = speed_rpm * kPi / 30.0;
  Condensed cond;
  const bool condensed = condense(model, cond);
  const RotorModel& reduced = condensed ? cond.model : model;
  ShiftInvert op(reduced, omega);
  const int N = 2 * reduced.dofs;
  const int nev = std::min(2 * count + 8, N - 2);
  if (nev < 1) return out;
  const bool full = solver == Solver::Dense || (solver == Solver::Automatic && N <= 2 * nev + 12);
  std::vector<Eigenpair> pairs = full ? dense(op, nev) : block_arnoldi(op, nev, count);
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
  for (const Eigenpair& p : pairs) {
    const double mag = std::abs(p.lambda);
    if (std::abs(p.lambda.imag()) <= 1e-9 * mag) {
      out.overdamped.push_back(p.lambda.real());
    } else if (p.lambda.imag() > 0.0) {
      out.modes.push_back(make_mode(model, p));
    }
  }
  std::stable_sort(out.modes.begin(), out.modes.end(),
                   [](const Mode& a, const Mode& b) { return a.omega_d < b.omega_d; });
  if (out.modes.size() > static_cast<std::size_t>(count)) out.modes.resize(static_cast<std::size_t>(count));
  std::stable_sort(out.overdamped.begin(), out.overdamped.end(),
                   [](double a, double b) { return std::abs(a) < std::abs(b); });
  return out;
}

}  // namespace zelbaros::dynamics
