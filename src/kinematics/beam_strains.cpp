/*
 * Computes the section strains of a beam point, either linearly from a strain matrix or by turning
 * the point's stored triad for large rotations. In the second path the nodal corrections are
 * interpolated, the triad is turned, curvature is updated by one of two modes, and the axis
 * tangent is measured in the new triad. Totals in STRAT and the stored triad and curvature carry
 * over between calls, so each call builds on the one before.
 */
#include "kinematics/beam_strains.h"

#include <string>

#include "core/stop.h"
#include "kinematics/beam_increments.h"

namespace tavro {

void DEFO1DS_B3D(Analysis& A, const Array3<double>& ELDIS, Vec STRAN, Vec STRAT, CMat BMATX,
                 int slot) {
  const Control& C = A.C;
  for (int i = 1; i <= C.NSTRE; ++i) {
    double s = 0.0;
    for (int k = 1; k <= C.NNODE; ++k)
      for (int l = 1; l <= C.MDOFN; ++l) s += BMATX(i, (k - 1) * C.MDOFN + l) * ELDIS(l, k, slot);
    STRAN(i) = s;
  }
  for (int i = 1; i <= C.NSTRE; ++i) {
    // STRAN still holds the new total here, so the order matters: with 0.003 in STRAN and 0.002 in
    // STRAT, STRAN becomes 0.001 and STRAT 0.003.
    STRAN(i) = STRAN(i) - STRAT(i);
    STRAT(i) = STRAT(i) + STRAN(i);
  }
}

Mat3 beam_triad(const Analysis& A, int IELEM, int IGAUS, int copy) {
  Mat3 T;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) T[i - 1][j - 1] = A.BM.LOCGLOB(IELEM, IGAUS, i, j, copy);
  return T;
}

void store_beam_triad(Analysis& A, int IELEM, int IGAUS, int copy, const Mat3& T) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) A.BM.LOCGLOB(IELEM, IGAUS, i, j, copy) = T[i - 1][j - 1];
}

void DEFO1DL_B3D(Analysis& A, const Array3<double>& ELDIS, Vec STRAN, Vec STRAT, int slot,
                 int IGAUS, CMat DEINC, Mat3& TRIAD, int MODE) {
  // Checked before anything is written, so a bad mode leaves strains and stored state untouched.
  if (MODE != 1 && MODE != 2)
    fatal("DEFO1DL_B3D: UNKNOWN MODE " + std::to_string(MODE));
  const Control& C = A.C;
  const ElementWork& E = A.E;
  BeamData& B = A.BM;
  const int e = C.IELEM;
  for (int i = 1; i <= C.NTENS; ++i) STRAN(i) = 0.0;

  // Position derivative, rotation correction and its derivative at the point.
  Vec3 dx{}, th{}, dth{};
  for (int k = 1; k <= C.NNODE; ++k) {
    const double N = E.SHAPEN(k), dN = E.CARTD(1, k);
    for (int i = 0; i < 3; ++i) {
      dx[i] += ELDIS(i + 1, k, slot) * dN;
      th[i] += DEINC(i + 1, k) * N;
      dth[i] += DEINC(i + 1, k) * dN;
    }
  }

  const Mat3 old_triad = beam_triad(A, e, IGAUS, 2);
  Mat3 INCROT;
  if (MODE == 1) {
    Vec3 BETA;
    Mat3 INCGAM;
    THETAB(th, dth, INCROT, BETA, INCGAM);
    TRIAD = m3::mul(INCROT, old_triad);
    if (slot == 1) {
      // The stored spatial curvature turns with the point and gains the
      // curvature of the correction.
      Mat3 K;
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) K[i - 1][j - 1] = B.CURVAT(e, IGAUS, i, j);
      const Mat3 GAMANT = m3::mul_t(m3::mul(INCROT, K), INCROT);
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
          B.CURVAT(e, IGAUS, i, j) = INCGAM[i - 1][j - 1] + GAMANT[i - 1][j - 1];
      // Axial vector of the old curvature after the turn. Adding BETA gives the axial vector of
      // the CURVAT just stored, because INCGAM is the skew matrix of BETA.
      const Vec3 BETAN = m3::axial(GAMANT);
      const Vec3 k{BETA[0] + BETAN[0], BETA[1] + BETAN[1], BETA[2] + BETAN[2]};
      const Vec3 w = m3::t_mul(TRIAD, k);
      STRAT(2) = w[1];
      STRAT(3) = -w[2];
      STRAT(4) = w[0];
    }
  } else {
    TENSROT(th, INCROT);
    TRIAD = m3::mul(INCROT, old_triad);
    Vec3 aux;
    JELENIC(th, dth, aux);
    // The old triad is right here: the new triad transposed times T(th) dth equals the old one
    // transposed times T(th)^T dth, which is what JELENIC returned.
    const Vec3 w = m3::t_mul(old_triad, aux);
    // Strains 2, 3, 4 take w2, -w3, w1.
    const int order[3] = {1, 2, 0};
    const double sign[3] = {1.0, -1.0, 1.0};
    for (int r = 0; r < 3; ++r) {
      STRAN(2 + r) = sign[r] * w[order[r]];
      STRAT(2 + r) = B.CSELE(e, IGAUS, r + 1) + STRAN(2 + r);
      B.CSELE(e, IGAUS, r + 1) = STRAT(2 + r);
    }
  }

  // Translational strains: the axis tangent in the turned triad, less the
  // unit stretch along t1.
  const int rows[3] = {1, 5, 6};
  for (int m = 0; m < 3; ++m) {
    const Vec3 t{TRIAD[0][m], TRIAD[1][m], TRIAD[2][m]};
    const Vec3 t1{TRIAD[0][0], TRIAD[1][0], TRIAD[2][0]};
    // The second product is 1 for m = 0 and, up to rounding, 0 for the shear rows. A pure stretch
    // dx = 1.001 t1 thus gives 0.001, 0, 0.
    const double gamma = m3::dot(t, dx) - m3::dot(t, t1);
    STRAN(rows[m]) = gamma - STRAT(rows[m]);
    STRAT(rows[m]) = STRAT(rows[m]) + STRAN(rows[m]);
  }
  // Other slots only return TRIAD; copy 2 then still holds the unturned triad.
  if (slot == 1) store_beam_triad(A, e, IGAUS, 2, TRIAD);
}

}  // namespace tavro
