// Fixtures of the damage tests: one integration point of the general
// material block (six components, isotropic elastic matrix, identity space
// mappings) or of the 2D family (plane stress), with its state record, run
// accumulators and a law call over them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "driver_2d_fixture.h"
#include "driver_fixture.h"
#include "material/laws/law_call.h"

namespace tavro::test {

struct DamagePoint {
  // The block's point (n = 6) or the 2D family's (n = 4, plane stress).
  // `slots` gives starting values of the state record (the tangent flag is 1).
  DamagePoint(bool block_, double E, double nu, const std::map<int, double>& props, int code = 6,
              const std::map<int, double>& slots = {}, int kresl = 1)
      : block(block_), n(block_ ? 6 : 4), ivars(block_ ? 16 + 36 : 17 + 16, 0.0) {
    for (int i = 1; i <= 6; ++i) at(ident, i, i) = 1.0;
    if (block) {
      dmatx = isotropic6(E, nu);
      A.GB.MATPROPS.allocate(100, 1);
      A.GB.LAW = 1;
      for (Array1<int>* c : {&A.GB.INTSCH, &A.GB.FLXCRIT, &A.GB.POTSCH, &A.GB.HARTYP, &A.GB.TYPEFLUX,
                             &A.GB.NMATX_M}) {
        c->allocate(1);
        (*c)(1) = 1;
      }
      A.GB.FLXCRIT(1) = code;
      A.GB.POTSCH(1) = code;
      A.GB.NTENS = 6;
      A.GB.NVARI = 16;
      A.GB.ELVAR.allocate(5);
      A.GB.ELVAR(1) = 1.0;  // fracture length
      A.GB.ELVAR(2) = 6;
      A.GB.NTYPE = 6;
      A.GB.KRESL = kresl;
      A.GB.IELEM = 7;
      A.GB.IGAUS = 3;
    } else {
      const M4 d = plane_stress4(E, nu);
      for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) dmatx[(j - 1) * 4 + (i - 1)] = at4(d, i, j);
      ident.fill(0.0);
      for (int i = 1; i <= 4; ++i) ident[(i - 1) * 4 + (i - 1)] = 1.0;
      A.M.PROPS.allocate(1, 100);
      for (Array1<int>* c : {&A.M.NTINT, &A.M.NCRIT, &A.M.NCRIP, &A.M.NFLUG, &A.M.NHARD, &A.M.NMATX}) {
        c->allocate(1);
        (*c)(1) = 1;
      }
      A.M.NCRIT(1) = code;
      A.M.NCRIP(1) = code;
      A.C.NUMAT = 1;
      A.C.NSTRE = 3;
      A.C.NSTR1 = 4;
      A.C.NTYPE = 3;
      A.C.KRESL = kresl;
      A.C.DETF = 1.0;
      A.C.IELEM = 7;
      A.C.IGAUS = 3;
      A.E.VAREL.allocate(5);
      A.E.VAREL(1) = 1.0;
    }
    set(1, E);
    set(2, nu);
    for (const auto& [k, v] : props) set(k, v);
    ivars[8] = 1.0;
    for (const auto& [k, v] : slots) slot(k) = v;
  }
  void set(int k, double v) {
    if (block)
      A.GB.MATPROPS(k, 1) = v;
    else
      A.M.PROPS(1, k) = v;
  }
  double& slot(int k) { return ivars[static_cast<std::size_t>(k - 1)]; }
  double D(int i, int j) const { return dmatx[static_cast<std::size_t>((j - 1) * n + (i - 1))]; }

  // Effective stress of the total strain e, and the law run on it.
  void strain(const V6& e) {
    strat = e;
    sigma.fill(0.0);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) sigma[i - 1] += D(i, j) * e[j - 1];
    sgtot = sigma;
  }
  LawCall law() {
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
                   .DMATX = Mat(dmatx.data(), n, n, "DMATX"),
                   .DMANX = Mat(dmatx.data(), n, n, "DMANX"),
                   .AEMX = CMat(ident.data(), n, n, "AEMX"),
                   .AEMXI = CMat(ident.data(), n, n, "AEMXI"),
                   .ASMT = CMat(ident.data(), n, n, "ASMT"),
                   .ASMTI = CMat(ident.data(), n, n, "ASMTI"),
                   .F = CMat(f.data(), 3, 3, "F"),
                   .GPVOL = 1.0,
                   .DETF = 1.0,
                   .EPSVOL = acc[0],
                   .PLWORK = acc[1],
                   .PLVOL = acc[2],
                   .ivars = Vec(ivars.data(), static_cast<long>(ivars.size()), "INTVAR"),
                   .DMATP = Vec(ivars.data() + (ivars.size() - static_cast<std::size_t>(n * n)),
                                n * n, "DMATP")};
  }
  // Runs `law` at strain e; the accumulators start from zero.
  void run(LawFn fn, const V6& e) {
    strain(e);
    acc.fill(0.0);
    LawCall L = law();
    fn(A, L);
  }
  // Tangent entry (i, j) left by the law.
  double tangent(int i, int j) const {
    return ivars[ivars.size() - static_cast<std::size_t>(n * n) + static_cast<std::size_t>((i - 1) * n + j - 1)];
  }

  Analysis A;
  bool block;
  int n;
  std::vector<double> ivars;
  V6 sigma{}, sgtot{}, stres{}, presg{}, strat{}, stran{}, strap{}, vstrat{}, vstran{};
  double fprev = 0.0;
  M6 dmatx{}, ident{};
  std::array<double, 9> f{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 3> acc{};
};

}  // namespace tavro::test
