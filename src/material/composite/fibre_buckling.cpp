/*
 * Decides at each call whether a layer's fibre is straight, wavy or newly buckled, and reduces its
 * axial stress and stiffness to suit. FIBRE_BUCKLING picks the branch from the stored amplitude
 * and the sign of the fibre strain. Both compressed branches work on stresses turned into fibre
 * axes, may go through HASBUCKLED for a new wave, turn the stress back and save amplitude,
 * wavelength and reduction in the point record. A negative reduction X marks a wave born of
 * buckling, so its sign must survive between calls.
 */
#include "material/composite/fibre_buckling.h"

#include <cmath>
#include <numbers>

#include "base/stops.h"
#include "core/fixed.h"
#include "input/model/fibre_geometry.h"
#include "material/composite/curved_beam.h"
#include "material/driver/layer_rotations.h"
#include "material/driver/records_2d.h"
#include "material/driver/work_arrays.h"

namespace tavro {

// Newton search for the half-angle x of a circular arc whose chord is the half-wave WLH shortened
// by EPS (positive in compression). The radius h follows from the chord, the arc length is 2 x h,
// and the axial force comes from the arc's shortening against WLH. Returns the number of updates
// made; a search still open after 100 stops the run.
int NEWFIBSHAPE(Analysis& A, double WLH, double EPS, double k, double E, double /*I*/,
                double AREA, double& a, double& L, double& FAX) {
  constexpr double pi = std::numbers::pi;
  const double tol = static_cast<double>(1.0E-15f);
  double x = pi / 2.0 - static_cast<double>(0.05f);
  for (int n = 1;; ++n) {
    const double s = std::sin(x), c = std::cos(x);
    const double h = (1.0 - EPS) * WLH / (2.0 * s);
    const double g = std::log(std::tan(pi / 4.0 + x / 2.0));
    const double axial = E * AREA * (WLH - 2.0 * x * h) / WLH;
    const double F = k * h * h * (x - c * g) - axial;
    // The signed test: a negative balance ends the search as well.
    if (F < tol) {
      // The rise belongs to one half-wave of chord 2 h s, while L is the full wavelength, twice
      // that chord.
      a = h * (1.0 - c);
      L = 4.0 * h * s;
      FAX = axial;
      return n - 1;
    }
    if (n == 101)
      buckling_stop(A, {(ListOut() << "No solution has been found for the new fibre position").str(),
                        (ListOut() << "in the straight fibre buckling problem").str()});
    const double dh = -h * c / s;
    // The derivative of g is 1 / cos x, so c times it cancels the derivative of x and only g h s
    // is left from that bracket.
    const double dF = k * h * (g * h * s + 2.0 * (x - c * g) * dh) + E * AREA * (2.0 * h + 2.0 * x * dh) / WLH;
    x -= F / dF;
  }
}

// Splits the strain at the critical load PCR: the elastic part before it shortens the half-wave
// given to NEWFIBSHAPE, the rest loads the new wave through PREV_CUBEF. LSTRES must come in fibre
// axes with a nonzero first entry, and is left in them.
void HASBUCKLED(Analysis& A, double PCR, double WLH, Vec LSTRES, CVec STRAT, CVec /*STRAN*/,
                CMat R, CMat CFIB, CMat CFIBI, double DM, double AREA, double E, double I,
                double k, Mat CFIB_T, double& a, double& L, double& X, double DF, Vec CRVSTR) {
  const int N = A.C.NTENS;
  WorkVector<6> t_s, s_s, e_s, p_s;
  WorkMatrix<6> c_s, ci_s;
  const Vec LSTRAT = t_s.view(N, "LSTRAT"), SPRE = s_s.view(N, "S_PREBCK");
  const Vec EPRE = e_s.view(N, "E_PREBCK"), EPOST = p_s.view(N, "E_POSTBCK");
  const Mat LCFIB = c_s.view(N, "LCFIB"), LCFIBI = ci_s.view(N, "LCFIBI");
  copy_vector(STRAT, LSTRAT, N);
  ROTV_SP(LSTRAT, R, N, 1, 1);
  copy_matrix(CFIB, LCFIB, N);
  copy_matrix(CFIBI, LCFIBI, N);
  ROTM_SP(LCFIB, R, N, 1);
  ROTM_SP(LCFIBI, R, N, 1);
  // The share of the present stress carried up to the critical load.
  const double rho = PCR / AREA / LSTRES(1);
  // Every component is scaled by the axial ratio: a critical stress of -50 under a present -200
  // gives rho = 0.25.
  for (int i = 1; i <= N; ++i) SPRE(i) = rho * LSTRES(i);
  MVPROD(LCFIBI, SPRE, N, EPRE);
  for (int i = 1; i <= N; ++i) EPOST(i) = LSTRAT(i) - EPRE(i);
  double fax = 0.0;
  NEWFIBSHAPE(A, WLH, -EPRE(1), k, E, I, AREA, a, L, fax);
  // PREV_CUBEF turns its strain into fibre axes itself, so EPOST has to go back to element axes
  // first.
  ROTV_SP(EPOST, R, N, 2, 1);
  PREV_CUBEF(A, DM, EPOST, R, X, DF, CRVSTR, a, L);
  LSTRES(1) = (1.0 - X) * LSTRES(1);
  copy_matrix(LCFIB, CFIB_T, N);
  CFIB_T(1, 1) = (1.0 - X) * LCFIB(1, 1);
  // The sign is flipped only after the reductions above have used X; from here it marks the fibre
  // as buckled.
  X = -X;
}

// Loads the whole record before changing the named words, so the other words are stored back
// unchanged. NUMAT is left at the component's material.
void set_component_words(Analysis& A, PointRecords2D& P, int ICOMP, int state,
                         std::initializer_list<RecordWord> words) {
  A.C.NUMAT = A.M.LCPRO(A.C.MATNE, A.FC.ILAYC, ICOMP);
  const int slot = component_slot(A, ICOMP);
  load_ivars_2d(A, P, slot, state);
  for (const RecordWord& w : words) A.DB.VB2_V2D(w.word) = w.value;
  store_ivars_2d(A, P, slot, state);
}

// A negative S means no new arc length, and the stored one is then kept.
void BUCK_SAVE_DB2(Analysis& A, PointRecords2D& P, double a, double WL, double X, double S) {
  if (S >= 0.0) set_component_words(A, P, 1, 2, {{17, S}});
  set_component_words(A, P, 2, 1, {{13, a}, {14, WL}, {15, X}});
}

// Clears the record only; the caller's a, WL and X are not touched.
void STRAI_CONV(Analysis& A, PointRecords2D& P) {
  buckling_event(A, "Curved fibres are now straight fibres", 37);
  set_component_words(A, P, 1, 2, {{13, 0.0}, {14, 0.0}, {17, 0.0}});
  set_component_words(A, P, 2, 1, {{13, 0.0}, {14, 0.0}, {15, 0.0}});
}

namespace {

constexpr double kPi = std::numbers::pi;

// The work column of CRVSTR of one caller of the curved-fibre update.
Vec crvstr_of(Analysis& A, int caller) { return Vec(&A.FC.CRVSTR(1, caller), 3, "CRVSTR"); }
constexpr int kStraightBranch = 2, kCurvedBranch = 3;

// out := v turned into the fibre axes of R (KIND 1 strain, 2 stress).
void into_fibre_axes(CVec v, Vec out, CMat R, int N, int KIND) {
  copy_vector(v, out, N);
  ROTV_SP(out, R, N, 1, KIND);
}

// v (fibre axes) turned back into the element axes and copied into out.
void back_into(Vec v, Vec out, CMat R, int N) {
  ROTV_SP(v, R, N, 2, 2);
  copy_vector(v, out, N);
}

}  // namespace

// Tests a straight fibre as a beam on an elastic foundation of stiffness k. On an early return the
// stress, CFIB_T and the record stay as they were.
void BUCK_STRAI(Analysis& A, PointRecords2D& P, CMat CE, CMat CEI, CMat R, CVec STRAT, CVec STRAN,
                Vec STRES, double DM, Mat CFIB_T, double r, double& a, double& WL, double& X,
                double DF) {
  const Control& C = A.C;
  ModelArrays& M = A.M;
  const int N = C.NTENS, l = A.FC.ILAYC;
  const double Em = M.PROPS(M.LCPRO(C.MATNE, l, 1), 1), Ef = M.PROPS(M.LCPRO(C.MATNE, l, 2), 1);
  const double k = (1.0 - DM) * Em, I = 0.25 * kPi * r * r * r * r, AREA = kPi * r * r;
  const double E = (1.0 - DF) * Ef;
  WorkVector<6> s_s;
  const Vec LSTRES = s_s.view(N, "LSTRES");
  into_fibre_axes(STRES, LSTRES, R, N, 2);
  const double PAX = AREA * LSTRES(1);
  // A fully damaged matrix is no foundation: the critical load tends to 0
  // and the half-wave to an infinite length, so a compressed fibre has no
  // post-buckling shape to take.
  if (!(k > 0.0)) {
    if (PAX < 0.0) runend(A, Family::Solid2D, " >>>> FIBRE BUCKLING WITHOUT MATRIX FOUNDATION", C.IELEM, l);
    return;
  }
  // Half-wave and load of the lowest buckling mode: E I = 1 and k = 16 give WLH = pi / 2 and PCR =
  // -8.
  const double WLH = kPi * std::sqrt(std::sqrt(E * I / k));
  const double PCR = 0.0 - 2.0 * std::sqrt(k * E * I);
  if (!(PAX < 0.0 && PAX <= PCR)) return;
  buckling_event(A, "Straight fibres have buckled", 37);
  HASBUCKLED(A, PCR, WLH, LSTRES, STRAT, STRAN, R, CE, CEI, DM, AREA, E, I, k, CFIB_T, a, WL, X, DF,
             crvstr_of(A, kStraightBranch));
  // The affected fraction of the layer's matrix: set once, by the first
  // point of the layer that buckles.
  double& affected = M.FIBUCK(C.MATNE, l, 4);
  if (affected == 0.0) AFF_MATRX(affected, r, a, M.PARTV(C.MATNE, l, 1));
  double S = -1.0;  // -1: the layer gives the arc length
  if (M.FIBUCK(C.MATNE, l, 5) == 0.0) FRAC_LEN(S, a, WL);
  back_into(LSTRES, STRES, R, N);
  BUCK_SAVE_DB2(A, P, a, WL, X, S);
}

// Tries the modes from 2 upwards until the load grows in magnitude, and returns the last one
// before that. With R = 1, WL = 4, k = 10000 and EI = 1, modes 4, 5 and 6 give about -218, -198
// and -211, so the result is -198 at mode 5.
ArchBuckling arch_critical_load(double R, double WL, double k, double EI) {
  const double q = std::asin(0.25 * WL / R);
  const double mu = q * q / (kPi * kPi), B = EI / (R * R), RkR = R * k * R;
  auto load = [&](int n) {
    const double t = 1.0 - n * n / mu;
    return -mu * (RkR + B * t * t) / ((B / RkR + 1.0) * n * n);
  };
  double prev = load(2);
  int n = 3;
  for (;; ++n) {
    const double p = load(n);
    if (std::fabs(p) > std::fabs(prev)) break;
    prev = p;
  }
  return {prev, n - 1};
}

// Checks whether an already curved fibre buckles into a shorter wave. STRESS comes in fibre axes
// and already reduced by X; S is set only if the new wave is taken.
void CRV_BUCKLING(Analysis& A, CVec STRAT, CVec STRAN, Vec STRESS, double DM, CMat CE, CMat CEI,
                  Mat CFIB_T, CMat R, double& a, double& WL, double& X, double DF, Vec CRVSTR,
                  double& S) {
  ModelArrays& M = A.M;
  const Control& C = A.C;
  const int N = C.NTENS, l = A.FC.ILAYC;
  const double k = (1.0 - DM) * M.PROPS(M.LCPRO(C.MATNE, l, 1), 1);
  const double r = M.FIBUCK(C.MATNE, l, 1), AREA = kPi * r * r, I = 0.25 * kPi * r * r * r * r;
  const double Ef = M.PROPS(M.LCPRO(C.MATNE, l, 2), 1);
  const double Rarc = (a * a + (0.25 * WL) * (0.25 * WL)) / (2.0 * a);
  const ArchBuckling crit = arch_critical_load(Rarc, WL, k, Ef * I);
  if (std::fabs(AREA * STRESS(1)) <= std::fabs(crit.PMIN)) return;
  // The stress and matrix before the reduction of the curved branch.
  WorkVector<6> s_s;
  WorkMatrix<6> c_s;
  const Vec STRESS2 = s_s.view(N, "STRESS2");
  const Mat CFIB_T2 = c_s.view(N, "CFIB_T2");
  copy_vector(STRESS, STRESS2, N);
  copy_matrix(CFIB_T, CFIB_T2, N);
  // HASBUCKLED applies a reduction of its own, so the old one is undone first: -80 with X = 0.2
  // goes back to -100.
  STRESS2(1) = STRESS2(1) / (1.0 - X);
  CFIB_T2(1, 1) = CFIB_T2(1, 1) / (1.0 - X);
  double a2 = 0.0, WL2 = 0.0, X2 = X;
  // The arc is half the old wavelength and splits into crit.mode half-waves. Working copies
  // receive the result, so the old shape is still there for the comparison below.
  HASBUCKLED(A, crit.PMIN, 0.5 * WL / crit.mode, STRESS2, STRAT, STRAN, R, CE, CEI, DM, AREA, Ef, I,
             k, CFIB_T2, a2, WL2, X2, DF, CRVSTR);
  if (!(a2 / WL2 > a / WL)) return;  // not steeper: nothing is taken
  buckling_event(A, "Curved fibres have buckled", 37);
  a = a2;
  WL = WL2;
  X = X2;
  copy_vector(STRESS2, STRESS, N);
  copy_matrix(CFIB_T2, CFIB_T, N);
  M.FIBUCK(C.MATNE, l, 2) = 0.0;
  M.FIBUCK(C.MATNE, l, 3) = 0.0;
  FRAC_LEN(S, a, WL);
}

void BUCK_CURVED(Analysis& A, PointRecords2D& P, CVec STRAT, CVec STRAN, Vec STRES, double DM,
                 CMat CE, CMat CEI, Mat CFIB_T, CMat R, double& a, double& WL, double& X, double DF) {
  const Control& C = A.C;
  const int N = C.NTENS;
  double S = -1.0;  // no new arc length
  // A negative reduction marks a fibre that has buckled before.
  const bool buckled = X < 0.0;
  // The mark has to be read before PREV_CUBEF, which overwrites X.
  if (buckled) X = -X;
  WorkVector<6> n_s, s_s;
  const Vec LSTRAN = n_s.view(N, "LSTRAN"), LSTRES = s_s.view(N, "LSTRES");
  // PREV_CUBEF rotates its strain in place, hence the copy.
  copy_vector(STRAN, LSTRAN, N);
  into_fibre_axes(STRES, LSTRES, R, N, 2);
  const Vec CRVSTR = crvstr_of(A, kCurvedBranch);
  PREV_CUBEF(A, DM, LSTRAN, R, X, DF, CRVSTR, a, WL);
  if (a <= 0.0) {  // the wave has flattened
    a = 0.0;
    WL = 0.0;
    X = 0.0;
  }
  LSTRES(1) = (1.0 - X) * LSTRES(1);
  CFIB_T(1, 1) = (1.0 - DF) * A.M.FIBUCK(C.MATNE, A.FC.ILAYC, 6) * (1.0 - X);
  // Restored only now because the factors above need a positive X: with -0.2 they would be 1.2
  // instead of 0.8. A fibre that has buckled once is not tested again.
  if (buckled)
    X = -X;
  else if (a != 0.0)
    CRV_BUCKLING(A, STRAT, STRAN, LSTRES, DM, CE, CEI, CFIB_T, R, a, WL, X, DF, CRVSTR, S);
  back_into(LSTRES, STRES, R, N);
  BUCK_SAVE_DB2(A, P, a, WL, X, S);
}

// The exact test on a holds because straightened and flattened waves are stored as exactly 0. A
// straight fibre that is not compressed is left alone; a wavy one at zero or tensile strain
// becomes straight.
void FIBRE_BUCKLING(Analysis& A, PointRecords2D& P, CMat CE, CMat CEI, CMat R, CVec STRAT,
                    CVec STRAN, Vec STRES, double DM, Mat CFIB_T, double r, double& a, double& WL,
                    double& X, double DF) {
  const int N = A.C.NTENS;
  WorkVector<6> t_s;
  const Vec LSTRAT = t_s.view(N, "LSTRAT");
  into_fibre_axes(STRAT, LSTRAT, R, N, 1);
  const bool compressed = LSTRAT(1) < 0.0;
  if (a == 0.0) {
    if (compressed) BUCK_STRAI(A, P, CE, CEI, R, STRAT, STRAN, STRES, DM, CFIB_T, r, a, WL, X, DF);
  } else if (compressed) {
    BUCK_CURVED(A, P, STRAT, STRAN, STRES, DM, CE, CEI, CFIB_T, R, a, WL, X, DF);
  } else {
    STRAI_CONV(A, P);
  }
}

}  // namespace tavro
