/*
 * Builds an orthonormal local triad at the integration points of the beam elements and converts
 * triads to Euler angles and angles to rotations. LOCVERT walks the elements, reference_axes forms
 * the tangent from the shape derivatives and the node coordinates, and LOCAMVI completes it to a
 * triad. The triads go to LOCGLOB, so LOCVERT must have run before GEULER is called with IMODE 1.
 * The current element is passed through the shared Analysis state (IELEM, NNODE, LNODS), not as an
 * argument.
 */
#include "input/beam/local_axes.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/files.h"
#include "base/stops.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "numeric/euler_rotations.h"
#include "setup/beam_database.h"

namespace tavro {

namespace {

constexpr double kDelta = 1.0e-13;
// Tolerance of the vertical test: 1.0E-7 in single precision.
constexpr double kVertical = sp(1.0e-7f);

[[noreturn]] void no_axes(Analysis& A, int MODE) {
  runend(A, Family::Beam3D, "*** LOCAMVI: EJES LOCALES INDEFINIDOS", A.C.IELEM, MODE);
}

// The coordinates of node k of the current element.
double coordinate(const Analysis& A, int k, int i) {
  return A.M.COORD(A.M.LPNINV(std::abs(A.E.LNODS(k))), i);
}

// MODE 2 for an element parallel to global Z: X and Y equal at every node.
int element_mode(const Analysis& A) {
  // Consecutive nodes are compared, and one X or Y difference of 1e-7 or more, in coordinate
  // units, gives MODE 1. The mode belongs to the whole element, so its integration points share
  // one reference.
  for (int k = 2; k <= A.C.NNODE; ++k)
    for (int i = 1; i <= 2; ++i)
      if (std::abs(coordinate(A, k - 1, i) - coordinate(A, k, i)) >= kVertical) return 1;
  return 2;
}

void write_axes(Analysis& A, int g, const Triad& axes) {
  Units& U = A.U;
  const int u = kUnitListing;
  U.write(u, (ListOut() << "--------------- LOCAL AXES ---------------").str());
  U.write(u, ListOut().str());
  U.write(u, (ListOut() << "IELEM : " << A.C.IELEM << " IGAUS : " << g).str());
  U.write(u, (ListOut() << "------------------------------------------").str());
  const char* label[3] = {"LOCX: ", "LOCY: ", "LOCZ: "};
  for (int j = 0; j < 3; ++j)
    U.write(u, (ListOut() << label[j] << axes[j][0] << axes[j][1] << axes[j][2]).str());
}

}  // namespace

// Node 2 of a three-node element is the middle one, at S = 0. There DERIV at S = -1 is -1.5, 2,
// -0.5.
void LOCFR1D(int NNODE, double S, Vec3& SHAPE, Vec3& DERIV) {
  if (NNODE == 2) {
    SHAPE = {(1.0 - S) / 2.0, (1.0 + S) / 2.0, 0.0};
    DERIV = {-0.5, 0.5, 0.0};
    return;
  }
  SHAPE = {(S * S - S) / 2.0, 1.0 - S * S, (S + S * S) / 2.0};
  DERIV = {(2.0 * S - 1.0) / 2.0, -2.0 * S, (2.0 * S + 1.0) / 2.0};
}

void LOCNORM(const Vec3& VT, Vec3& VN) {
  const double n = std::sqrt(VT[0] * VT[0] + VT[1] * VT[1] + VT[2] * VT[2]);
  VN = {VT[0] / n, VT[1] / n, VT[2] / n};
}

// Finds y from three conditions: component p equals c, y is perpendicular to x, and y has unit
// length. They leave two candidates, y1 and y2, and the sign of z picks one. The first two
// branches avoid dividing by a component of x near zero.
void LOCAMVI(Analysis& A, const Vec3& VT, double ANG, int MODE, Triad& AXES) {
  Vec3 x;
  LOCNORM(VT, x);
  const double c = std::cos(std::numbers::pi / 2.0 - ANG);
  // MODE 1 prescribes y3 = c and looks at z3; MODE 2 prescribes y1 = c and
  // looks at z1. (p, q, r): the prescribed component and the other two.
  const int p = MODE == 1 ? 2 : 0, q = MODE == 1 ? 0 : 1, r = MODE == 1 ? 1 : 2;
  if (MODE != 1 && MODE != 2) no_axes(A, MODE);
  Vec3 y1{}, y2{};
  y1[p] = y2[p] = c;
  if (std::abs(x[q]) < kDelta && std::abs(x[r]) < kDelta) no_axes(A, MODE);
  if (std::abs(x[q]) < kDelta) {
    const double b = (x[p] / x[r]) * (-c);
    // Both orders of subtraction are equal on paper but can round differently, so merging them may
    // change the last digits.
    const double rest = MODE == 1 ? 1.0 - b * b - c * c : 1.0 - c * c - b * b;
    if (rest < kDelta) no_axes(A, MODE);
    const double s = std::sqrt(rest);
    y1[q] = s, y2[q] = -s;
    y1[r] = y2[r] = b;
  } else if (std::abs(x[r]) < kDelta) {
    const double b = (x[p] / x[q]) * (-c);
    const double rest = 1.0 - b * b - c * c;
    if (rest < kDelta) no_axes(A, MODE);
    const double s = std::sqrt(rest);
    y1[q] = y2[q] = b;
    y1[r] = s, y2[r] = -s;
  } else {
    // Perpendicularity gives y[q] = a t + g with t = y[r]; unit length then gives AA t^2 + B t + C
    // = 0. For x = (0.6, 0.8, 0), MODE 1 and ANG 0, t is 0.6 or -0.6 and y1 is (-0.8, 0.6, 0) to
    // rounding.
    const double a = -x[r] / x[q], g = (x[p] / x[q]) * (-c);
    const double AA = a * a + 1.0, B = 2.0 * g * a, C = g * g - 1.0 + c * c;
    const double D = B * B - 4.0 * AA * C;
    if (D < kDelta) no_axes(A, MODE);
    const double t1 = (std::sqrt(D) - B) * 0.5 / AA, t2 = (-B - std::sqrt(D)) * 0.5 / AA;
    y1[q] = a * t1 + g, y1[r] = t1;
    y2[q] = a * t2 + g, y2[r] = t2;
  }
  const Vec3 z1 = m3::cross(x, y1);
  // For ANG within a quarter turn, y1 is kept if its z points to the positive side of the
  // reference axis. A vertical x = (0, 0, 1) in MODE 2 gives z1[0] = -1, so y2 = (0, -1, 0) is
  // taken and z becomes global X.
  const bool first = std::abs(ANG) < std::numbers::pi / 2.0 ? z1[p] > kDelta : z1[p] < kDelta;
  const Vec3& y = first ? y1 : y2;
  AXES = {x, y, m3::cross(x, y)};
}

Triad reference_axes(Analysis& A, double S, int IG) {
  Vec3 shape, deriv;
  LOCFR1D(A.C.NNODE, S, shape, deriv);
  Vec3 vt{0.0, 0.0, 0.0};
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= A.C.NNODE; ++k) vt[i - 1] = vt[i - 1] + deriv[k - 1] * coordinate(A, k, i);
  if (vt[0] == 0.0 && vt[1] == 0.0 && vt[2] == 0.0)
    runend(A, Family::Beam3D, "*** LOCVERT: ELEMENTO DE LONGITUD NULA", A.C.IELEM, IG);
  Triad axes;
  LOCAMVI(A, vt, 0.0, element_mode(A), axes);
  return axes;
}

void LOCVERT(Analysis& A, int) {
  Control& C = A.C;
  BeamData& B = A.BM;
  // The shared IELEM is itself the counter because reference_axes, write_axes and the stops read
  // the element number from it.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    if (C.NNODE != 2 && C.NNODE != 3)
      runend_naming(A, Family::Beam3D, "STOP IN SUBROUTINE : ........... VERTIC",
                    (ListOut() << "INCORRECT NUMBER OF NODES : " << C.NNODE).str() + " -- " + element_note(A),
                    C.IELEM, C.NNODE);
    for (int g = 1; g <= C.NGAUL; ++g) {
      const Triad axes = reference_axes(A, A.E.POSGP(g), g);
      for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 3; ++k)
          for (int n = 1; n <= 3; ++n) B.LOCGLOB(C.IELEM, g, k, j, n) = axes[j - 1][k - 1];
      write_axes(A, g, axes);
    }
  }
}

void GEULER(Analysis& A, int IG, std::array<double, 9>& RTRIAD, std::array<double, 3>& EANG,
            int IMODE, int N) {
  Vec eang(EANG.data(), 3, "EANG");
  if (IMODE == 0) {
    EULERANGLE(Mat(RTRIAD.data(), 3, 3, "RTRIAD"), eang, 2);
    return;
  }
  if (IMODE != 1) return;
  // RTRIAD(j, k) = component k of axis j; the angles are read from its
  // transpose, whose columns are the axes.
  std::array<double, 9> axes;
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= 3; ++k) {
      const double v = A.BM.LOCGLOB(A.C.IELEM, IG, k, j, N);
      // The same value goes to transposed places: component 1 of axis 3 lands in RTRIAD[2] and
      // axes[6].
      RTRIAD[(k - 1) * 3 + j - 1] = v;
      axes[(j - 1) * 3 + k - 1] = v;
    }
  EULERANGLE(Mat(axes.data(), 3, 3, "TRIAD"), eang, 1);
}

}  // namespace tavro
