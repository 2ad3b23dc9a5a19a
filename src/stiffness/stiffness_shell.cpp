/*
 * Forms the stiffness of a three-node layered shell element with six freedoms per node, and
 * reports on the damage and tangent of its layers. RIGI_SH integrates over the points, where
 * KMATRI_SH builds B^T D B in local axes and turns it to global axes, then adds drilling springs
 * about the normal. drilling_forces gives the nodal moments that match those springs. The last
 * routines walk the layers of an element to find damage and sum a section tangent. They share the
 * loaded element record, so a routine that loads another element changes what the others read.
 */
#include "stiffness/stiffness_shell.h"

#include <array>
#include <cstdlib>

#include "base/stops.h"
#include "input/model/mixture_values.h"
#include "kinematics/jacobians.h"
#include "kinematics/shell_frames.h"
#include "kinematics/shell_triangle.h"
#include "numeric/index_functions.h"
#include "core/fixed.h"
#include "material/elastic/shell_sections.h"
#include "setup/element_records.h"
#include "setup/point_records.h"
#include "setup/matrix_records.h"
#include "stiffness/work_arrays.h"

namespace tavro {

void RIGI_SH(Analysis& A, int IELEM, int KMODE, const ElementServices& services) {
  Control& C = A.C;
  ElementWork& E = A.E;
  BASE5O_SH(A, IELEM);
  C.MATNE = E.MATNO(1);
  C.MATNO2 = E.MATNO(2);
  C.NCOMP = A.M.NUCOM(C.MATNE);
  // The sign of LNODS is dropped before LPNINV turns the node number into its row in COORD.
  for (int n = 1; n <= C.NNODE; ++n) {
    const int p = A.M.LPNINV(std::abs(E.LNODS(n)));
    for (int k = 1; k <= 3; ++k) E.ELCOD(k, n) = A.M.COORD(p, k);
  }
  SWCOORD(A, IELEM);
  const bool measure = start_integration(A);

  std::array<double, 2 * 36> gpcod{};
  std::array<double, 4> xjacm{};
  std::array<double, 6 * 18> bmatx{};
  Mat GPCOD(gpcod, 2, 36, "GPCOD"), XJACM(xjacm, 2, 2, "XJACM"), BMATX(bmatx, 6, 18, "BMATX");
  for (int I = 1; I <= C.NGAUL; ++I)
    for (int J = 1; J <= C.NGAUE; ++J) {
      const double T = E.POSGP(I), S = E.POSGP(IEQFU(C, I, J));
      ++C.IGAUS;
      ++C.KGAUS;
      SFR2D_SH(A, S, T);
      double DJACB = 0.0;
      JACOB2D_SH(A, XJACM, DJACB, GPCOD);
      // The area weight of the point, with no thickness factor, so CLENG sums to the element's
      // area.
      const double W = shell_point_weight(A, I, J) * DJACB;
      if (measure) C.CLENG += W;
      BMATDKT(A, BMATX);
      KMATRI_SH(A, IELEM, W, BMATX);
    }
  // Drilling springs of the element's nodes, in global axes.
  const DrillingSprings d = drilling_springs(A, IELEM);
  // Node l has its rotations in rows 6(l-1)+4 to 6(l-1)+6, which is 10 to 12 for l = 2. The block
  // k n n^T resists only rotation about the normal: with n = (0, 0, 1) just entry (12, 12) is
  // touched for that node.
  for (int l = 1; l <= 3; ++l)
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        E.ESTIF(6 * (l - 1) + 3 + i, 6 * (l - 1) + 3 + j) += d.k[l - 1] * d.n[i - 1] * d.n[j - 1];
  BASE5I_SH(A, IELEM);
  element_dynamics(A, IELEM, KMODE, services);
}

double shell_point_weight(const Analysis& A, int I, int J) {
  const double WJ = A.C.NGAUE == 1 ? 1.0 : A.E.WEIGP(J);
  return WJ * A.E.WEIGP(I);
}

void shell_section_matrix(Analysis& A, int MATNE, Mat D) {
  BASE4_SH(A, MATNE, 0, 2);
  const Array1<double>& VB4 = A.DB.VB4;
  const RecordLayout& L = A.L;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      // Each 3 x 3 block is stored row by row, so (2, 3) is word 6 of its block.
      const int k = 3 * (i - 1) + j;
      D(i, j) = VB4(L.LB4W01 + k);
      D(3 + i, 3 + j) = VB4(L.LB4W03 + k);
      // Both coupling blocks get the same entries, not transposed, so D is symmetric only if the
      // stored block is.
      D(i, 3 + j) = D(3 + i, j) = VB4(L.LB4W13 + k);
    }
}

// Reads MATNO and LNODS of the loaded element, so IELEM must be the element in hand.
DrillingSprings drilling_springs(Analysis& A, int IELEM) {
  std::array<double, 36> d{};
  const Mat D(d, 6, 6, "D");
  shell_section_matrix(A, A.E.MATNO(1), D);
  BASE3_SH(A, IELEM, 0);
  const Array1<double>& VB3 = A.DB.VB3_SH;
  DrillingSprings s;
  // The scale of the element's own bending stiffness of a rotation.
  const double bending = 0.5 * (D(4, 4) + D(5, 5));
  for (int l = 1; l <= 3; ++l) {
    const long node = std::abs(A.E.LNODS(l));
    // The nodal factors follow 9 words per element: with NELEM = 100, node 7 is word 907. The 9L
    // makes the product a long.
    s.k[static_cast<std::size_t>(l - 1)] = A.DB.VBAS3_SH(9L * A.C.NELEM + node) * bending;
  }
  // These three words are the third row of the rotation R that KMATRI_SH reads from the same
  // record, that is, the element normal.
  s.n = {VB3(10), VB3(11), VB3(12)};
  return s;
}

// Projects each node's rotation, column l of ROT, on the normal and returns k (r . n) n, the
// product of the spring block in RIGI_SH with that rotation. With k = 10, n = (0, 0, 1) and r =
// (0.1, 0.2, 0.3) the result is (0, 0, 3).
void drilling_forces(const DrillingSprings& s, CMat ROT, std::array<double, 9>& f) {
  for (int l = 1; l <= 3; ++l) {
    double tn = 0.0;
    for (int i = 1; i <= 3; ++i) tn += ROT(i, l) * s.n[static_cast<std::size_t>(i - 1)];
    for (int i = 1; i <= 3; ++i)
      f[static_cast<std::size_t>(3 * (l - 1) + i - 1)] =
          s.k[static_cast<std::size_t>(l - 1)] * tn * s.n[static_cast<std::size_t>(i - 1)];
  }
}

void KMATRI_SH(Analysis& A, int IELEM, double DVOLU, CMat BMATX) {
  Control& C = A.C;
  ElementWork& E = A.E;
  BASE3_SH(A, IELEM, 0);
  Array1<double>& VB3 = A.DB.VB3_SH;
  std::array<double, 36> d{};
  const Mat D(d, 6, 6, "D");
  shell_section_matrix(A, C.MATNE, D);

  std::array<double, 6 * 18> db{};
  const Mat DBMAT(db, 6, 18, "DBMAT");
  // DBMAT and ESTIFL1 are summed in place, so both rely on starting from zero.
  for (int i = 1; i <= 6; ++i)
    for (int k = 1; k <= 6; ++k) {
      const double dik = D(i, k);
      for (int j = 1; j <= 18; ++j) DBMAT(i, j) += dik * BMATX(k, j);
    }
  std::array<double, 18 * 18> k1{}, k2{};
  const Mat ESTIFL1(k1, 18, 18, "ESTIFL1"), ESTIFL2(k2, 18, 18, "ESTIFL2");
  for (int j = 1; j <= 18; ++j)
    for (int k = 1; k <= 6; ++k) {
      const double b = DVOLU * BMATX(k, j);
      for (int i = 1; i <= 18; ++i) ESTIFL1(j, i) += b * DBMAT(k, i);
    }
  // RMATX = diag(R, R, R, R, R, R): ESTIFL2 = ESTIFL1 RMATX, ESTIF += RMATX^T ESTIFL2.
  auto R = [&VB3](int i, int j) { return VB3(3 + 3 * (i - 1) + j); };
  // RMATX is block diagonal, so only 3 x 3 blocks are multiplied: 18 * 6 * 3 * 3 = 972 products
  // here, against 5832 for a full 18 x 18 product.
  for (int i = 1; i <= 18; ++i)
    for (int b = 0; b < 6; ++b)
      for (int l = 1; l <= 3; ++l) {
        double s = 0.0;
        for (int m = 1; m <= 3; ++m) s += ESTIFL1(i, 3 * b + m) * R(m, l);
        ESTIFL2(i, 3 * b + l) = s;
      }
  for (int b = 0; b < 6; ++b)
    for (int a = 1; a <= 3; ++a)
      for (int c = 1; c <= 18; ++c) {
        double s = 0.0;
        // R is read with its indices swapped, which applies the transpose. The result is added to
        // ESTIF, so the contributions of all points build up there.
        for (int m = 1; m <= 3; ++m) s += R(m, a) * ESTIFL2(3 * b + m, c);
        E.ESTIF(3 * b + a, c) += s;
      }
}

namespace {

// A layer counts as damaged if internal variable 10 truncates to 0 in at least one component at
// one point, so 0.7 counts as well. Each visit loads a point record, and the last one stays in the
// work array.
bool layer_damaged(Analysis& A, int IELEM, int m, int l) {
  const Control& C = A.C;
  bool damaged = false;
  for (int i = 1; i <= C.NGAUL; ++i)
    for (int j = 1; j <= C.NGAUE; ++j)
      for (int c = 1; c <= A.M.NUCOMF(m, l); ++c) {
        BASE2_SH(A, IELEM, i, j, A.M.LOCMA(m, l, c), 1, 2);
        if (static_cast<int>(A.DB.VB2_SH(10)) == 0) damaged = true;
      }
  return damaged;
}

}  // namespace

// Loads the record of IELEM, so afterwards the shared element state is that of this element.
void CHECKDAMAGEDELEMENT(Analysis& A, int IELEM, int& IDAMA) {
  BASE5O_SH(A, IELEM);
  const int m = A.E.MATNO(1);
  IDAMA = 0;
  for (int l = 1; l <= A.M.NULAY(m); ++l)
    if (layer_damaged(A, IELEM, m, l)) IDAMA = 1;
}

// Sums the layers' membrane and bending parts into SECT. The coupling blocks keep the zeros set at
// the start.
void ELEMTANGENTTENSOR(Analysis& A, int IELEM, Mat SECT) {
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) SECT(i, j) = 0.0;
  BASE5O_SH(A, IELEM);
  const int m = A.E.MATNO(1);
  const ModelArrays& M = A.M;
  for (int l = 1; l <= M.NULAY(m); ++l) {
    LayerSection s;
    if (layer_damaged(A, IELEM, m, l)) {
      // The thickness of layer l is held one place further on, at l + 1, while its height ZHLAY is
      // at l.
      const double t = M.THLAY(m, l + 1), z = M.ZHLAY(m, l);
      const long col = A.DB.POINTVBAS7(IELEM) + l;
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
          // The stored tangent runs down columns of six, so (2, 3) is word 6 * 2 + 2 = 14.
          const double q = A.DB.VBAS7(6 * (j - 1) + i, col);
          s.A(i, j) = t * q;
          // The layer's own bending term plus its offset from the reference surface: t = 2 and z =
          // 3 give 18 + 8/12, about 18.67 times q.
          s.D(i, j) = (t * z * z + t * t * t / 12.0) * q;
        }
    } else {
      double dens = 0.0;
      if (text_equal(M.TYLAY(m, l), "P")) s = MODCOP_SH(A, m, l, dens);
      if (text_equal(M.TYLAY(m, l), "SP")) s = MODCOSP_SH(A, m, l, dens);
    }
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        SECT(i, j) += s.A(i, j);
        SECT(3 + i, 3 + j) += s.D(i, j);
      }
  }
}

void RIGI1_SH(Analysis& A, const ElementServices& S) {
  each_element_stiffness(A, RIGI_SH, BASE5I_SH, S);
}

}  // namespace tavro
