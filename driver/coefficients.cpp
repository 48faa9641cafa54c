// coefficients: the reports' force derivatives turned into the coefficients of
// a rotordynamic bearing element.
#include <array>

#include "zelbaros/zelbaros.hpp"

namespace zelbaros {

namespace {

// The negative of v, a zero without a sign (0 - v: -v for any other value).
double neg(double v) { return 0.0 - v; }

}  // namespace

ElementCoefficients rotordynamic_coefficients(const std::array<double, 4>& K,
                                              const std::array<double, 4>& B) {
  return {neg(K[0]), neg(K[1]), neg(K[2]), neg(K[3]), neg(B[0]), neg(B[1]), neg(B[2]), neg(B[3])};
}

ElementCoefficients rotordynamic_coefficients(const BearingResult& bearing) {
  return rotordynamic_coefficients(bearing.K, bearing.B);
}

ElementCoefficients structure_coefficients(const Support& support) {
  const std::array<double, 8>& g = support.GAF;
  return rotordynamic_coefficients({g[0], g[1], g[2], g[3]}, {g[4], g[5], g[6], g[7]});
}

}  // namespace zelbaros
