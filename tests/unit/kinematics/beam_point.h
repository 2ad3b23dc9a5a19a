// One two-node beam element and one integration point for the beam
// kinematics tests: node records (freedom g = 6(n-1)+k), one triad slot set
// per point, the large-rotation arrays, and the element's strain vectors.
#pragma once

#include <cmath>

#include "kin_fixture.h"
#include "kinematics/beam_rotations.h"

namespace tavro::test {

struct BeamPoint : KinFixture {
  Array3<double> ELDIS{"ELDIS"};
  Array2<double> BMATX{"BMATX"};
  Array2<double> DEINC{"DEINC"};
  Array1<double> STRAN{"STRAN"}, STRAT{"STRAT"};
  double length = 0.0;

  BeamPoint() : KinFixture(2, 3, Family::Beam3D) {
    Control& C = A.C;
    BeamData& B = A.BM;
    C.NPOIN = 2, C.NELEM = 1, C.IELEM = 1, C.NTYPE = 1, C.NNODE = 2;
    C.MDOFN = 6, C.NTENS = 6, C.NSTRE = 6, C.NTOTV = 12;
    B.L.LENGLIBB = 1, B.L.LEIPOSNB = 2, B.L.LBASE6 = 2;
    B.BASE6.allocate(2, C.NPOIN);
    B.VB6.allocate(2);
    for (int n = 1; n <= C.NPOIN; ++n) B.BASE6(1, n) = 6, B.BASE6(2, n) = 6 * n;
    B.LOCGLOB.allocate(1, 2, 3, 3, 3);
    B.CURVAT.allocate(1, 2, 3, 3);
    B.CSELE.allocate(1, 2, 3);
    A.B.IFLIB.allocate(C.NTOTV);
    A.B.LIBEL.allocate(1);
    ELDIS.allocate(6, 3, 3);
    BMATX.allocate(6, 18);
    DEINC.allocate(3, 3);
    STRAN.allocate(6);
    STRAT.allocate(6);
  }

  // Straight element from X1 to X2, point at xi: SHAPEN and the derivatives
  // by arc length; positions in ELDIS slot 1 (reference coordinates).
  void element(const Vec3& X1, const Vec3& X2, double xi) {
    length = std::sqrt((X2[0] - X1[0]) * (X2[0] - X1[0]) + (X2[1] - X1[1]) * (X2[1] - X1[1]) +
                       (X2[2] - X1[2]) * (X2[2] - X1[2]));
    SHAPEN(1) = 0.5 * (1.0 - xi), SHAPEN(2) = 0.5 * (1.0 + xi);
    CARTD(1, 1) = -1.0 / length, CARTD(1, 2) = 1.0 / length;
    position(1, X1);
    position(2, X2);
  }
  void position(int n, const Vec3& x) {
    for (int i = 1; i <= 3; ++i) ELDIS(i, n, 1) = x[i - 1];
  }
  Vec3 position(int n) const { return {ELDIS(1, n, 1), ELDIS(2, n, 1), ELDIS(3, n, 1)}; }
  // Triad of point `g` in the given copies (columns: axes).
  void triad(const Mat3& T, int g = 1, int first = 1, int last = 3) {
    for (int c = first; c <= last; ++c)
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) A.BM.LOCGLOB(1, g, i, j, c) = T[i - 1][j - 1];
  }
  Mat3 triad_of(int g, int c) const {
    Mat3 T;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) T[i - 1][j - 1] = A.BM.LOCGLOB(1, g, i, j, c);
    return T;
  }
  void curvature(const Mat3& K, int g = 1) {
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) A.BM.CURVAT(1, g, i, j) = K[i - 1][j - 1];
  }
  Mat3 curvature_of(int g) const {
    Mat3 K;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) K[i - 1][j - 1] = A.BM.CURVAT(1, g, i, j);
    return K;
  }
  void correction(int n, const Vec3& th) {
    for (int i = 1; i <= 3; ++i) DEINC(i, n) = th[i - 1];
  }
};

// A right-handed orthonormal triad with no axis along a global one.
inline Mat3 skew_triad() {
  const Vec3 t1{2.0 / 3.0, 1.0 / 3.0, 2.0 / 3.0};
  const Vec3 t2{-1.0 / std::sqrt(5.0), 2.0 / std::sqrt(5.0), 0.0};
  const Vec3 t3 = m3::cross(t1, t2);
  Mat3 T;
  for (int i = 0; i < 3; ++i) T[i] = {t1[i], t2[i], t3[i]};
  return T;
}

inline Vec3 column(const Mat3& T, int j) { return {T[0][j - 1], T[1][j - 1], T[2][j - 1]}; }

}  // namespace tavro::test
