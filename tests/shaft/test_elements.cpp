// Beam element matrices (sbeam, sbeamt) and the element weight load (force).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shaft/shaft.hpp"

namespace {

using zelbaros::shaft::FE8;
using zelbaros::shaft::ID8;
using zelbaros::shaft::KE8;

// The values of pi as each routine stores them.
constexpr double kPiBernoulli = 3.1415927410125732;
constexpr double kPiTimoshenko = 3.141590118408203;
constexpr double kPiWeight = 3.1414999961853027;
// EXPECT_EQ compares the expected weight load bit for bit, so these constants must be exactly the
// values the routines use, not the true pi or g.
constexpr double kG = 9.8100004196167;

// One element between nodes NA and NA + 1, given as element IEL of a chain.
struct OneElement {
  int NE;
  zelbaros::common::IMat NW;
  zelbaros::common::Vec DZB, DWB, L;
  // Builds a chain of iel identical elements, element e joining nodes e and e+1, so element iel is
  // the one under test; the arrays are sized iel and indexed from 1.
  OneElement(int iel, double D, double d, double len) : NE(iel), NW(iel, 2), DZB(iel), DWB(iel), L(iel) {
    for (int e = 1; e <= NE; ++e) {
      NW(e, 1) = e;
      NW(e, 2) = e + 1;
      DZB(e) = D;
      DWB(e) = d;
      L(e) = len;
    }
  }
};

// name becomes the gtest parameter name; timoshenko picks sbeamt over sbeam, and NU is passed only
// to sbeamt.
struct ElementCase {
  const char* name;
  bool timoshenko;
  double D, d, L, E, NU;
};

KE8 element(const ElementCase& c, ID8* idof = nullptr) {
  OneElement el(1, c.D, c.d, c.L);
  KE8 KE;
  ID8 IDOF;
  // Every entry starts at 1e30, so an entry the routine never writes breaks the symmetry,
  // rigid-mode and zero-matrix checks.
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i) KE(i, j) = 1.0e30;  // every entry must be written
  if (c.timoshenko)
    zelbaros::shaft::sbeamt(1, el.NW, el.DZB, el.DWB, el.L, c.E, c.NU, KE, IDOF, el.NE);
  else
    zelbaros::shaft::sbeam(1, el.NW, el.DZB, el.DWB, el.L, c.E, KE, IDOF, el.NE);
  if (idof) *idof = IDOF;
  return KE;
}

// Shear parameter recovered from the element: k4/k3 = (2 - PHI)/(4 + PHI).
double phi_of(const KE8& KE) {
  // rho = k4/k3 = (2 - PHI)/(4 + PHI); solving for PHI gives (2 - 4rho)/(1 + rho). For example,
  // PHI = 0 gives rho = 0.5 and returns 0. KE(2, 2) must be nonzero.
  const double rho = KE(2, 6) / KE(2, 2);
  return (2.0 - 4.0 * rho) / (1.0 + rho);
}

class ElementMatrix : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementMatrix, SymmetricPlanesEqualAndUncoupled) {
  const KE8 KE = element(GetParam());
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(KE(i, j), KE(j, i)) << i << "," << j;
  // Degrees 1, 2, 5, 6 form the x plane and 3, 4, 7, 8 the y plane; the two blocks must match and
  // the cross terms must be zero.
  const int xs[4] = {1, 2, 5, 6}, ys[4] = {3, 4, 7, 8};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      EXPECT_EQ(KE(xs[a], xs[b]), KE(ys[a], ys[b]));
      EXPECT_EQ(KE(xs[a], ys[b]), 0.0);
    }
}

TEST_P(ElementMatrix, RigidBodyModesCarryNoForce) {
  const ElementCase c = GetParam();
  const KE8 KE = element(c);
  const double Lx = c.L;
  // Per plane, one translation and one rotation; the rotation puts Lx at the far node's
  // displacement and a slope of 1 at both nodes.
  const double modes[4][8] = {
      {1, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, Lx, 1, 0, 0},  // x plane
      {0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, Lx, 1},  // y plane
  };
  double scale = 0.0;
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) scale = std::fmax(scale, std::fabs(KE(i, j)));
  ASSERT_GT(scale, 0.0);
  for (const auto& u : modes)
    for (int i = 1; i <= 8; ++i) {
      double r = 0.0;
      for (int j = 1; j <= 8; ++j) r = r + KE(i, j) * u[j - 1];
      // The tolerance is relative to the largest entry and grows with Lx, since rotation mode
      // entries reach Lx.
      EXPECT_LE(std::fabs(r), 1e-13 * scale * (1.0 + Lx)) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shaft, ElementMatrix,
    ::testing::Values(ElementCase{"BernoulliSolid", false, 0.08, 0.0, 0.3, 2.1e11, 0.3},
                      ElementCase{"BernoulliHollow", false, 0.12, 0.07, 0.05, 2.0e11, 0.3},
                      ElementCase{"TimoshenkoSlender", true, 0.04, 0.0, 0.6, 2.1e11, 0.3},
                      ElementCase{"TimoshenkoShort", true, 0.1, 0.03, 0.5, 2.1e11, 0.3},
                      ElementCase{"TimoshenkoStubby", true, 0.2, 0.0, 0.1, 2.1e11, 0.28}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The stiffness terms with each routine's own pi, term by term.
TEST(ElementMatrix, BernoulliTermsUseItsPi) {
  const double D = 0.09, d = 0.04, L = 0.35, E = 2.1e11;
  // I = pi(D^4 - d^4)/64, with 0.015625 = 1/64. The parenthesization follows each expected term so
  // that EXPECT_EQ can hold exactly.
  const double I = ((D * D) * (D * D) - (d * d) * (d * d)) * kPiBernoulli * 0.015625;
  const KE8 KE = element({"", false, D, d, L, E, 0.3});
  EXPECT_EQ(KE(1, 1), ((12.0 * E) * I) / ((L * L) * L));
  EXPECT_EQ(KE(1, 2), ((6.0 * E) * I) / (L * L));
  EXPECT_EQ(KE(2, 2), ((4.0 * E) * I) / L);
  EXPECT_EQ(KE(2, 6), ((2.0 * E) * I) / L);
  EXPECT_EQ(KE(1, 5), -KE(1, 1));
  EXPECT_EQ(KE(2, 5), -KE(1, 2));
  EXPECT_EQ(KE(5, 6), -KE(1, 2));
}

TEST(ElementMatrix, TimoshenkoTermsUseItsPi) {
  const double D = 0.09, d = 0.04, L = 0.35, E = 2.1e11, NU = 0.3;
  const double I = ((D * D) * (D * D) - (d * d) * (d * d)) * kPiTimoshenko * 0.015625;
  const KE8 KE = element({"", true, D, d, L, E, NU});
  // With shear, k1 = 12EI/(L^3(1+PHI)) and k3 = (4+PHI)EI/(L(1+PHI)), checked using the PHI the
  // element itself implies.
  const double PHI = phi_of(KE);
  const double q = 1.0 + PHI;
  EXPECT_NEAR(KE(1, 1) * (((L * L) * L) * q) / ((12.0 * E) * I), 1.0, 1e-14);
  EXPECT_NEAR(KE(2, 2) * (L * q) / (((4.0 + PHI) * E) * I), 1.0, 1e-14);
}

// PHI = (1 + 6(1 + NU)^2)(D/L)^2/(1 + NU) from the shape of the element, 0 below D/(2L) = 0.05f.
TEST(ElementMatrix, TimoshenkoShearParameter) {
  // First row: r = D/L = 0.2, (1 + 6·1.3²) = 11.14, 11.14·0.04/1.3 = 0.342769. Third row: r = 2,
  // giving 34.2769. The two zero rows have D/(2L) = 0.05 and 0.025, both below 0.05f.
  struct Case {
    double D, d, L, NU, PHI, tol;
  } cases[] = {
      {0.1, 0.0, 0.5, 0.3, 0.342769, 5e-7},
      {0.1, 0.06, 0.5, 0.3, 0.342769, 5e-7},  // the bore does not enter PHI
      {1.0, 0.0, 0.5, 0.3, 34.2769, 5e-5},    // r = 1: k4 turns negative
      {0.05, 0.0, 0.5, 0.3, 0.0, 0.0},        // r = 0.05 exactly is below 0.05f
      {0.2, 0.1, 4.0, 0.3, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const KE8 KE = element({"", true, c.D, c.d, c.L, 2.1e11, c.NU});
    const double PHI = phi_of(KE);
    EXPECT_NEAR(PHI, c.PHI, c.tol) << "D " << c.D << " L " << c.L;
    if (c.PHI != 0.0) {
      const double r = c.D / c.L;
      const double full = (1.0 + 6.0 * (1.0 + c.NU) * (1.0 + c.NU)) * r * r / (1.0 + c.NU);
      EXPECT_NEAR(PHI / full, 1.0, 1e-12);
    }
    // Once PHI exceeds 2, k4 = 2 - PHI is negative, so KE(2, 6) flips sign.
    if (c.PHI > 2.0) {
      EXPECT_LT(KE(2, 6), 0.0);
    }
  }
  // The single-precision threshold itself is not below: shear counts.
  const KE8 at = element({"", true, double(0.05f), 0.0, 0.5, 2.1e11, 0.3});
  // Here D/(2L) equals 0.05f exactly, so PHI ≈ 11.14·0.01/1.3 ≈ 0.086.
  EXPECT_GT(phi_of(at), 0.08);
}

TEST(ElementMatrix, ZeroAreaGivesZeroMatrix) {
  for (bool timoshenko : {false, true}) {
    // D equal to d gives zero area and zero I; every entry must come out as exactly 0, overwriting
    // the 1e30 fill.
    const KE8 KE = element({"", timoshenko, 0.1, 0.1, 0.2, 2.1e11, 0.3});
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) EXPECT_EQ(KE(i, j), 0.0) << timoshenko;
  }
}

TEST(ElementMatrix, LocationVectorOfThirdElement) {
  OneElement el(3, 0.1, 0.0, 0.2);
  KE8 KE;
  ID8 a, b, c;
  FE8 FE;
  zelbaros::shaft::sbeam(3, el.NW, el.DZB, el.DWB, el.L, 2.1e11, KE, a, el.NE);
  zelbaros::shaft::sbeamt(3, el.NW, el.DZB, el.DWB, el.L, 2.1e11, 0.3, KE, b, el.NE);
  zelbaros::shaft::force(3, el.NW, el.L, el.DZB, el.DWB, 7800.0, FE, c, el.NE);
  // Element 3 joins nodes 3 and 4 with four degrees per node, so its degrees are 9 to 16 in all
  // three routines.
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(a(k), 8 + k);
    EXPECT_EQ(b(k), 8 + k);
    EXPECT_EQ(c(k), 8 + k);
  }
}

TEST(ElementWeight, HalfWeightPerNodeAndEighthEndMoments) {
  const double D = 0.11, d = 0.03, L = 0.4, RO = 7850.0;
  OneElement el(2, D, d, L);
  FE8 FE;
  ID8 IDOF;
  for (int k = 1; k <= 8; ++k) FE(k) = 1.0e30;
  zelbaros::shaft::force(2, el.NW, el.L, el.DZB, el.DWB, RO, FE, IDOF, el.NE);
  // W = (pi/4)(D² - d²)·L·RO·g. The load goes only to the y-plane degrees: -W/2 on each
  // translation, and end moments of -WL/8 and +WL/8.
  const double W = ((((((D * D) - (d * d)) * L) * kPiWeight) * RO) * kG) * 0.25;
  const double expected[8] = {0, 0, -W / 2, -W * L / 8, 0, 0, -W / 2, W * L / 8};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(FE(k), expected[k - 1]) << k;
}

}  // namespace
