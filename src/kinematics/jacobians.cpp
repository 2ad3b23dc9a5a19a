#include "kinematics/jacobians.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "base/stops.h"
#include "core/fixed.h"
#include "core/wide_lanes.h"
#include "kinematics/node_sums.h"

namespace tavro {

namespace {

// Listing message of a zero or negative measure (unit 2).
void write_measure_fault(Analysis& A, const char* routine, const char* label) {
  A.U.write(2, "");
  A.U.write(2, "");
  A.U.write(2, std::string(" PROGRAMA DETENIDO EN LA SUBROUTINA ") + routine);
  A.U.write(2, fx::X(11) + " AREA CERO O NEGATIVA ");
  A.U.write(2, fx::X(10) + label + fx::I(5, A.C.IELEM));
}

// What the nodes of a plane element (rows 1-2 of X, the first `n` nodes in
// their order round the element) say of a measure that is not positive: the
// signed area of their polygon is zero when they lie on one line, negative
// when they run clockwise.
std::string plane_hint(const Array2<double>& X, int n) {
  n = std::min(n, 8);  // a ninth node is the centre
  double area = 0.0, size = 0.0;
  for (int k = 1; k <= n; ++k) {
    const int next = k % n + 1;
    area += X(1, k) * X(2, next) - X(1, next) * X(2, k);
    size = std::max({size, std::fabs(X(1, k) - X(1, 1)), std::fabs(X(2, k) - X(2, 1))});
  }
  if (std::fabs(area) <= 1.0e-12 * size * size) return "NODOS ALINEADOS";
  if (area < 0.0) return "NODOS EN SENTIDO HORARIO";
  return "ELEMENTO DISTORSIONADO";
}

// A zero or negative measure at the current point: the listing record of
// `routine`, then the stop routine of the family now running with the
// element, its nodes and what they say of the measure (the repeated nodes
// alone when there are some), the element number and the measure in the
// error block.
[[noreturn]] void measure_stop(Analysis& A, const char* routine, const char* label, double measure,
                               const std::string& hint) {
  write_measure_fault(A, routine, label);
  runend_naming(A, std::string("PROGRAMA DETENIDO EN LA SUBROUTINA ") + routine + ": AREA CERO O NEGATIVA",
                element_note(A) + (element_repeats_a_node(A) ? std::string() : "; " + hint), A.C.IELEM, measure);
}

[[noreturn]] void area_stop(Analysis& A, const Array2<double>& X, int n, double measure) {
  measure_stop(A, "JACOB2D", " ELEMENTO NUMER ", measure, plane_hint(X, n));
}

// GPCOD(1..dims, IGAUS) := the point's coordinates, the sum over nodes
// 1..n of SHAPEN(k) X(j, k).
void point_coordinates(const Analysis& A, Mat GPCOD, const Array2<double>& X, int dims, int n) {
  const Array1<double>& SHAPEN = A.E.SHAPEN;
  const int g = A.C.IGAUS;
  if (dims < 1) return;
  if (dims > 3) fatal("POINT COORDINATES IN MORE THAN THREE DIMENSIONS");
  (void)GPCOD(dims, g);
  // The extents checked at the corners, then each sum takes its terms in
  // node order on the storage.
  double t[3] = {0.0, 0.0, 0.0};
  if (n >= 1) {
    (void)SHAPEN(n), (void)X(1, 1), (void)X(dims, n);
    const double* shape = &SHAPEN(1);
    const double* x = &X(1, 1);
    const long lx = X.extent(1);
    if (dims == 3) {
      // The three sums side by side: x and y as a pair, z alone.
      NodePair xy = both_lanes(0.0);
      double z = 0.0;
      for (int k = 0; k < n; ++k) {
        xy = xy + both_lanes(shape[k]) * load_node_pair(x + k * lx);
        z += shape[k] * x[2 + k * lx];
      }
      t[0] = xy[0], t[1] = xy[1], t[2] = z;
    } else {
      for (int j = 0; j < dims; ++j) {
        double s = 0.0;
        for (int k = 0; k < n; ++k) s += shape[k] * x[j + k * lx];
        t[j] = s;
      }
    }
  }
  for (int j = 1; j <= dims; ++j) GPCOD(j, g) = t[j - 1];
}

// CARTD := the inverse of the plane Jacobian XJACM (determinant det) applied
// to DERIV rows 1-2, columns 1..n; every other entry of CARTD cleared.
void plane_cartesian(Analysis& A, CMat XJACM, double det, int n) {
  const Array2<double>& DERIV = A.E.DERIV;
  const double XJACI[2][2] = {{XJACM(2, 2) / det, -XJACM(1, 2) / det},
                              {-XJACM(2, 1) / det, XJACM(1, 1) / det}};
  Array2<double>& CARTD = A.E.CARTD;
  CARTD.fill(0.0);
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= n; ++k)
      CARTD(i, k) = XJACI[i - 1][0] * DERIV(1, k) + XJACI[i - 1][1] * DERIV(2, k);
}

// Plane Jacobian shared by the 2D family and the shell triangle: the point
// sums over `n_point` nodes of X, XJACM over NNODE, CARTD columns 1..n_cartd.
void plane_jacobian(Analysis& A, Mat XJACM, double& DJACM, Mat GPCOD, const Array2<double>& X,
                    int n_point, int n_cartd) {
  const Control& C = A.C;
  (void)GPCOD(2, 36);
  double* const gp = GPCOD.data();
  for (long g = 0, ld = GPCOD.rows(); g < 36; ++g) gp[g * ld] = gp[g * ld + 1] = 0.0;
  point_coordinates(A, GPCOD, X, 2, n_point);
  PROMAT(XJACM, A.E.DERIV, X, 2, 2, C.NNODE);
  DJACM = XJACM(1, 1) * XJACM(2, 2) - XJACM(1, 2) * XJACM(2, 1);
  if (DJACM <= 0.0) area_stop(A, X, n_point, DJACM);
  plane_cartesian(A, XJACM, DJACM, n_cartd);
}

// Coordinates per node of a line in each family.
int line_dims(Family f) { return f == Family::Solid3D || f == Family::Beam3D ? 3 : 2; }

}  // namespace

void JACOB2D(Analysis& A, Mat XJACM, double& DJACM, Mat GPCOD) {
  plane_jacobian(A, XJACM, DJACM, GPCOD, A.E.ELCOD, A.C.NNODE, A.C.NNODE);
}

void JACOB2D_SH(Analysis& A, Mat XJACM, double& DJACM, Mat GPCOD) {
  plane_jacobian(A, XJACM, DJACM, GPCOD, A.E.ELCODLO, 3, 6);
}

void JACOB2D_V3D(Analysis& A, Mat XJACM, double& DJACM, Mat GPCOD) {
  const Control& C = A.C;
  const Array2<double>& DERIV = A.E.DERIV;
  const Array2<double>& ELCOD = A.E.ELCOD;
  point_coordinates(A, GPCOD, ELCOD, 3, C.NNODE);
  double t[2][3] = {};  // tangents dx/dxi, dx/deta
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= C.NNODE; ++k) {
      t[0][j - 1] += DERIV(1, k) * ELCOD(j, k);
      t[1][j - 1] += DERIV(2, k) * ELCOD(j, k);
    }
  const double m[3] = {t[0][1] * t[1][2] - t[0][2] * t[1][1], t[0][2] * t[1][0] - t[0][0] * t[1][2],
                       t[0][0] * t[1][1] - t[0][1] * t[1][0]};
  DJACM = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  if (DJACM <= 0.0) measure_stop(A, "JACOB2D", " ELEMENTO NUMER ", DJACM, "CARA DE AREA NULA");
  const double n[3] = {m[0] / DJACM, m[1] / DJACM, m[2] / DJACM};
  // e1: a global axis projected on the tangent plane; e2 = n x e1.
  double e1[3] = {1.0, 0.0, 0.0};
  if (std::fabs(n[0]) > 0.9) e1[0] = 0.0, e1[1] = 1.0;
  const double dn = e1[0] * n[0] + e1[1] * n[1] + e1[2] * n[2];
  for (int j = 0; j < 3; ++j) e1[j] -= dn * n[j];
  const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
  for (double& v : e1) v /= l1;
  const double e2[3] = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2],
                        n[0] * e1[1] - n[1] * e1[0]};
  for (int i = 1; i <= 2; ++i) {
    const double* ti = t[i - 1];
    XJACM(i, 1) = ti[0] * e1[0] + ti[1] * e1[1] + ti[2] * e1[2];
    XJACM(i, 2) = ti[0] * e2[0] + ti[1] * e2[1] + ti[2] * e2[2];
  }
  plane_cartesian(A, XJACM, XJACM(1, 1) * XJACM(2, 2) - XJACM(1, 2) * XJACM(2, 1), C.NNODE);
}

void JACOB1D(Analysis& A, Family f, double& DJACM, Mat GPCOD, Vec TRANF) {
  const Control& C = A.C;
  const Array2<double>& DERIV = A.E.DERIV;
  const Array2<double>& ELCOD = A.E.ELCOD;
  const int nd = line_dims(f);
  point_coordinates(A, GPCOD, ELCOD, nd, C.NNODE);
  for (int j = 1; j <= nd; ++j) {
    TRANF(j) = 0.0;
    for (int k = 1; k <= C.NNODE; ++k) TRANF(j) += DERIV(1, k) * ELCOD(j, k);
  }
  double sum = 0.0;
  for (int j = 1; j <= nd; ++j) sum += TRANF(j) * TRANF(j);
  DJACM = std::sqrt(sum);
  if (DJACM <= 0.0) measure_stop(A, "JACOB1D", " ELEMENTO NUMERO ", DJACM, "LONGITUD NULA");
  for (int k = 1; k <= C.NNODE; ++k) A.E.CARTD(1, k) = DERIV(1, k) / DJACM;
  for (int j = 1; j <= nd; ++j) TRANF(j) = TRANF(j) / DJACM;
  if (nd == 2) TRANF(3) = 1.0;
}

namespace {

// CARTD(i, k) := sum over j = 1..3 of XJACI(i, j) DERIV(j, k), rows 1 and 2
// as a pair.
void cartesian_sums(double* cartd, long lc, const double* xi, long lx, const double* deriv, long ld,
                    int n) {
  const NodePair c0 = load_node_pair(xi), c1 = load_node_pair(xi + lx), c2 = load_node_pair(xi + 2 * lx);
  const double e0 = xi[2], e1 = xi[2 + lx], e2 = xi[2 + 2 * lx];
  for (int k = 0; k < n; ++k) {
    const double d0 = deriv[k * ld], d1 = deriv[1 + k * ld], d2 = deriv[2 + k * ld];
    NodePair v = both_lanes(0.0);
    v = v + c0 * both_lanes(d0);
    v = v + c1 * both_lanes(d1);
    v = v + c2 * both_lanes(d2);
    double s = 0.0;
    s = s + e0 * d0;
    s = s + e1 * d1;
    s = s + e2 * d2;
    double* out = cartd + k * lc;
    out[0] = v[0], out[1] = v[1], out[2] = s;
  }
}

#ifdef TAVRO_WIDE_LANES
// The whole brick point in one pass, in four lanes where the processor has
// them: rows 1-3 of a column side by side, each lane's products and sums
// the scalar ones, so the same bits. GPCOD column g (gp) := SHAPEN X over
// the 8 nodes; XJACM (m, leading extent lm) := the node_product_sums of
// DERIV and X; det by the terms of cofactor_determinant; then, unless det
// is zero or negative (false returned, CARTD untouched), CARTD (leading
// extent lc) := XJACI DERIV with XJACI the terms of adjugate_inverse.
[[gnu::target("avx")]] bool brick_point_wide(double* gp, double* m, long lm, double& det,
                                             double* cartd, long lc, const double* shape,
                                             const double* deriv, long ld, const double* x,
                                             long lx) {
  Quad p = {0.0, 0.0, 0.0, 0.0}, t0 = p, t1 = p, t2 = p;
  for (int k = 0; k < 8; ++k) {
    const double* e = x + k * lx;
    const Quad xk = _mm256_maskload_pd(e, kThreeLanes);
    const Quad d = _mm256_maskload_pd(deriv + k * ld, kThreeLanes);
    p = p + _mm256_set1_pd(shape[k]) * xk;
    t0 = t0 + d * _mm256_set1_pd(e[0]);
    t1 = t1 + d * _mm256_set1_pd(e[1]);
    t2 = t2 + d * _mm256_set1_pd(e[2]);
  }
  _mm256_maskstore_pd(gp, kThreeLanes, p);
  _mm256_maskstore_pd(m, kThreeLanes, t0);
  _mm256_maskstore_pd(m + lm, kThreeLanes, t1);
  _mm256_maskstore_pd(m + 2 * lm, kThreeLanes, t2);
  // The Jacobian's columns as the caller's storage gets them.
  const double a11 = t0[0], a21 = t0[1], a31 = t0[2];
  const double a12 = t1[0], a22 = t1[1], a32 = t1[2];
  const double a13 = t2[0], a23 = t2[1], a33 = t2[2];
  const double c1 = a22 * a33 - a32 * a23, c2 = a31 * a23 - a21 * a33, c3 = a21 * a32 - a31 * a22;
  det = a11 * c1 + a12 * c2 + a13 * c3;
  if (det <= 0.0) return false;
  const double r = 1.0 / det;
  const Quad rr = _mm256_set1_pd(r);
  // The inverse's columns, each product by 1 / det a lane of its own.
  const Quad v0 = Quad{c1, c2, c3, 0.0} * rr;
  const Quad v1 = Quad{a32 * a13 - a12 * a33, a11 * a33 - a31 * a13, a12 * a31 - a11 * a32, 0.0} * rr;
  const Quad v2 = Quad{a12 * a23 - a22 * a13, a21 * a13 - a11 * a23, a11 * a22 - a21 * a12, 0.0} * rr;
  for (int k = 0; k < 8; ++k) {
    const double* d = deriv + k * ld;
    Quad v = {0.0, 0.0, 0.0, 0.0};
    v = v + v0 * _mm256_set1_pd(d[0]);
    v = v + v1 * _mm256_set1_pd(d[1]);
    v = v + v2 * _mm256_set1_pd(d[2]);
    _mm256_maskstore_pd(cartd + k * lc, kThreeLanes, v);
  }
  return true;
}
#endif

// What a brick's measure says: zero within rounding of the element's size
// cubed when its nodes lie in one plane, else an inverted or distorted one.
[[noreturn]] void volume_stop(Analysis& A, double measure) {
  const Array2<double>& X = A.E.ELCOD;
  double size = 0.0;
  for (int k = 1; k <= A.C.NNODE; ++k)
    for (int j = 1; j <= 3; ++j) size = std::max(size, std::fabs(X(j, k) - X(j, 1)));
  const bool flat = std::fabs(measure) <= 1.0e-12 * size * size * size;
  measure_stop(A, "JACOB3D", " ELEMENTO NUMER ", measure,
               flat ? "NODOS EN UN PLANO" : "NUMERACION QUE INVIERTE LOS EJES O ELEMENTO DISTORSIONADO");
}

}  // namespace

void JACOB3D(Analysis& A, Mat XJACM, double& DJACB, Mat GPCOD) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  const int n = C.NNODE;
  Array2<double>& CARTD = E.CARTD;
#ifdef TAVRO_WIDE_LANES
  // The brick of a CARTD of just its shape: every array's extent checked at
  // its far corner, then the point in one pass on the storage.
  if (n == 8 && CARTD.extent(1) == 3 && CARTD.extent(2) == 8 && wide_lanes()) {
    (void)XJACM(3, 3), (void)E.DERIV(3, 8), (void)E.ELCOD(3, 8), (void)E.SHAPEN(8),
        (void)GPCOD(3, C.IGAUS), (void)CARTD(3, 8);
    if (!brick_point_wide(&GPCOD(1, C.IGAUS), XJACM.data(), XJACM.rows(), DJACB, CARTD.data(), 3,
                          E.SHAPEN.data(), E.DERIV.data(), E.DERIV.extent(1), E.ELCOD.data(),
                          E.ELCOD.extent(1)))
      volume_stop(A, DJACB);
    return;
  }
#endif
  // The extents checked at the far corners, then the sums on the storage.
  if (n >= 1) {
    (void)XJACM(3, 3), (void)E.DERIV(3, n), (void)E.ELCOD(3, n);
    point_coordinates(A, GPCOD, E.ELCOD, 3, n);
    // XJACM(i, j) := sum over nodes of DERIV(i, k) ELCOD(j, k), each entry
    // summed from zero in the order PROMAT and PROMA1 take.
    node_product_sums(XJACM.data(), XJACM.rows(), E.DERIV.data(), E.DERIV.extent(1), E.ELCOD.data(),
                      E.ELCOD.extent(1), n);
  } else {
    point_coordinates(A, GPCOD, E.ELCOD, 3, n);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) XJACM(i, j) = 0.0;
  }
  // The determinant by the cofactors of the first row, which the inverse
  // reuses: the same terms DETERM3D and INVERT3D take.
  double cof[3];
  DJACB = cofactor_determinant(XJACM.data(), XJACM.rows(), cof);
  if (DJACB <= 0.0) volume_stop(A, DJACB);
  double xjaci[12] = {};  // by columns of four
  adjugate_inverse(XJACM.data(), XJACM.rows(), cof, DJACB, xjaci, 4);
  // CARTD := XJACI DERIV in rows 1-3, columns 1..NNODE; the entries beyond
  // them cleared (none when the array has just that shape).
  if (CARTD.extent(1) != 3 || CARTD.extent(2) != n) CARTD.fill(0.0);
  if (n < 1) return;
  (void)CARTD(3, n);
  cartesian_sums(CARTD.data(), CARTD.extent(1), xjaci, 4, E.DERIV.data(), E.DERIV.extent(1), n);
}

void DETERM3D(CMat M, int N, double& det) {
  if (N != 3) return;
  det = M(1, 1) * (M(2, 2) * M(3, 3) - M(3, 2) * M(2, 3)) +
        M(1, 2) * (M(3, 1) * M(2, 3) - M(2, 1) * M(3, 3)) +
        M(1, 3) * (M(2, 1) * M(3, 2) - M(3, 1) * M(2, 2));
}

}  // namespace tavro
