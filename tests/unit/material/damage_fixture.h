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
#include "law_point_fixture.h"
#include "material/laws/law_call.h"

namespace tavro::test {

struct DamagePoint : PointVectors {
  // The block's point (n = 6) or the 2D family's (n = 4, plane stress).
  // `slots` gives starting values of the state record (the tangent flag is 1).
  DamagePoint(bool block_, double E, double nu, const std::map<int, double>& props, int code = 6,
              const std::map<int, double>& slots = {}, int kresl = 1)
      : block(block_), n(block_ ? 6 : 4), ivars(block_ ? 16 + 36 : 17 + 16, 0.0) {
    for (int i = 1; i <= 6; ++i) at(ident, i, i) = 1.0;
    set_material(A, Codes{.ncrit = code, .ncrip = code, .ntint = 1, .nhard = 1, .nflug = 1, .nmatx = 1},
                 {});
    if (block) {
      dmatx = isotropic6(E, nu);
      law_test_point(A, true, 3, kresl);
      A.GB.ELVAR(1) = 1.0;  // fracture length
    } else {
      const M4 d = plane_stress4(E, nu);
      for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) dmatx[(j - 1) * 4 + (i - 1)] = at4(d, i, j);
      ident.fill(0.0);
      for (int i = 1; i <= 4; ++i) ident[(i - 1) * 4 + (i - 1)] = 1.0;
      law_test_point(A, false, 3, kresl);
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
    return call_over(n, dmatx.data(), ident.data(), f.data(), 1.0, acc[0], acc[1], acc[2], ivars.data(),
                     static_cast<long>(ivars.size()));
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
  M6 dmatx{}, ident{};
  std::array<double, 9> f{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 3> acc{};
};

}  // namespace tavro::test
