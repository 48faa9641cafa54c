// Index formulas that recur across the model: the per-constraint entries of
// a support and the four degrees of freedom of a node.
#pragma once

namespace zelbaros::common {

// Entry of support s in a per-constraint array (NOK, UG, RE, RE1, RE2, QF, UF).
constexpr int ix(int s) { return 2 * s - 1; }  // x direction
constexpr int iy(int s) { return 2 * s; }      // y direction

// Degrees of freedom of node n.
constexpr int dof_ux(int n) { return 4 * n - 3; }  // x displacement
constexpr int dof_fx(int n) { return 4 * n - 2; }  // rotation in the x bending plane
constexpr int dof_uy(int n) { return 4 * n - 1; }  // y displacement
constexpr int dof_fy(int n) { return 4 * n; }      // rotation in the y bending plane

}  // namespace zelbaros::common
