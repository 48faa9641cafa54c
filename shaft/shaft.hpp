// The shaft finite-element model: beam elements, band assembly with weight
// and concentrated loads, supported degrees of freedom, band solver, and the
// first estimate of the support reactions. All arrays are 1-based; the
// matrices are column-major with their row count as leading dimension.
#pragma once

#include "common/arrays.hpp"

namespace zelbaros::shaft {

using common::IMat;
using common::IVec;
using common::Mat;
using common::Vec;
using KE8 = common::FMat<double, 8, 8>;  // element stiffness
using FE8 = common::FVec<double, 8>;     // element load
using ID8 = common::FVec<int, 8>;        // element location vector

// Bernoulli beam element stiffness KE and location vector IDOF of element IEL.
void sbeam(const int& IEL, const IMat& NW, const Vec& DZB, const Vec& DWB, const Vec& L,
           const double& E, KE8& KE, ID8& IDOF, const int& NE);

// Timoshenko beam element stiffness KE and location vector IDOF of element IEL.
void sbeamt(const int& IEL, const IMat& NW, const Vec& DZB, const Vec& DWB, const Vec& L,
            const double& E, const double& NU, KE8& KE, ID8& IDOF, const int& NE);

// The weight [N] of an element of length EL, outer and inner diameters D, DW
// and density RO, as force loads the shaft with it (zelbaros::kGravity).
double element_weight(const double& D, const double& DW, const double& EL, const double& RO);

// Weight load FE of element IEL in local DOF order, and its IDOF.
void force(const int& IEL, const IMat& NW, const Vec& L, const Vec& DZM, const Vec& DWM,
           const double& RO, FE8& FE, ID8& IDOF, const int& NE);

// Load vector F (natural DOF order): element weights plus concentrated loads.
void obc(const int& NE, const int& NDOF, const IMat& NW, const Vec& L, const Vec& DZM,
         const Vec& DWM, const double& RO, const int& NQ, const IVec& NKQ, const Vec& QQ, Vec& F);

// Removes the constrained DOFs NOK from the band K, keeping their full rows in POM
// (columns in partitioned order); POMF is work storage.
void boundary(Mat& K, const int& NDOF, const int& NP2, const IVec& NOK, Mat& POM, Vec& POMF);

// Moves the entries of the constrained DOFs of V to its end (partitioned order).
void wektor(Vec& V, const int& NDOF, const int& NP2, const IVec& NOK);

// Solves the band system A x = B of M equations in place (Gauss, no pivoting).
// A zero pivot stops the run (common::RunStopped, StopKind::ZeroPivot).
void solvegl(const int& NDOF, const int& M, Vec& B, Mat& A);

// Static solution of the whole shaft for imposed support displacements UG:
// displacements DISP (partitioned order) and reactions RE. K, POM, POMF, F are
// work storage owned by the caller.
void glob(const int& IBELKA, const int& NE, const int& NQ, const int& NDOF, const int& NP2,
          const IMat& NW, const IVec& NKQ, const IVec& NOK, const Vec& L, const Vec& DZM,
          const Vec& DWM, const Vec& DZB, const Vec& DWB, const Vec& QQ, const double& E,
          const double& RO, const double& NU, const Vec& UG, Vec& DISP, Vec& RE, Mat& K,
          Mat& POM, Vec& POMF, Vec& F);

// First estimate RE1 of the support reactions from the nodal loads F, lever rule.
void rekzer(const int& NDOF, const int& NP2, const IVec& NOK, const Vec& L, const Vec& F,
            Vec& RE1);

}  // namespace zelbaros::shaft
