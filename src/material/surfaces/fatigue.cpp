#include "material/surfaces/fatigue.h"

#include <algorithm>
#include <cmath>

#include "material/surfaces/yield_package.h"

namespace tavro {

namespace {

constexpr double kEnduranceBase = 0.7936507936507936;  // 1 / 1.26
constexpr double kHistoryRatio = 9999.0;               // |FATRI|: ratio from the history

double endurance_ratio(double R) { return R / 3.3 + kEnduranceBase; }

// The stress ratio the curve is used with: -1 to 0.68 (single precision).
// Above about 0.681 the endurance ratio passes 1, the endurance limit the
// strength, and the factor would grow with the cycles; below -1 the curve
// has no meaning. An imposed ratio is cut as the history's is.
double usable_ratio(double R) { return std::max(-1.0, std::min(static_cast<double>(0.68f), R)); }
double decay_exponent(double R) { return 8.0 * std::pow(2.0, 2.0 * R); }

// One point's history words and the control values of the step.
struct FatigueState {
  double &FATRA, &FATMX, &FATMN, &FATP1, &FATP2, &FATBE;
  bool failed;
  int IFATI;
  double FATRI, CYCNT;
  bool first;  // first iteration of the first increment of the first interval
};

// beta of a level on the S-N road and the failure test. A level at or above
// the strength fails at once and keeps its beta: the curve gives one cycle
// there, and log10 of 1 would divide by zero.
void sn_road(FatigueState& F, double s, double STRNG, double E) {
  if (s >= STRNG) {
    F.failed = true;
    return;
  }
  const double NF = cycles_to_failure(STRNG, s, F.FATRA);
  F.FATBE = -std::log(s / STRNG) / std::pow(std::log10(NF), E);
  if (F.CYCNT >= NF) F.failed = true;
}

// The step; returns FATFAC and leaves in `level` the stress level it used.
double fatigue_step(FatigueState& F, double SIGTH, double& YIELD, double STRNG, double SMEAN,
                    double& level) {
  const bool imposed = std::abs(F.FATRI) != kHistoryRatio;
  double s = std::abs(YIELD);
  level = s;
  double E = 0;
  if (s >= SIGTH) {
    // At or beyond the threshold: beta stays, only the exponent follows R.
    if (imposed) F.FATRA = usable_ratio(F.FATRI);
    E = decay_exponent(F.FATRA);
  } else if (F.IFATI == 1) {
    if (imposed) F.FATRA = usable_ratio(F.FATRI);
    E = decay_exponent(F.FATRA);
    if (!F.failed) sn_road(F, s, STRNG, E);
  } else {
    if (!F.failed) {
      if (!imposed) {
        // The equivalent stress takes the sign of the mean stress (+ at zero).
        YIELD = (SMEAN < 0.0 ? -1.0 : 1.0) * YIELD;
        if (F.first) {
          F.FATP2 = F.FATP1 = F.FATMN = 0.0;
          F.FATMX = YIELD;
        }
        const double d1 = YIELD - F.FATP1, d2 = F.FATP1 - F.FATP2;
        if (d1 < 0.0 && d2 > 0.0) F.FATMX = F.FATP1;  // the previous value was a peak
        if (d1 > 0.0 && d2 < 0.0) F.FATMN = F.FATP1;  // a valley
        if (F.FATMX != 0.0) F.FATRA = F.FATMN / F.FATMX;
        F.FATP2 = F.FATP1;
        F.FATP1 = YIELD;
        YIELD = std::abs(YIELD);
        s = std::abs(F.FATMX);
        F.FATRA = usable_ratio(F.FATRA);
      } else {
        F.FATRA = usable_ratio(F.FATRI);
        s = YIELD;
      }
      level = s;
      const double se = endurance_ratio(F.FATRA) * STRNG;
      E = decay_exponent(F.FATRA);
      if (s <= se)
        F.FATBE = -std::log((STRNG - ((STRNG - se) / se) * s) / STRNG) / std::pow(7.0, E);
      else
        sn_road(F, s, STRNG, E);
    } else {
      E = decay_exponent(F.FATRA);
    }
  }
  // No cycle yet (or one): no reduction; log10 of 0 would not be finite.
  if (F.CYCNT <= 1.0) return 1.0;
  return std::exp(-F.FATBE * std::pow(std::log10(F.CYCNT), E));
}

}  // namespace

double cycles_to_failure(double STRNG, double S, double R) {
  if (S >= STRNG) return 1.0;
  const double m = 4.0 * std::pow(2.0, 2.0 * R);
  return std::pow(10.0, 7.0 * std::pow(std::log(S / STRNG) / std::log(endurance_ratio(R)), 1.0 / m));
}

void WOHLERCM(const Analysis& A, double STRNG, double S, double& NF) {
  NF = cycles_to_failure(STRNG, S, A.GB.FATPT(1));
}

double WOHLER(const Analysis& A, double STRNG) {
  return cycles_to_failure(STRNG, A.FC.FATSA, A.FC.fatigue.FATRA);
}

void STRFAT(Analysis& A, double SIGTH, double& YIELD, double STRNG, double SMEAN, double& FATFAC) {
  GeneralBlock& B = A.GB;
  Array1<double>& W = B.FATPT;
  FatigueState F{W(1),          W(2),       W(3),       W(4),
                 W(6),          W(7),       W(5) == 1.0, B.IFATI,
                 B.FATDAT(3),   B.FATDAT(2), B.ITER == 1 && B.INCR == 1 && B.ILOAD == 1};
  double level = 0;
  FATFAC = fatigue_step(F, SIGTH, YIELD, STRNG, SMEAN, level);
  if (F.failed) W(5) = 1.0;
}

void STRFAT_V2D(Analysis& A, double SIGTH, double& YIELD, double STRNG, double SMEAN) {
  const Control& C = A.C;
  FatigueHistory2D& H = A.FC.fatigue;
  FatigueState F{H.FATRA, H.FATMX, H.FATMN,  H.FATP1, H.FATP2, H.FATBE, H.KFATF == 1,
                 C.IFATI, C.FATR,  C.CYCLE, C.ITER == 1 && C.INCR == 1 && C.ILOAD == 1};
  A.FC.FATFAC = fatigue_step(F, SIGTH, YIELD, STRNG, SMEAN, A.FC.FATSA);
  if (F.failed) H.KFATF = 1;
}

bool fatigue_on(const Analysis& A, bool is2d) { return is2d ? A.C.TCYCL != 0.0 : A.GB.FATDAT(1) != 0.0; }

double strength_factor(Analysis& A, bool is2d, double SIGTH, double& YIELD, double STRNG,
                       double SMEAN, int KPROP, double XI, double ETA) {
  double factor = 1.0;
  if (!is2d) {
    if (fatigue_on(A, false)) STRFAT(A, SIGTH, YIELD, STRNG, SMEAN, factor);
    return factor;
  }
  A.FC.FATFAC = 1.0;
  if (fatigue_on(A, true)) STRFAT_V2D(A, SIGTH, YIELD, STRNG, SMEAN);
  if (static_cast<int>(A.M.PROPS(A.C.NUMAT, 66)) != 0 && A.C.ICOUP == 2)
    A.FC.FATFAC *= MATTEMP1_V2D(A, XI, ETA, KPROP);
  return A.FC.FATFAC;
}

}  // namespace tavro
