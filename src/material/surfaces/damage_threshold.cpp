/*
 * Turns a damage increment into a new damage threshold, for the general block and for the 2D
 * family. The principal stresses give tension and compression shares; these weight the energy
 * dissipated against the fracture energies to advance kappa, and the strength curves read at the
 * new kappa are mixed by the same shares into R. Capacity therefore has to be updated before the
 * threshold is evaluated. The 2D path also derives a hardening modulus and passes it to PLHARD.
 */
#include "material/surfaces/damage_threshold.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/stops.h"
#include "input/interval/diagnostics.h"
#include "material/laws/principal_stresses.h"
#include "material/surfaces/plastic_update.h"
#include "material/surfaces/surface_set.h"
#include "numeric/block_stop.h"

namespace tavro {

namespace {

const char kLengthBlock[] = "  >>>> CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT";
const char kLength2D[] = "  >>>> LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE";
const double kSmallEnergy = double(1.0e-6f);

// kappa := min(1, kappa + (RT/gf + RC/gc) psi0 dd), a vanishing energy adding nothing.
void consume(const PrincipalShares& s, const FractureEnergies& g, double PSI0, double DD,
             double& KAPPA) {
  // A side whose energy is at or below 1e-6 is skipped instead of divided by. With RT = 1, GFT =
  // 0.5, PSI0 = 0.1 and DD = 0.2, kappa grows by 0.04.
  const double xp = g.GFT > kSmallEnergy ? s.RT / g.GFT : 0.0;
  const double xm = g.GFC > kSmallEnergy ? s.RC / g.GFC : 0.0;
  KAPPA = std::min(1.0, KAPPA + (xp + xm) * PSI0 * DD);
}

}  // namespace

double damage_length(const Analysis& A, double DVOLU, double DETF) {
  const GeneralBlock& B = A.GB;
  if (B.NTYPE == 1 || B.NTYPE == 2) return DVOLU;
  return crack_band_length(B.ELVAR(1), B.CLENG, DETF, B.NTYPE == 6, DVOLU);
}

void DAVARI(Analysis& A, CVec SGTOT, double DETF, double DVOLU, double /*F*/, double PSI0,
            double DD, double& KAPPA, double& R) {
  // PRINSI gets six slots, but only the first three are read as principal stresses.
  std::array<double, 6> p{};
  PRINSI(A, SGTOT, Vec(p));
  const PrincipalShares s = principal_shares(p.data(), 3);
  FractureEnergies g;
  double Z = 0.0;
  // KAPPA is updated in place here and read by DAEQUI on the next line, so the two calls cannot be
  // swapped.
  DECAPA(A, DVOLU, DETF, PSI0, DD, s, g, KAPPA, Z);
  DAEQUI(A, s, KAPPA, R);
}

void DECAPA(Analysis& A, double DVOLU, double DETF, double PSI0, double DD,
            const PrincipalShares& s, FractureEnergies& g, double& KAPPA, double& Z) {
  auto P = [&](int k) { return A.GB.MATPROPS(k, A.GB.LAW); };
  Z = 0.0;
  const double chlen = damage_length(A, DVOLU, DETF);
  // Dividing by the characteristic length turns energy per crack area into energy per volume, the
  // measure PSI0 is compared with; a larger element thus uses up its capacity sooner.
  g.GFT = P(13) / chlen;
  g.GFC = P(19) / chlen;
  const double lmax = 2.0 * P(1) * g.GFC / (P(7) * P(7));
  if (chlen >= lmax) ENDSERROR(A, kLengthBlock, chlen, lmax);
  consume(s, g, PSI0, DD, KAPPA);
}

void DAEQUI(Analysis& A, const PrincipalShares& s, double KAPPA, double& R) {
  auto P = [&](int k) { return A.GB.MATPROPS(k, A.GB.LAW); };
  // Curve value and slope of each side; a curve type that computes nothing leaves 0.
  double st = 0.0, ss = 0.0, ct = 0.0, cs = 0.0;
  // Both sides start from the same strength P(7) and differ in curve type, limit and mode. Curve
  // values of 100 and 300 with shares 0.75 and 0.25 give R = 150.
  DACURV(A, KAPPA, P(7), P(11), static_cast<int>(P(12)), static_cast<int>(P(8)), st, ss);
  DACURV(A, KAPPA, P(7), P(17), static_cast<int>(P(18)), static_cast<int>(P(14)), ct, cs);
  R = st * s.RT + ct * s.RC;
}

void DACURV(Analysis& A, double KAPPA, double SIG0, double SIGLIM, int MODE, int ITYPE, double& SIG,
            double& S) {
  // The numbering runs crosswise: type 1 goes to DAEQF2, the straight line, and type 2 to DAEQF1,
  // the exponential.
  if (ITYPE == 1) DAEQF2(KAPPA, SIG0, SIG, S);
  if (ITYPE == 2) DAEQF1(A, KAPPA, SIG0, SIGLIM, MODE, SIG, S);
}

void DAEQF1(Analysis& A, double KAPPA, double SIG0, double SIGLIM, int MODE, double& SIG,
            double& S) {
  double a = 20.0;
  if (MODE == 1 && SIGLIM > 0.0) {
    // This decay rate makes the curve end at SIGLIM when kappa is 1. The accepted range 5 to 100
    // needs a small limit: SIGLIM/SIG0 = 0.001 gives 6.9 and passes, while 0.01 gives 4.6 and is
    // refused. Without a usable limit a stays at 20.
    a = -std::log(SIGLIM / SIG0);
    if (a > 100.0 || a < 5.0) {
      SIG = 1.0e-11;
      S = 0.0;
      ENDSERROR(A, " >>>>  ERROR !!! sigma-lim incorrecto -- parado en DAEQF1_V3D > ", SIGLIM, 0.0);
    }
  }
  SIG = SIG0 * std::pow(2.718281, -a * KAPPA);
  S = -a * SIG;
}

void DAEQF2(double KAPPA, double SIG0, double& SIG, double& S) {
  // The line falls from SIG0 to exactly 0 at kappa = 1. consume holds kappa at 1 or less, so the
  // tiny positive value of the other branch serves direct callers with a larger kappa.
  if (KAPPA <= 1.0) {
    SIG = (1.0 - KAPPA) * SIG0;
    S = -SIG0;
  } else {
    SIG = 1.0e-11;
    S = 0.0;
  }
}

double damage_length_2d(const Analysis& A) {
  const Control& C = A.C;
  if (C.NTYPE == 1 || C.NTYPE == 2) return C.CLENG;
  return crack_band_length(A.E.VAREL(1), C.CLENG, C.DETF, false);
}

void DAVARI_V2D(Analysis& A, double& H5, CVec SGTOT, double& KAPPA, double& R, CVec V, double DFDCT,
                double DFDFI, double F, double PSI0, double DD) {
  std::array<double, 2> p{};
  double ang = 0.0;
  PRINSI_V2D(SGTOT(1), SGTOT(2), SGTOT(3), p[0], p[1], ang);
  // Only the two in-plane principal stresses enter the shares; the angle is not used further.
  const PrincipalShares s = principal_shares(p.data(), 2);
  FractureEnergies g;
  double Z = 0.0, H = 0.0;
  DECAPA_V2D(A, s, F, PSI0, DD, g, KAPPA, Z);
  DAEQUI_V2D(A, s, KAPPA, R, H);
  // No hardening direction: the modulus is -(DFDCT H), unscaled.
  const std::array<double, 4> none{};
  PLHARD(set_2d(A), DFDCT, DFDFI, 0.0, V, H, CVec(none), H5);
}

void DECAPA_V2D(Analysis& A, const PrincipalShares& s, double F, double PSI0, double DD,
                FractureEnergies& g, double& KAPPA, double& Z) {
  auto P = [&](int k) { return A.M.PROPS(A.C.NUMAT, k); };
  Z = 0.0;
  const double chlen = damage_length_2d(A);
  g.GFT = P(13) / chlen;
  g.GFC = P(19) / chlen;
  const double lmax = 2.0 * P(1) * g.GFC / (P(7) * P(7));
  if (chlen >= lmax) runend(A, Family::Solid2D, kLength2D, chlen, lmax);
  // Scaling follows the length check, which thus sees the unscaled energies. In pure compression
  // SPOS is 0, GFT becomes 0 and consume drops the tension term instead of dividing by zero. F = 0
  // leaves the energies unscaled.
  if (F != 0.0) {
    g.GFT = g.GFT * P(20) * s.SPOS / std::fabs(F);
    g.GFC = g.GFC * s.SNEG / std::fabs(F);
  }
  consume(s, g, PSI0, DD, KAPPA);
}

void DAEQUI_V2D(Analysis& A, const PrincipalShares& s, double KAPPA, double& R, double& H) {
  auto P = [&](int k) { return A.M.PROPS(A.C.NUMAT, k); };
  std::array<double, 2> sig{}, x{};
  for (int i = 0; i < 2; ++i) {
    // Offsets 2, 3 and 4 from b reach properties 10 to 12 for tension and 16 to 18 for
    // compression. Tension starts at the compressive strength over the ratio P(20), for instance
    // 30 / 10 = 3.
    const int b = i == 0 ? 8 : 14;  // first property of the side
    const double sig0 = i == 0 ? P(7) / P(20) : P(7);
    DACURV_V2D(A, KAPPA, sig0, P(b + 2), P(b + 3), static_cast<int>(P(b + 4)), sig[i], x[i]);
  }
  R = sig[0] * s.RT + sig[1] * s.RC;
  // A curve at zero stress adds no modulus term.
  const double t1 = sig[0] != 0.0 ? x[0] * s.RT / sig[0] : 0.0;
  const double t2 = sig[1] != 0.0 ? x[1] * s.RC / sig[1] : 0.0;
  // Each slope is taken relative to its own curve value, weighted by its share and scaled by R.
  // Values 2 and 20 with slopes -2 and -20 and even shares give R = 11 and H = -11.
  H = (t1 + t2) * R;
}

void DACURV_V2D(Analysis& A, double KAPPA, double SIG0, double Q, double XIN, int MODE, double& SIG,
                double& X) {
  DAEQF1_V2D(A, KAPPA, SIG0, Q, XIN, MODE, SIG, X);
}

void DAEQF1_V2D(Analysis& A, double KAPPA, double SIG0, double Q, double XIN, int MODE, double& SIG,
                double& X) {
  // With MODE 0 the curve is SIG0 (1 - kappa^Q) and ends at 0 for kappa = 1: SIG0 = 4, Q = 2 and
  // kappa = 0.5 give 3.
  X = MODE == 0 ? -SIG0 : XIN;
  // A zero exponent would make the power 1 at any kappa, leaving a constant curve that never
  // softens. The messages are set before the call that reports the stop.
  if (Q == 0.0) {
    set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA PLEQS1_EP", "*** EXPONENTE Q DEBE SER MAYOR A CERO");
    CHECK4_V2D(A, 0.0, 0.0);
  }
  SIG = SIG0 + X * std::pow(KAPPA, Q);
}

}  // namespace tavro
