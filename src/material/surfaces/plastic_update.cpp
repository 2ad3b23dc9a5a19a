/*
 * Advances the hardening state of a point: the hardening variable first, then the threshold and
 * its slope, then the angles, and last the hardening parameter. PLVARI drives the sequence and
 * picks the dissipation or the strain road from the hardening type. Each stage reads what the one
 * before it wrote, through the point's slots and the HCAPA, GFTC and HFAC kept with the surface
 * set, so the order matters.
 */
#include "material/surfaces/plastic_update.h"

#include <cmath>
#include <utility>

#include "input/model/mixture_values.h"
#include "material/laws/principal_stresses.h"
#include "material/surfaces/hardening_curves.h"

namespace tavro {

namespace {
// Energies at or below this floor drop their term from the sum instead of being divided by.
constexpr double kEnergyFloor = static_cast<double>(1.0e-6f);
constexpr double kPeak = 0.8;  // hardening variable at the peak friction angle
}  // namespace

StressWeights stress_weights(Analysis& A, const SurfaceSet& S, CVec SIGMA) {
  std::array<double, 6> p{};
  int count;
  if (S.is2d()) {
    double ang;
    PRINSI_V2D(SIGMA(1), SIGMA(2), SIGMA(3), p[0], p[1], ang);
    count = 2;
  } else {
    PRINSI(A, SIGMA, Vec(p.data(), S.nvec, "PRSIG"));
    count = 3;
  }
  StressWeights W;
  for (int i = 0; i < count; ++i) {
    const double a = std::fabs(p[i]);
    W.SABS = W.SABS + a;
    // Splits each value into its positive and negative part. Principals 3 and -1 give SABS = 4,
    // SPOS = 3 and SNEG = 1, so RT = 0.75 and RC = 0.25.
    W.SPOS = W.SPOS + (p[i] + a) / 2.0;
    W.SNEG = W.SNEG + (a - p[i]) / 2.0;
  }
  if (W.SABS != 0.0) {
    W.RT = W.SPOS / W.SABS;
    W.RC = W.SNEG / W.SABS;
  }
  return W;
}

double capacity_length(Analysis& /*A*/, const SurfaceSet& S, CapacityLength kind, double DVOLU,
                       double DETF) {
  // Line elements measure their length; solids and shells take the band of
  // the element.
  if (S.ntype == 1 || S.ntype == 2) return kind == CapacityLength::Leng ? S.cleng : DVOLU;
  return crack_band_length(S.fracl, S.cleng, DETF, !S.is2d() && S.ntype == 6, DVOLU);
}

void capacity_energies(Analysis& A, const SurfaceSet& S, CapacityLength kind, double CHLEN,
                       double& gt, double& gc) {
  gt = S.prop(13) / CHLEN;
  gc = S.prop(19) / CHLEN;
  const double e = S.prop(1), s0 = S.prop(7);
  // gc is already divided by CHLEN, so lmax shrinks as CHLEN grows and equals the true limit only
  // when CHLEN is at it. With P19 = 50, E = 100 and S0 = 10 the limit is 10; at CHLEN = 20, gc =
  // 2.5 and the message shows 5.
  const double lmax = 2.0 * gc * e / (s0 * s0);
  // CHLEN >= 2 gc E / S0^2 with gc = Gc / CHLEN, tested in the form
  // CHLEN^2 >= 2 Gc E / S0^2 so that the limit does not depend on rounding.
  if (CHLEN * CHLEN >= 2.0 * S.prop(19) * e / (s0 * s0)) {
    const char* block = kind == CapacityLength::Leng && !S.is2d() && S.nhard == 4
                            ? "  >>>> LONG. CARACTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE"
                            : "  >>>> CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT";
    surface_stop(A, S, block, "  >>>> LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE", CHLEN,
                 lmax);
  }
}

namespace {

// HCAPA := SIGMA (a + b) over the set's components, DCAPA := HCAPA . DP,
// kept at 0 when negative or when CAPAP has reached 1; CAPAP grows on
// passes with IFLAG 2.
void advance_capacity(const SurfaceSet& S, CVec SIGMA, CVec DP, double a, double b, int IFLAG,
                      double& CAPAP, Vec HCAPA, double& DCAPA) {
  for (int i = 1; i <= S.nvec; ++i) HCAPA(i) = 0.0;
  DCAPA = 0.0;
  for (int i = 1; i <= S.nsum; ++i) {
    HCAPA(i) = SIGMA(i) * (a + b);
    DCAPA = DCAPA + HCAPA(i) * DP(i);
  }
  // The test looks at CAPAP before the increment, so the last step may overshoot: 0.95 plus 0.2
  // ends at 1.15 and later increments are 0. HCAPA stays filled even then, and the hardening
  // parameter still uses it.
  if (DCAPA < 0.0 || CAPAP >= 1.0) DCAPA = 0.0;
  if (IFLAG == 2) CAPAP = CAPAP + DCAPA;
}

// f(0), f(1), ..., f(N - 1) in this order, written out in line.
template <int N, typename F>
[[gnu::always_inline]] inline void in_turn(F&& f) {
  // A fold over the comma operator runs strictly left to right, so the sums round exactly as in
  // the plain loop.
  [&]<int... I>(std::integer_sequence<int, I...>) { (f(I), ...); }(
      std::make_integer_sequence<int, N>{});
}

// The bodies of PLEPSI and PLHARD, taken in line by the update of a
// package call.
[[gnu::always_inline]] inline void strain_increment(const SurfaceSet& S, CVec SIGMA, CVec DP,
                                                    double YIELD, double S11, double& CAPAP,
                                                    Vec HCAPA, double& DCAPA) {
  if (S.nvec >= 1) (void)HCAPA(S.nvec);
  double* h = HCAPA.data();
  const bool sums = YIELD != 0.0 && S.nsum >= 1;
  // The entries the sums write are not cleared first.
  for (int i = sums ? S.nsum : 0; i < S.nvec; ++i) h[i] = 0.0;
  double d = 0.0;
  if (sums) {
    (void)HCAPA(S.nsum), (void)SIGMA(S.nsum), (void)DP(S.nsum);
    const double* s = SIGMA.data();
    const double* dp = DP.data();
    auto add = [&](int i) {
      // S11 must not be zero. With SIGMA = 200, YIELD = 200 and S11 = 0.5, h = 2, and a plastic
      // strain of 0.001 adds 0.002.
      h[i] = s[i] / YIELD / S11;
      d = d + h[i] * dp[i];
    };
    // The six components of a solid written out.
    if (S.nsum == 6)
      in_turn<6>(add);
    else
      for (int i = 0; i < S.nsum; ++i) add(i);
  }
  // Negative work counts as zero, so the variable never falls through it. Unlike the dissipation
  // road there is no stop at 1 and no IFLAG test: each call adds its increment.
  DCAPA = std::max(d, 0.0);
  CAPAP = CAPAP + DCAPA;
}

[[gnu::always_inline]] inline void hardening_parameter(const SurfaceSet& S, double DFDCT,
                                                       double DFDFI, double DFIDK, CVec VECTG,
                                                       double HMOD, CVec HCAPA, double& AHARD) {
  double a = -(DFDFI * DFIDK + DFDCT * HMOD);
  double s = 0.0;
  if (S.nsum >= 1) {
    (void)HCAPA(S.nsum), (void)VECTG(S.nsum);
    const double* h = HCAPA.data();
    const double* g = VECTG.data();
    // The six components of a solid written out.
    if (S.nsum == 6)
      in_turn<6>([&](int i) { s = s + h[i] * g[i]; });
    else
      for (int i = 0; i < S.nsum; ++i) s = s + h[i] * g[i];
  }
  // A zero product leaves the bare value instead of cancelling it. With DFDCT = -1, DFDFI = 0 and
  // HMOD = 100, s = 2 gives 200 but s = 0 gives 100.
  if (s != 0.0) a = s * a;
  AHARD = a;
}

}  // namespace

void PLCAPA(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec DP, double DVOLU, double DETF,
            const StressWeights& W, int IFLAG, double& GFT, double& GFC, double& CAPAP, Vec HCAPA,
            double& DCAPA) {
  const CapacityLength kind = S.is2d() ? CapacityLength::Volume2D : CapacityLength::Volume;
  double gt, gc;
  capacity_energies(A, S, kind, capacity_length(A, S, kind, DVOLU, DETF), gt, gc);
  GFT = gt;
  GFC = gc;
  const double a = gt > kEnergyFloor ? W.RT / gt : 0.0;
  const double b = gc > kEnergyFloor ? W.RC / gc : 0.0;
  advance_capacity(S, SIGMA, DP, a, b, IFLAG, CAPAP, HCAPA, DCAPA);
}

void PLCAPA_B(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec DP, double YIELD, double DETF,
              const StressWeights& W, int IFLAG, double& CAPAP, Vec HCAPA, double& DCAPA,
              double& GFT, double& GFC) {
  double gt, gc;
  capacity_energies(A, S, CapacityLength::Leng,
                    capacity_length(A, S, CapacityLength::Leng, 0.0, DETF), gt, gc);
  GFT = gt;
  GFC = gc;
  double a = 0.0, b = 0.0;
  // A point without principal stress gets zero weights, which avoids dividing by SABS and makes
  // the increment zero. Otherwise P20, gt and gc must be nonzero, as no floor applies here.
  if (W.SABS != 0.0) {
    const double x = std::fabs(YIELD / S.prop(20)) / W.SABS, y = std::fabs(YIELD) / W.SABS;
    a = W.RT * x * x / gt;
    b = W.RC * y * y / gc;
  }
  advance_capacity(S, SIGMA, DP, a, b, IFLAG, CAPAP, HCAPA, DCAPA);
}

void PLCAPA_E(Analysis& A, const SurfaceSet& S, double YIELD, double DETF, double S11,
              const StressWeights& W, double& GFT, double& GFC, double& DCAPA, double& HFAC) {
  double gt, gc;
  // Called even when YIELD is nonzero and gt and gc go unused, because it also tests the element
  // length against its limit.
  capacity_energies(A, S, CapacityLength::Leng,
                    capacity_length(A, S, CapacityLength::Leng, 0.0, DETF), gt, gc);
  DCAPA = 0.0;
  const double r0 = S.prop(20);
  if (YIELD == 0.0) {
    GFT = gt;
    GFC = gc;
  } else {
    GFT = r0 * W.SPOS / std::fabs(YIELD);
    GFC = W.SNEG / std::fabs(YIELD);
    if (S11 < 1.0) {
      GFT = GFT / S11;
      GFC = GFC / S11;
    }
  }
  // Each part that is present contributes |YIELD| / SABS when S11 is 1. With r0 = 10, principals 3
  // and -1 and YIELD = 4, GFT = 7.5 and GFC = 0.25, so HFAC = 7.5 / 7.5 + 0.25 / 0.25 = 2. In pure
  // tension GFC is 0, the floor drops its term and HFAC is 1 for SABS = 4.
  HFAC = (GFT > kEnergyFloor ? r0 * W.RT / GFT : 0.0) + (GFC > kEnergyFloor ? W.RC / GFC : 0.0);
}

void PLEPSI(const SurfaceSet& S, CVec SIGMA, CVec DP, double YIELD, double S11, double& CAPAP,
            Vec HCAPA, double& DCAPA) {
  strain_increment(S, SIGMA, DP, YIELD, S11, CAPAP, HCAPA, DCAPA);
}

void PLEPSI_E(const SurfaceSet& S, CVec SIGMA, CVec DP, double YIELD, double HFAC, double S11,
              int IFLAG, double& CAPAP, Vec HCAPA, double& DCAPA) {
  for (int i = 1; i <= S.nvec; ++i) HCAPA(i) = 0.0;
  DCAPA = 0.0;
  if (YIELD != 0.0)
    for (int i = 1; i <= S.nsum; ++i) {
      HCAPA(i) = SIGMA(i) / YIELD * HFAC / S11;
      DCAPA = DCAPA + HCAPA(i) * DP(i);
    }
  DCAPA = std::max(DCAPA, 0.0);
  // On other passes CAPAP stays put, though HCAPA and DCAPA are still returned.
  if (IFLAG == 2) CAPAP = CAPAP + DCAPA;
}

void PLANFI(const SurfaceSet& S, double CAPAP, double& FRICA, double& DFIDK) {
  const double k = CAPAP, sp = std::sin(S.prop(6));
  const double root = std::sqrt(kPeak * k);
  // CAPAP must not be negative. At k = 0.2 root is 0.4 and s = 0.8 sp; at k = 0.8 s = sp, the
  // peak. Beyond it the angle falls again, and the factor (k + kPeak) / 2 - k in the slope turns
  // negative.
  const double s = 2.0 * sp * root / (k + kPeak);
  FRICA = std::asin(s);
  // At k = 0 the angle starts from 0 with an unbounded slope: no slope.
  DFIDK = k != 0.0 ? (2.0 * sp / (root * (k + kPeak) * (k + kPeak))) * ((k + kPeak) / 2.0 - k) *
                         kPeak / std::sqrt(1.0 - s * s)
                   : 0.0;
}

void PLANSI(const SurfaceSet& S, double FRICA, double DFIDK, double& DILAT, double& DPSDK) {
  const double sf = std::sin(S.prop(6)), sd = std::sin(S.prop(5));
  // Below fcv there is no dilatancy. With sf = 0.5 and sd = 0.2, sin(fcv) = 0.3 / 0.9, about 19.5
  // degrees, so a friction angle of 25 degrees leaves about 5.5. The angles themselves are in
  // radians.
  const double fcv = std::asin((sf - sd) / (1.0 - sf * sd));
  DILAT = FRICA > fcv ? FRICA - fcv : 0.0;
  DPSDK = 1.0 * DFIDK;
}

void PLHARD(const SurfaceSet& S, double DFDCT, double DFDFI, double DFIDK, CVec VECTG, double HMOD,
            CVec HCAPA, double& AHARD) {
  hardening_parameter(S, DFDCT, DFDFI, DFIDK, VECTG, HMOD, HCAPA, AHARD);
}

void PLVARI(Analysis& A, const SurfaceSet& S, const PlasticUpdate& u, Vec ivars,
            PointInvariants& I) {
  // The set must carry a keep: HCAPA is a view on its storage, so the increments written here
  // remain there after the call.
  SurfaceKeep& K = *S.keep;
  const Vec HCAPA(K.HCAPA);
  const double s11 = ivars(11);
  double dcapa = 0.0, hmod = 0.0, dfidk = 0.0;
  const int t = S.nhard;
  // On the strain road, with CAPA0 = 0.1 and two calls whose increments are 0.02 and then 0.03,
  // the variable ends at 0.13, not 0.15.
  if (u.implicit) ivars(1) = u.CAPA0;
  // Type 4 counts as dissipation in the block only; in 2D it takes the strain road.
  const bool dissipation = t == 1 || t == 2 || (t == 4 && !S.is2d());
  if (dissipation) {
    const StressWeights W = stress_weights(A, S, u.SIGMA);
    if (t == 2) {
      // Must come before PLEPSI_E, which scales its increment by the HFAC formed here.
      PLCAPA_E(A, S, u.YIELD, u.DETF, s11, W, K.GFTC(1), K.GFTC(2), dcapa, K.HFAC);
      PLEPSI_E(S, u.SIGMA, u.DP, u.YIELD, K.HFAC, s11, u.IFLAG, ivars(1), HCAPA, dcapa);
      PLEQUI_E(A, S, u.DETF, ivars(1), W.RT, W.RC, ivars(4), hmod);
      // With these two values the hardening parameter reduces to the curve slope hmod, times HCAPA
      // . VECTG when that is nonzero.
      I.DFDCT = -1.0;
      I.DFDFI = 0.0;
    } else {
      if (t == 4)
        PLCAPA_B(A, S, u.SIGMA, u.DP, u.YIELD, u.DETF, W, u.IFLAG, ivars(1), HCAPA, dcapa,
                 K.GFTC(1), K.GFTC(2));
      else
        PLCAPA(A, S, u.SIGMA, u.DP, u.DVOLU, u.DETF, W, u.IFLAG, K.GFTC(1), K.GFTC(2), ivars(1),
               HCAPA, dcapa);
      // Runs after the capacity routine because it reads the advanced variable and the energies
      // just stored. DFDCT and DFDFI keep the caller's values on this branch.
      PLEQUI(A, S, ivars(1), K.GFTC(1), K.GFTC(2), W.RT, W.RC, ivars(4), hmod);
      if (S.prop(21) == 1.0) PLANFI(S, ivars(1), ivars(2), dfidk);
      // Follows the friction update, since the dilatancy is taken from the new angle in slot 2.
      // With property 21 off, that slot keeps its old angle and dfidk stays 0.
      if (S.prop(22) == 1.0) {
        double dpsdk = 0.0;
        PLANSI(S, ivars(2), dfidk, ivars(3), dpsdk);
      }
    }
  } else {
    strain_increment(S, u.SIGMA, u.DP, u.YIELD, s11, ivars(1), HCAPA, dcapa);
    const double p8 = S.prop(8);
    if (p8 == 1.0)
      PLEQS1(A, S, u.DETF, ivars(1), ivars(4), hmod);
    else if (p8 == 2.0)
      PLEQS2(A, S, u.DETF, ivars(1), ivars(4), hmod);
    else if (p8 == 5.0)
      PLEQS3(A, S, ivars(1), static_cast<int>(S.prop(9)), ivars(4), hmod);
    // Any other selector runs no curve: the threshold stays, no slope.
    I.DFDCT = -1.0;
    I.DFDFI = 0.0;
  }
  hardening_parameter(S, I.DFDCT, I.DFDFI, dfidk, u.VECTG, hmod, HCAPA, ivars(5));
}

}  // namespace tavro
