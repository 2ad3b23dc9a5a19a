/*
 * Builds small shell models, runs the stress passes on them and compares the section records with
 * values worked out by hand. The first test solves a bent strip through `solve_and_sections` and
 * also checks its internal forces against stiffness times displacement. The second skips the solve
 * and writes the point records itself, so that `SMOOTHBEND` is tested alone. Both go through the
 * shared work array `VB1_SH`, which each `BASE1_SH` call fills from a record or stores into one.
 */
#include "residual/shell_sections_pass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "setup/element_records.h"
#include "setup/point_records.h"
#include "stiffness/stiffness_shell.h"
#include "shell_model.h"

namespace tavro {
namespace {

void solve_and_sections(Analysis& A, const RunData& D) {
  test::shell_first_solve(A, D);
  SHELLSTRESS(A);
  SMOOTHBEND(A);
}

TEST(ShellSectionsPass, CantileverUnderEndMomentHasTheUniformMomentAndNoShear) {
  const double L = 4.0, b = 1.0, t = 0.1, E = 1000.0, M = 0.01;
  test::ShellModel m;
  for (int i = 0; i <= 4; ++i) {
    m.nodes.push_back({L * i / 4, 0, 0});
    m.nodes.push_back({L * i / 4, b, 0});
  }
  for (int i = 0; i < 4; ++i) {
    // Odd nodes lie on y = 0 and even ones on y = b. For i = 0, a = 1 and c = 3 give the triangles
    // 1-3-4 and 1-4-2.
    const int a = 2 * i + 1, c = 2 * i + 3;
    m.elements.push_back({a, c, c + 1});
    m.elements.push_back({a, c + 1, a + 1});
  }
  m.materials = test::shell_material(1, E, 0.0);
  // `std::to_string` keeps six decimals: M / 2 = 0.005 passes exactly, but a much smaller moment
  // would be rounded in the card.
  m.loads = "9\n0 0 0 0 " + std::to_string(M / 2) + " 0\n10\n0 0 0 0 " + std::to_string(M / 2) + " 0\n";
  m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n2 111111 0 0 0 0 0 0\n";
  test::ShellRun r(m.file(), solve_and_sections);
  ASSERT_EQ(r.status, 0) << r.listing();
  const double EI = E * b * t * t * t / 12;
  // The elastic internal forces of every element are its stiffness times
  // its displacements (no drilling rotation in this bending).
  for (int e = 1; e <= 8; ++e) {
    Analysis& A = r.A;
    A.C.IELEM = e;
    BASE1_SH(A, e, 1, 1, 0, 2, 2);
    std::array<double, 6> s{};
    for (int k = 1; k <= 6; ++k) s[k - 1] = A.DB.VB1_SH(k);
    BASE5O_SH(A, e);
    // Column 3 is cleared and stored before `ELOAD_SH`, so nothing left by the solve enters the
    // comparison.
    for (int i = 1; i <= 18; ++i) A.E.ELOAD(i, 3) = 0.0;
    BASE5I_SH(A, e);
    ELOAD_SH(A, CVec(s), 2);
    // This copy keeps the forces as they stand before `RIGI_SH` runs. Column c starts at (c - 1) *
    // 18, hence the offset 36 for column 3 below.
    const std::array<double, 54> eload = [&] {
      std::array<double, 54> v{};
      for (int i = 1; i <= 18; ++i)
        for (int c = 1; c <= 3; ++c) v[(c - 1) * 18 + i - 1] = A.E.ELOAD(i, c);
      return v;
    }();
    RIGI_SH(A, e, 1);
    for (int i = 1; i <= 18; ++i) {
      double ku = 0.0;
      for (int j = 1; j <= 18; ++j) {
        // Six unknowns per node: j = 8 is the second unknown of the element's second node, and if
        // that is node 3 its global row is 14. The sign of the stored node number is dropped
        // before it is used as an index.
        const int node = std::abs(A.E.LNODS((j - 1) / 6 + 1));
        ku += A.E.ESTIF(i, j) * A.G.TDISP(6 * (node - 1) + (j - 1) % 6 + 1, 1);
      }
      EXPECT_NEAR(eload[36 + i - 1], ku, 1e-12) << e << " " << i;
    }
  }
  for (int e = 1; e <= 8; ++e) {
    SCOPED_TRACE(e);
    BASE1_SH(r.A, e, 1, 1, 0, 2, 2);
    const Array1<double>& V = r.A.DB.VB1_SH;
    EXPECT_NEAR(V(4), -M / b, 1e-10);       // Mxx per unit width
    // EI is 1000 * 0.001 / 12 = 0.08333, so the curvature is -0.12.
    EXPECT_NEAR(V(12), -M / EI, 1e-10);     // kxx
    EXPECT_NEAR(V(1), 0.0, 1e-12);
    EXPECT_NEAR(V(5), 0.0, 1e-10);
    EXPECT_NEAR(V(7), 0.0, 1e-10);          // uniform moment: no shear
    EXPECT_NEAR(V(8), 0.0, 1e-10);
    for (long k = 15; k <= V.extent(); ++k) EXPECT_EQ(V(k), 0.0) << k;
  }
}

void setup_only(Analysis& A, const RunData& D) { test::shell_setup(A, D); }

TEST(ShellSectionsPass, NodalMomentsAreAreaWeightedAndShearTheirGradient) {
  // Element 1 of area 1, element 2 of area 3, sharing nodes 2 and 3.
  test::ShellModel m;
  m.nodes = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {4, 2, 0}};
  m.elements = {{1, 2, 3}, {2, 4, 3}};
  m.loads = "4\n0 0 0 0 0 0\n";
  test::ShellRun r(m.file(), setup_only);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  const std::array<std::array<double, 3>, 2> moments{{{1.0, 2.0, 3.0}, {5.0, -2.0, 7.0}}};
  // The three points of an element carry moments whose mean is the
  // element's (the points have equal weights).
  for (int e = 1; e <= 2; ++e)
    for (int p = 1; p <= 3; ++p) {
      A.DB.VB1_SH.fill(0.0);
      // The offsets cancel over the three points: Mxx of element 1 is 0.5, 1.0 and 1.5, with mean
      // 1.0.
      for (int k = 0; k < 3; ++k) A.DB.VB1_SH(4 + k) = moments[e - 1][k] + (p - 2) * 0.5 * (k + 1);
      BASE1_SH(A, e, p, 1, 0, 2, 1);
    }
  SMOOTHBEND(A);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(A.M.SMOBEND(1, k), moments[0][k - 1], 1e-14);
    // Node 2 weighs the elements by area, 1/4 and 3/4: for Mxx, 0.25 * 1 + 0.75 * 5 = 4.
    EXPECT_NEAR(A.M.SMOBEND(2, k), 0.25 * moments[0][k - 1] + 0.75 * moments[1][k - 1], 1e-14);
    EXPECT_NEAR(A.M.SMOBEND(4, k), moments[1][k - 1], 1e-14);
  }
  // Element 1 (the global axes): the gradient of the linear interpolant of
  // its nodal values on (0,0), (2,0), (0,1).
  auto grad = [&](int k) {
    const double v1 = A.M.SMOBEND(1, k), v2 = A.M.SMOBEND(2, k), v3 = A.M.SMOBEND(3, k);
    return std::array<double, 2>{(v2 - v1) / 2, v3 - v1};
  };
  BASE1_SH(A, 1, 1, 1, 0, 2, 2);
  // With nodal values 1, 4, 4 of Mxx and 3, 6, 6 of the third moment, this is 1.5 + 3 = 4.5.
  EXPECT_NEAR(A.DB.VB1_SH(7), grad(1)[0] + grad(3)[1], 1e-13);
  EXPECT_NEAR(A.DB.VB1_SH(8), grad(2)[1] + grad(3)[0], 1e-13);
  EXPECT_EQ(A.DB.VB1_SH(4), 0.5);  // the moments stay
}

}  // namespace
}  // namespace tavro
