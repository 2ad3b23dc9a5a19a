// Fixture of the 2D driver tests: one integration point of a classical-
// mixing composite of NC components (component c = simple material c =
// slot c), its record copies, and 2D constitutive records with identity
// space mappings.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/analysis.h"
#include "material/driver/component_2d.h"
#include "numeric/dense_ref.h"
#include "test_support.h"

namespace tavro::test {

using M4 = std::array<double, 16>;  // 4 x 4 by columns
using V4 = std::array<double, 4>;

inline double& at4(M4& m, int i, int j) { return m[(j - 1) * 4 + (i - 1)]; }
inline double at4(const M4& m, int i, int j) { return m[(j - 1) * 4 + (i - 1)]; }

// Plane-strain (and axisymmetric) stiffness in the order 11, 22, 12, 33.
inline M4 plane_strain4(double E, double nu) {
  const double lam = E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu));
  const double mu = E / (2.0 * (1.0 + nu));
  M4 d{};
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) at4(d, i, j) = lam + (i == j ? 2.0 * mu : 0.0);
  at4(d, 3, 3) = mu;
  return d;
}

// Its inverse in closed form: the compliance 1/E, -nu/E, 1/mu.
inline M4 plane_strain_compliance4(double E, double nu) {
  const double mu = E / (2.0 * (1.0 + nu));
  M4 c{};
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) at4(c, i, j) = i == j ? 1.0 / E : -nu / E;
  at4(c, 3, 3) = 1.0 / mu;
  return c;
}

// Plane-stress stiffness of the first three components; row and column 4 zero.
inline M4 plane_stress4(double E, double nu) {
  M4 d{};
  const double f = E / (1.0 - nu * nu);
  at4(d, 1, 1) = at4(d, 2, 2) = f;
  at4(d, 1, 2) = at4(d, 2, 1) = f * nu;
  at4(d, 3, 3) = E / (2.0 * (1.0 + nu));
  return d;
}

inline V4 product4(const M4& d, const V4& e, int n = 4) {
  V4 s{};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) s[i - 1] = s[i - 1] + at4(d, i, j) * e[j - 1];
  return s;
}

// 2D constitutive record (151 words): VDMATX packed (1..10), AEMX (11..26),
// VDMANX (27..42), RMATC (43..51), ASMT (52..67), VDMANXI (68..83), ASMTI
// (84..99), AEMXI (100..115), identity mappings; the rest -7.
inline std::array<double, 151> record2d(const M4& dmanx, const M4& dmatx) {
  std::array<double, 151> r;
  r.fill(-7.0);
  int k = 0;
  for (int i = 1; i <= 4; ++i)
    for (int j = i; j <= 4; ++j) r[k++] = at4(dmatx, i, j);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      const double id = i == j ? 1.0 : 0.0;
      const int o = (i - 1) * 4 + j - 1;
      r[10 + o] = id;   // AEMX
      r[26 + o] = at4(dmanx, i, j);
      r[51 + o] = id;   // ASMT
      r[67 + o] = 0.0;  // VDMANXI, not read by the step
      r[83 + o] = id;   // ASMTI
      r[99 + o] = id;   // AEMXI
    }
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) r[42 + (i - 1) * 3 + j - 1] = i == j ? 1.0 : 0.0;
  return r;
}

struct Point2D {
  static constexpr int L1 = 47, L2 = 33, L4 = 151;

  Point2D(Analysis& an, int ncomp, int ntype = 4) : A(an), nc(ncomp) {
    Control& C = A.C;
    C.family = Family::Solid2D;
    C.NTENS = 4;
    C.NTYPE = ntype;
    C.NSTRE = ntype == 3 ? 3 : 4;
    C.NSTR1 = 4;
    C.MATNE = 1;
    C.NCOMP = nc;
    C.NMATS = nc;
    C.KRESL = 1;
    C.DETF = 1.0;
    A.FC.ILAYC = 1;
    ModelArrays& M = A.M;
    M.NULAY.allocate(1);
    M.NUCOM.allocate(1);
    M.NULAY(1) = 1;
    M.NUCOM(1) = nc;
    M.LCPRO.allocate(1, 1, nc);
    M.LOCMA.allocate(1, 1, nc);
    M.PARTV.allocate(1, 1, nc);
    M.FIBUCK.allocate(1, 1, 6);
    M.PROPS.allocate(nc, 100);
    M.NTINT.allocate(nc);
    M.NCRIP.allocate(nc);
    M.NMATX.allocate(nc);
    for (int c = 1; c <= nc; ++c) {
      M.LCPRO(1, 1, c) = c;
      M.LOCMA(1, 1, c) = c;
      M.PARTV(1, 1, c) = 1.0 / nc;
      M.PROPS(c, 2) = 0.3;
      M.NMATX(c) = 1;
    }
    A.DB.VB1_V2D.allocate(L1);
    A.DB.VB2_V2D.allocate(L2);
    A.DB.VB4.allocate(L4);
    P.VB1.allocate(L1, 2, bounds(0, nc));
    P.VB2.allocate(L2, 2, bounds(0, nc));
    P.VB4.allocate(L4, bounds(0, nc));
    for (int s = 0; s <= nc; ++s) P.VB2(9, 1, s) = P.VB2(9, 2, s) = 1.0;
    auxi = plane_strain_compliance4(1.0, 0.0);
  }

  void set_record(int c, const std::array<double, 151>& r) {
    for (int k = 1; k <= L4; ++k) P.VB4(k, c) = r[k - 1];
  }

  void run(const V4& e) {
    strat = e;
    MODUCO_V2D(A, P, Vec(stress), Vec(plastic), Vec(strat), CVec(strat), oind2, oind1,
               CMat(auxi, 4, 4, "AUXI"), 1.0, CVec(zero), CVec(zero), CMat(fgrad, 3, 3, "FGRAD"),
               0.0, 0.0);
  }

  // Entry (i, j) of the tangent block of slot s, state 2 (stride NSTRE).
  double tangent(int s, int i, int j) const {
    return P.VB2(17 + (i - 1) * A.C.NSTRE + j, 2, s);
  }

  Analysis& A;
  int nc;
  PointRecords2D P;
  V4 strat{}, zero{}, stress{}, plastic{};
  M4 auxi{};
  double oind1 = 0.0, oind2 = 0.0;
  std::array<double, 9> fgrad{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

}  // namespace tavro::test
