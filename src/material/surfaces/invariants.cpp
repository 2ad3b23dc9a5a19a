/*
 * Reduces a stress to its mean, deviator, J2, J3 and Lode angle, then combines them into one
 * equivalent stress for the chosen criterion. yield_invariants does this in a fixed order, since
 * the back stress must shift the deviator before J2 and J3 are formed. PLINVA and PLINVA_V2D
 * prepare the set and pass it on. The filled PointInvariants is what the flow vectors later read,
 * so the two must refer to the same stress.
 */
#include "material/surfaces/invariants.h"

#include <cmath>
#include <numbers>

#include "numeric/products_inversion.h"

namespace tavro {

namespace {
constexpr double kPi = std::numbers::pi;
const double kSqrt3 = std::sqrt(3.0);
constexpr double kTwoThirds = static_cast<double>(2.0f / 3.0f);
// Sines of the triple angle beyond this bound are moved to the corner itself.
constexpr double kCornerSine = static_cast<double>(0.95f);
}  // namespace

void PROMATT_V2D(Mat A, CMat B, CMat C, int M, int N, int K) { PROMATT(A, B, C, M, N, K); }

int four_parameter_side(const PointInvariants& I) {
  constexpr double kBand = 1.0e-8;
  // SIGMX must be set before this call. For a uniaxial compression of 30 the band is 4e-7, so a
  // SIGMX of 1e-9 left by rounding still counts as compression.
  const double band = kBand * (std::sqrt(3.0 * I.VARJ2) + std::fabs(I.SMEAN));
  return I.SIGMX > band ? kTensionSide : kCompressionSide;
}

double four_parameter_k(const PointInvariants& I, double beta, double gamma) {
  // yield_invariants does not write SIDE, so a side fixed by the caller stays in force over
  // repeated evaluations.
  return (I.SIDE != 0 ? I.SIDE : four_parameter_side(I)) == kTensionSide ? beta : gamma;
}

void yield_invariants(Analysis& A, const SurfaceSet& S, int NCRIT, CVec SIGMA, CVec STRAP,
                      CMat FGRAD, double FRICA, double HKINE, PointInvariants& I) {
  std::array<double, 6>& D = I.DEVIA;
  D.fill(0.0);
  const bool full = !S.is2d() && S.ntype == 6;

  // Mean stress and deviator.
  double sm = (SIGMA(1) + SIGMA(2) + SIGMA(4)) / 3.0;
  D[0] = SIGMA(1) - sm;
  D[1] = SIGMA(2) - sm;
  D[2] = SIGMA(3);
  D[3] = SIGMA(4) - sm;
  if (full) {
    D[4] = SIGMA(5);
    D[5] = SIGMA(6);
  }

  // Finite strain in the metric C = F^T F: mean stress and deviator.
  const bool metric = S.large != 0 && S.kstrm == 3 && S.ntype <= 5;
  std::array<double, 9> cmet{}, ci{};
  if (metric) {
    PROMATT(Mat(cmet, 3, 3, "C"), FGRAD, FGRAD, 3, 3, 3);
    // The inversion works on a copy because cmet is needed again for the mean stress and for J2.
    std::array<double, 9> cw = cmet;
    small_inverse(A, 3, Mat(cw, 3, 3, "C"), Mat(ci, 3, 3, "CINV"), S.stop);
    auto cc = [&](int i, int j) { return cmet[(i - 1) + 3 * (j - 1)]; };
    auto cv = [&](int i, int j) { return ci[(i - 1) + 3 * (j - 1)]; };
    sm = (cc(1, 1) * SIGMA(1) + cc(2, 2) * SIGMA(2) + cc(3, 3) * SIGMA(4) +
          2.0 * cc(1, 2) * SIGMA(3)) / 3.0;
    // In the metric the inverse of C takes the place of the identity, so the shear component also
    // loses a part of the mean stress. With C the identity these lines give back the ordinary
    // deviator.
    D[0] = SIGMA(1) - cv(1, 1) * sm;
    D[1] = SIGMA(2) - cv(2, 2) * sm;
    D[2] = SIGMA(3) - cv(2, 1) * sm;
    D[3] = SIGMA(4) - cv(3, 3) * sm;
  }

  // Kinematic hardening: the deviator measured from the back stress
  // (2/3) H eps_p, whose shear entries are tensor values: half the
  // engineering shears of STRAP.
  if (S.ntint == 3)
    for (int i = 1; i <= (full ? 6 : 4); ++i) {
      const double ep = (i == 3 || i == 5 || i == 6) ? 0.5 * STRAP(i) : STRAP(i);
      D[i - 1] = D[i - 1] - kTwoThirds * HKINE * ep;
    }

  double j2 = D[2] * D[2] + 0.5 * (D[1] * D[1] + D[3] * D[3] + D[0] * D[0]);
  if (full) j2 = j2 + D[4] * D[4] + D[5] * D[5];
  double j3;
  if (full)
    j3 = (D[4] * D[5] - D[2] * D[3]) * D[2] + (D[2] * D[5] - D[1] * D[4]) * D[4] +
         (D[1] * D[3] - D[5] * D[5]) * D[0];
  else if (S.is2d())
    j3 = (D[0] * D[1] - D[2] * D[2]) * D[3];
  else
    j3 = D[3] * (D[3] * D[3] - j2);

  if (metric) {
    // J2 := tr(S C S C) / 2 with S the deviator tensor.
    const double s[3][3] = {{D[0], D[2], 0.0}, {D[2], D[1], 0.0}, {0.0, 0.0, D[3]}};
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) sum += s[i][j] * cmet[i + 3 * k] * s[k][l] * cmet[j + 3 * l];
    j2 = 0.5 * sum;
  }

  I.SMEAN = sm;
  I.VARJ2 = j2;
  I.VARJ3 = j3;
  I.STEFF = std::sqrt(j2);
  const double j215 = I.STEFF * j2;
  // This is the sine of three times the Lode angle. Zero J2 takes 1, hence +30 degrees, instead of
  // dividing by zero. Uniaxial tension of 3 has J2 = 3 and J3 = 2, giving -1 and -30 degrees.
  double x = j215 != 0.0 ? 3.0 * kSqrt3 * j3 / (-2.0 * j215) : 1.0;
  // Snapping keeps rounding from leaving the range of asin. It also makes the angle jump from
  // about 23.9 to 30 degrees, so flow_vector then takes its corner forms.
  if (x < -kCornerSine) x = -1.0;
  if (x > kCornerSine) x = 1.0;
  I.THETA = std::asin(x) / 3.0;
  const double th = I.THETA, st = I.STEFF;

  switch (NCRIT) {
    case 1:
      I.YIELD = 2.0 * std::cos(th) * st;
      I.DFDFI = 0.0;
      break;
    case 2:
      I.YIELD = st * kSqrt3;
      I.DFDFI = 0.0;
      break;
    case 3: {
      const double R = S.prop(20);
      const double psi = kPi / 4.0 + FRICA / 2.0;
      const double tp = std::tan(psi);
      const double m = R / (tp * tp);
      const double s = std::sin(FRICA), c = std::cos(FRICA);
      const double a = ((m + 1.0) - (1.0 - m) * s) / 2.0;
      const double b = -((1.0 - m) - (m + 1.0) * s) / 2.0;
      // cf enters the yield value as s * cf, so the large placeholder at zero friction multiplies
      // to 0. When R equals tan(psi) squared, m = 1, a = 1, b = s and cf = 1.
      const double cf = s != 0.0 ? (m + 1.0) / 2.0 + (m - 1.0) / (2.0 * s) : 1.0e23;
      const double t = 2.0 * tp / c;
      const double g = (a * std::cos(th) - s * cf * std::sin(th) / kSqrt3) * st + b * sm;
      I.YIELD = t * g;
      if (s != 0.0) {
        const double ap = -c * (1.0 - m) / 2.0, bp = c * (m + 1.0) / 2.0, cp = ap / (s * s);
        const double gp = (ap * std::cos(th) - c * cf * std::sin(th) / kSqrt3 -
                           s * cp * std::sin(th) / kSqrt3) * st + bp * sm;
        const double cpsi = std::cos(psi);
        I.DFDFI = (c / (cpsi * cpsi) + 2.0 * tp * s) * g / (c * c) + (2.0 * tp / c) * gp;
      } else {
        I.DFDFI = 0.0;  // the friction term vanishes with sin(phi)
      }
      break;
    }
    case 4: {
      const double s = std::sin(FRICA), c = std::cos(FRICA);
      const double o = kSqrt3 * (3.0 - s), m = 3.0 * s - 3.0;
      // The scaling makes uniaxial compression return its own magnitude: for a stress of -3 and s
      // = 0.5, g is about 1.039 and o/m about -2.887, giving 3. At zero friction the result is the
      // Von Mises value.
      const double g = 6.0 * s * sm / o + st;
      I.YIELD = -(o / m) * g;
      I.DFDFI = 6.0 * kSqrt3 * c * g / (m * m) -
                (o / m) * ((3.0 - s) + s) * c * 2.0 * kSqrt3 * sm / ((3.0 - s) * (3.0 - s));
      break;
    }
    case 5: {
      const double R = S.prop(20), al = S.prop(23), ga = S.prop(24);
      const double be = (1.0 - al) * R - 1.0 - al;
      // The largest principal stress must be stored before four_parameter_k, which may use it to
      // choose the side. In uniaxial compression of 10 with al = 0.1 it is 0, and YIELD = (10 - 1)
      // / 0.9 = 10.
      I.SIGMX = (st / kSqrt3) * 2.0 * std::sin(th + (kPi + kPi) / 3.0) + sm;
      const double k = four_parameter_k(I, be, ga);
      I.YIELD = (I.SIGMX * k + std::sqrt(3.0 * j2) + 3.0 * al * sm) / (1.0 - al);
      I.DFDFI = 0.0;
      break;
    }
    default:
      return;
  }
  I.DFDCT = -1.0;
}

void PLINVA(Analysis& A, CVec SIGMA, CVec STRAP, CMat FGRAD, double FRICA, PointInvariants& I) {
  const SurfaceSet S = block_set(A);
  yield_invariants(A, S, S.ncrit, SIGMA, STRAP, FGRAD, FRICA, S.prop(32), I);
}

void PLINVA_V2D(Analysis& A, CVec SIGMA, double FRICA, PointInvariants& I, double HKINE,
                CVec STRAP, CMat FGRAD) {
  const SurfaceSet S = set_2d(A);
  yield_invariants(A, S, S.ncrit, SIGMA, STRAP, FGRAD, FRICA, HKINE, I);
}

}  // namespace tavro
