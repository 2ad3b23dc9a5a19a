#include "residual/internal_forces_shell.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "residual/commit.h"
#include "setup/element_records.h"
#include "setup/point_records.h"
#include "stiffness/stiffness_shell.h"
#include "shell_model.h"

namespace tavro {
namespace {

void solve_and_forces(Analysis& A, const RunData& D) {
  test::shell_first_solve(A, D);
  RESIDU_SH(A, 0.0);
}

// A strip of 4 x 1 squares, clamped at x = 0, loaded at its free end by
// `tip` (the cards of nodes 9 and 10).
test::ShellModel strip(const std::string& tip) {
  test::ShellModel m;
  for (int i = 0; i <= 4; ++i) {
    m.nodes.push_back({1.0 * i, 0, 0});
    m.nodes.push_back({1.0 * i, 1, 0});
  }
  for (int i = 0; i < 4; ++i) {
    const int a = 2 * i + 1, c = 2 * i + 3;
    m.elements.push_back({a, c, c + 1});
    m.elements.push_back({a, c + 1, a + 1});
  }
  m.loads = "9\n" + tip + "\n10\n" + tip + "\n";
  m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n2 111111 0 0 0 0 0 0\n";
  return m;
}

// The nodal forces of the layer stresses and drilling springs of every
// element equal its stiffness times its displacements, columns 1 and 2 agree, and the layer sums
// of words 17..22 of every point equal its elastic section forces.
void expect_linear_forces(test::ShellRun& r) {
  Analysis& A = r.A;
  ASSERT_EQ(r.status, 0) << r.listing();
  for (int e = 1; e <= A.C.NELEM; ++e) {
    SCOPED_TRACE(e);
    BASE5O_SH(A, e);
    std::array<double, 36> eload{};
    for (int i = 1; i <= 18; ++i)
      for (int c = 1; c <= 2; ++c) eload[static_cast<std::size_t>((c - 1) * 18 + i - 1)] = A.E.ELOAD(i, c);
    A.C.IELEM = e;
    RIGI_SH(A, e, 1);
    double scale = 0.0;
    for (int i = 1; i <= 18; ++i) scale = std::max(scale, std::abs(eload[static_cast<std::size_t>(i - 1)]));
    ASSERT_GT(scale, 0.0);
    for (int i = 1; i <= 18; ++i) {
      EXPECT_EQ(eload[static_cast<std::size_t>(i - 1)], eload[static_cast<std::size_t>(18 + i - 1)]);
      double ku = 0.0;
      for (int j = 1; j <= 18; ++j) {
        const int node = std::abs(A.E.LNODS((j - 1) / 6 + 1));
        ku += A.E.ESTIF(i, j) * A.G.TDISP(6 * (node - 1) + (j - 1) % 6 + 1, 1);
      }
      EXPECT_NEAR(eload[static_cast<std::size_t>(i - 1)], ku, 1e-9 * scale) << i;
    }
    for (int p = 1; p <= 3; ++p) {
      BASE1_SH(A, e, p, 1, 0, 2, 2);
      const Array1<double>& V = A.DB.VB1_SH;
      for (int k = 1; k <= 6; ++k) EXPECT_NEAR(V(16 + k), V(k), 1e-9 * (std::abs(V(k)) + 1e-6)) << k;
      EXPECT_EQ(V(23), 0.0);
      EXPECT_EQ(V(24), 0.0);
    }
  }
}

TEST(ShellInternalForces, OneLayerInBendingAndInPlaneShearGivesStiffnessTimesDisplacements) {
  // End moment about y and an in-plane tip force along y: Mxx, Nxx and Nxy;
  // a moment about the normal strains the drilling springs of the tip nodes.
  test::ShellModel m = strip("0 0.5 0 0 0.005 1e-4");
  m.materials = test::shell_material(1, 1000.0, 0.25);
  test::ShellRun r(m.file(), solve_and_forces);
  expect_linear_forces(r);
  // Uniform moment M = 0.01 over the unit width: Mxx = -0.01 in the mean of
  // the three points of the first square.
  double mxx = 0.0, layers = 0.0;
  for (int e = 1; e <= 2; ++e)
    for (int p = 1; p <= 3; ++p) {
      BASE1_SH(r.A, e, p, 1, 0, 2, 2);
      mxx += r.A.DB.VB1_SH(4) / 6;
      layers += r.A.DB.VB1_SH(20) / 6;
      EXPECT_NE(r.A.DB.VB1_SH(19), 0.0);  // in-plane shear force reaches the layer sums
    }
  EXPECT_NEAR(mxx, -0.01, 1e-12);
  EXPECT_NEAR(layers, -0.01, 1e-12);
  // The console shows the first count on a new line and overwrites it.
  const std::string console = r.console_text();
  EXPECT_NE(console.find("\n   --- Evals Elastic Forces:...     1/     8\n"), std::string::npos);
  EXPECT_NE(console.find("   --- Evals Elastic Forces:...     8/     8"), std::string::npos);
  EXPECT_NE(console.find("   --- Evals Elastic Forces:..... Done!"), std::string::npos);
}

TEST(ShellInternalForces, TwoOrthotropicLayersOfDifferentAnglesGiveStiffnessTimesDisplacements) {
  test::ShellModel m = strip("0.2 0.3 0.01 0.001 0.005 0");
  m.nmats = 2;
  m.composites = "1 2\nP 0.04 0 0 0\n1 1 1.0\nP 0.06 0 0 0\n1 2 1.0\n";
  m.materials = test::shell_material(1, 1000.0, 0.25, 0.0, 30.0, 0.0, 400.0, 150.0) +
                test::shell_material(2, 800.0, 0.2, 0.0, -45.0, 0.0, 300.0, 100.0);
  test::ShellRun r(m.file(), solve_and_forces);
  expect_linear_forces(r);
}

TEST(ShellInternalForces, MomentArmsOfALinearLayer) {
  Matrix3 Q;
  Q(1, 1) = Q(2, 2) = 2.0;
  Q(1, 2) = Q(2, 1) = 0.5;
  Q(3, 3) = 0.75;
  const double t = 0.2, z = 0.3;
  // Pure bending of an off-centre layer: t z + t^3 / (12 z).
  const std::array<double, 3> none{}, curv{1.0, -0.5, 0.25}, mem{0.1, 0.2, -0.3};
  MomentArms a = DAMAGEDSTRESSES(Q, CVec(none), CVec(curv), t, z);
  for (double v : a.INTAREA) EXPECT_NEAR(v, t * z + t * t * t / (12 * z), 1e-14);
  // Pure membrane strain: t z.
  a = DAMAGEDSTRESSES(Q, CVec(mem), CVec(none), t, z);
  for (double v : a.INTAREA) EXPECT_NEAR(v, t * z, 1e-14);
  for (double v : a.elastic_moment) EXPECT_EQ(v, 0.0);
  // Centred layer in pure bending: no arm, the elastic moment t^3/12 Q k.
  a = DAMAGEDSTRESSES(Q, CVec(none), CVec(curv), t, 0.0);
  for (int i = 1; i <= 3; ++i) {
    double qk = 0.0;
    for (int j = 1; j <= 3; ++j) qk += Q(i, j) * curv[static_cast<std::size_t>(j - 1)];
    EXPECT_EQ(a.INTAREA[static_cast<std::size_t>(i - 1)], 0.0);
    EXPECT_NEAR(a.elastic_moment[static_cast<std::size_t>(i - 1)], t * t * t / 12 * qk, 1e-15);
  }
}

void forces_and_commit(Analysis& A, const RunData& D) {
  solve_and_forces(A, D);
  A.C.DISGL = 1.0;
  A.FC.PLWORK = 0.5;
  A.FC.EPSVOL = 3.0;
  A.FC.PLVOL = 4.0;
  FINISH_SH(A);
}

TEST(ShellInternalForces, CommitCopiesEverySlotOfEveryElement) {
  test::ShellModel m = strip("0 0 0 0 0.005 0");
  m.composites = "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 1 1.0\n";
  test::ShellRun r(m.file(), forces_and_commit);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  EXPECT_EQ(A.C.DISGL, 1.5);
  EXPECT_EQ(A.EN.DAMGLO, 0.75);
  for (int e = 1; e <= A.C.NELEM; ++e)
    for (int s = 0; s <= 2; ++s) {
      BASE1_SH(A, e, 1, 1, s, 1, 2);
      const Array1<double> one = A.DB.VB1_SH;
      BASE1_SH(A, e, 1, 1, s, 2, 2);
      double norm = 0.0;
      for (long k = 1; k <= one.extent(); ++k) {
        EXPECT_EQ(one(k), A.DB.VB1_SH(k)) << e << " " << s << " " << k;
        norm += std::abs(one(k));
      }
      EXPECT_GT(norm, 0.0) << e << " " << s;
    }
}

}  // namespace
}  // namespace tavro
