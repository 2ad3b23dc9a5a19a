#include "stiffness/band_assembly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/degrees.h"
#include "core/stop.h"
#include "setup/element_records.h"
#include "solid_model.h"
#include "stiffness/global_build.h"
#include "stiffness/stiffness_3d.h"

namespace tavro {
namespace {

using test::Dense;
using test::SolidModel;

// Two unit cubes stacked along z and sharing the face of nodes 5-8; every
// node has three freedoms, freedom d of node n is 3(n - 1) + d. Element 2
// may belong to construction step 2.
struct TwoCubes : SolidModel {
  int neq = 0;
  Dense K;  // the global matrix, the element matrices added in element order

  explicit TwoCubes(std::set<int> fixed = {}) : SolidModel(Family::Solid3D, 12, 2, 8, 2) {
    const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int z = 0; z < 3; ++z)
      for (int k = 0; k < 4; ++k) coord(4 * z + k + 1, {sq[k][0], sq[k][1], double(z)});
    element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    element(2, 6, 2, {5, 6, 7, 8, 9, 10, 11, 12});
    finish(test::isotropic(1000.0, 0.3, 6));
    Control& C = A.C;
    for (int d = 1; d <= C.NTOTV; ++d) A.G.IPERM(d) = fixed.count(d) ? 0 : ++neq;
    C.NEQ = neq;
    int width = 0;
    for (int e = 0; e < 2; ++e)
      for (int m = 12 * e + 1; m <= 12 * e + 24; ++m)
        for (int u = 12 * e + 1; u <= 12 * e + 24; ++u)
          if (A.G.IPERM(m) > 0 && A.G.IPERM(u) > 0)
            width = std::max(width, std::abs(A.G.IPERM(m) - A.G.IPERM(u)));
    C.NBAND = width + 1;
    C.NBREN = 24;
    C.MBAND = 2 * C.NBAND + 3;
    A.G.STIFFG.allocate(C.NTOTV, C.MBAND);
    A.G.ELOADG.allocate(C.NTOTV);
    K = test::dense(C.NTOTV);
    for (int e = 1; e <= 2; ++e) {
      RIGIV3D(A, e, 1);
      for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) K[12 * (e - 1) + i][12 * (e - 1) + j] += A.E.ESTIF(i + 1, j + 1);
    }
    C.KGAUS = 0;
  }
  // Element load column 1 (ISOLVE 1) or reference load (other ISOLVE) of
  // element e, freedom l: the value v, stored in the element record.
  void element_load(int e, int l, double v, int isolve) {
    const int w = isolve == 1 ? A.L.LETLOAD : A.L.LEELOAD;
    A.DB.VBAS5.set(e, w + l, v);
  }
  double band(int m, int u) const {
    const int r = A.G.IPERM(m), c = A.G.IPERM(u);
    return A.G.STIFFG(r, c - r + A.C.NBAND);
  }
};

// Full storage (KSOLV 2) puts every coupling K(r, c) at STIFFG(r, c - r +
// NBAND), shared nodes summed; half storage (KSOLV 4) keeps the same values
// on and left of the diagonal and nothing right of it.
TEST(BandAssembly, FullAndHalfStorageHoldTheSameEntries) {
  TwoCubes full, half;
  full.A.C.KSOLV = 2;
  half.A.C.KSOLV = 4;
  KGLOB_V3D(full.A, 1);
  KGLOB_V3D(half.A, 1);
  const Control& C = full.A.C;
  EXPECT_EQ(C.IELEM, 3);
  EXPECT_EQ(C.KGAUS, 16);
  for (int m = 1; m <= C.NTOTV; ++m)
    for (int u = 1; u <= C.NTOTV; ++u) {
      if (std::abs(m - u) >= C.NBAND) {
        EXPECT_EQ(full.K[m - 1][u - 1], 0.0);
        continue;
      }
      EXPECT_EQ(full.band(m, u), full.K[m - 1][u - 1]) << m << " " << u;
      if (u <= m) {
        EXPECT_EQ(half.band(m, u), full.band(m, u)) << m << " " << u;
      } else {
        EXPECT_EQ(half.band(m, u), 0.0) << m << " " << u;
      }
    }
  for (int r = 1; r <= C.NTOTV; ++r)
    for (int b = 2 * C.NBAND; b <= C.MBAND; ++b) EXPECT_EQ(full.A.G.STIFFG(r, b), 0.0);
}

// Prescribed freedoms have no equation: their couplings move into the
// right-hand side as -K u times the prescribed values, next to the element
// loads; the second arc-length solve takes the reference loads and FIXWO
// and clears column 1 of DISPM instead of ASDIS.
TEST(BandAssembly, PrescribedValuesMoveToTheRightHandSide) {
  const std::set<int> fixed{1, 2, 3, 36};
  for (int isolve : {1, 2}) {
    SCOPED_TRACE(isolve);
    TwoCubes m(fixed);
    Control& C = m.A.C;
    C.KSOLV = 5;
    DofArrays& G = m.A.G;
    Array1<double>& values = isolve == 1 ? G.FIXED : G.FIXWO;
    values(1) = 0.1, values(2) = -0.2, values(3) = 0.3, values(36) = 0.05;
    (isolve == 1 ? G.FIXWO : G.FIXED)(2) = 99.0;  // the other solve's values are not read
    m.element_load(1, 13, 2.5, isolve);  // node 5, x: shared by both elements
    m.element_load(2, 1, 1.5, isolve);
    m.element_load(1, 4, 7.0, 3 - isolve);  // the other solve's loads are not read
    for (int d = 1; d <= C.NTOTV; ++d) G.ASDIS(d) = G.DISPM(d, 1) = 4.0;
    KGLOB_V3D(m.A, isolve);
    EXPECT_EQ(C.NEQ, 32);
    for (int d = 1; d <= C.NTOTV; ++d) {
      EXPECT_EQ(G.ASDIS(d), isolve == 1 ? 0.0 : 4.0);
      EXPECT_EQ(G.DISPM(d, 1), isolve == 1 ? 4.0 : 0.0);
      if (fixed.count(d)) continue;
      double expected = d == 13 ? 4.0 : 0.0;
      for (int u : fixed) expected -= m.K[d - 1][u - 1] * values(u);
      EXPECT_NEAR(G.ELOADG(G.IPERM(d)), expected, 1e-12) << d;
    }
    for (int r = C.NEQ + 1; r <= C.NTOTV; ++r)
      for (int b = 1; b <= C.MBAND; ++b) EXPECT_EQ(G.STIFFG(r, b), 0.0);
  }
}

// A build that keeps the stiffness (KSTIF 2) leaves STIFFG, which holds the
// factor by then, bit for bit as it was, and still rebuilds the right-hand
// side; so does one for the sparse solver (KSOLV 6), which assembles each
// element through the solver's own assembly and clears neither array.
TEST(BandAssembly, KeptStiffnessAndSparsePathLeaveTheBand) {
  for (int ksolv : {4, 6}) {
    SCOPED_TRACE(ksolv);
    TwoCubes m({1, 2, 3});
    Control& C = m.A.C;
    DofArrays& G = m.A.G;
    G.FIXED(1) = 0.01;
    C.KSOLV = 4;
    KGLOB_V3D(m.A, 1);
    const std::vector<double> rhs = G.ELOADG.storage();
    for (std::size_t i = 0; i < G.STIFFG.size(); ++i) G.STIFFG.storage()[i] = 0.5 + 1e-3 * i;
    const std::vector<double> factor = G.STIFFG.storage();
    G.ELOADG.fill(-3.0);
    for (int d = 1; d <= C.NTOTV; ++d) G.ASDIS(d) = 1.0;
    C.KSOLV = ksolv;
    C.KSTIF = ksolv == 6 ? 1 : 2;
    std::vector<int> visited;
    const SparseAssembly sparse = [&](Analysis& A, int isolve) {
      visited.push_back(A.C.IELEM * 10 + isolve);
    };
    KGLOB_V3D(m.A, 1, {}, sparse);
    EXPECT_EQ(G.STIFFG.storage(), factor);
    for (int d = 1; d <= C.NTOTV; ++d) EXPECT_EQ(G.ASDIS(d), 0.0);
    if (ksolv == 6) {
      EXPECT_EQ(visited, (std::vector<int>{11, 21}));
      for (double v : G.ELOADG.storage()) EXPECT_EQ(v, -3.0);
    } else {
      EXPECT_TRUE(visited.empty());
      EXPECT_EQ(G.ELOADG.storage(), rhs);
    }
  }
  TwoCubes m;
  m.A.C.KSOLV = 6;
  EXPECT_THROW(KGLOB_V3D(m.A, 1), RunStop);
}

// An element of an inactive construction step enters with each of its
// matrices multiplied by (its own largest signed entry x 1.0E-29 in single
// precision); an all-negative matrix changes sign, a zero one stays zero.
TEST(BandAssembly, InactiveElementsAreWeakened) {
  SolidModel m(Family::Solid3D, 8, 1, 8, 2);
  m.A.M.FELEM(1) = 2;
  ElementWork& E = m.A.E;
  const int n = m.A.C.MEVAB;
  m.A.C.NEVAB = n;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      E.ESTIF(i, j) = i == 2 && j == 3 ? 4.0 : -1.0 / (i + j);
      E.EDAMP(i, j) = -2.0 - i;
      E.EMASA(i, j) = 0.0;
    }
  const Dense K = m.element_matrix(E.ESTIF);
  m.A.C.IELEM = 1;
  weaken_inactive_element(m.A);  // step 2 active: nothing changes
  EXPECT_EQ(m.element_matrix(E.ESTIF), K);
  m.A.M.ACTIV(2) = 0;
  weaken_inactive_element(m.A);
  const double f = 4.0 * sp(1.0e-29f);
  EXPECT_EQ(f, 4.0 * 1.0000000031710769e-29);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      EXPECT_EQ(E.ESTIF(i, j), f * K[i - 1][j - 1]);
      EXPECT_EQ(E.EDAMP(i, j), (-3.0 * sp(1.0e-29f)) * (-2.0 - i));
      EXPECT_EQ(E.EMASA(i, j), 0.0);
    }

  // In a build, element 2 of an inactive step adds only weakened couplings.
  TwoCubes two;
  two.A.M.FELEM(2) = 2;
  two.A.M.ACTIV(2) = 0;
  two.A.C.KSOLV = 2;
  KGLOB_V3D(two.A, 1);
  const double top = two.band(36, 36);
  EXPECT_GT(top, 0.0);
  EXPECT_LT(top, 1e-20 * two.K[35][35]);
  EXPECT_EQ(two.band(1, 1), two.K[0][0]);
}

// The element assembly on a hand-made two-node element (nodes 2 and 1, the
// latter with the frontal solver's last-element sign): band mode, and the
// diagonal mode of the element-by-element solver, which writes only column
// 1 with the diagonal sums and the same right-hand side.
TEST(BandAssembly, DiagonalModeAndFamilyStorage) {
  SolidModel m(Family::Solid3D, 2, 1);
  m.element(1, 6, 1, {2, 1});
  m.finish(test::dense(6));
  Control& C = m.A.C;
  ElementWork& E = m.A.E;
  DofArrays& G = m.A.G;
  C.NNODE = 2, C.NDOFN = 3, C.NEVAB = 6;
  E.LNODS(1) = 2, E.LNODS(2) = -1;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) E.ESTIF(i, j) = 10.0 * i + j;
    E.ELOAD(i, 1) = 100.0 * i;
  }
  // Node 1, freedom 2 (global 2) prescribed; equations run over the rest.
  int neq = 0;
  for (int d = 1; d <= 6; ++d) G.IPERM(d) = d == 2 ? 0 : ++neq;
  G.FIXED(2) = 0.5;
  C.NBAND = 5;
  G.STIFFG.allocate(6, 9);
  G.ELOADG.allocate(6);
  C.KSOLV = 4;
  ENSAMB_V3D(m.A, 1, 1, 1);
  // Element freedom e of node i is global 3(|LNODS(i)| - 1) + k.
  auto global = [](int e) { return e <= 3 ? 3 + e : e - 3; };
  for (int e = 1; e <= 6; ++e) {
    const int r = G.IPERM(global(e));
    if (r == 0) continue;
    EXPECT_EQ(G.STIFFG(r, 1), E.ESTIF(e, e));
    for (int b = 2; b <= 9; ++b) EXPECT_EQ(G.STIFFG(r, b), 0.0);
    EXPECT_EQ(G.ELOADG(r), E.ELOAD(e, 1) - E.ESTIF(e, 5) * 0.5);  // element freedom 5 is global 2
  }
  EXPECT_EQ(C.IPOSN, 3);  // the last node's record stays loaded
  EXPECT_EQ(C.NGLIB, 3);

  // Shells keep half storage for KSOLV 4 and 5 only; the solids from 4 on.
  for (int ksolv : {4, 10}) {
    C.KSOLV = ksolv;
    G.STIFFG.fill(0.0);
    ENSAMB_SH(m.A, 1, 1, 2);
    const double sh = G.STIFFG(1, C.NBAND + 1);
    G.STIFFG.fill(0.0);
    ENSAMB_V3D(m.A, 1, 1, 2);
    EXPECT_EQ(G.STIFFG(1, C.NBAND + 1), 0.0);
    EXPECT_EQ(sh, ksolv == 4 ? 0.0 : E.ESTIF(4, 6));
  }
}

// The 2D build forms each element's mass ahead of its stiffness in a
// dynamic interval, with the point counters kept around it (the element
// routine's own dynamic steps then follow its points); a static interval
// forms no mass.
TEST(BandAssembly, PlaneBuildFormsMassInDynamicIntervalsOnly) {
  for (int idina : {0, 1}) {
    SCOPED_TRACE(idina);
    SolidModel m(Family::Solid2D, 6, 2);
    test::two_quads(m, 4, 2.0);
    m.finish(test::isotropic(10.0, 0.2, 4));
    Control& C = m.A.C;
    for (int d = 1; d <= C.NTOTV; ++d) m.A.G.IPERM(d) = d;
    C.NEQ = C.NTOTV, C.NBAND = 12, C.MBAND = 23, C.KSOLV = 2;
    m.A.G.STIFFG.allocate(C.NTOTV, C.MBAND);
    m.A.G.ELOADG.allocate(C.NTOTV);
    std::string calls;
    DynamicSteps dyn{[&](Analysis& A, int e) {
                       calls += "M" + std::to_string(e) + "@" + std::to_string(A.C.KGAUS) + " ";
                       A.C.KGAUS += 100;
                     },
                     [&](Analysis&) { calls += "D"; }, [&](Analysis&) { calls += "E"; }};
    C.IDINA = idina;
    C.KGAUS = 50;
    KGLOB_V2D(m.A, 1, ElementServices{&dyn});
    EXPECT_EQ(calls, idina == 1 ? "M1@0 M1@4 DEM2@104 M2@108 DE" : "");
    EXPECT_EQ(C.KGAUS, idina == 1 ? 208 : 8);
    // The same stiffness either way: element 1 alone couples node 1 and 6.
    EXPECT_NE(m.A.G.STIFFG(1, 12 + 11 - 1), 0.0);
  }
}

}  // namespace
}  // namespace tavro
