// First estimate of the support reactions by the lever rule (rekzer).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shaft/shaft.hpp"

namespace {

struct NodeLoad {
  int node;
  double fx, mx, fy, my;  // the four DOFs of the node
};

struct Case {
  const char* name;
  std::vector<double> L;      // element lengths; NE + 1 nodes
  std::vector<int> NWP;       // support nodes, ascending
  std::vector<NodeLoad> loads;
  std::vector<double> RE1;    // expected, x and y of each support
};

const Case kCases[] = {
    // Lever: P = 1000 down at node 2, 0.2 from support 1 and 0.6 from support 2.
    {"Lever", {0.2, 0.6}, {1, 3}, {{2, 0, 0, -1000.0, 0}}, {0, 750.0, 0, 250.0}},
    {"LeverInX", {0.2, 0.6}, {1, 3}, {{2, 400.0, 0, 0, 0}}, {-300.0, 0, -100.0, 0}},
    // Loads on the nodes of the supports go wholly to them.
    {"LoadsOnSupportNodes", {0.3, 0.3, 0.3}, {1, 4}, {{1, 0, 0, -50.0, 0}, {4, 20.0, 0, -70.0, 0}},
     {0, 50.0, -20.0, 70.0}},
    // Overhangs: every load outside goes to the nearest end support, no lever.
    {"Overhangs", {0.1, 0.4, 0.4, 0.2}, {2, 4},
     {{1, 10.0, 0, -100.0, 0}, {5, 0, 0, -60.0, 0}}, {-10.0, 100.0, 0, 60.0}},
    // Three supports: each span is shared by its own two supports only.
    {"ThreeSupports", {0.5, 0.5, 0.25, 0.75}, {1, 3, 5},
     {{2, 0, 0, -200.0, 0}, {4, 0, 0, -400.0, 0}}, {0, 100.0, 0, 400.0, 0, 100.0}},
    {"OneSupport", {0.2, 0.3, 0.1}, {2},
     {{1, 5.0, 0, -10.0, 0}, {3, -2.0, 0, -20.0, 0}, {4, 1.0, 0, -30.0, 0}}, {-4.0, 60.0}},
    // Concentrated and end moments on rotation DOFs play no part.
    {"MomentsIgnored", {0.2, 0.6}, {1, 3}, {{2, 0, 1e6, -1000.0, -3e5}, {1, 0, 7e4, 0, 9e4}},
     {0, 750.0, 0, 250.0}},
};

class Rekzer : public ::testing::TestWithParam<Case> {};

TEST_P(Rekzer, LeverRule) {
  const Case& c = GetParam();
  const int NE = int(c.L.size()), NDOF = 4 * (NE + 1), NP2 = 2 * int(c.NWP.size());
  zelbaros::common::IVec NOK(NP2);
  zelbaros::common::Vec L(NE), F(NDOF), RE1(NP2);
  for (int e = 1; e <= NE; ++e) L(e) = c.L[e - 1];
  for (int s = 1; s <= NP2 / 2; ++s) {
    NOK(2 * s - 1) = 4 * (c.NWP[s - 1] - 1) + 1;
    NOK(2 * s) = 4 * (c.NWP[s - 1] - 1) + 3;
  }
  for (const auto& q : c.loads) {
    F(4 * q.node - 3) += q.fx;
    F(4 * q.node - 2) += q.mx;
    F(4 * q.node - 1) += q.fy;
    F(4 * q.node) += q.my;
  }
  std::vector<double> before(F.data(), F.data() + NDOF);
  for (int j = 1; j <= NP2; ++j) RE1(j) = 1e30;  // every entry is written
  zelbaros::shaft::rekzer(NDOF, NP2, NOK, L, F, RE1);

  double sum[2] = {0, 0}, load[2] = {0, 0};
  for (int j = 1; j <= NP2; ++j) {
    EXPECT_NEAR(RE1(j), c.RE1[j - 1], 1e-12 * (1.0 + std::fabs(c.RE1[j - 1]))) << j;
    sum[(j - 1) % 2] += RE1(j);
  }
  for (int n = 1; n <= NE + 1; ++n) {
    load[0] += F(4 * n - 3);
    load[1] += F(4 * n - 1);
  }
  EXPECT_NEAR(sum[0], -load[0], 1e-9);
  EXPECT_NEAR(sum[1], -load[1], 1e-9);
  for (int i = 1; i <= NDOF; ++i) EXPECT_EQ(F(i), before[i - 1]);
}

INSTANTIATE_TEST_SUITE_P(Shaft, Rekzer, ::testing::ValuesIn(kCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
