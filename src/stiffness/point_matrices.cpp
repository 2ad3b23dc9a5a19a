#include "stiffness/point_matrices.h"

#include <array>

#include "base/stops.h"
#include "core/fixed.h"
#include "numeric/products_inversion.h"

namespace tavro {

namespace {

// Room for D B of one point: 6 rows by up to 96 element degrees of freedom.
using DBWork = std::array<double, 6 * 96>;

// M(r, c) += (DVOLU B(k, r)) DB(k, c), added one k at a time, k = 1..n,
// for every r, c = 1..nevab.
// The extents are checked once at the far corners; the loops then run on
// the storage, with the products DVOLU B(k, r) formed once per point.
void add_btdb(Array2<double>& M, CMat B, CMat DB, double DVOLU, int n, int nevab) {
  if (n < 1 || nevab < 1) return;
  (void)M(nevab, nevab);
  (void)B(n, nevab);
  (void)DB(n, nevab);
  DBWork scaled;
  if (static_cast<std::size_t>(n) * static_cast<std::size_t>(nevab) > scaled.size())
    fatal("B MATRIX LARGER THAN ITS WORK AREA");
  const long ldm = M.extent(1), ldb = B.rows(), ldd = DB.rows();
  const double* b = B.data();
  for (int r = 0; r < nevab; ++r)
    for (int k = 0; k < n; ++k) scaled[static_cast<std::size_t>(k + r * n)] = DVOLU * b[k + r * ldb];
  double* m = M.data();
  for (int c = 0; c < nevab; ++c) {
    const double* dbc = DB.data() + c * ldd;
    double* mc = m + c * ldm;
    int r = 0;
    // Four entries at a time, each its own sum in k order.
    for (; r + 3 < nevab; r += 4) {
      const double* w = scaled.data() + r * n;
      double s0 = mc[r], s1 = mc[r + 1], s2 = mc[r + 2], s3 = mc[r + 3];
      for (int k = 0; k < n; ++k) {
        const double d = dbc[k];
        s0 = s0 + w[k] * d;
        s1 = s1 + w[k + n] * d;
        s2 = s2 + w[k + 2 * n] * d;
        s3 = s3 + w[k + 3 * n] * d;
      }
      mc[r] = s0, mc[r + 1] = s1, mc[r + 2] = s2, mc[r + 3] = s3;
    }
    for (; r < nevab; ++r) {
      const double* w = scaled.data() + r * n;
      double s = mc[r];
      for (int k = 0; k < n; ++k) s = s + w[k] * dbc[k];
      mc[r] = s;
    }
  }
}

// The same scalar G added to each of the NDOFN diagonal pairs of the node
// pair (a, b).
void add_node_pair(Array2<double>& ESTIF, int ndofn, int a, int b, double G) {
  for (int d = 1; d <= ndofn; ++d) {
    const int r = (a - 1) * ndofn + d, c = (b - 1) * ndofn + d;
    ESTIF(r, c) = ESTIF(r, c) + G;
  }
}

[[noreturn]] void unknown_type(Analysis& A) {
  A.U.write(Units::kConsole, (ListOut() << "UNKNOWN ELEMENT TYPE, SUBROUTINE : RIGI").str());
  plain_stop(A);
}

}  // namespace

void KMATRI_V3D(Analysis& A, CMat BMATX, double DVOLU, CMat AUX1, CVec STRSG) {
  Control& C = A.C;
  Array2<double>& ESTIF = A.E.ESTIF;
  if (C.NTYPE == 6) {
    DBWork work;
    Mat DBMAT(work, C.NTENS, C.MDOFN * C.MNODE, "DBMAT");
    PROMA1(DBMAT, AUX1, BMATX, C.NTENS, C.NEVAB, C.NTENS);
    add_btdb(ESTIF, BMATX, DBMAT, DVOLU, C.NSTRE, C.NEVAB);
  }
  if (C.LARGE == 0) return;
  if (C.NTYPE != 6) {
    C.ERRMSG = pad(">>>>EVALUATION IN KMATRIX_V3D NOT IMPLEMENTED FOR THIS   \t\t\t\tPROBLEM TYPE", 64);
    RUNEND_V3D(A, C.NTYPE, 0.0);
  }
  // Geometric stiffness: DVOLU * sum over x, y of c(x, a) s(x, y) c(y, b),
  // the stress tensor s held in Voigt order.
  const Array2<double>& c = A.E.CARTD;
  const CVec& s = STRSG;
  for (int a = 1; a <= C.NNODE; ++a)
    for (int b = 1; b <= C.NNODE; ++b) {
      const double G = ((s(1) * c(1, b) + s(3) * c(2, b) + s(5) * c(3, b)) * c(1, a) +
                        (s(3) * c(1, b) + s(2) * c(2, b) + s(6) * c(3, b)) * c(2, a) +
                        (s(5) * c(1, b) + s(6) * c(2, b) + s(4) * c(3, b)) * c(3, a)) *
                       DVOLU;
      add_node_pair(ESTIF, C.NDOFN, a, b, G);
    }
}

void DMATRI_V3D(Analysis& A, CMat BMATX, double DVOLU, CMat AUX3) {
  const Control& C = A.C;
  DBWork work;
  Mat DBMAT(work, C.NTENS, C.MDOFN * C.MNODE, "DBMAT");
  PROMA1(DBMAT, AUX3, BMATX, C.NTENS, C.NEVAB, C.NTENS);
  add_btdb(A.E.EDAMP, BMATX, DBMAT, DVOLU, C.NSTRE, C.NEVAB);
}

void DBE_V2D(const Control& C, CMat BMATX, Mat DBMAT, CMat DMATX, int N) {
  PROMA1(DBMAT, DMATX, BMATX, N, C.NEVAB, N);
}

void KMATRI_V2D(Analysis& A, CMat BMATX, CVec STRSG, CMat GPCOD, double DVOLU, CMat DMATX,
                CMat DMANT, CMat CTHER, CVec TEMNOD) {
  const Control& C = A.C;
  Array2<double>& ESTIF = A.E.ESTIF;
  DBWork work;
  Mat DBMAT(work, 4, 18, "DBMAT");
  int n = 0;
  switch (C.NTYPE) {
    case 4: n = 3; break;
    case 1: case 2: case 3: case 5: n = C.NSTRE; break;
    case 30: n = 2; break;
    default: unknown_type(A);
  }
  DBE_V2D(C, BMATX, DBMAT, C.NTYPE == 30 ? DMANT : DMATX, n);
  add_btdb(ESTIF, BMATX, DBMAT, DVOLU, n, C.NEVAB);

  const Array1<double>& SHAPEN = A.E.SHAPEN;
  if (C.NTYPE == 30 && C.KSTIF < 2) {
    // Conduction tangent of the temperature-dependent flux: not symmetric.
    std::array<double, 4> grad{};
    std::array<double, 2> flux{};
    PROMA1(Mat(grad, 4, 1, "GRAD"), BMATX, CMat(TEMNOD.data(), C.NNODE, 1, "TEMNOD"), 4, 1,
           C.NNODE);
    PROMA1(Mat(flux, 2, 1, "FLUX"), CTHER, CMat(grad, 2, 1, "GRAD"), 2, 1, 2);
    for (int a = 1; a <= C.NNODE; ++a)
      for (int b = 1; b <= C.NNODE; ++b)
        ESTIF(a, b) = ESTIF(a, b) + DVOLU * SHAPEN(b) *
                                        (BMATX(1, a) * flux[0] + BMATX(2, a) * flux[1]);
  }

  if (C.LARGE <= 0 || C.NTYPE < 3 || C.NTYPE > 5) return;
  const Array2<double>& CARTD = A.E.CARTD;
  const double S11 = STRSG(1), S22 = STRSG(2), S12 = STRSG(3), S33 = STRSG(4);
  const double R2 = GPCOD(1, C.IGAUS) * GPCOD(1, C.IGAUS);
  for (int a = 1; a <= C.NNODE; ++a)
    for (int b = 1; b <= C.NNODE; ++b) {
      const double Ab = S11 * CARTD(1, b) + S12 * CARTD(2, b);
      const double Bb = S12 * CARTD(1, b) + S22 * CARTD(2, b);
      const double G = (Ab * CARTD(1, a) + Bb * CARTD(2, a)) * DVOLU;
      if (C.NTYPE != 5) {
        add_node_pair(ESTIF, C.NDOFN, a, b, G);
        continue;
      }
      // The hoop stress couples the radial freedoms only, with the shape
      // functions and the radius of the reference configuration.
      const double H = R2 != 0.0 ? S33 * SHAPEN(a) * SHAPEN(b) / R2 : 0.0;
      for (int d = 1; d <= C.NDOFN; ++d) {
        const double X = d == 1 ? DVOLU * H : 0.0;
        const int r = (a - 1) * C.NDOFN + d, c = (b - 1) * C.NDOFN + d;
        ESTIF(r, c) = (X + G) + ESTIF(r, c);
      }
    }
}

void DMATRI_V2D(Analysis& A, CMat BMATX, double DVOLU, CMat CVISC) {
  const Control& C = A.C;
  DBWork work;
  Mat DBMAT(work, 4, 18, "DBMAT");
  const int n = C.NTYPE == 4 ? 3 : C.NSTRE;
  DBE_V2D(C, BMATX, DBMAT, CVISC, n);
  add_btdb(A.E.EDAMP, BMATX, DBMAT, DVOLU, n, C.NEVAB);
}

}  // namespace tavro
