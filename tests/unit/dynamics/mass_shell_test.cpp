#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dynamics/mass_matrices.h"
#include "shell_model.h"

namespace tavro {
namespace {

// A tilted triangle of area sqrt(3)/2 and density 3 (no thickness factor:
// property 3 is 0).
test::ShellModel tilted() {
  test::ShellModel m;
  m.nodes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  m.elements = {{1, 2, 3}};
  m.loads = "3\n0 0 0 0 0 0\n";
  m.materials = test::shell_material(1, 1000, 0.25, 3.0);
  return m;
}

TEST(ShellMass, LumpedAndConsistentMassInTheElementPlane) {
  test::ShellRun r(tilted().file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  const double mass = 3.0 * std::sqrt(3.0) / 2;
  for (int imcon : {0, 1}) {
    A.C.IMCON = imcon;
    A.E.EMASA.fill(0.0);
    MASMAT_SH(A, 1);
    for (int k = 1; k <= 3; ++k)
      for (int l = 1; l <= 3; ++l)
        for (int m = 1; m <= 6; ++m) {
          // Rotations receive the translational entries. The shell's three
          // points integrate the consistent mass exactly: mass (1 + delta) / 12.
          const double consistent = k == l ? mass / 6 : mass / 12;
          const double expected = imcon == 1 ? consistent : (k == l ? mass / 3 : 0.0);
          EXPECT_NEAR(A.E.EMASA(6 * (k - 1) + m, 6 * (l - 1) + m), expected, 1e-14);
          if (m < 6) {
            EXPECT_EQ(A.E.EMASA(6 * (k - 1) + m, 6 * (l - 1) + m + 1), 0.0);
          }
        }
  }
  A.C.IMCON = 0;
  MASMAT1_SH(A);
  EXPECT_NEAR(A.E.EMASA(1, 1), mass / 3, 1e-14);
}

}  // namespace
}  // namespace tavro
