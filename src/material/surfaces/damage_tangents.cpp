/*
 * Builds the material tangent of a damaged point in three ways: from the analytic damage slope, by
 * perturbing the strain, or as the plain damaged secant. Each routine fills a local DPLAS, pulls
 * it back when the finite-strain switches ask for it, and only then has map_rows apply the mapping
 * tensors and store the result. The mapping must come last because it reads DPLAS as already
 * pulled back.
 */
#include "material/surfaces/damage_tangents.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kinematics/push_forward.h"
#include "material/driver/work_arrays.h"
#include "material/laws/principal_stresses.h"
#include "material/surfaces/damage_measures.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

// DMATP := ASMTI AEMX DPLAS row by row over n components.
void map_rows(CMat ASMTI, CMat AEMX, CMat DPLAS, Vec DMATP, int n) {
  WorkMatrix<6> aux1_s, auxi_s;
  const Mat AUX1 = aux1_s.view(n, "AUX1"), AUXI = auxi_s.view(n, "AUXI");
  PROMA1(AUX1, ASMTI, AEMX, n, n, n);
  PROMA1(AUXI, AUX1, DPLAS, n, n, n);
  // The full matrix is stored without assuming symmetry: entry (i, j) lands at (i - 1) n + j, so
  // with n = 6 entry (2, 3) goes to position 9.
  int k = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) DMATP(++k) = AUXI(i, j);
}

// The block's tangent pulled back in place on its finite-strain path.
void block_pull_back(Analysis& A, Mat DPLAS, CMat FGRAD) {
  const GeneralBlock& B = A.GB;
  if (B.LARGE != 0 && B.KSTRM == 2 && B.NTYPE >= 3 && B.NTYPE <= 6)
    PFB_C(A, DPLAS, FGRAD, 2, B.NTENS);
}

const char kExpWithSlope[] = "  >>>> IT IS NOT POSSIBLE WITH AN PROPS(NUMAT,53)=0";

}  // namespace

void DARIGI(Analysis& A, CVec SIGMA, double D, double C, CMat DMATX, CMat AEMX, CMat ASMTI,
            CMat FGRAD, CVec VECTF, Vec DMATP) {
  const int n = A.GB.NTENS;
  WorkMatrix<6> dplas_s;
  const Mat DPLAS = dplas_s.view(n, "DPLAS");
  // The first term is the secant stiffness; the second subtracts the stress lost as damage grows
  // with strain. That outer product is unsymmetric unless SIGMA and VECTF are parallel. With C = 0
  // only the secant remains.
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) DPLAS(i, j) = (1.0 - D) * DMATX(i, j) - C * SIGMA(i) * VECTF(j);
  block_pull_back(A, DPLAS, FGRAD);
  map_rows(ASMTI, AEMX, DPLAS, DMATP, n);
}

void DARINU(Analysis& A, CVec SIGMA, CVec STRAT, double D, double G, CMat DMATX, CMat AEMX,
            CMat ASMTI, CMat FGRAD, Vec DMATP) {
  const GeneralBlock& B = A.GB;
  const int n = B.NTENS;
  auto P = [&](int k) { return B.MATPROPS(k, B.LAW); };
  const double E = P(1), r0 = P(30), ratio = P(31);
  const bool linear = P(51) == 1.0, user_slope = static_cast<int>(P(53)) != 0;
  // A user softening modulus enters only the linear law's H, so the exponential law cannot honour
  // it and the combination is refused.
  if (!linear && user_slope) ENDSERROR(A, kExpWithSlope, B.IELEM, B.IGAUS);
  const SofteningLaw law = isotropic_softening(linear, user_slope, E, P(52), E, r0, ratio, G);

  WorkMatrix<6> dplas_s;
  const Mat DPLAS = dplas_s.view(n, "DPLAS");
  WorkVector<6> strataux_s, prsig_s;
  const Vec STRATAUX = strataux_s.view(n, "STRATAUX"), PRSIG = prsig_s.view(std::max(n, 4), "PRSIG");
  constexpr double kStep = 1.0e-6;
  for (int z = 1; z <= n; ++z) {
    // STRATAUX starts as strain and holds the effective stress after PROVEC, so it must be
    // refilled from STRAT for each component; otherwise the next column would perturb a stress.
    copy_vector(STRAT, STRATAUX, n);
    STRATAUX(z) = STRATAUX(z) + kStep;
    PROVEC(DMATX, STRATAUX, 1, n);
    PRINSI(A, STRATAUX, PRSIG);
    double tau = tension_weighted_norm({PRSIG(1), PRSIG(2), PRSIG(3)}, ratio);
    // An all-zero perturbed state has no damage of its own: the point's damage stands.
    double dp = D;
    if (tau != 0.0) {
      dp = soften(law, r0, tau).d;
      // With a user slope the linear law has no cap on tau, so its damage can pass 1 and is cut
      // here.
      if (linear) dp = std::min(1.0, dp);
    }
    // Column z is a forward difference of the damaged stress. Division by 1e-6 magnifies any
    // mismatch between SIGMA, D and STRAT: a stress error of 0.001 adds 1000 to the entry. SIGMA
    // must be the undamaged stress, since (1 - D) is applied here.
    for (int i = 1; i <= n; ++i)
      DPLAS(i, z) = ((1.0 - dp) * STRATAUX(i) - (1.0 - D) * SIGMA(i)) / kStep;
  }
  block_pull_back(A, DPLAS, FGRAD);
  map_rows(ASMTI, AEMX, DPLAS, DMATP, n);
}

void DARIGI_V2D(Analysis& A, CMat DMATX, Vec DMATP, CVec /*R*/, double D, CMat ASMTI, CMat AEMX,
                CMat FGRAD) {
  const Control& C = A.C;
  const int n = C.NSTRE;
  WorkMatrix<4> dplas_s;
  const Mat DPLAS = dplas_s.view(4, "DPLAS");
  // No damage-slope term enters, so D = 0.25 simply leaves three quarters of DMATX.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) DPLAS(i, j) = (1.0 - D) * DMATX(i, j);
  if (C.LARGE != 0 && C.KSTRM == 2 && C.NTYPE >= 3 && C.NTYPE <= 5)
    PFB_C(A, Family::Solid2D, DPLAS, FGRAD, 2);
  map_rows(ASMTI, AEMX, DPLAS, DMATP, n);
}

}  // namespace tavro
