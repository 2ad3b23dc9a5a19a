// A small solid model in the element database for the internal-force
// tests: nodes, elements of one composite of one layer and one component
// (simple material 1), isotropic elastic constitutive records written out
// by hand with identity space mappings, the degree-of-freedom arrays, the
// initial state, and nodal displacements of a uniform strain.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "residual/residual_services.h"
#include "setup/band_arrays.h"
#include "setup/database_layout.h"
#include "setup/element_records.h"
#include "setup/first_allocation.h"
#include "setup/initial_state.h"
#include "setup/load_history.h"
#include "setup/matrix_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "setup/point_store.h"
#include "test_support.h"

namespace tavro::test {

using Strain = std::array<double, 6>;  // 11, 22, 12, 33, 13, 23, engineering shears

// Isotropic stiffness of `n` components (6: 3D; 4: plane strain and
// axisymmetry, 11, 22, 12, 33) and its inverse in closed form.
inline std::vector<double> stiffness(int n, double E, double nu) {
  const double lam = E * nu / ((1 + nu) * (1 - 2 * nu)), mu = E / (2 * (1 + nu));
  std::vector<double> d(n * n, 0.0);  // row by row
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) d[(i - 1) * n + j - 1] = lam + (i == j ? 2 * mu : 0.0);
  for (int i : {3, 5, 6})
    if (i <= n) d[(i - 1) * n + i - 1] = mu;
  return d;
}
inline std::vector<double> compliance(int n, double E, double nu) {
  const double mu = E / (2 * (1 + nu));
  std::vector<double> c(n * n, 0.0);
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) c[(i - 1) * n + j - 1] = i == j ? 1 / E : -nu / E;
  for (int i : {3, 5, 6})
    if (i <= n) c[(i - 1) * n + i - 1] = 1 / mu;
  return c;
}
inline Strain apply(const std::vector<double>& d, const Strain& e, int n) {
  Strain s{};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) s[i - 1] += d[(i - 1) * n + j - 1] * e[j - 1];
  return s;
}

struct ElementCard {
  std::vector<int> nodes;
  int ntype;
  int ngaus = 2;
};

// PROCOM_V of the one-component composites here.
inline void mixture(Analysis& A, double& V, int prop) {
  const int m = A.C.MATNE;
  V = A.M.PVLAY(m, 1) * A.M.PARTV(m, 1, 1) * A.M.PROPS(A.M.LCPRO(m, 1, 1), prop);
}

struct SolidModel {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  Family family;
  int n;  // NTENS
  double E = 200.0, nu = 0.25;
  ResidualServices services;

  SolidModel(Family f, const std::vector<std::vector<double>>& coords,
             const std::vector<ElementCard>& elements, double young = 200.0, double poisson = 0.25)
      : family(f), n(f == Family::Solid3D ? 6 : 4), E(young), nu(poisson) {
    A.U.set_workdir(dir.path().string());
    A.U.open(2, dir.file("case.mec.sal"));
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    Control& C = A.C;
    const bool solid = f == Family::Solid3D;
    C.family = f;
    C.MNODE = solid ? 8 : 9;
    C.MDOFN = solid ? 3 : 2;
    C.NTENS = n;
    C.NPOIN = static_cast<int>(coords.size());
    C.NELEM = static_cast<int>(elements.size());
    C.NMATS = C.NMATC = C.MCOMP = C.NFASE = 1;
    C.ILOAD = C.INCR = C.ITER = 1;
    C.KRESL = 1;
    OTABR01(A, f);
    ALOKA(A, f);
    ModelArrays& M = A.M;
    for (int k = 1; k <= C.NPOIN; ++k) {
      M.LPNTN(k) = M.LPNINV(k) = k;
      for (int d = 1; d <= static_cast<int>(coords[k - 1].size()); ++d)
        (solid ? M.COORD(d, k) : M.COORD(k, d)) = coords[k - 1][d - 1];
    }
    M.NULAY(1) = 1;
    M.NUCOM(1) = 1;
    if (solid) M.NUCOMF(1, 1) = 1, M.TYLAY(1, 1) = "P";
    else M.TYCOM(1) = "P ";
    M.LCPRO(1, 1, 1) = 1;
    M.PVLAY(1, 1) = 1.0;
    M.PARTV(1, 1, 1) = 1.0;
    M.PROPS(1, 1) = E;
    M.PROPS(1, 2) = nu;
    M.NTINT(1) = 0;
    M.NMATX(1) = 1;
    M.ACTIV(1) = 1;
    int e = 0;
    for (const ElementCard& card : elements) {
      ++e;
      M.FELEM(e) = 1;
      if (solid) M.NGAUSF(e) = card.ngaus;
      C.NTYPE = card.ntype;
      C.NNODE = static_cast<int>(card.nodes.size());
      C.NGAUS = card.ngaus;
      C.NINTE = 1;
      const double varel[5] = {0.0, double(card.ntype), double(C.NNODE), double(card.ngaus), 1.0};
      for (int k = 1; k <= 5; ++k) A.E.VAREL(k) = varel[k - 1];
      A.E.LNODS.fill(0);
      for (int k = 1; k <= C.NNODE; ++k) A.E.LNODS(k) = card.nodes[k - 1];
      A.E.MATNO.fill(0);
      A.E.MATNO(1) = 1;
      BASE5I(A, f, e);
    }
    store_node_records(A, element_loader(f), BASE6I);
    if (solid) OTABR02_V3D(A); else OTABR02_V2D(A);
    ALOKA2(A, f, 1);
    ALLOCAUNO(A);
    write_records();
    ZERO(A, f);
    services.PROCOM_V = mixture;
  }
  ~SolidModel() {
    A.U.close_all();
    std::fclose(console);
  }

  // Constitutive records: simple material 1 and the composite (3D columns
  // 1 and 2 of BAS4_V3D; 2D rows of slots 0 and 1 of VBAS4).
  void write_records() {
    const std::vector<double> d = stiffness(n, E, nu), c = compliance(n, E, nu);
    const int q = n * n, packed = n * (n + 1) / 2;
    std::vector<double> r(A.L.LBAS4, 0.0);
    int k = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = i; j <= n; ++j) r[k++] = d[(i - 1) * n + j - 1];
    auto identity = [&](int from) {
      for (int i = 1; i <= n; ++i) r[from + (i - 1) * n + i - 1] = 1.0;
    };
    auto matrix = [&](int from, const std::vector<double>& m) {
      for (int i = 0; i < q; ++i) r[from + i] = m[i];
    };
    if (n == 6) {
      identity(packed);                     // AEMX
      matrix(A.L.LB4W04, d);                // VDMANX
      for (int i = 0; i < n; ++i) r[A.L.LB4W06 + i] = 1.0, r[A.L.LB4W09 + i] = 1.0;  // ASMT, ASMTI
      matrix(A.L.LB4W07, c);                // VDMANXI
      identity(A.L.LB4W10);                 // AEMXI
      for (int col = 1; col <= 2; ++col) {
        for (int w = 1; w <= A.L.LBAS4; ++w) A.DB.VB4_V3D(w) = r[w - 1];
        BASE4_V3D(A, 0, col, 1);
      }
    } else {
      identity(A.L.LB4W02);   // AEMX
      matrix(A.L.LB4W04, d);  // VDMANX
      for (int i = 1; i <= 3; ++i) r[A.L.LB4W06 + (i - 1) * 3 + i - 1] = 1.0;  // rotation
      identity(A.L.LB4W07);   // ASMT
      matrix(A.L.LB4W08, c);  // VDMANXI
      identity(A.L.LB4W10);   // ASMTI
      identity(A.L.LB4W11);   // AEMXI
      for (int slot = 0; slot <= 1; ++slot) {
        for (int w = 1; w <= A.L.LBAS4; ++w) A.DB.VB4(w) = r[w - 1];
        BASE4_V2D(A, 1, slot, 1);
      }
    }
  }

  bool three_d() const { return n == 6; }
  int dims() const { return three_d() ? 3 : 2; }
  double coord(int node, int d) const {
    return three_d() ? A.M.COORD(d, node) : A.M.COORD(node, d);
  }
  // Global row of direction d of data-file node `node`.
  int row(int node, int d) {
    BASE6O(A, A.M.LPNTN(node));
    return A.C.IPOSN - A.C.NGLIB + d;
  }
  // The fixity list `nodes` (data-file numbers, card order), each restrained
  // in direction 1 alone, with reaction tables of its rows.
  void restrain_direction_1(const std::vector<int>& nodes) {
    A.G.IFFIX.fill(0);
    A.C.NVFIX = static_cast<int>(nodes.size());
    A.B.NOFIX.allocate(A.C.NVFIX);
    A.B.TREACM.allocate(A.C.NVFIX, A.C.MDOFN);
    A.B.TREACT.allocate(A.C.NVFIX, A.C.MDOFN);
    for (int i = 1; i <= A.C.NVFIX; ++i) {
      A.B.NOFIX(i) = nodes[i - 1];
      A.G.IFFIX(row(nodes[i - 1], 1), 1) = 1;
    }
  }
  // Total displacements u_i = sum_j eps_ij X_j of the strain e (engineering
  // shears halved into the tensor).
  void impose(const Strain& e) {
    const double t[3][3] = {{e[0], e[2] / 2, e[4] / 2}, {e[2] / 2, e[1], e[5] / 2},
                            {e[4] / 2, e[5] / 2, e[3]}};
    for (int k = 1; k <= A.C.NPOIN; ++k)
      for (int i = 1; i <= dims(); ++i) {
        double u = 0;
        for (int j = 1; j <= dims(); ++j) u += t[i - 1][j - 1] * coord(k, j);
        A.G.TDISP(row(k, i), 1) = u;
      }
  }
  // Word w of point record (element e, point i, j, k, slot 0, state s).
  std::vector<double> point(int e, int i, int j, int k, int state, bool variables = false) {
    point_transfer(A, family, variables ? PointRecord::Variables : PointRecord::Results, e, i, j,
                   k, 0, state, 0);
    const PointArrays p = point_arrays(A, family, variables ? PointRecord::Variables : PointRecord::Results);
    return std::vector<double>(p.work.storage().begin(), p.work.storage().end());
  }
  // ELOAD(row, column) of element e.
  double force(int e, int r, int column) {
    BASE5O(A, family, e);
    return A.E.ELOAD(r, column);
  }
  std::string console_text() {
    std::fflush(console);
    std::rewind(console);
    std::string s;
    for (int ch; (ch = std::fgetc(console)) != EOF;) s.push_back(static_cast<char>(ch));
    return s;
  }
};

// Unit hexahedron and a row of them along x.
inline std::vector<std::vector<double>> hex_nodes(int count = 1) {
  std::vector<std::vector<double>> x;
  for (int z = 0; z <= 1; ++z)
    for (int y = 0; y <= 1; ++y)
      for (int i = 0; i <= count; ++i) x.push_back({double(i), double(y), double(z)});
  return x;
}
// Element c (from 0) of the row: the node order of the hexahedron.
inline ElementCard hex_element(int c, int count = 1) {
  const int m = count + 1;  // nodes per line
  auto id = [&](int i, int y, int z) { return 1 + i + m * y + 2 * m * z; };
  return {{id(c, 0, 0), id(c + 1, 0, 0), id(c + 1, 1, 0), id(c, 1, 0), id(c, 0, 1),
           id(c + 1, 0, 1), id(c + 1, 1, 1), id(c, 1, 1)},
          6};
}

// Finite strain with Cauchy output (LARGE 1, KSTRM 2), a stretch of 1.1
// along x: `pass` on a static copy and on a dynamic one with arbitrary
// nodal velocities. The material must get the deformation gradient in both
// (a zero matrix cannot be inverted, a velocity gradient changes the
// stress), and DETF stays the deformation's.
template <typename Model, typename Pass>
void check_deformation_gradient_kept(Model& stat, Model& dyn, Pass pass) {
  for (Model* m : {&stat, &dyn}) {
    m->A.C.LARGE = 1;
    m->A.C.KSTRM = 2;
    m->impose({0.1, 0, 0, 0, 0, 0});
  }
  dyn.A.C.IDINA = 1;
  dyn.A.C.DTIME = 1.0;
  for (int p = 1; p <= dyn.A.C.NTOTV; ++p) dyn.A.G.TDISP(p, 2) = 0.3 * p;
  pass(stat.A, stat.services);
  pass(dyn.A, dyn.services);
  EXPECT_LT(std::fabs(dyn.A.C.DETF - 1.1), 1e-14);
  const auto a = stat.point(1, 1, 1, 1, 2), b = dyn.point(1, 1, 1, 1, 2);
  const int n = stat.n;
  for (int c = 1; c <= n; ++c) EXPECT_LT(std::fabs(b[c - 1] - a[c - 1]), 1e-12) << c;
  EXPECT_GT(a[0], 0.0);
  EXPECT_LT(std::fabs(a[n] - (1.1 * 1.1 - 1) / 2), 1e-14);  // Green-Lagrange strain
}

inline ::testing::AssertionResult near(double got, double want, double tol) {
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " vs " << want;
}

}  // namespace tavro::test
