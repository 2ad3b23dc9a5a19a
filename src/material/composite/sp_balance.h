// The balance of a serial-parallel layer, shared by the general block's
// manager and the 2D family's: a Newton iteration on the matrix's serial
// strain until matrix and fibre carry the same serial stress.
//
// Everything here is in the balance axes (the layer axes in the block, the
// fibre axes in 2D). The fibre takes the layer's parallel strain and the
// serial strain that makes k_m em_s + k_f ef_s = e_s hold exactly; the
// matrix's parallel strain keeps its predicted value through all passes.
#pragma once

#include "base/analysis.h"
#include "material/composite/sp_mixing.h"
#include "numeric/dense_ref.h"

namespace tavro {

// What differs between the roads: how the components are run, how the
// balance is tested and the tangents refreshed, how a matrix is inverted.
struct SpBalanceSteps {
  virtual ~SpBalanceSteps() = default;
  // Both components at the given strains (matrix first).
  virtual void evaluate(CVec MSTRAT, CVec FSTRAT) = 0;
  // The balance test of the pass just run; r := matrix stress - fibre stress.
  virtual bool balanced(Vec r) = 0;
  // After a failed pass: the component matrices for the next Jacobian.
  virtual void refresh(Mat CMAT, Mat CFIB) = 0;
  // JI := J^-1, order n (J unchanged).
  virtual void invert(int n, Mat J, Mat JI) = 0;
};

// M := inverse of the order-n matrix J (J unchanged), stopping the run on a
// singular one: the road's inversion.
using SpInverse = void (*)(Analysis& A, int n, Mat J, Mat M);

// Predicted total strain MSTRAT of the matrix for the layer strain NEWSTRAT,
// from the converged component strains: the layer's converged strain rebuilt
// (parallel part the matrix's, serial part mixed) and its increment split by
// the linearised serial balance (VOLF Cm_ss + VOLM Cf_ss) dm = Cf_ss ds +
// VOLF (Cf_sp - Cm_sp) dp. `row_coupling` takes the parallel-serial coupling
// from the parallel rows (C_ps transposed) instead of the serial rows.
void sp_predict(Analysis& A, SpInverse invert, bool row_coupling, CVec NEWSTRAT, CVec MSTRA0,
                CVec FSTRA0, Vec MSTRAT, CMat CMAT, CMat CFIB, double VOLM, double VOLF,
                const SpSelectors& S);

// Road parameters of the balance.
struct SpBalancePolicy {
  int pass_limit;  // the pass whose failed test ends the iteration
};
inline constexpr SpBalancePolicy kBlockBalance{160};
inline constexpr SpBalancePolicy k2DBalance{299};

// Runs the passes from the predicted MSTRAT. Returns the number of the pass
// that balanced, or 0 when the pass limit failed its test. On return MSTRAT
// and FSTRAT are the strains of the last pass run; CMAT and CFIB those of the
// last refresh (or as given when none ran).
int sp_balance(const SpBalancePolicy& policy, SpBalanceSteps& steps, const SpSelectors& S,
               double km, double kf, CVec eps, Vec MSTRAT, Vec FSTRAT, Mat CMAT, Mat CFIB);

}  // namespace tavro
