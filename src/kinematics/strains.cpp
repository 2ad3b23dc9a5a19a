/*
 * Forms the gradient F from nodal values and CARTD, derives strains from it, and updates the
 * stored strain totals. A gradient routine comes first and also sets DETF; DEFO2D or DEFO3D then
 * takes F and ends in carry_strain, which yields the increment. LARGE decides the meaning
 * throughout: with finite strain ELDIS must hold current positions and F is the deformation
 * gradient, otherwise displacements and their gradient. CARTD, and SHAPEN for the hoop term, must
 * already belong to the current point. TRANSF_V2D and ANGUINI_V2D stand apart and supply plane
 * rotation matrices and the direction angles of a line element.
 */
#include "kinematics/strains.h"

#include <cmath>
#include <numbers>

#include "base/stops.h"
#include "core/fixed.h"
#include "kinematics/jacobians.h"
#include "kinematics/node_sums.h"
#include "kinematics/shape_functions.h"

namespace tavro {

namespace {

// Out-of-plane entry F_33 by element type (0 for types other than 3-5) and
// DETF of the plane types.
void plane_stretch(Analysis& A, Mat F, CMat GPCOD, const Array3<double>& ELDIS, int s) {
  Control& C = A.C;
  const Array1<double>& SHAPEN = A.E.SHAPEN;
  const bool finite = C.LARGE != 0;
  if (C.NTYPE == 3 || C.NTYPE == 4) {
    F(3, 3) = finite ? 1.0 : 0.0;
  } else if (C.NTYPE == 5) {
    // Hoop stretch (current over reference radius), or hoop strain u_r / r.
    const double r = GPCOD(1, C.IGAUS);
    // The node sum interpolates the radial value at the point. At r = 2 a current radius of 2.1
    // gives the stretch 1.05, while a displacement of 0.1 gives the strain 0.05. The radius must
    // not be zero.
    F(3, 3) = 0.0;
    for (int k = 1; k <= C.NNODE; ++k) F(3, 3) += SHAPEN(k) * ELDIS(1, k, s) / r;
  } else {
    F(3, 3) = 0.0;
  }
  // In small strain F holds displacement gradients, whose determinant is no volume ratio, so DETF
  // is set to 1.
  if (!finite) {
    C.DETF = 1.0;
    return;
  }
  // Uses the in-plane entries, so gradient_sums must have run before. For types 3 and 4 this is
  // the in-plane area ratio alone.
  C.DETF = F(1, 1) * F(2, 2) - F(1, 2) * F(2, 1);
  if (C.NTYPE == 5) C.DETF *= F(3, 3);
}

void gradient_sums(const Analysis& A, Mat F, const Array3<double>& ELDIS, int s, int dims) {
  const Control& C = A.C;
  const Array2<double>& CARTD = A.E.CARTD;
  const int nnode = C.NNODE;
  (void)F(3, 3);
  const auto clear = [&F] {
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) F(i, j) = 0.0;
  };
  // With nothing to sum, F is still cleared, and the addresses of first entries below are not
  // taken.
  if (dims < 1 || nnode < 1) return clear();
  // Extents checked at the corners, then each entry takes its terms in node
  // order on the storage.
  (void)ELDIS(1, 1, s);
  (void)ELDIS(dims, nnode, s);
  (void)CARTD(dims, nnode);
  const long lu = ELDIS.extent(1), lg = CARTD.extent(1);
  // The state s is fixed by this starting address; from here u[i + k * lu] is component i + 1 of
  // node k + 1.
  const double* u = &ELDIS(1, 1, s);
  const double* g = &CARTD(1, 1);
  if (dims == 3 && lu >= 3 && lg >= 3 && F.rows() >= 3) {
    // The nine sums side by side, each from zero in node order as below;
    // every entry written.
#ifdef TAVRO_WIDE_LANES
    if (nnode == 8 && wide_lanes()) return brick_product_sums_wide(F.data(), F.rows(), u, lu, g, lg);
#endif
    node_product_sums(F.data(), F.rows(), u, lu, g, lg, nnode);
    return;
  }
  // With two dimensions the third row and column stay zero after this, and plane_stretch then sets
  // F(3, 3).
  clear();
  for (int i = 0; i < dims; ++i)
    for (int j = 0; j < dims; ++j) {
      double t = F(i + 1, j + 1);
      for (int k = 0; k < nnode; ++k) t += u[i + k * lu] * g[j + k * lg];
      F(i + 1, j + 1) = t;
    }
}

// Increment over the stored total and the construction-step offset.
void carry_strain(const Analysis& A, const double* e, int n, Vec STRAN, Vec STRAT, Vec STRFAS) {
  if (n < 1) return;
  // The ends checked once, then the vectors worked on their storage.
  (void)STRAN(n), (void)STRAT(n), (void)STRFAS(n);
  double* const dn = STRAN.data();
  double* const dt = STRAT.data();
  double* const df = STRFAS.data();
  for (int i = 0; i < n; ++i) {
    // STRAT enters with the total of the previous call and leaves with the new one. A stored 0.010
    // and a new 0.012 give the increment 0.002.
    dn[i] = e[i] - dt[i];
    dt[i] = dt[i] + dn[i];
  }
  const int a = A.M.ACTIV(A.M.FELEM(A.C.IELEM));
  if (a == 0) {
    // While the element's group has state 0, its strain so far becomes a negative offset and the
    // increment and total are zeroed. A strain of 0.010 leaves the offset -0.010.
    for (int i = 0; i < n; ++i) {
      df[i] = -dt[i];
      dn[i] = 0.0;
      dt[i] = 0.0;
    }
  } else if (a == 1) {
    // Adding the offset to both keeps them consistent, since the stored total already contained
    // it. With offset -0.010 and stored total 0.002, a new strain of 0.015 gives 0.013 and then
    // the increment 0.003 and total 0.005. Any other state leaves the offset unused.
    for (int i = 0; i < n; ++i) {
      dn[i] = dn[i] + df[i];
      dt[i] = dt[i] + df[i];
    }
  }
}

}  // namespace

void GRADEF(Analysis& A, Mat FGRAD, CMat GPCOD, const Array3<double>& ELDIS, int s) {
  gradient_sums(A, FGRAD, ELDIS, s, 2);
  plane_stretch(A, FGRAD, GPCOD, ELDIS, s);
}

void GRADEF_V3D(Analysis& A, Mat FGRAD, CMat GPCOD, const Array3<double>& ELDIS, int s) {
  Control& C = A.C;
  gradient_sums(A, FGRAD, ELDIS, s, 3);
  if (C.NTYPE == 6) {
    C.DETF = 1.0;
    if (C.LARGE != 0) DETERM3D(FGRAD, 3, C.DETF);
    return;
  }
  if (C.NTYPE < 3 || C.NTYPE > 5)
    runend_naming(A, (ListOut() << " STOP IN SUBROUTINE : ------> GRADEF_V3D").str(),
                  element_note(A) + "; TIPO " + std::to_string(C.NTYPE), C.IELEM, C.NTYPE);
  // Replaces the F(3, 3) summed over three dimensions by the value for the plane type.
  plane_stretch(A, FGRAD, GPCOD, ELDIS, s);
}

void DEFO2D(Analysis& A, double c1, double c2, CMat F, Vec STRAN, Vec STRAT, Vec STRFAS) {
  const Control& C = A.C;
  double e[4];
  if (C.LARGE != 0) {
    // Green-Lagrange strain (F^T F - I) / 2; F(1, 1) = 1.1 alone gives 0.105. The shear entry is
    // the engineering value, twice the tensor one, hence no division by 2.
    e[0] = (F(1, 1) * F(1, 1) + F(2, 1) * F(2, 1) - 1.0) / 2.0;
    e[1] = (F(1, 2) * F(1, 2) + F(2, 2) * F(2, 2) - 1.0) / 2.0;
    e[2] = F(1, 1) * F(1, 2) + F(2, 1) * F(2, 2);
  } else {
    e[0] = F(1, 1);
    e[1] = F(2, 2);
    e[2] = F(1, 2) + F(2, 1);
  }
  if (C.NTYPE == 5) {
    e[3] = C.LARGE != 0 ? (F(3, 3) * F(3, 3) - 1.0) / 2.0 : F(3, 3);
  } else if (C.NTYPE == 3) {
    e[3] = -(c1 * e[0] + c2 * e[1]);  // plane stress: thickness strain
  } else {
    e[3] = 0.0;
  }
  // e holds four entries, so NSTR1 must not exceed 4 here.
  carry_strain(A, e, C.NSTR1, STRAN, STRAT, STRFAS);
}

void DEFO3D(Analysis& A, CMat F, Vec STRAN, Vec STRAT, Vec STRFAS) {
  const Control& C = A.C;
  double e[6];
  if (C.LARGE != 0) {
    e[0] = (F(1, 1) * F(1, 1) + F(2, 1) * F(2, 1) + F(3, 1) * F(3, 1) - 1.0) / 2.0;
    e[1] = (F(1, 2) * F(1, 2) + F(2, 2) * F(2, 2) + F(3, 2) * F(3, 2) - 1.0) / 2.0;
    // The 12 shear comes before the 33 strain, following the Voigt order 11, 22, 12, 33, 13, 23;
    // each entry is built from the dot product of two columns of F.
    e[2] = F(1, 1) * F(1, 2) + F(2, 1) * F(2, 2) + F(3, 1) * F(3, 2);
    e[3] = (F(1, 3) * F(1, 3) + F(2, 3) * F(2, 3) + F(3, 3) * F(3, 3) - 1.0) / 2.0;
    e[4] = F(1, 1) * F(1, 3) + F(2, 1) * F(2, 3) + F(3, 1) * F(3, 3);
    e[5] = F(1, 2) * F(1, 3) + F(2, 2) * F(2, 3) + F(3, 2) * F(3, 3);
  } else {
    e[0] = F(1, 1);
    e[1] = F(2, 2);
    e[2] = F(1, 2) + F(2, 1);
    e[3] = F(3, 3);
    e[4] = F(1, 3) + F(3, 1);
    e[5] = F(2, 3) + F(3, 2);
  }
  carry_strain(A, e, C.NTENS, STRAN, STRAT, STRFAS);
}

void TRANSF_V2D(double theta, Mat T1, Mat T2, Mat T3) {
  const double c = std::cos(theta), s = std::sin(theta);
  const double c2 = c * c, s2 = s * s, cs = c * s, d = c2 - s2;
  // T1 takes tensor-shear components from axes turned by theta to the reference axes, T2 does so
  // for engineering shears, and T3 is the inverse of T2 and the transpose of T1. At 45 degrees T1
  // turns (1, 0, 0) into (0.5, 0.5, 0.5), T2 into (0.5, 0.5, 1), and T3 brings the latter back to
  // (1, 0, 0).
  const double t1[3][3] = {{c2, s2, -2.0 * cs}, {s2, c2, 2.0 * cs}, {cs, -cs, d}};
  const double t2[3][3] = {{c2, s2, -cs}, {s2, c2, cs}, {2.0 * cs, -2.0 * cs, d}};
  const double t3[3][3] = {{c2, s2, cs}, {s2, c2, -cs}, {-2.0 * cs, 2.0 * cs, d}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      T1(i, j) = t1[i - 1][j - 1];
      T2(i, j) = t2[i - 1][j - 1];
      T3(i, j) = t3[i - 1][j - 1];
    }
}

void ANGUINI_V2D(Analysis& A, Vec ANGUI) {
  const Control& C = A.C;
  const Array2<double>& ELCOD = A.E.ELCOD;
  const Array2<double>& DERIV = A.E.DERIV;
  constexpr double pi = std::numbers::pi;
  const int nn = C.NNODE == 2 ? 2 : 3;
  for (int k = 1; k <= nn; ++k) {
    const double xi = nn == 2 ? (k == 1 ? -1.0 : 1.0) : k - 2.0;
    // Overwrites the line entries of the shared SHAPEN and DERIV, so values of an integration
    // point held there must be formed again afterwards.
    SFR1D(A, xi);
    double dx = 0.0, dy = 0.0;
    for (int n = 1; n <= nn; ++n) {
      dx += DERIV(1, n) * ELCOD(1, n);
      dy += DERIV(1, n) * ELCOD(2, n);
    }
    // atan(|dy|/|dx|) placed in its quadrant; a vertical axis takes the
    // limit pi/2 instead of dividing by zero, a point-like one the angle 0.
    double a = 0.0;
    if (dx != 0.0) {
      a = std::atan(std::fabs(dy) / std::fabs(dx));
    } else if (dy != 0.0) {
      a = pi / 2.0;
    }
    // Moves the first-quadrant angle by the signs of the tangent: (-1, 1) gives 3 pi/4, (1, -1)
    // gives 7 pi/4, and (0, -1) turns pi/2 into 3 pi/2.
    if (dx < 0.0 && dy >= 0.0) {
      a = pi - a;
    } else if (dx < 0.0 && dy < 0.0) {
      a = pi + a;
    } else if (dx >= 0.0 && dy < 0.0) {
      a = 2.0 * pi - a;
    }
    ANGUI(k) = a;
  }
}

}  // namespace tavro
