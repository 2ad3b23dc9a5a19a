// One component of a plastic law at one integration point: the general
// block (3D, six components) or the 2D family (four components), a
// material with isotropic elasticity and identity mappings.
#pragma once

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "material/laws/law_call.h"
#include "material/surfaces/invariants.h"
#include "surfaces_fixture.h"

namespace tavro::test {

using V6 = std::array<double, 6>;
using M6 = std::array<double, 36>;
constexpr double kE = 200000.0, kNu = 0.3, kG = kE / (2 * (1 + kNu));

inline M6 isotropic(int n) {
  M6 d{};
  const double lam = kE * kNu / ((1 + kNu) * (1 - 2 * kNu));
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4})
      if (i <= n && j <= n) d[(j - 1) * n + i - 1] = lam + (i == j ? 2 * kG : 0);
  for (int i : {3, 5, 6})
    if (i <= n) d[(i - 1) * n + i - 1] = kG;
  return d;
}

// The vectors of one point that a law call views, and the call over them.
struct PointVectors {
  V6 sigma{}, sgtot{}, stres{}, presg{}, strat{}, stran{}, strap{}, vstrat{}, vstran{};
  double fprev = 0;

  // n components; D as both elastic matrices, I as every space mapping, F
  // the deformation gradient; the run accumulators; the state record `rec`
  // of `len` values, its last n x n the tangent block.
  LawCall call_over(int n, double* D, const double* I, const double* F, double gpvol, double& epsvol,
                    double& plwork, double& plvol, double* rec, long len) {
    return LawCall{.n = n,
                   .SIGMA = Vec(sigma.data(), n, "SIGMA"),
                   .SGTOT = Vec(sgtot.data(), n, "SGTOT"),
                   .STRES = Vec(stres.data(), n, "STRES"),
                   .PRESG = Vec(presg.data(), n, "PRESG"),
                   .STRAT = Vec(strat.data(), n, "STRAT"),
                   .STRAN = Vec(stran.data(), n, "STRAN"),
                   .STRAP = Vec(strap.data(), n, "STRAP"),
                   .VSTRAT = Vec(vstrat.data(), n, "VSTRAT"),
                   .VSTRAN = Vec(vstran.data(), n, "VSTRAN"),
                   .FPREV = fprev,
                   .DMATX = Mat(D, n, n, "DMATX"),
                   .DMANX = Mat(D, n, n, "DMANX"),
                   .AEMX = CMat(I, n, n, "AEMX"),
                   .AEMXI = CMat(I, n, n, "AEMXI"),
                   .ASMT = CMat(I, n, n, "ASMT"),
                   .ASMTI = CMat(I, n, n, "ASMTI"),
                   .F = CMat(F, 3, 3, "F"),
                   .GPVOL = gpvol,
                   .DETF = 1.0,
                   .EPSVOL = epsvol,
                   .PLWORK = plwork,
                   .PLVOL = plvol,
                   .ivars = Vec(rec, len, "ivars"),
                   .DMATP = Vec(rec + len - n * n, n * n, "DMATP")};
  }
};

// The point of the law tests: the block's (element type 6, six components,
// 16 internal variables) or the 2D family's (element type `type_2d`, DETF
// 1), element 7, point 3, the tangent switch `kresl`.
inline void law_test_point(Analysis& A, bool block, int type_2d, int kresl) {
  if (block) {
    test::set_block_point(A, 6, 6);
    A.GB.NVARI = 16;
    A.GB.KRESL = kresl;
    A.GB.IELEM = 7;
    A.GB.IGAUS = 3;
  } else {
    test::set_2d_point(A, type_2d);
    A.C.KRESL = kresl;
    A.C.DETF = 1.0;
    A.C.IELEM = 7;
    A.C.IGAUS = 3;
  }
}

// One component at one point: the block (3D, six components) or the 2D
// family (plane strain, four components), with identity mappings.
struct LawPoint : PointVectors {
  Analysis A;
  bool plane;
  int n;
  M6 D, I{};
  std::array<double, 9> F = test::unit_f();
  std::array<double, 53> rec{};  // internal variables then the tangent block
  std::array<double, 4> deepp{};
  double epsvol = 0, plwork = 0, plvol = 0;

  LawPoint(bool plane_, test::Codes c, std::initializer_list<std::pair<int, double>> props)
      : plane(plane_), n(plane_ ? 4 : 6), D(isotropic(n)) {
    test::set_material(A, c, props);
    for (int i = 0; i < n; ++i) I[i * n + i] = 1.0;
    law_test_point(A, !plane, 5, 2);
    A.C.KGAUS = 2;
    (plane ? A.C.TOLER : A.GB.TOLER) = 0.01;
    // A one-point element: the element measure is the point's volume.
    A.GB.CLENG = A.C.CLENG = 2.0;
    const double p7 = A.M.PROPS(1, 7);
    rec[3] = p7;
    rec[8] = 1.0;
    rec[10] = 1.0;
    rec[11] = p7;
  }
  int nvar() const { return plane ? 17 : 16; }
  // Trial stress D * strain.
  void strain(const V6& e) {
    for (int i = 0; i < n; ++i) {
      double s = 0;
      for (int j = 0; j < n; ++j) s += D[j * n + i] * e[j];
      sigma[i] = sgtot[i] = stres[i] = s;
      strat[i] = e[i];
    }
  }
  LawCall call() {
    LawCall L = call_over(n, D.data(), I.data(), F.data(), 2.0, epsvol, plwork, plvol, rec.data(),
                          nvar() + n * n);
    L.DEEPP = Vec(deepp.data(), 4, "DEEPP");
    return L;
  }
  void run(int code = 1) {
    LawCall L = call();
    const LawEntry* row = plane ? laws_2d().find(code) : block_laws().find(code);
    ASSERT_NE(row, nullptr);
    row->run(A, L);
  }
  double von_mises(const V6& s) const {
    Analysis B;
    test::set_material(B, {}, {});
    test::set_block_point(B, 5, 4);
    PointInvariants Iv;
    const V6 z{};
    PLINVA(B, CVec(s.data(), 4, "S"), CVec(z.data(), 4, "Z"), CMat(F.data(), 3, 3, "F"), 0, Iv);
    return Iv.YIELD;
  }
};

// The material of the return tests: strength 250 (property 7) and the
// hardening modulus kH (property 11).
constexpr double kH = 22222.2;
inline const std::initializer_list<std::pair<int, double>> kHardening = {
    {1, kE}, {2, kNu}, {37, kE}, {7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, kH}, {12, 1}};

}  // namespace tavro::test
