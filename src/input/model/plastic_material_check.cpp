/*
 * Screens one material's properties before its law divides by them or is bounded by them. The law
 * number decides whether the material gets the full check, only the divisor test of law 3, or
 * none. Within the full check the hardening code then picks one strain curve or a pair of curves,
 * and each failed test passes its property number to material_stop.
 */
#include "input/model/plastic_material_check.h"

#include <cmath>

#include "base/stops.h"
#include "core/degrees.h"
#include "input/model/material_cards.h"

namespace tavro {

namespace {

const char kNull[] = "** MATERIAL PLASTICO CON PROPIEDAD NULA O NEGATIVA **";
const char kCurve[] = "** MATERIAL PLASTICO CON CURVA DE ENDURECIMIENTO INVALIDA **";
const char kShape[] = "** MATERIAL PLASTICO CON ANGULO O PARAMETRO FUERA DE RANGO **";

}  // namespace

bool runs_plastic_package(const Analysis& A, Family f, int m) {
  switch (A.M.NTINT(m)) {
    case 1: case 2: case 8: case 9: case 10: case 12: case 13:
      return true;
    case 14:
      return f == Family::Solid2D;
    default:
      return false;
  }
}

void check_plastic_material(Analysis& A, Family f, int m) {
  const ModelArrays& M = A.M;
  auto P = [&](int k) { return M.PROPS(m, k); };
  auto stop = [&](const char* text, int k) { material_stop(A, f, text, m, k); };
  // Law 3 divides its plastic strain by K34 (K32 + h), h starting at
  // property 33.
  if (M.NTINT(m) == 3 && f != Family::Beam3D) {
    if (P(34) == 0.0) stop(kNull, 34);
    if (P(32) + P(33) == 0.0) stop(kNull, 33);
    return;
  }
  if (!runs_plastic_package(A, f, m)) return;
  auto positive = [&](int k) {
    // The negated comparison also refuses a NaN, for which a plain P(k) <= 0.0 would be false.
    if (!(P(k) > 0.0)) stop(kNull, k);
  };
  auto nonzero = [&](int k) {
    if (P(k) == 0.0) stop(kNull, k);
  };

  // The yield and potential surfaces.
  const double right = 90.0 * kDegToRad;
  // The limit itself is refused on both signs, since the tangent has no finite value at 90
  // degrees.
  for (int k : {5, 6})
    if (std::fabs(P(k)) >= right) stop(kShape, k);
  if (M.NCRIT(m) == 5 && P(23) == 1.0) stop(kShape, 23);
  if (M.NCRIP(m) == 5 && P(27) == 1.0) stop(kShape, 27);

  const int nhard = M.NHARD(m);
  // Code 4 takes the dissipation road except in the 2D family, where it is checked as a single
  // strain curve.
  const bool dissipation = nhard == 1 || nhard == 2 || (nhard == 4 && f != Family::Solid2D);
  if (!dissipation) {
    // Strain road, one curve by property 8.
    const double p8 = P(8);
    if (p8 == 1.0 || p8 == 2.0 || p8 == 5.0) positive(7);
    if (p8 == 1.0) {
      nonzero(20);
      if (P(10) == 0.0) stop(kNull, 10);
      // Property 12 acts as a switch truncated to an integer, so 0.9 counts as 0 and property 13
      // must then be positive.
      if (static_cast<int>(P(12)) == 0) positive(13);
    } else if (p8 == 2.0) {
      positive(13);
      if (static_cast<int>(P(12)) != 0) stop(kCurve, 12);
    } else if (p8 == 5.0) {
      const int n = static_cast<int>(P(9));
      if (nhard != 3 || n < 2) stop(kCurve, 9);
      // With n = 3 the pairs (1, 2) and (2, 3) are compared; equal neighbours are refused as well
      // as falling ones.
      for (int j = 1; j < n; ++j)
        if (!(A.W.XEPS(m, j) < A.W.XEPS(m, j + 1))) stop(kCurve, 9);
    }
    return;
  }

  // Dissipation road: the length limit divides by the strength.
  positive(7);
  if (nhard == 4) {
    nonzero(20);
    positive(13);
    positive(19);
  }
  // Both curves use the same layout of six properties, 8 to 13 and 14 to 19, so k0 + 5 is property
  // 13 or 19.
  for (int k0 : {8, 14}) {
    const int type = static_cast<int>(P(k0));
    if (nhard == 2) {
      // Two-sided strain curves: 1 power, 2 exponential, 3 parabola-exponential.
      nonzero(20);
      if (type < 1 || type > 3) stop(kCurve, k0);
      if (type == 1 && P(k0 + 2) == 0.0) stop(kNull, k0 + 2);
      if (type == 3 && !(P(k0 + 1) > 0.0)) stop(kCurve, k0 + 1);
      if ((type == 2 || type == 3) && static_cast<int>(P(k0 + 4)) != 0) stop(kCurve, k0 + 4);
      // Type 1 needs this value only when its switch at k0 + 4 truncates to 0.
      if ((type == 2 || type == 3 || static_cast<int>(P(k0 + 4)) == 0)) positive(k0 + 5);
    } else {
      // Curves of the normalised dissipation: 1 square root, 2 linear,
      // 3 exponential with a peak, 4 parabola and cubic.
      if (type < 1 || type > 4) stop(kCurve, k0);
      if (type == 3 || type == 4) {
        if (!(P(k0 + 1) > 0.0 && P(k0 + 1) < 1.0)) stop(kCurve, k0 + 1);
        if (type == 3 && !(P(k0 + 2) >= P(7))) stop(kCurve, k0 + 2);
      }
    }
  }
}

}  // namespace tavro
