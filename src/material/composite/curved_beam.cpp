#include "material/composite/curved_beam.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/stops.h"
#include "core/fixed.h"
#include "material/driver/layer_rotations.h"
#include "material/driver/work_arrays.h"

namespace tavro {

namespace {

constexpr double kHypCap = 710.0;

struct Hyp {
  double sh, ch;
};
Hyp hyp(const CurvedArc& arc, double X) {
  const double a = std::min(arc.BETA2 * X, kHypCap);
  return {std::sinh(a), std::cosh(a)};
}

// Twice the product of the exponents and the factor Q = 2 a b / (a^2 + b^2).
double two_ab(const CurvedArc& arc) { return 2.0 * arc.BETA1 * arc.BETA2; }
double qfac(const CurvedArc& arc) {
  return two_ab(arc) / (arc.BETA1 * arc.BETA1 + arc.BETA2 * arc.BETA2);
}

// Integral from 0 to X of a table code.
double integral(const CurvedArc& arc, int code, double X) {
  return INTEG(arc, code, X) - INTEG(arc, code, 0.0);
}

// One term c * trig(w xi) of a product of sines and cosines (sin: is_sin).
struct Term {
  double c;
  bool is_sin;
  double w;
};

// The terms of T times sin(xi) (f = 1) or cos(xi) (f = 2).
int times_factor(const std::array<Term, 8>& in, int n, int f, std::array<Term, 8>& out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Term t = in[i];
    const double sum = t.w + 1.0, dif = t.w - 1.0;
    if (t.is_sin && f == 1) {  // sin a sin b
      out[m++] = {0.5 * t.c, false, dif};
      out[m++] = {-0.5 * t.c, false, sum};
    } else if (!t.is_sin && f == 2) {  // cos a cos b
      out[m++] = {0.5 * t.c, false, dif};
      out[m++] = {0.5 * t.c, false, sum};
    } else if (t.is_sin) {  // sin a cos b
      out[m++] = {0.5 * t.c, true, sum};
      out[m++] = {0.5 * t.c, true, dif};
    } else {  // cos a sin b
      out[m++] = {0.5 * t.c, true, sum};
      out[m++] = {-0.5 * t.c, true, dif};
    }
  }
  for (int i = 0; i < m; ++i)
    if (out[i].w < 0.0) {
      out[i].w = -out[i].w;
      if (out[i].is_sin) out[i].c = -out[i].c;
    }
  return m;
}

// A primitive of hyp(alpha xi) trig(g xi): hyperbolic sinh (h = 1) or cosh.
double hyp_trig(double alpha, double g, int h, bool is_sin, Hyp y, double X) {
  const double d = alpha * alpha + g * g;
  if (d == 0.0) return (h == 2 && !is_sin) ? X : 0.0;
  // The coefficients are divided first: the hyperbolic factors may be near
  // the largest real at the cap.
  const double s = std::sin(g * X), c = std::cos(g * X), ad = alpha / d, gd = g / d;
  if (h == 2) return is_sin ? ad * y.sh * s - gd * y.ch * c : ad * y.sh * c + gd * y.ch * s;
  return is_sin ? ad * y.ch * s - gd * y.sh * c : ad * y.ch * c + gd * y.sh * s;
}

bool in_table(int code) {
  static constexpr std::array<int, 19> codes = {11,   12,   22,   1100, 1110, 1111, 1112,
                                                1120, 1122, 2110, 2120, 2200, 2210, 2211,
                                                2212, 2220, 2222, 1210, 1220};
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

double INTEG(const CurvedArc& arc, int CODE, double X) {
  if (!in_table(CODE)) return 0.0;
  const double s = std::sin(X), c = std::cos(X);
  if (CODE == 11) return 0.5 * X - 0.5 * s * c;
  if (CODE == 12) return -0.5 * c * c;
  if (CODE == 22) return 0.5 * X + 0.5 * s * c;
  const int h = CODE / 1000, t = CODE / 100 % 10, p = CODE / 10 % 10, q = CODE % 10;
  std::array<Term, 8> a{}, b{};
  a[0] = {1.0, t == 1, arc.BETA1};
  int n = 1;
  for (int f : {p, q}) {
    if (f == 0) continue;
    n = times_factor(a, n, f, b);
    a = b;
  }
  const Hyp y = hyp(arc, X);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += a[i].c * hyp_trig(arc.BETA2, a[i].w, h, a[i].is_sin, y, X);
  return sum;
}

double WDIS(const CurvedArc& arc, double X) {
  const Hyp y = hyp(arc, X);
  const double b = arc.BETA1 * X;
  return arc.CINT(1) + arc.CINT(2) * y.ch * std::cos(b) + arc.CINT(3) * y.sh * std::sin(b);
}

double HDIS(const CurvedArc& arc, double X) {
  const double I1 = integral(arc, 2110, X), I2 = integral(arc, 1210, X), Q = qfac(arc);
  const double al = arc.BETA2, be = arc.BETA1;
  return arc.CINT(3) * Q * (be * I1 + al * I2) + arc.CINT(1) * (std::sin(X) - X * std::cos(X)) -
         arc.CINT(2) * Q * (al * I1 - be * I2);
}

double VDIS(const CurvedArc& arc, double X) {
  const double J1 = integral(arc, 2120, X), J2 = integral(arc, 1220, X), Q = qfac(arc);
  const double al = arc.BETA2, be = arc.BETA1;
  return arc.CINT(3) * Q * (be * J1 + al * J2) + arc.CINT(1) * (std::cos(X) + X * std::sin(X)) +
         arc.CVERT - arc.CINT(2) * Q * (al * J1 - be * J2);
}

namespace {
// C2 sinh sin - C3 cosh cos, the bending part shared by the moment and the axial force.
double bending(const CurvedArc& arc, double X) {
  const Hyp y = hyp(arc, X);
  const double b = arc.BETA1 * X;
  return arc.CINT(2) * y.sh * std::sin(b) - arc.CINT(3) * y.ch * std::cos(b);
}
}  // namespace

double MOME(const CurvedArc& arc, double X) {
  const double R = arc.RARC, EI = arc.EFIBR * arc.INERF;
  return EI / (R * R) * (-arc.CINT(1) + two_ab(arc) * bending(arc, X));
}

double AXI(const CurvedArc& arc, double X) {
  const double R = arc.RARC, EI = arc.EFIBR * arc.INERF;
  return arc.CINT(1) * arc.EFOUND * R + two_ab(arc) * EI / (R * R * R) * bending(arc, X);
}

double SHE(const CurvedArc& arc, double X) {
  const double R = arc.RARC, EI = arc.EFIBR * arc.INERF;
  const Hyp y = hyp(arc, X);
  const double al = arc.BETA2, be = arc.BETA1, s = std::sin(be * X), c = std::cos(be * X);
  return -(two_ab(arc) * EI / (R * R * R)) *
         (arc.CINT(2) * (al * y.ch * s + be * y.sh * c) - arc.CINT(3) * (al * y.sh * c - be * y.ch * s));
}

void SOLSYS(Analysis& A, Mat AM, Vec B, int N) {
  for (int k = 1; k <= N; ++k) {
    if (AM(k, k) == 0.0) {
      A.U.write(Units::kConsole, (ListOut() << "Termino" << k << "de la Diagonal igual a cero").str());
      runend(A, " >>>> ZERO PIVOT IN THE CURVED FIBRE SYSTEM", k, 0.0);
    }
    AM(k, k) = 1.0 / AM(k, k);
    for (int i = k + 1; i <= N; ++i) AM(i, k) = AM(k, k) * AM(i, k);
    for (int j = k + 1; j <= N; ++j)
      for (int i = k + 1; i <= N; ++i) AM(i, j) -= AM(i, k) * AM(k, j);
  }
  // Forward with the unit lower factor, backward with the upper one.
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j < i; ++j) B(i) -= AM(i, j) * B(j);
  for (int i = N; i >= 1; --i) {
    for (int j = i + 1; j <= N; ++j) B(i) -= AM(i, j) * B(j);
    B(i) *= AM(i, i);
  }
}

void buckling_event(Analysis& A, std::string_view text, int width) {
  const Control& C = A.C;
  A.U.write(72, fx::X(2) + fx::A(width, pad(text, static_cast<std::size_t>(width))));
  A.U.write(72, fx::X(4) + fx::A(6, "IINCS:") + fx::I(4, C.INCR) + fx::X(2) + fx::A(6, "IITER:") +
                    fx::I(4, C.ITER) + fx::X(2) + fx::A(6, "IELEM:") + fx::I(4, C.IELEM));
}

void buckling_stop(Analysis& A, std::initializer_list<std::string_view> lines) {
  // The first line is the block's text; the console names the others too.
  std::string text, told;
  for (std::string_view l : lines) {
    A.U.write(2, l);
    if (l.empty()) continue;
    if (text.empty()) text = l;
    else told += std::string(l) + " -- ";
  }
  const std::string note = element_note(A) + "; CAPA " + std::to_string(A.FC.ILAYC);
  A.U.write(2, " --> " + note);
  A.C.ERRMSG = pad(text, 64);
  RUNEND_FAMILY(A, A.C.family, A.C.IELEM, A.FC.ILAYC, told + note);
}

bool arc_within_cap(const CurvedArc& arc) { return arc.BETA2 * arc.PHIA <= kHypCap; }

void INTCON(Analysis& A, double P) {
  CurvedArc& arc = A.FC.ARC;
  const double R = arc.RARC, phi = arc.PHIA, EI = arc.EFIBR * arc.INERF;
  const double K2 = EI / (R * R), K3 = EI / (R * R * R);
  const double b1 = arc.BETA1, b2 = arc.BETA2, x1 = b1 * phi, x2 = b2 * phi, b = b1 * b2;
  if (!arc_within_cap(arc))
    buckling_stop(A, {"", "FIBRE INITIAL MISALIGNMENTS ARE TOO LARGE",
                      "COMPUTE THE PROBLEM USING STRAIGHT FIBRE THEORY", ""});
  const double g = qfac(arc);
  const double J1 = integral(arc, 2120, phi), J2 = integral(arc, 1220, phi);
  const double sh = std::sinh(x2), ch = std::cosh(x2), s1 = std::sin(x1), c1 = std::cos(x1);
  const double sp = std::sin(phi), cp = std::cos(phi);
  WorkMatrix<3> m_s;
  const Mat M = m_s.view(3, "INTCON");
  // Small factors first: sinh and cosh may be near the largest real.
  const double m2 = 2.0 * K2 * b, m3 = 2.0 * K3 * b;
  M(1, 1) = -K2;
  M(1, 2) = m2 * sh * s1;
  M(1, 3) = -m2 * ch * c1;
  M(2, 1) = cp + phi * sp;
  M(2, 2) = 1.0 - g * (b2 * J1 - b1 * J2);
  M(2, 3) = g * (b1 * J1 + b2 * J2);
  M(3, 1) = R * arc.EFOUND * cp;
  M(3, 2) = ((m3 * sh) * cp - (m3 * b2) * ch * sp) * s1 - (m3 * b1) * sh * c1 * sp;
  M(3, 3) = ((m3 * b2) * sh * sp - (m3 * ch) * cp) * c1 - (m3 * b1) * ch * s1 * sp;
  arc.CINT(1) = 0.0;
  arc.CINT(2) = 0.0;
  arc.CINT(3) = P;
  SOLSYS(A, M, Vec(arc.CINT), 3);
  arc.CVERT = arc.CINT(2);
}

void CUBEF(Analysis& A, double r, double a, double WL, double k, double POISM, double E,
           double /*VM*/, double& Eeq, Vec CRVSTR, CVec STRAIN, Vec DISEND, double& F) {
  constexpr double pi = std::numbers::pi;
  CurvedArc& arc = A.FC.ARC;
  const double q = 0.25 * WL;
  const double R = (a * a + q * q) / (2.0 * a), phi = std::asin(q / R);
  arc.RARC = R;
  arc.PHIA = phi;
  arc.RFIB = r;
  arc.EFOUND = k;
  arc.POISM = POISM;
  arc.EFIBR = E;
  arc.INERF = 0.25 * pi * r * r * r * r;
  const double I = arc.INERF, Ar = pi * r * r, EI = E * I;
  const double s = std::sqrt(R * R * R * R * k / EI + 1.0);
  arc.BETA1 = std::sqrt((s + 1.0) * 0.5);
  arc.BETA2 = std::sqrt((s - 1.0) * 0.5);
  // A zero strain is solved for a unit one: the same moduli, the caller
  // scales the displacements by its share of the strain.
  const double eps = STRAIN(1) != 0.0 ? STRAIN(1) : 1.0;
  const double P = 0.0 - E * Ar * eps;
  INTCON(A, P);
  DISEND(1) = HDIS(arc, phi);
  DISEND(2) = VDIS(arc, 0.0);
  F = DISEND(1) / (R * std::sin(phi));
  Eeq = (-P / Ar) / F;
  // The arc without foundation, when stiffer, stands for the fibre.
  const double R3 = R * R * R, sp = std::sin(phi), cp = std::cos(phi);
  const double H0 = -(R3 / EI) * P * (phi / 2.0), F0 = H0 / (R * sp), E0 = (-P / Ar) / F0;
  if (E0 > Eeq) {
    buckling_event(A, "Computing fibre stiffness without matrix", 40);
    Eeq = E0;
    F = F0;
    DISEND(1) = H0;
    DISEND(2) = (R3 / EI) * P * ((0.5 + cp) * sp * sp - cp * cp * (1.0 - cp) - phi * sp * cp);
    CRVSTR(2) = 0.0;
    CRVSTR(3) = 0.0;
    return;
  }
  // Matrix stresses at the arc's end by a backward difference over the angle.
  const double eta = static_cast<double>(0.99999f);
  const double Gm = k / (2.0 * (1.0 + POISM)), w0 = WDIS(arc, 0.0);
  const double dh = HDIS(arc, eta * phi) - HDIS(arc, phi);
  const double dv = VDIS(arc, eta * phi) - VDIS(arc, phi);
  const double dS = R * (sp - std::sin(eta * phi)), dC = R * (std::cos(eta * phi) - cp);
  CRVSTR(2) = k * w0 / (-4.0 * r);
  CRVSTR(3) = Gm * (dh / dC + dv / dS);
}

void PREV_CUBEF(Analysis& A, double DM, Vec FSTRAN, CMat R, double& X, double DF, Vec CRVSTR,
                double& a, double& WL) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  const int l = A.FC.ILAYC, m = M.LCPRO(C.MATNE, l, 1), f = M.LCPRO(C.MATNE, l, 2);
  const double r = M.FIBUCK(C.MATNE, l, 1);
  const double k = (1.0 - DM) * M.PROPS(m, 1), nu = M.PROPS(m, 2);
  const double E = (1.0 - DF) * M.PROPS(f, 1), VM = M.PARTV(C.MATNE, l, 1);
  ROTV_SP(FSTRAN, R, C.NTENS, 1, 1);
  Vec DISEND(A.FC.DISEND);
  double Eeq = 0, F = 0;
  CUBEF(A, r, a, WL, k, nu, E, VM, Eeq, CRVSTR, FSTRAN, DISEND, F);
  const double Ef = M.PROPS(f, 1);
  const double Es = 1.0 / (1.0 / Eeq + 1.0 / Ef);
  // The share of the strain the wave takes, over the wave's strain of the solve.
  const double q = Ef * FSTRAN(1) / (Eeq + Ef), rho = q / F;
  for (int i = 1; i <= 3; ++i) CRVSTR(i) *= rho;
  for (int i = 1; i <= 2; ++i) DISEND(i) *= rho;
  X = 1.0 - Es / Ef;
  WL += 4.0 * DISEND(1);
  a += DISEND(2);
}

}  // namespace tavro
