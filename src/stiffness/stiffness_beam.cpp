#include "stiffness/stiffness_beam.h"

#include <array>

namespace tavro {

namespace {

using M3 = std::array<std::array<double, 3>, 3>;

// Cross-product matrix: skew(v) w = v x w.
M3 skew(const std::array<double, 3>& v) {
  return {{{0.0, -v[2], v[1]}, {v[2], 0.0, -v[0]}, {-v[1], v[0], 0.0}}};
}

}  // namespace

void KMATRI_B3D(Analysis& A, CMat BMATX, CVec STRSG, double DVOLU, CMat D, CMat ELDIS, int IGAUL) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  const int nevab = C.NEVAB, ntens = C.NTENS;

  // B^T D B, D B formed first.
  WorkBuffer db_store(static_cast<long>(ntens) * nevab);
  const Mat DBMAT(db_store.data(), ntens, nevab, "DBMAT");
  for (int i = 1; i <= ntens; ++i)
    for (int j = 1; j <= nevab; ++j) {
      double s = 0.0;
      for (int k = 1; k <= ntens; ++k) s += D(i, k) * BMATX(k, j);
      DBMAT(i, j) = s;
    }
  for (int a = 1; a <= nevab; ++a)
    for (int b = 1; b <= nevab; ++b) {
      double s = 0.0;
      for (int k = 1; k <= C.NSTRE; ++k) s += BMATX(k, a) * DBMAT(k, b);
      E.ESTIF(a, b) += DVOLU * s;
    }

  if (C.LARGE == 0 || C.NTYPE != 1) return;

  // Geometric stiffness of the point's section forces.
  std::array<double, 3> dang{}, n{}, m{};
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= C.NNODE; ++i) dang[k - 1] += E.CARTD(1, i) * ELDIS(k, i);
  const std::array<double, 3> NL{STRSG(1), STRSG(5), STRSG(6)};
  const std::array<double, 3> ML{STRSG(4), STRSG(2), STRSG(3)};
  for (int i = 1; i <= 3; ++i)
    for (int a = 1; a <= 3; ++a) {
      const double t = A.BM.LOCGLOB(C.IELEM, IGAUL, i, a, 2);
      n[i - 1] += t * NL[a - 1];
      m[i - 1] += t * ML[a - 1];
    }
  const M3 SN = skew(n), SM = skew(m), SX = skew(dang);
  M3 Y{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) Y[i][j] += SX[i][k] * SN[k][j];

  const int ndofn = C.NDOFN;
  for (int a = 1; a <= C.NNODE; ++a)
    for (int b = 1; b <= C.NNODE; ++b) {
      const double Na = E.SHAPEN(a), Nb = E.SHAPEN(b), Da = E.CARTD(1, a), Db = E.CARTD(1, b);
      std::array<std::array<double, 6>, 6> blk{};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          blk[3 + i][j] = Na * Db * SN[i][j];
          blk[i][3 + j] = -Da * Nb * SN[i][j];
          blk[3 + i][3 + j] = -Da * Nb * SM[i][j] + Na * Nb * Y[i][j];
        }
      for (int r = 1; r <= ndofn; ++r)
        for (int c = 1; c <= ndofn; ++c)
          E.ESTIF((a - 1) * ndofn + r, (b - 1) * ndofn + c) += DVOLU * blk[r - 1][c - 1];
    }
}

}  // namespace tavro
