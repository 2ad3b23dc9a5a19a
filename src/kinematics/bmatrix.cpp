#include "kinematics/bmatrix.h"

#include <algorithm>
#include <cstdlib>

#include "base/stops.h"
#include "setup/node_records.h"

namespace tavro {

namespace {

// Loads the node record of element node k (NGLIB, IPOSN into the control
// area); returns the node's first global degree of freedom less one, so
// that direction d is that plus d.
int load_node(Analysis& A, int k) {
  BASE6O(A, A.E.LNODS(k));
  return A.C.IPOSN - A.C.NGLIB;
}

// The same for the column rule below, which reads the base only when
// MATNO2 is not 0: otherwise only the element's last node is loaded, whose
// record the node loop leaves behind either way, and the others are
// checked as the load would check them.
int rule_node(Analysis& A, int k) {
  if (A.C.MATNO2 == 0 && k != A.C.NNODE) {
    (void)A.DB.VBAS6(1, std::abs(A.E.LNODS(k)));
    return 0;
  }
  return load_node(A, k);
}

// The column rule of the displacement matrices.
bool skipped(const Analysis& A, const Array1<int>& IFLIB, int base, int d) {
  return A.C.MATNO2 != 0 && IFLIB(base + d) == 1;
}

// BMATX(1..rows, 1..cols) := 0, the far corner checked, the columns
// cleared on the storage.
void clear_block(Mat BMATX, int rows, int cols) {
  if (rows < 1 || cols < 1) return;
  (void)BMATX(rows, cols);
  double* const m = BMATX.data();
  const long ld = BMATX.rows();
  if (ld == rows) {  // the columns lie together: one run
    std::fill_n(m, static_cast<long>(rows) * cols, 0.0);
    return;
  }
  for (long j = 0; j < cols; ++j) std::fill_n(m + j * ld, rows, 0.0);
}

void clear_plane_block(Mat BMATX) { clear_block(BMATX, 4, 18); }

}  // namespace

void BMATRIS(Analysis& A, Mat BMATX, CMat GPCOD, const Array1<int>& IFLIB) {
  const Control& C = A.C;
  for (int k = 1; k <= C.NNODE; ++k) {
    const int base = rule_node(A, k);
    const int u = 2 * (k - 1) + 1, v = u + 1;
    if (!skipped(A, IFLIB, base, 1)) {
      BMATX(1, u) = A.E.CARTD(1, k);
      BMATX(3, u) = A.E.CARTD(2, k);
      if (C.NTYPE == 5) BMATX(4, u) = A.E.SHAPEN(k) / GPCOD(1, C.IGAUS);
    }
    if (!skipped(A, IFLIB, base, 2)) {
      BMATX(2, v) = A.E.CARTD(2, k);
      BMATX(3, v) = A.E.CARTD(1, k);
    }
  }
}

void BMATRIL(Analysis& A, Mat BMATX, CMat GPCOD, CMat F, const Array1<int>& IFLIB) {
  const Control& C = A.C;
  for (int k = 1; k <= C.NNODE; ++k) {
    const int base = rule_node(A, k);
    const double n1 = A.E.CARTD(1, k), n2 = A.E.CARTD(2, k);
    for (int d = 1; d <= 2; ++d) {
      if (skipped(A, IFLIB, base, d)) continue;
      const int col = 2 * (k - 1) + d;
      BMATX(1, col) = F(d, 1) * n1;
      BMATX(2, col) = F(d, 2) * n2;
      BMATX(3, col) = F(d, 1) * n2 + F(d, 2) * n1;
      if (C.NTYPE == 5) BMATX(4, col) = d == 1 ? F(3, 3) * A.E.SHAPEN(k) / GPCOD(1, C.IGAUS) : 0.0;
    }
  }
}

void BMAT3D(Analysis& A, Mat BMATX, const Array1<int>& IFLIB) {
  const int n = A.C.NNODE;
  if (n < 1) return;
  // The extents checked at the far corners, then the entries written on
  // the storage.
  (void)BMATX(6, 3 * n), (void)A.E.CARTD(3, n);
  double* const b = BMATX.data();
  const long ld = BMATX.rows(), lc = A.E.CARTD.extent(1);
  const double* const cart = A.E.CARTD.data();
  for (int k = 1; k <= n; ++k) {
    const int base = rule_node(A, k);
    const double* ck = cart + (k - 1) * lc;
    const double n1 = ck[0], n2 = ck[1], n3 = ck[2];
    double* x = b + 3L * (k - 1) * ld;  // the column of direction x; y, z follow
    double* y = x + ld;
    double* z = y + ld;
    if (!skipped(A, IFLIB, base, 1)) x[0] = n1, x[2] = n2, x[4] = n3;
    if (!skipped(A, IFLIB, base, 2)) y[1] = n2, y[2] = n1, y[5] = n3;
    if (!skipped(A, IFLIB, base, 3)) z[3] = n3, z[4] = n1, z[5] = n2;
  }
}

void BMATRIL3D(Analysis& A, Mat BMATX, CMat F, const Array1<int>& IFLIB) {
  for (int k = 1; k <= A.C.NNODE; ++k) {
    const int base = rule_node(A, k);
    const double n1 = A.E.CARTD(1, k), n2 = A.E.CARTD(2, k), n3 = A.E.CARTD(3, k);
    for (int d = 1; d <= 3; ++d) {
      if (skipped(A, IFLIB, base, d)) continue;
      const int col = 3 * (k - 1) + d;
      BMATX(1, col) = F(d, 1) * n1;
      BMATX(2, col) = F(d, 2) * n2;
      BMATX(3, col) = F(d, 1) * n2 + F(d, 2) * n1;
      BMATX(4, col) = F(d, 3) * n3;
      BMATX(5, col) = F(d, 1) * n3 + F(d, 3) * n1;
      BMATX(6, col) = F(d, 2) * n3 + F(d, 3) * n2;
    }
  }
}

void BMATT(Analysis& A, Mat BMATX, const Array1<int>& IFLIB) {
  clear_plane_block(BMATX);
  for (int k = 1; k <= A.C.NNODE; ++k) {
    const int base = load_node(A, k);
    if (IFLIB(base + 1) == 1) continue;
    BMATX(1, k) = A.E.CARTD(1, k);
    BMATX(2, k) = A.E.CARTD(2, k);
  }
}

void BMAT2D(Analysis& A, Mat BMATX, CMat GPCOD, CMat FGRAD, const Array1<int>& IFLIB) {
  clear_plane_block(BMATX);
  if (A.C.LARGE != 0) {
    BMATRIL(A, BMATX, GPCOD, FGRAD, IFLIB);
  } else {
    BMATRIS(A, BMATX, GPCOD, IFLIB);
  }
}

void BMATSOL_V3D(Analysis& A, Mat BMATX, CMat GPCOD, CMat FGRAD, const Array1<int>& IFLIB) {
  Control& C = A.C;
  clear_block(BMATX, C.NTENS, C.MDOFN * C.MNODE);
  const bool plane = C.NTYPE >= 3 && C.NTYPE <= 5;
  if (C.LARGE == 0) {
    if (plane) {
      BMATRIS(A, BMATX, GPCOD, IFLIB);
    } else {
      BMAT3D(A, BMATX, IFLIB);
    }
    return;
  }
  if (plane) {
    BMATRIL(A, BMATX, GPCOD, FGRAD, IFLIB);
  } else if (C.NTYPE == 6) {
    BMATRIL3D(A, BMATX, FGRAD, IFLIB);
  } else {
    runend(A, Family::Solid3D,
           " >>>>EVALUATION IN BMATSOL_V3D  NOT IMPLEMENTED   \t\t\t   FOR THIS PROBLEM TYPE", C.NTYPE,
           0.0);
  }
}

}  // namespace tavro
