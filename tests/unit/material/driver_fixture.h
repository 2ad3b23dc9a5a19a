// Fixtures of the constitutive-driver tests: elastic matrices written out by
// hand, constitutive records with identity space mappings, and one layer of
// the general material block with its record copies.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/analysis.h"
#include "material/driver/block_entry.h"
#include "numeric/dense_ref.h"
#include "test_support.h"

namespace tavro::test {

using M6 = std::array<double, 36>;  // 6 x 6 by columns
using V6 = std::array<double, 6>;

inline double& at(M6& m, int i, int j) { return m[(j - 1) * 6 + (i - 1)]; }
inline double at(const M6& m, int i, int j) { return m[(j - 1) * 6 + (i - 1)]; }

// Isotropic stiffness in the order 11, 22, 12, 33, 13, 23 with engineering
// shears: lambda + 2 mu on the normal diagonal, lambda between normals, mu
// on the shear diagonal.
inline M6 isotropic6(double E, double nu) {
  const double lam = E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu));
  const double mu = E / (2.0 * (1.0 + nu));
  M6 d{};
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) at(d, i, j) = lam + (i == j ? 2.0 * mu : 0.0);
  for (int i : {3, 5, 6}) at(d, i, i) = mu;
  return d;
}

// An orthotropic-looking stiffness whose 11 and 22 rows differ, with a
// shear coupling that a wrong sign would show.
inline M6 orthotropic6() {
  M6 d{};
  const double diag[] = {140.0, 12.0, 5.0, 11.0, 4.0, 3.0};
  for (int i = 1; i <= 6; ++i) at(d, i, i) = diag[i - 1];
  at(d, 1, 2) = at(d, 2, 1) = 4.0;
  at(d, 1, 4) = at(d, 4, 1) = 3.5;
  at(d, 2, 4) = at(d, 4, 2) = 2.5;
  at(d, 5, 6) = at(d, 6, 5) = 0.7;
  return d;
}

inline V6 product(const M6& d, const V6& e) {
  V6 s{};
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) s[i - 1] = s[i - 1] + e[j - 1] * at(d, i, j);
  return s;
}

// Constitutive record of the general block (213 words): DMATX packed, AEMX,
// DMANX, the diagonal of ASMT, the diagonal of ASMTI and AEMXI, with
// identity space mappings. Words not read by the block hold -7.
inline std::array<double, 213> block_record(const M6& dmanx, const M6& dmatx) {
  std::array<double, 213> r;
  r.fill(-7.0);
  int k = 0;
  for (int i = 1; i <= 6; ++i)
    for (int j = i; j <= 6; ++j) r[k++] = at(dmatx, i, j);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      r[21 + (i - 1) * 6 + j - 1] = i == j ? 1.0 : 0.0;   // AEMX
      r[57 + (i - 1) * 6 + j - 1] = at(dmanx, i, j);      // DMANX
      r[141 + (i - 1) * 6 + j - 1] = i == j ? 1.0 : 0.0;  // AEMXI
    }
  for (int i = 1; i <= 6; ++i) {
    r[93 + i - 1] = 1.0;   // ASMT
    r[135 + i - 1] = 1.0;  // ASMTI
  }
  return r;
}

// One composite layer of NC components in the general block: N = 6, 16
// internal variables, the layer's record copies with their layer slot reset
// as the point import leaves it, and every component elastic (code 0) with
// the tangent flag 1.0 in its converged record.
struct BlockLayer {
  static constexpr int N = 6, NV = 16, L1 = 65, L2 = 52, L4 = 213;

  BlockLayer(Analysis& an, int ncomp) : A(an), nc(ncomp) {
    GeneralBlock& B = A.GB;
    B.NMATS = nc;
    B.NTENS = N;
    B.NVARI = B.NINTV = NV;
    B.NTYPE = 6;
    B.KRESL = 1;
    B.NLAY = 1;
    B.ILAY = 1;
    B.IDINA = 0.0;
    B.NUMATS.allocate(1);
    B.NUMATS(1) = nc;
    B.TYPELAY.allocate(1);
    B.TYPELAY(1) = "P   ";
    B.VOLFLAY.allocate(1);
    B.VOLFLAY(1) = 1.0;
    B.VOLFMAT.allocate(nc, 1);
    B.IDMATS.allocate(nc, 1);
    B.LAYAEULER.allocate(3, 1);
    B.MATAEULER.allocate(3, nc);
    B.INTSCH.allocate(nc);
    B.POTSCH.allocate(nc);
    B.NMATX_M.allocate(nc);
    for (int c = 1; c <= nc; ++c) {
      B.IDMATS(c, 1) = c;
      B.VOLFMAT(c, 1) = 1.0 / nc;
    }
    B.INTVAR.allocate(L2);
    VB1.allocate(L1, 2, nc + 1);
    VB2.allocate(L2, 2, nc + 1);
    VB4.allocate(L4, nc + 1);
    for (int c = 1; c <= nc; ++c) VB2(9, 1, c) = 1.0;
    VB2(9, 1, nc + 1) = VB2(9, 2, nc + 1) = 1.0;
  }

  void set_record(int c, const std::array<double, 213>& r) {
    for (int k = 1; k <= L4; ++k) VB4(k, c) = r[k - 1];
  }

  // The entry for the layer with total strain e (increment e as well).
  void run(const V6& e) {
    strain = e;
    LayerCall L{VB1,
                VB2,
                VB4,
                CVec(strain),
                CVec(strain),
                CVec(zero),
                CVec(zero),
                CMat(fgrad, 3, 3, "FGRAD"),
                1.0,
                1.0,
                0.0,
                0.0,
                N,
                gtot[0],
                gtot[1],
                gtot[2],
                Vec(smstr),
                Vec(smstp),
                sind1};
    CONSTITUTIVEMAIN(A, L);
  }

  Analysis& A;
  int nc;
  Array3<double> VB1{"VB1_V3DL"}, VB2{"VB2_V3DL"};
  Array2<double> VB4{"VB4_V3DL"};
  V6 strain{}, zero{}, smstr{}, smstp{};
  double sind1 = 0.0;
  std::array<double, 3> gtot{};
  std::array<double, 9> fgrad{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The largest magnitude of a matrix, the scale of its entries' tolerances.
template <std::size_t K>
double largest(const std::array<double, K>& d) {
  double m = 0.0;
  for (double x : d) m = std::max(m, std::fabs(x));
  return m;
}

// Relative closeness of two numbers against a scale.
inline ::testing::AssertionResult close_to(double got, double want, double rel, double scale) {
  if (std::fabs(got - want) <= rel * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " vs " << want << " (scale " << scale << ")";
}

}  // namespace tavro::test
