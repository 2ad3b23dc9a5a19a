/*
 * Computes section strains, stresses and shear forces for triangular shell elements and turns
 * section stresses into nodal loads. SHELLSTRESS has to run before SMOOTHBEND, which reads the
 * moments it stored and fills in the two shear words it left at zero. Both passes, and ELOAD_SH,
 * reload each element into the shared work arrays and lay its coordinates in its plane before any
 * point is evaluated, since the shape derivatives depend on them. ELOAD_SH takes its stresses from
 * the caller, not from the stored records.
 */
#include "residual/shell_sections_pass.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "kinematics/jacobians.h"
#include "kinematics/shell_frames.h"
#include "kinematics/shell_triangle.h"
#include "numeric/index_functions.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "stiffness/stiffness_shell.h"

namespace tavro {

namespace {

// The loaded element's node coordinates into ELCOD, then into its plane.
void element_plane(Analysis& A, int IELEM) {
  ElementWork& E = A.E;
  for (int n = 1; n <= A.C.NNODE; ++n) {
    // LNODS can carry a sign, so its magnitude is the node number; LPNINV turns that into the row
    // of COORD.
    const int p = A.M.LPNINV(std::abs(E.LNODS(n)));
    for (int k = 1; k <= 3; ++k) E.ELCOD(k, n) = A.M.COORD(p, k);
  }
  SWCOORD(A, IELEM);
}

// Shape functions and Cartesian derivatives of point (I, J) of the loaded
// element; returns the Jacobian determinant.
double shell_point(Analysis& A, int I, int J) {
  std::array<double, 2 * 36> gp{};
  std::array<double, 4> xj{};
  const double xi = A.E.POSGP(I), eta = A.E.POSGP(IEQFU(A.C, I, J));
  SFR2D_SH(A, eta, xi);
  double det = 0.0;
  // The Jacobian and the point coordinates are scratch; callers use the returned determinant and
  // the derivatives left in CARTD.
  JACOB2D_SH(A, Mat(xj, 2, 2, "XJACM"), det, Mat(gp, 2, 36, "GPCOD"));
  return det;
}

}  // namespace

void SHELLSTRESS(Analysis& A) {
  Control& C = A.C;
  ElementWork& E = A.E;
  std::array<double, 18> eldis{};
  std::array<double, 36> local{};
  std::array<double, 6 * 18> b{};
  std::array<double, 36> d{};
  const Mat ELDIS(eldis, 6, 3, "ELDIS"), LOCAL(local, 6, 6, "ELDVECLO"), BMATX(b, 6, 18, "BMATX");
  const Mat DMANGEN(d, 6, 6, "DMANGEN");
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_SH(A, e);
    const int m = E.MATNO(1);
    eldis.fill(0.0);
    for (int n = 1; n <= 3; ++n) {
      BASE6O_SH(A, std::abs(E.LNODS(n)));
      // IPOSN is the node's last global row: with IPOSN = 12 and NGLIB = 6, k = 1 reads row 7.
      for (int k = 1; k <= C.NDOFN; ++k) ELDIS(k, n) = A.G.TDISP(C.IPOSN - C.NGLIB + k, 1);
    }
    element_plane(A, e);
    SWDISPL(A, e, ELDIS, LOCAL);
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J) {
        std::array<double, 6> gstra{}, gstre{};
        shell_section_matrix(A, m, DMANGEN);
        shell_point(A, I, J);
        BMATDKT(A, BMATX);
        for (int i = 1; i <= 6; ++i)
          for (int n = 1; n <= 3; ++n)
            for (int k = 1; k <= 6; ++k) gstra[i - 1] += BMATX(i, 6 * (n - 1) + k) * LOCAL(k, n);
        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j) gstre[i - 1] += DMANGEN(i, j) * gstra[j - 1];
        Array1<double>& VB1 = A.DB.VB1_SH;
        // Clears the whole buffer, so the shear words 7 and 8 are stored as zero until SMOOTHBEND
        // sets them.
        VB1.fill(0.0);
        for (int i = 1; i <= 6; ++i) {
          VB1(i) = gstre[i - 1];
          // Strains follow the eight force words: i = 1 lands in word 9, i = 6 in word 14.
          VB1(8 + i) = gstra[i - 1];
        }
        BASE1_SH(A, e, I, J, 0, 2, 1);
      }
  }
}

void SMOOTHBEND(Analysis& A) {
  Control& C = A.C;
  ElementWork& E = A.E;
  Array2<double>& SMOBEND = A.M.SMOBEND;
  SMOBEND.fill(0.0);
  // One sweep: every element's area and moments added to its nodes, weighted
  // by the area, with the total area of every node.
  std::vector<double> total(static_cast<std::size_t>(C.NPOIN) + 1, 0.0);
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_SH(A, e);
    element_plane(A, e);
    double area = 0.0;
    std::array<double, 3> moment{};
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J) {
        const double w = shell_point_weight(A, I, J) * shell_point(A, I, J);
        area += w;
        BASE1_SH(A, e, I, J, 0, 2, 2);
        for (int k = 0; k < 3; ++k) moment[static_cast<std::size_t>(k)] += w * A.DB.VB1_SH(4 + k);
      }
    for (int n = 1; n <= C.NNODE; ++n) {
      const int p = std::abs(E.LNODS(n));
      total[static_cast<std::size_t>(p)] += area;
      // Adds the moment integral, not the mean, so the area weight is already inside. The row is
      // the node number itself, without LPNINV.
      for (int k = 1; k <= 3; ++k) SMOBEND(p, k) += moment[static_cast<std::size_t>(k - 1)];
    }
  }
  // Elements of area 2 and 1 with mean moments 3 and 6 give (6 + 6) / 3 = 4. The test avoids
  // dividing by zero at nodes without elements.
  for (int p = 1; p <= C.NPOIN; ++p)
    if (total[static_cast<std::size_t>(p)] > 0.0)
      for (int k = 1; k <= 3; ++k) SMOBEND(p, k) = SMOBEND(p, k) / total[static_cast<std::size_t>(p)];

  // Needs a second sweep, because a node's average is complete only after every element has added
  // to it.
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_SH(A, e);
    element_plane(A, e);
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J) {
        shell_point(A, I, J);
        double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
        for (int n = 1; n <= 3; ++n) {
          const int p = std::abs(E.LNODS(n));
          const double nx = E.CARTD(1, n), ny = E.CARTD(2, n);
          s1 += nx * SMOBEND(p, 1);
          s2 += ny * SMOBEND(p, 2);
          s3 += nx * SMOBEND(p, 3);
          s4 += ny * SMOBEND(p, 3);
        }
        // Reads the record back before changing two words: the store below writes the shared
        // buffer, which would otherwise still hold another point's forces and strains.
        BASE1_SH(A, e, I, J, 0, 2, 2);
        A.DB.VB1_SH(7) = s1 + s4;
        A.DB.VB1_SH(8) = s2 + s3;
        BASE1_SH(A, e, I, J, 0, 2, 1);
      }
  }
}

void ELOAD_SH(Analysis& A, CVec GSTRE, int MODE, int POINT) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const int e = C.IELEM;
  BASE5O_SH(A, e);
  element_plane(A, e);
  std::array<double, 6 * 18> b{};
  const Mat BMATX(b, 6, 18, "BMATX");
  std::array<double, 18> f{};
  int point = 0;
  for (int I = 1; I <= C.NGAUL; ++I)
    for (int J = 1; J <= C.NGAUE; ++J) {
      // The counter advances on skipped points too, with J running fastest: for NGAUE = 3, POINT =
      // 4 is I = 2, J = 1.
      if (++point != POINT && POINT != 0) continue;
      const double area = shell_point_weight(A, I, J) * shell_point(A, I, J);
      BMATDKT(A, BMATX);
      for (int i = 1; i <= 18; ++i)
        for (int j = 1; j <= 6; ++j) f[static_cast<std::size_t>(i - 1)] += BMATX(j, i) * area * GSTRE(j);
    }
  if (MODE != 1 && MODE != 2) return;
  const Array1<double>& V = A.DB.VB3_SH;
  for (int blk = 0; blk < 6; ++blk)
    for (int i = 1; i <= 3; ++i) {
      double g = 0.0;
      // V holds the rotation by rows from word 4, entry (r, i) at 3 + 3(r - 1) + i, so (2, 1) is
      // word 7. Summing over r applies the transpose, taking element axes back to global ones.
      for (int r = 1; r <= 3; ++r) g += V(3 + 3 * (r - 1) + i) * f[static_cast<std::size_t>(3 * blk + r - 1)];
      const int row = 3 * blk + i;
      if (MODE == 1) {
        E.ELOAD(row, 1) += g;
        E.ELOAD(row, 2) += g;
      } else {
        E.ELOAD(row, 3) += g;
      }
    }
}

}  // namespace tavro
