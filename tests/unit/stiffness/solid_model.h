// Small solid models for the stiffness tests: 3D or 2D elements written into
// the element database through the set-up steps, one composite of one
// isotropic material, nodes with running freedoms, the point stores, and the
// elastic matrix of the composite in its constitutive record. Also a dense
// symmetric eigen-solver and small matrix helpers for the checks.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/analysis.h"
#include "database_records.h"
#include "setup/band_arrays.h"
#include "setup/database_layout.h"
#include "setup/first_allocation.h"
#include "setup/point_records.h"
#include "setup/point_store.h"
#include "stiffness/element_services.h"
#include "test_support.h"

namespace tavro::test {

using Dense = std::vector<std::vector<double>>;

inline Dense dense(int n) { return Dense(n, std::vector<double>(n, 0.0)); }

// Isotropic elastic matrix in Voigt order 11, 22, 12, 33, 13, 23 (the 2D
// family takes the leading 4 x 4 block: 11, 22, 12, 33).
inline Dense isotropic(double E, double nu, int n) {
  const double lam = E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu)), mu = E / (2.0 * (1.0 + nu));
  Dense D = dense(n);
  const int normal[] = {0, 1, 3};
  for (int a : normal)
    for (int b : normal)
      if (a < n && b < n) D[a][b] = a == b ? lam + 2.0 * mu : lam;
  for (int s : {2, 4, 5})
    if (s < n) D[s][s] = mu;
  return D;
}

// Eigenvalues of a symmetric matrix by cyclic Jacobi rotations.
inline std::vector<double> symmetric_eigenvalues(Dense a) {
  const int n = static_cast<int>(a.size());
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) off += a[p][q] * a[p][q];
    if (off < 1e-28) break;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        if (std::fabs(a[p][q]) < 1e-300) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> ev(n);
  for (int i = 0; i < n; ++i) ev[i] = a[i][i];
  std::sort(ev.begin(), ev.end());
  return ev;
}

inline double bilinear(const Dense& K, const std::vector<double>& u, const std::vector<double>& w) {
  double s = 0.0;
  for (std::size_t i = 0; i < u.size(); ++i)
    for (std::size_t j = 0; j < w.size(); ++j) s += u[i] * K[i][j] * w[j];
  return s;
}

struct SolidModel {
  TempDir dir;
  Analysis A;
  std::FILE* console = nullptr;
  Family family;
  int nd;  // coordinate directions, and freedoms per node
  ElementServices S;  // a static interval: no dynamic steps

  // Sizes as the family main sets them (MNODE 8, MDOFN 3), one simple and
  // one composite material, one construction step (active).
  // `mcomp`: room for that many components in a layer (and as many simple
  // materials).
  SolidModel(Family f, int npoin, int nelem, int mnode = 8, int nfase = 1, int mcomp = 1,
             int nmatc = 1)
      : family(f), nd(f == Family::Solid3D ? 3 : 2) {
    A.U.set_workdir(dir.path().string());
    A.U.open(2, dir.file("case.mec.sal"));
    A.U.open(8, dir.file("case.mec.log"));
    console = std::fopen(dir.file("console.txt").c_str(), "w");
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    Control& C = A.C;
    C.family = f;
    C.WORDS(1) = f == Family::Solid3D ? "MEC3D" : "MEC2D";
    C.MNODE = mnode;
    C.MDOFN = 3;
    C.NTENS = f == Family::Solid3D ? 6 : 4;
    C.NPOIN = npoin;
    C.NELEM = nelem;
    C.NMATS = mcomp;
    C.NMATC = nmatc;
    C.MCOMP = mcomp;
    C.NFASE = nfase;
    OTABR01(A, f);
    ALOKA(A, f);
    ModelArrays& M = A.M;
    for (int i = 1; i <= npoin; ++i) M.LPNTN(i) = M.LPNINV(i) = i;
    M.NULAY(1) = 1;
    M.NUCOM(1) = 1;
    M.LCPRO(1, 1, 1) = 1;
    M.PARTV(1, 1, 1) = 1.0;
    M.PVLAY(1, 1) = 1.0;
    if (f == Family::Solid3D) {
      M.NUCOMF(1, 1) = 1;
      M.TYLAY(1, 1) = "P";
    }
    for (int p = 1; p <= nfase; ++p) M.ACTIV(p) = 1;
    for (int e = 1; e <= nelem; ++e) M.FELEM(e) = 1;
    put_nodes(A, nd);
    C.ILOAD = C.INCR = C.ITER = 1;
    C.IFIRST = 1;
    C.KSTIF = 1;
    C.ICOUP = 1;
  }
  ~SolidModel() {
    A.U.close_all();
    if (console) std::fclose(console);
  }

  // Element record: nodes, composite 1, type, Gauss order per direction,
  // rule kind (1 Gauss-Legendre), Euler angles (3D).
  void element(int e, int ntype, int ngaus, std::initializer_list<int> nodes,
               std::array<double, 3> angles = {0, 0, 0}, int ninte = 1) {
    const RecordLayout& L = A.L;
    CompactStore& V = A.DB.VBAS5;
    put_element(A, e, 1, ntype, ngaus, nodes);
    V.set(e, L.LERLOAD + 5, ninte);
    if (family == Family::Solid3D) {
      for (int i = 0; i < 3; ++i) V.set(e, L.LERLOADT + 1 + i, angles[i]);
      A.M.NGAUSF(e) = ngaus;
    }
  }

  void coord(int n, std::initializer_list<double> x) {
    int d = 0;
    for (double v : x) {
      ++d;
      if (family == Family::Solid3D) {
        A.M.COORD(d, n) = v;
      } else {
        A.M.COORD(n, d) = v;
      }
    }
  }
  double x(int n, int d) const {
    return family == Family::Solid3D ? A.M.COORD(d, n) : A.M.COORD(n, d);
  }

  // The point stores and the degree-of-freedom arrays, once the elements
  // are in; then the elastic (and viscous) matrix of the composite.
  void finish(const Dense& D, const Dense& V = {}) {
    if (family == Family::Solid3D) {
      OTABR02_V3D(A);
    } else {
      OTABR02_V2D(A);
    }
    ALOKA2(A, family, 1);
    A.B.IFLIB.allocate(A.C.NTOTV);
    composite_matrix(D, V);
  }

  void composite_matrix(const Dense& D, const Dense& V = {}, int composite = 1) {
    const RecordLayout& L = A.L;
    const int n = A.C.NTENS;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const int w = i * n + j + 1;
        const double v = V.empty() ? 0.0 : V[i][j];
        if (family == Family::Solid3D) {
          A.DB.BAS4_V3D(L.LB4W04 + w, A.C.NMATS + composite) = D[i][j];
          A.DB.BAS4_V3D(L.LB4W12 + w, A.C.NMATS + composite) = v;
        } else {
          const int row = A.DB.POS_4(1, 1);
          A.DB.VBAS4(row, L.LB4W04 + w) = D[i][j];
          A.DB.VBAS4(row, L.LB4W13 + w) = v;
        }
      }
  }

  // Stress components (1-based Voigt index, value) of the current state of
  // point (I, J, K).
  void point_stress(int e, int I, int J, int K, std::initializer_list<std::pair<int, double>> s) {
    const PointRecord r = PointRecord::Results;
    point_transfer(A, family, r, e, I, J, K, 0, 2, 2);
    Array1<double>& vb = family == Family::Solid3D ? A.DB.VB1_V3D : A.DB.VB1_V2D;
    for (auto [i, v] : s) vb(i) = v;
    point_transfer(A, family, r, e, I, J, K, 0, 2, 1);
  }

  // Internal variable w and the stored matrix (factor times M) of the
  // current state of point (I, J, K).
  void point_tangent(int e, int I, int J, int K, int w, double value, const Dense& M) {
    const PointRecord r = PointRecord::Variables;
    point_transfer(A, family, r, e, I, J, K, 0, 2, 2);
    Array1<double>& vb = family == Family::Solid3D ? A.DB.VB2_V3D : A.DB.VB2_V2D;
    vb(w) = value;
    const int n = static_cast<int>(M.size());
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) vb(A.L.NVARI + a * n + b + 1) = M[a][b];
    point_transfer(A, family, r, e, I, J, K, 0, 2, 1);
  }

  // Single words of the current internal-variable record of 2D point (I, J).
  void point_transfer_words(int I, int J, std::initializer_list<std::pair<int, double>> words) {
    const PointRecord r = PointRecord::Variables;
    point_transfer(A, family, r, 1, I, J, 1, 0, 2, 2);
    Array1<double>& vb = family == Family::Solid3D ? A.DB.VB2_V3D : A.DB.VB2_V2D;
    for (auto [w, v] : words) vb(w) = v;
    point_transfer(A, family, r, 1, I, J, 1, 0, 2, 1);
  }

  // ESTIF (or EDAMP) of the element in hand, NEVAB x NEVAB.
  Dense element_matrix(const Array2<double>& M) const {
    const int n = A.C.NEVAB;
    Dense K = dense(n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) K[i][j] = M(i + 1, j + 1);
    return K;
  }

  std::string console_text() {
    A.U.flush_all();
    std::fflush(console);
    return read_file(dir.file("console.txt"));
  }
  std::string listing() {
    A.U.flush_all();
    return read_file(dir.file("case.mec.sal"));
  }
};

// Unit cube [0,1]^3 as one hexahedron (nodes 1-8 in the element's order).
inline void unit_cube(SolidModel& m, int e = 1, int first = 1) {
  const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int k = 0; k < 8; ++k) m.coord(first + k, {c[k][0], c[k][1], c[k][2]});
  m.element(e, 6, 2, {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7});
}

// Two plane quadrilaterals of type `ntype` side by side: [0, 1] x [0, 1] on
// nodes 1, 2, 5, 6 and [1, right] x [0, 1] on nodes 2, 3, 4, 5.
inline void two_quads(SolidModel& m, int ntype, double right) {
  const double xy[6][2] = {{0, 0}, {1, 0}, {right, 0}, {right, 1}, {1, 1}, {0, 1}};
  for (int k = 0; k < 6; ++k) m.coord(k + 1, {xy[k][0], xy[k][1]});
  m.element(1, ntype, 2, {1, 2, 5, 6});
  m.element(2, ntype, 2, {2, 3, 4, 5});
}

}  // namespace tavro::test
