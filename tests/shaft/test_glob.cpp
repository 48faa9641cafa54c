// Whole-shaft solution glob (with boundary, wektor and obc) against a dense
// solve of the same model, and the physical checks of the solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shaft/shaft.hpp"
#include "tests/support/ending.hpp"
#include "tests/support/dense_solve.hpp"

namespace {

using namespace zelbaros::test_support;

using zelbaros::common::IMat;
using zelbaros::common::IVec;
using zelbaros::common::Mat;
using zelbaros::common::Vec;

struct Load {
  int dof;
  double value;
};

// A shaft case as the driver hands it over.
struct Case {
  const char* name;
  int IBELKA;
  std::vector<double> L, D, d;  // per element; the same diameters for weight and stiffness
  std::vector<int> NWP;         // support nodes, ascending
  std::vector<double> UG;       // per constrained DOF (x, y of each support); empty: all zero
  std::vector<Load> loads;
};

// The arrays of one case and the work storage of glob.
struct Model {
  int IBELKA, NE, NQ, NDOF, NP2, NFREE;
  double E = 2.1e11, RO = 7850.0, NU = 0.3;
  IMat NW;
  IVec NKQ, NOK;
  Vec L, DZM, DWM, DZB, DWB, QQ, UG;
  Vec DISP, RE, POMF, F;
  Mat K, POM;

  explicit Model(const Case& c)
      : IBELKA(c.IBELKA), NE(int(c.L.size())), NQ(int(c.loads.size())), NDOF(4 * (NE + 1)),
        NP2(2 * int(c.NWP.size())), NFREE(NDOF - NP2), NW(NE, 2), NKQ(NQ), NOK(NP2), L(NE),
        DZM(NE), DWM(NE), DZB(NE), DWB(NE), QQ(NQ), UG(NP2), DISP(NDOF), RE(NP2), POMF(NP2),
        F(NDOF), K(NDOF, 8), POM(NP2, NDOF) {
    for (int e = 1; e <= NE; ++e) {
      NW(e, 1) = e;
      NW(e, 2) = e + 1;
      L(e) = c.L[e - 1];
      DZM(e) = DZB(e) = c.D[e - 1];
      DWM(e) = DWB(e) = c.d[e - 1];
    }
    for (int s = 1; s <= NP2 / 2; ++s) {
      NOK(2 * s - 1) = 4 * (c.NWP[s - 1] - 1) + 1;
      NOK(2 * s) = 4 * (c.NWP[s - 1] - 1) + 3;
    }
    for (int j = 1; j <= NP2; ++j) UG(j) = c.UG.empty() ? 0.0 : c.UG[j - 1];
    for (int i = 1; i <= NQ; ++i) {
      NKQ(i) = c.loads[i - 1].dof;
      QQ(i) = c.loads[i - 1].value;
    }
  }

  void solve() {
    zelbaros::shaft::glob(IBELKA, NE, NQ, NDOF, NP2, NW, NKQ, NOK, L, DZM, DWM, DZB, DWB, QQ, E, RO, NU,
                UG, DISP, RE, K, POM, POMF, F);
  }

  void element(int e, zelbaros::shaft::KE8& KE, zelbaros::shaft::ID8& IDOF) const {
    if (IBELKA == 1)
      zelbaros::shaft::sbeamt(e, NW, DZB, DWB, L, E, NU, KE, IDOF, NE);
    else
      zelbaros::shaft::sbeam(e, NW, DZB, DWB, L, E, KE, IDOF, NE);
  }

  // The full stiffness matrix, 0-based, from the same element matrices.
  Dense dense() const {
    Dense A(NDOF, std::vector<double>(NDOF, 0.0));
    zelbaros::shaft::KE8 KE;
    zelbaros::shaft::ID8 IDOF;
    for (int e = 1; e <= NE; ++e) {
      element(e, KE, IDOF);
      for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 8; ++j) A[IDOF(i) - 1][IDOF(j) - 1] += KE(i, j);
    }
    return A;
  }

  // The band as assembled, before any support is removed.
  void assemble_band() {
    for (int m = 1; m <= 8; ++m)
      for (int i = 1; i <= NDOF; ++i) K(i, m) = 0.0;
    zelbaros::shaft::KE8 KE;
    zelbaros::shaft::ID8 IDOF;
    for (int e = 1; e <= NE; ++e) {
      element(e, KE, IDOF);
      for (int i = 1; i <= 8; ++i)
        for (int j = i; j <= 8; ++j) K(IDOF(i), j - i + 1) += KE(i, j);
    }
  }

  // Nodal loads in natural order, 0-based.
  std::vector<double> loads() const {
    Vec G(NDOF);
    zelbaros::shaft::obc(NE, NDOF, NW, L, DZM, DWM, RO, NQ, NKQ, QQ, G);
    return std::vector<double>(G.data(), G.data() + NDOF);
  }

  // DOF numbers in partitioned order: free ascending, then NOK.
  std::vector<int> partitioned() const {
    std::vector<int> order;
    for (int i = 1; i <= NDOF; ++i)
      if (std::find(NOK.data(), NOK.data() + NP2, i) == NOK.data() + NP2) order.push_back(i);
    for (int j = 1; j <= NP2; ++j) order.push_back(NOK(j));
    return order;
  }
};

// Dense reference: u (natural order, 0-based) and the reactions.
struct Reference {
  std::vector<double> u, RE;
};

Reference dense_solution(const Model& m) {
  const Dense A = m.dense();
  const std::vector<double> F = m.loads();
  const std::vector<int> order = m.partitioned();
  Reference r;
  r.u.assign(m.NDOF, 0.0);
  for (int j = 1; j <= m.NP2; ++j) r.u[m.NOK(j) - 1] = m.UG(j);
  const int n = m.NFREE;
  Dense S(n, std::vector<double>(n));
  std::vector<double> b(n);
  for (int a = 0; a < n; ++a) {
    const int ra = order[a] - 1;
    b[a] = F[ra];
    for (int j = 1; j <= m.NP2; ++j) b[a] -= A[ra][m.NOK(j) - 1] * m.UG(j);
    for (int c = 0; c < n; ++c) S[a][c] = A[ra][order[c] - 1];
  }
  const std::vector<double> x = dense_solve(S, b);
  for (int a = 0; a < n; ++a) r.u[order[a] - 1] = x[a];
  for (int j = 1; j <= m.NP2; ++j) {
    const int row = m.NOK(j) - 1;
    double s = -F[row];
    for (int c = 0; c < m.NDOF; ++c) s += A[row][c] * r.u[c];
    r.RE.push_back(s);
  }
  return r;
}

double max_abs(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s = std::max(s, std::fabs(x));
  return s;
}

std::vector<double> repeat(int n, double v) { return std::vector<double>(n, v); }

const Case kCases[] = {
    {"BernoulliEndSupportsWeightOnly", 0, repeat(4, 0.25), repeat(4, 0.06), repeat(4, 0.0), {1, 5}, {}, {}},
    {"TimoshenkoEndSupportsImposed", 1, {0.1, 0.2, 0.15, 0.2, 0.1}, {0.08, 0.12, 0.14, 0.12, 0.08},
     {0.0, 0.04, 0.05, 0.04, 0.0}, {1, 6}, {1e-5, -2e-5, -3e-5, 4e-5},
     {{11, -2000.0}, {16, 150.0}, {5, 500.0}}},
    {"BernoulliThreeSupportsOverhangs", 0, {0.1, 0.3, 0.2, 0.25, 0.3, 0.2, 0.2, 0.3, 0.12},
     {0.05, 0.07, 0.09, 0.1, 0.1, 0.09, 0.09, 0.07, 0.05}, repeat(9, 0.0), {2, 5, 8},
     {2e-6, -5e-6, -1e-6, -8e-6, 0.0, -3e-6},
     {{3, -300.0}, {23, 1200.0}, {27, -800.0}, {2, 40.0}, {37, 300.0}, {39, -250.0}, {40, -60.0}}},
    {"TimoshenkoFourSupports", 1, {0.1, 0.1, 0.05, 0.05, 0.1, 0.1, 0.08, 0.08},
     {0.1, 0.1, 0.12, 0.12, 0.1, 0.1, 0.09, 0.09}, repeat(8, 0.03), {1, 3, 6, 9},
     {0.0, -1e-5, 1e-6, -1.2e-5, 0.0, -9e-6, 2e-6, 0.0}, {{19, -5000.0}, {13, 700.0}, {22, 90.0}}},
    {"AdjacentSupports", 0, repeat(4, 0.2), repeat(4, 0.07), repeat(4, 0.0), {1, 2, 3},
     {0.0, 1e-6, 0.0, -2e-6, 3e-6, 0.0}, {{19, -100.0}, {17, 50.0}}},
    {"SingleElement", 1, {0.4}, {0.1}, {0.0}, {1, 2}, {}, {}},
};

class GlobCase : public ::testing::TestWithParam<Case> {};

// boundary keeps the full rows of the supported DOFs and leaves exactly the
// band of the free-DOF matrix; wektor puts a vector in the same order.
TEST_P(GlobCase, BoundaryAndWektorMatchDensePartition) {
  Model m(GetParam());
  const Dense A = m.dense();
  const std::vector<int> order = m.partitioned();
  m.assemble_band();  // POM starts zero, as glob leaves it before boundary
  zelbaros::shaft::boundary(m.K, m.NDOF, m.NP2, m.NOK, m.POM, m.POMF);
  for (int i = 1; i <= m.NFREE; ++i)
    for (int b = 1; b <= 8; ++b) {
      const int c = i + b - 1;
      const double want = c <= m.NFREE ? A[order[i - 1] - 1][order[c - 1] - 1] : 0.0;
      EXPECT_EQ(m.K(i, b), want) << "row " << i << " band " << b;
    }
  for (int j = 1; j <= m.NP2; ++j)
    for (int c = 1; c <= m.NDOF; ++c)
      EXPECT_EQ(m.POM(j, c), A[m.NOK(j) - 1][order[c - 1] - 1]) << "POM " << j << "," << c;

  Vec V(m.NDOF);
  for (int i = 1; i <= m.NDOF; ++i) V(i) = i;
  zelbaros::shaft::wektor(V, m.NDOF, m.NP2, m.NOK);
  for (int i = 1; i <= m.NDOF; ++i) EXPECT_EQ(V(i), order[i - 1]);
}

TEST_P(GlobCase, MatchesDenseSolve) {
  Model m(GetParam());
  m.solve();
  const Reference ref = dense_solution(m);
  const std::vector<int> order = m.partitioned();
  const double uscale = max_abs(ref.u);
  const double rscale = std::max(max_abs(ref.RE), max_abs(m.loads()));
  for (int i = 1; i <= m.NFREE; ++i)
    EXPECT_NEAR(m.DISP(i), ref.u[order[i - 1] - 1], 1e-12 * uscale) << "free " << i;
  for (int j = 1; j <= m.NP2; ++j) {
    EXPECT_EQ(m.DISP(m.NFREE + j), m.UG(j));
    EXPECT_NEAR(m.RE(j), ref.RE[j - 1], 1e-12 * rscale) << "RE " << j;
  }
}

// The reactions carry all nodal forces: sum over supports of RE(x) and RE(y)
// is minus the sum of the x and y forces of the load vector.
TEST_P(GlobCase, ReactionsBalanceLoads) {
  Model m(GetParam());
  m.solve();
  const std::vector<double> F = m.loads();
  for (int dir = 0; dir <= 1; ++dir) {
    double loads = 0.0, reactions = 0.0, scale = 1.0;
    for (int n = 1; n <= m.NE + 1; ++n) {
      loads += F[4 * n - 4 + 2 * dir];
      scale += std::fabs(F[4 * n - 4 + 2 * dir]);
    }
    for (int s = 1; s <= m.NP2 / 2; ++s) reactions += m.RE(2 * s - 1 + dir);
    EXPECT_NEAR(reactions, -loads, 1e-9 * scale) << (dir == 0 ? "x" : "y");
  }
}

// The same amount added to all x and all y support displacements moves the
// shaft as a whole: reactions and rotations stay, displacements follow.
TEST_P(GlobCase, RigidTranslationOfSupports) {
  Model m(GetParam());
  m.solve();
  std::vector<double> disp(m.DISP.data(), m.DISP.data() + m.NDOF);
  std::vector<double> re(m.RE.data(), m.RE.data() + m.NP2);
  const double dx = 3e-5, dy = -7e-5;
  for (int s = 1; s <= m.NP2 / 2; ++s) {
    m.UG(2 * s - 1) += dx;
    m.UG(2 * s) += dy;
  }
  m.solve();
  const std::vector<int> order = m.partitioned();
  const double rscale = 1.0 + max_abs(re) + max_abs(m.loads());
  for (int j = 1; j <= m.NP2; ++j) EXPECT_NEAR(m.RE(j), re[j - 1], 1e-9 * rscale) << j;
  for (int i = 1; i <= m.NDOF; ++i) {
    const int kind = (order[i - 1] - 1) % 4;  // 0 x, 1 x rotation, 2 y, 3 y rotation
    const double shift = kind == 0 ? dx : kind == 2 ? dy : 0.0;
    EXPECT_NEAR(m.DISP(i), disp[i - 1] + shift, 1e-9 * (1e-4 + max_abs(disp))) << i;
  }
}

// A force on a supported DOF goes straight into that support.
TEST_P(GlobCase, LoadOnSupportedDof) {
  const Case c = GetParam();
  Model base(c);
  base.solve();
  Case loaded = c;
  const double P = -1234.5;
  loaded.loads.push_back({4 * (c.NWP.back() - 1) + 3, P});
  Model m(loaded);
  m.solve();
  for (int i = 1; i <= m.NDOF; ++i) EXPECT_EQ(m.DISP(i), base.DISP(i)) << i;
  for (int j = 1; j <= m.NP2; ++j) {
    const double want = j == m.NP2 ? base.RE(j) - P : base.RE(j);
    EXPECT_NEAR(m.RE(j), want, 1e-12 * (std::fabs(want) + std::fabs(P))) << j;
  }
}

// Nothing is carried over from what the work arrays held before.
TEST_P(GlobCase, IgnoresContentsOfWorkArrays) {
  Model clean(GetParam()), dirty(GetParam());
  clean.solve();
  const double junk = std::numeric_limits<double>::quiet_NaN();
  for (int i = 1; i <= dirty.NDOF; ++i) {
    dirty.DISP(i) = dirty.F(i) = junk;
    for (int m = 1; m <= 8; ++m) dirty.K(i, m) = 1e300;
    for (int j = 1; j <= dirty.NP2; ++j) dirty.POM(j, i) = junk;
  }
  for (int j = 1; j <= dirty.NP2; ++j) dirty.RE(j) = dirty.POMF(j) = junk;
  dirty.solve();
  for (int i = 1; i <= clean.NDOF; ++i) EXPECT_EQ(dirty.DISP(i), clean.DISP(i));
  for (int j = 1; j <= clean.NP2; ++j) EXPECT_EQ(dirty.RE(j), clean.RE(j));
}

INSTANTIATE_TEST_SUITE_P(Shaft, GlobCase, ::testing::ValuesIn(kCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

// boundary on a band with no structural zeros (every entry within 7 of the
// diagonal non-zero and distinct) for sets of removed DOFs at the ends,
// adjacent to one another, and far apart.
TEST(Boundary, FullBandMatchesDensePartition) {
  const int N = 20;
  const std::vector<std::vector<int>> sets = {
      {1, 3}, {19, 20}, {1, 2, 3, 4}, {5, 6, 13, 20}, {2, 9, 10, 11, 12, 18}, {8, 16}};
  for (const auto& nok : sets) {
    const int NP2 = int(nok.size()), NFREE = N - NP2;
    Dense A(N, std::vector<double>(N, 0.0));
    Mat K(N, 8), POM(NP2, N);
    Vec POMF(NP2);
    IVec NOK(NP2);
    for (int j = 1; j <= NP2; ++j) NOK(j) = nok[j - 1];
    for (int i = 1; i <= N; ++i)
      for (int m = 1; m <= 8 && i + m - 1 <= N; ++m)
        K(i, m) = A[i - 1][i + m - 2] = A[i + m - 2][i - 1] = 100.0 * i + m;
    std::vector<int> order;
    for (int i = 1; i <= N; ++i)
      if (std::find(nok.begin(), nok.end(), i) == nok.end()) order.push_back(i);
    order.insert(order.end(), nok.begin(), nok.end());

    zelbaros::shaft::boundary(K, N, NP2, NOK, POM, POMF);
    for (int i = 1; i <= NFREE; ++i)
      for (int b = 1; b <= 8; ++b) {
        const int c = i + b - 1;
        const double want = c <= NFREE ? A[order[i - 1] - 1][order[c - 1] - 1] : 0.0;
        EXPECT_EQ(K(i, b), want) << "NOK set " << NOK(1) << ".., row " << i << " band " << b;
      }
    for (int j = 1; j <= NP2; ++j)
      for (int c = 1; c <= N; ++c)
        EXPECT_EQ(POM(j, c), A[NOK(j) - 1][order[c - 1] - 1]) << "POM " << j << "," << c;
  }
}

// One element on two supports under its own weight: half the weight on each
// support, end slopes -/+ W L^2/(16 E I), for both element types.
TEST(Glob, SingleElementUnderWeight) {
  const double D = 0.1, d = 0.02, Lx = 0.45;
  for (int IBELKA : {0, 1}) {
    Model m({"", IBELKA, {Lx}, {D}, {d}, {1, 2}, {}, {}});
    m.solve();
    const std::vector<double> F = m.loads();
    const double W = -(F[2] + F[6]);
    const double pi = IBELKA == 1 ? 3.141590118408203 : 3.1415927410125732;
    const double I = ((D * D) * (D * D) - (d * d) * (d * d)) * pi * 0.015625;
    const double slope = W * Lx * Lx / (16.0 * m.E * I);
    ASSERT_EQ(m.NFREE, 4);  // x and y rotations of nodes 1 and 2
    EXPECT_NEAR(m.RE(2), W / 2, 1e-12 * W);
    EXPECT_NEAR(m.RE(4), W / 2, 1e-12 * W);
    EXPECT_NEAR(m.RE(1), 0.0, 1e-12 * W);
    EXPECT_NEAR(m.RE(3), 0.0, 1e-12 * W);
    EXPECT_NEAR(m.DISP(2), -slope, 1e-12 * slope) << IBELKA;
    EXPECT_NEAR(m.DISP(4), slope, 1e-12 * slope) << IBELKA;
    EXPECT_EQ(m.DISP(1), 0.0);
    EXPECT_EQ(m.DISP(3), 0.0);
  }
}

// A singular model (no stiffness at all) stops the run through the solver.
TEST(Glob, SingularModelStopsRun) {
  Model m({"", 0, repeat(3, 0.2), repeat(3, 0.05), repeat(3, 0.05), {1, 4}, {}, {{7, -10.0}}});
  EXPECT_EQ(ending_of([&] { m.solve(); }), stopped(zelbaros::StopKind::ZeroPivot));
}

// obc: the weight of every element plus the concentrated loads, natural order.
TEST(Obc, WeightsAndConcentratedLoads) {
  Model m({"", 0, {0.3, 0.5}, {0.1, 0.08}, {0.0, 0.02}, {1, 3}, {}, {{6, 10.0}, {7, -20.0}, {7, 5.0}}});
  const std::vector<double> F = m.loads();
  zelbaros::shaft::FE8 FE1, FE2;
  zelbaros::shaft::ID8 IDOF;
  zelbaros::shaft::force(1, m.NW, m.L, m.DZM, m.DWM, m.RO, FE1, IDOF, m.NE);
  zelbaros::shaft::force(2, m.NW, m.L, m.DZM, m.DWM, m.RO, FE2, IDOF, m.NE);
  std::vector<double> want(12, 0.0);
  for (int k = 0; k < 8; ++k) want[k] += FE1.a[k];
  for (int k = 0; k < 8; ++k) want[4 + k] += FE2.a[k];
  want[5] += 10.0;
  want[6] += -20.0;
  want[6] += 5.0;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(F[i], want[i]) << i + 1;
}

}  // namespace
