/*
 * Builds the gradient of a yield or potential surface as a weighted sum of three basis vectors, v1
 * to v3, whose weights c1, c2 and c3c are chosen by the surface code. PLYIEL and PLYIEL_V2D differ
 * in the set they prepare and both end in flow_vector. The PointInvariants must already hold the
 * deviator, J2, Lode angle and, for code 5, SIGMX and SIDE of the same stress. The weights come
 * first, then fatigue scaling, normalisation and the metric replacement, in that order.
 */
#include "material/surfaces/flow_vectors.h"

#include <cmath>
#include <numbers>

namespace tavro {

namespace {
constexpr double kPi = std::numbers::pi;
const double kSqrt3 = std::sqrt(3.0);
// The quotient is rounded to single precision before widening, so it differs from 2/3 after about
// seven digits; a double quotient would shift results slightly.
constexpr double kTwoThirds = static_cast<double>(2.0f / 3.0f);
constexpr double kDegrees = 57.29577951308;
}  // namespace

SurfaceShape yield_shape(const SurfaceSet& S, double FRICA) {
  return {FRICA, S.prop(20), S.prop(23), S.prop(24), S.prop(25), S.ncrit};
}

SurfaceShape potential_shape(const SurfaceSet& S, double DILAT) {
  return {DILAT, S.prop(26), S.prop(27), S.prop(28), S.prop(29), S.ncrip};
}

void flow_vector(const SurfaceSet& S, const SurfaceShape& sh, const PointInvariants& I,
                 CMat FGRAD, Vec AVECT, double& ANORM) {
  // The basis vector v2 divides by STEFF. On this return AVECT and ANORM keep the caller's values,
  // so the caller must set them beforehand.
  if (I.STEFF == 0.0) return;
  const int n = S.nvec;
  const bool full = !S.is2d() && S.ntype == 6;
  const std::array<double, 6>& D = I.DEVIA;
  const double j2 = I.VARJ2, th = I.THETA, j23 = j2 / 3.0;
  const double twopi = kPi + kPi;
  // The Lode-angle functions and the shape's angle, for the codes that use
  // them (the Von Mises vector needs neither).
  struct Lode {
    double tt, t3, sth, cth, c3;
  };
  auto lode = [th] {
    return Lode{std::tan(th), std::tan(3.0 * th), std::sin(th), std::cos(th), std::cos(3.0 * th)};
  };

  std::array<double, 6> v1{}, v2{}, v3{};
  v1[0] = v1[1] = v1[3] = 1.0;
  for (int i = 0; i < n; ++i) v2[i] = D[i] / (2.0 * I.STEFF);
  v2[2] = 2.0 * v2[2];
  if (full) {
    v2[4] = 2.0 * v2[4];
    v2[5] = 2.0 * v2[5];
    // Each entry is a cofactor of the deviator plus J2/3, which makes the normal entries sum to
    // zero. A uniaxial stress of 3 has D = (2, -1, 0, -1) and J2 = 3, giving 2, -1 and -1.
    v3[0] = D[1] * D[3] - D[5] * D[5] + j23;
    v3[1] = D[0] * D[3] - D[4] * D[4] + j23;
    v3[2] = 2.0 * (D[5] * D[4] - D[2] * D[3]);
    v3[3] = D[0] * D[1] - D[2] * D[2] + j23;
    v3[4] = 2.0 * (D[2] * D[5] - D[1] * D[4]);
    v3[5] = 2.0 * (D[4] * D[2] - D[0] * D[5]);
  } else {
    v3[0] = D[1] * D[3] + j23;
    v3[1] = D[0] * D[3] + j23;
    v3[2] = -2.0 * D[2] * D[3];
    v3[3] = D[0] * D[1] - D[2] * D[2] + j23;
  }

  const double deg = th * kDegrees;
  // tan(3 th) and 1/cos(3 th) grow without bound at 30 degrees, so the last degree uses corner
  // forms free of both.
  const bool smooth = std::fabs(deg) < 29.0;
  double c1 = 0.0, c2 = 0.0, c3c = 0.0;
  switch (sh.code) {
    case 1:
      if (smooth) {
        const Lode g = lode();
        c2 = 2.0 * (g.cth + g.sth * g.t3);
        c3c = kSqrt3 * g.sth / (j2 * g.c3);
      } else {
        c2 = kSqrt3;
      }
      break;
    case 2:
    case 7:
      c2 = kSqrt3;
      break;
    case 3: {
      const Lode g = lode();
      const double s = std::sin(sh.ANGLE), c = std::cos(sh.ANGLE);
      const double psi = kPi / 4.0 + sh.ANGLE / 2.0;
      const double tp = std::tan(psi);
      const double t = 2.0 * tp / c;
      const double m = sh.R / (tp * tp);
      const double a = ((1.0 + m) - (1.0 - m) * s) / 2.0;
      const double b = -((1.0 - m) - (1.0 + m) * s) / 2.0;
      // The code uses cf here only as s * cf, so at zero angle the placeholder contributes exactly
      // 0 and the division by s is avoided.
      const double cf = s != 0.0 ? (1.0 + m) / 2.0 + (m - 1.0) / (2.0 * s) : 1.0e23;
      c1 = t * b / 3.0;
      if (smooth) {
        c2 = t * g.cth * ((1.0 + g.tt * g.t3) * a + (g.t3 - g.tt) * s * cf / kSqrt3);
        c3c = t * (kSqrt3 * a * g.sth + s * cf * g.cth) / (2.0 * j2 * g.c3);
      } else {
        // The sign follows sin(th) at the corner: th near +30 degrees subtracts the friction term,
        // th near -30 adds it, matching the yield value there.
        const double sg = th > 0.0 ? -1.0 : 1.0;
        c2 = (kSqrt3 * a + sg * s * cf / kSqrt3) * t / 2.0;
      }
      break;
    }
    case 4: {
      const double s = std::sin(sh.ANGLE);
      const double o = kSqrt3 * (3.0 - s), m = 3.0 * s - 3.0;
      // With s = 0 this gives c2 = sqrt(3) and c1 = 0, the Von Mises vector; with s = 0.5, c2 is
      // about 2.887 and c1 is 2/3.
      c2 = -o / m;
      c1 = 2.0 * c2 * s / o;
      break;
    }
    case 5: {
      const double k5 = 1.0 / (1.0 - sh.ALPHA);
      const double be = (1.0 - sh.ALPHA) * sh.R - 1.0 - sh.ALPHA;
      const double k = four_parameter_k(I, be, sh.GAMMA);
      c1 = (k / 3.0 + sh.ALPHA) * k5;
      const double p3 = th + twopi / 3.0;
      if (smooth) {
        const Lode g = lode();
        c2 = k5 * (kSqrt3 + 2.0 * k * (std::sin(p3) - g.t3 * std::cos(p3)) / kSqrt3);
        c3c = k5 * k * std::cos(p3) / (-j2 * g.c3);
      } else if (deg >= 29.0) {
        // At +30 degrees the two largest principal stresses coincide, and these weights are the
        // mean of their two gradients.
        c2 = k5 * (kSqrt3 + 2.0 * k / (3.0 * kSqrt3));
        c3c = -k5 * k / (6.0 * j2);
      } else {
        // At -30 degrees cos(p3) and cos(3 th) vanish together; their ratio tends to -1/3, which
        // gives these finite limits of the smooth formulas.
        c2 = k5 * (kSqrt3 + 4.0 * k / (3.0 * kSqrt3));
        c3c = k5 * k / (3.0 * j2);
      }
      break;
    }
    case 6: {
      // Damage in principal stress: the sign of the larger of D1, D2 (a
      // deviator without 11 and 22 parts takes +1).
      const double d = std::fabs(D[0]) > std::fabs(D[1]) ? D[0] : D[1];
      c1 = d < 0.0 ? -1.0 : 1.0;
      v1.fill(0.0);
      v1[0] = 1.0;
      break;
    }
    default:
      break;
  }

  ANORM = 0.0;
  for (int i = 1; i <= n; ++i) {
    double a = c1 * v1[i - 1] + c2 * v2[i - 1] + c3c * v3[i - 1];
    if (S.fatsw != 0) a = a / S.fatfac;
    AVECT(i) = a;
    ANORM = ANORM + a * a;
  }
  if (S.ntint == 3) {
    // ANORM itself is left unscaled. Uniaxial Von Mises gives (1, -0.5, 0, -0.5), ANORM = 1.5 and
    // len = 1, so it passes nearly unchanged.
    const double len = std::sqrt(kTwoThirds * ANORM);
    for (int i = 1; i <= n; ++i) AVECT(i) = AVECT(i) / len;
  }

  // 2D finite strain in the metric C: the Von Mises gradient of C S C.
  if (S.is2d() && S.large != 0 && S.kstrm == 3 && S.ntype <= 5) {
    std::array<double, 9> cm{};
    PROMATT(Mat(cm, 3, 3, "C"), FGRAD, FGRAD, 3, 3, 3);
    const double sd[3][3] = {{D[0], D[2], 0.0}, {D[2], D[1], 0.0}, {0.0, 0.0, D[3]}};
    double p[3][3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) sum += cm[i + 3 * k] * sd[k][l] * cm[l + 3 * j];
        // The factor equals sqrt(3) / (2 sqrt(J2)), so with C the identity p matches the ordinary
        // Von Mises vector before its shear is doubled.
        p[i][j] = sum * (2.0 * kSqrt3 / (std::sqrt(2.0 * j2) * 2.8284271247461903));
      }
    AVECT(1) = p[0][0];
    AVECT(2) = p[1][1];
    AVECT(3) = 2.0 * p[0][1];
    AVECT(4) = p[2][2];
  }
}

void PLYIEL(Analysis& A, double ANGLE, const PointInvariants& I, double FATFAC, double R,
            double ALPHA, double GAMMA, double DELTA, int NCRIT, Vec AVECT, double& ANORM) {
  SurfaceSet S = block_set(A);
  S.fatfac = FATFAC;
  // FGRAD is read only in the 2D branch of flow_vector, so an empty matrix is enough for a set
  // that is not 2D.
  flow_vector(S, {ANGLE, R, ALPHA, GAMMA, DELTA, NCRIT}, I, CMat(nullptr, 0, 0, "FGRAD"), AVECT,
              ANORM);
}

void PLYIEL_V2D(Analysis& A, Vec AVECT, double ANGLE, int NCRIT, double R, double ALPHA,
                double GAMMA, double DELTA, const PointInvariants& I, double& ANORM, CMat FGRAD) {
  const SurfaceSet S = set_2d(A);
  flow_vector(S, {ANGLE, R, ALPHA, GAMMA, DELTA, NCRIT}, I, FGRAD, AVECT, ANORM);
}

}  // namespace tavro
