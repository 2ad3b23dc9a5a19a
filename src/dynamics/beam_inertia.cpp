/*
 * Forms the inertia tangent and inertia forces of beams under large rotations by summing over the
 * axial points of each element. The tangent routine leaves its result in EMASA of the shared
 * element work area and EQSTIFL_B3D adds that block to ESTIF, so the two must run for the same
 * element in that order. The force routines hand their own point force to inertia_forces, which
 * walks the elements, builds masses and state at each point and collects the result in column 1 of
 * ELOAD. The counters IELEM and IGAUS of the control block move along with these loops.
 */
#include "dynamics/beam_inertia.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "base/files.h"
#include "base/newmark_constants.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "dynamics/beam_mass.h"
#include "kinematics/beam_rotations.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "setup/beam_database.h"
#include "stiffness/beam_section_matrices.h"

namespace tavro {

namespace {

// The predictor coefficients of a Newmark step.
struct Predictor {
  double c1, c2, c3, c4;
};

// With BETNW 0.25, GAMNW 0.5 and DTIME 0.1 the four come out as 40, 1, -1 and 0. BETNW and DTIME
// are divisors, so neither may be zero here.
Predictor predictor(const Control& C) {
  return {1.0 / (C.BETNW * C.DTIME), 1.0 / (2.0 * C.BETNW) - 1.0, 1.0 - C.GAMNW / C.BETNW,
          (1.0 - C.GAMNW / (2.0 * C.BETNW)) * C.DTIME};
}

Vec3 combine(double a, const Vec3& x, double b, const Vec3& y) {
  return {a * x[0] + b * y[0], a * x[1] + b * y[1], a * x[2] + b * y[2]};
}

// Slot `copy` of the point's triad (columns the local axes).
Mat3 triad(const Analysis& A, int IELEM, int g, int copy) {
  Mat3 L{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) L[i - 1][j - 1] = A.BM.LOCGLOB(IELEM, g, i, j, copy);
  return L;
}

// Entries k0 + 1 .. k0 + 3 of the point's current dynamic state.
Vec3 state(const Analysis& A, int IELEM, int g, int k0) {
  // k0 picks the vector: 0 angular velocity, 3 angular acceleration, 6 velocity, 9 acceleration.
  // The rotational rates come first, the reverse of the order in the element's force entries.
  return {A.BM.DINLAR(IELEM, g, k0 + 1, 1), A.BM.DINLAR(IELEM, g, k0 + 2, 1),
          A.BM.DINLAR(IELEM, g, k0 + 3, 1)};
}

// Shape functions and Jacobian length of point g of the loaded element.
double point_jacobian(Analysis& A, int g) {
  // gpcod and tranf are scratch. Callers need J and the shape functions left in E, which they read
  // before moving to the next point.
  std::array<double, 6> gpcod{};
  std::array<double, 3> tranf{};
  SFR1D(A, A.E.POSGP(g));
  double J = 0.0;
  JACOB1D(A, Family::Beam3D, J, Mat(gpcod, 3, 2, "GPCOD"), Vec(tranf));
  return J;
}

// Translational mass and inertia tensor of a point of weight w (J zero
// when the type carries no rotary inertia).
void point_masses(const Analysis& A, double w, bool rotary, Mat3& Mt, Mat3& J) {
  // Only the two diagonal blocks are taken, so no mass couples translations with rotations.
  const int s = A.E.MATNO(1);
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) {
      Mt[a - 1][b - 1] = w * A.BM.MDENSY(s, a, b);
      J[a - 1][b - 1] = rotary ? w * A.BM.MDENSY(s, 3 + a, 3 + b) : 0.0;
    }
}

void newmark_stop(Analysis& A) {
  const std::string line = (ListOut() << "LARGE = 1 -----> USAR NEWMARK").str();
  A.U.write(kUnitListing, line);
  runend(A, Family::Beam3D, line, A.C.LARGE, A.C.INERT);
}

// The shared frame of the two force routines: the point force of `point`
// (forces, then moments, global) integrated with the shape functions and
// added to column 1 of every element; `first` starts column 1 from
// TLOAD - ELOAD(., 2).
template <typename PointForce>
void inertia_forces(Analysis& A, bool first, PointForce point) {
  Control& C = A.C;
  ElementWork& E = A.E;
  // One entry more than MEVAB, so that degree-of-freedom numbers starting at 1 index it directly;
  // entry 0 is unused.
  std::vector<double> ELX(static_cast<std::size_t>(C.MEVAB) + 1);
  const int nelem = C.NELEM;
  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    const int IELEM = C.IELEM;
    BASE5O_B3D(A, IELEM);
    std::fill(ELX.begin(), ELX.end(), 0.0);
    // The node entries are used without their sign, and LPNINV turns them into rows of COORD. This
    // must precede point_jacobian, which works from the element's coordinates.
    for (int n = 1; n <= C.NNODE; ++n)
      for (int i = 1; i <= 3; ++i) E.ELCOD(i, n) = A.M.COORD(A.M.LPNINV(std::abs(E.LNODS(n))), i);
    const int nevab = C.NNODE * C.NDOFN;
    if (first)
      for (int i = 1; i <= nevab; ++i) E.ELOAD(i, 1) = E.TLOAD(i) - E.ELOAD(i, 2);
    for (int g = 1; g <= C.NGAUL; ++g) {
      C.IGAUS = g;
      const double dV = point_jacobian(A, g) * E.WEIGP(g);
      Mat3 Mt{}, J{};
      // A type other than 1, 2 and 30 keeps zero masses here and so adds no inertia.
      if (C.NTYPE == 1 || C.NTYPE == 2) point_masses(A, dV, C.NTYPE == 1, Mt, J);
      if (C.NTYPE == 30) point_masses(A, 1.0, false, Mt, J);
      const Vec3 W = state(A, IELEM, g, 0), Acc = state(A, IELEM, g, 3);
      const Vec3 v = state(A, IELEM, g, 6), a = state(A, IELEM, g, 9);
      Vec3 force{}, moment{};
      point(Mt, J, W, Acc, v, a, force, moment);
      // The force is already global, but the moment comes back in the point's axes and has to be
      // turned before it joins the global entries.
      const Vec3 m = m3::mul(triad(A, IELEM, g, 2), moment);
      // With NDOFN 6, node 2 and d = 1, r is 6: the force goes to entry 7 and the moment to entry
      // 10.
      for (int n = 1; n <= C.NNODE; ++n)
        for (int d = 1; d <= 3 && d <= C.NDOFN; ++d) {
          const int r = (n - 1) * C.NDOFN;
          ELX[static_cast<std::size_t>(r + d)] += force[d - 1] * E.SHAPEN(n);
          if (3 + d <= C.NDOFN) ELX[static_cast<std::size_t>(r + 3 + d)] += m[d - 1] * E.SHAPEN(n);
        }
    }
    for (int i = 1; i <= nevab; ++i) E.ELOAD(i, 1) += ELX[static_cast<std::size_t>(i)];
    BASE5I_B3D(A, IELEM);
  }
}

// J x + w x (J w).
Vec3 euler_moment(const Mat3& J, const Vec3& x, const Vec3& w) {
  // The second term vanishes when w lies along a principal axis of J. With J = diag(1, 2, 3), x =
  // 0 and w = (1, 1, 0), J w is (1, 2, 0) and the result is (0, 0, 1).
  const Vec3 jx = m3::mul(J, x), jw = m3::mul(J, w);
  const Vec3 g = m3::cross(w, jw);
  return {jx[0] + g[0], jx[1] + g[1], jx[2] + g[2]};
}

}  // namespace

void MASMATLB3D(Analysis& A, int IELEM) {
  Control& C = A.C;
  ElementWork& E = A.E;
  // For BETNW 0.25, GAMNW 0.5 and DTIME 0.1, a0 is 400 and a1 is 20.
  const double a0 = 1.0 / (C.BETNW * C.DTIME * C.DTIME);
  const double a1 = C.GAMNW / (C.BETNW * C.DTIME);
  const Predictor p = predictor(C);
  BASE5O_B3D(A, IELEM);
  E.EMASA.fill(0.0);

  C.IGAUS = 0;
  for (int g = 1; g <= C.NGAUL; ++g) {
    C.IGAUS = C.IGAUS + 1;
    const double jac = point_jacobian(A, g);
    double w = 0.0;
    switch (C.NTYPE) {
      case 1:
      case 2: w = jac * E.WEIGP(g); break;
      case 30: w = 1.0; break;
      default: bad_type_stop_B3D(A);
    }
    Mat3 Mt{}, J{};
    point_masses(A, w, C.NTYPE == 1, Mt, J);

    const Vec3 W = state(A, IELEM, g, 0), Acc = state(A, IELEM, g, 3);
    // The first iteration takes the same rates as EQFOR0L_B3D, later ones the same state as
    // EQFOR1L_B3D; a change to the rates in one place has to be made in the other.
    const bool predicting = C.ITER == 1;
    const Vec3 Va = predicting ? combine(p.c1, W, p.c2, Acc) : Acc;
    const Vec3 Vw = predicting ? combine(p.c3, W, p.c4, Acc) : W;

    const Mat3 L = triad(A, IELEM, g, 2), Ln = triad(A, IELEM, g, 3);
    // A small global rotation d changes a turned moment m by d x m = -skew(m) d, which is why Sm
    // enters the block below with a minus sign.
    const Mat3 Sm = m3::skew(m3::mul(L, euler_moment(J, Va, Vw)));

    // a0 J + a1 (skew(Vw) J - skew(J Vw)), then Λ (.) Λn^T T.
    const Mat3 SwJ = m3::mul(m3::skew(Vw), J), SJw = m3::skew(m3::mul(J, Vw));
    // This is the derivative of J x + w x (J w) when a rotation change d alters x by a0 d and w by
    // a1 d; the part dw x (J w) equals -skew(J w) dw, hence the minus.
    Mat3 inner{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        inner[i][j] = a0 * J[i][j] - a1 * SJw[i][j] + a1 * SwJ[i][j];
    Mat3 T = m3::identity();
    if (!predicting) {
      const Vec3 theta{A.BM.GIRO(IELEM, g, 1, 1), A.BM.GIRO(IELEM, g, 2, 1),
                       A.BM.GIRO(IELEM, g, 3, 1)};
      ROTCOMP(theta, T);
    }
    const Mat3 B = m3::mul(m3::mul_t(m3::mul(L, inner), Ln), T);

    // The translation-rotation blocks stay zero. The rotational block is in general not symmetric,
    // so EMASA must not be treated as symmetric here.
    BeamPointBlock K{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        K[i][j] = a0 * Mt[i][j];
        K[3 + i][3 + j] = -Sm[i][j] + B[i][j];
      }
    add_point_block(A, K);
  }
}

void EQSTIFL_B3D(Analysis& A) {
  newmark_constants(A, Family::Beam3D);
  const Control& C = A.C;
  if (C.INERT != 1) return;
  ElementWork& E = A.E;
  // No factor is applied because the tangent already contains a0 and a1. The block is added, so a
  // second call for the same element would count it twice.
  for (int i = 1; i <= C.NEVAB; ++i)
    for (int j = 1; j <= C.NEVAB; ++j) E.ESTIF(j, i) = E.ESTIF(j, i) + E.EMASA(j, i);
}

void EQFOR0L_B3D(Analysis& A) {
  const Control& C = A.C;
  // Has to come before predictor, which divides by DTIME.
  if (C.DTIME == 0.0) runend(A, Family::Beam3D, kZeroTimeStepText, 0.0, 0.0);
  if (C.INERT != 1) newmark_stop(A);
  const Predictor p = predictor(C);
  inertia_forces(A, true,
                 [&](const Mat3& Mt, const Mat3& J, const Vec3& W, const Vec3& Acc, const Vec3& v,
                     const Vec3& a, Vec3& force, Vec3& moment) {
                   force = m3::mul(Mt, combine(p.c1, v, p.c2, a));
                   moment = euler_moment(J, combine(p.c1, W, p.c2, Acc), combine(p.c3, W, p.c4, Acc));
                 });
}

void EQFOR1L_B3D(Analysis& A) {
  if (A.C.INERT != 1) newmark_stop(A);
  // Column 1 is added to, not restarted, so its contents on entry count. The velocity is passed
  // but not needed.
  inertia_forces(A, false,
                 [](const Mat3& Mt, const Mat3& J, const Vec3& W, const Vec3& Acc, const Vec3&,
                    const Vec3& a, Vec3& force, Vec3& moment) {
                   force = m3::mul(Mt, a);
                   moment = euler_moment(J, Acc, W);
                 });
}

}  // namespace tavro
