/*
 * Runs a one-triangle shell model, then calls the shell's constitutive steps directly on the
 * analysis it leaves: stress from strain, choice of law, storing of results. Each test makes its
 * own run and overwrites the state it needs, so their order does not matter.
 */
#include "material/driver/shell_step.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "shell_model.h"

namespace tavro {
namespace {

test::ShellModel one_element() {
  test::ShellModel m;
  m.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.elements = {{1, 2, 3}};
  m.loads = "3\n0 0 0 0 0 0\n";
  m.materials = test::shell_material(1, 1000, 0.25);
  return m;
}

TEST(ShellStep, DecompositionTakesTheFirstMatrixOfTheRecord) {
  test::ShellRun r(one_element().file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  A.C.NUMAT = 1;
  // In-plane order is 11, 22, 12, while strain and stress hold 33 third; the shear 5 therefore
  // multiplies strain entry 4, giving 0.02.
  const double d[9] = {10, 2, 0, 2, 20, 0, 0, 0, 5};  // by rows
  for (int k = 1; k <= 9; ++k) A.DB.VB4(k) = d[k - 1];
  const std::array<double, 6> e{1e-3, 2e-3, 3e-3, 4e-3, 0, 0};
  // Filled with 9 so that the zero expected in entry 5 must have been written by the step.
  std::array<double, 6> s{9, 9, 9, 9, 9, 9};
  DECOMP_SH(A, CVec(e), Vec(s));
  EXPECT_NEAR(s[0], 10 * 1e-3 + 2 * 2e-3, 1e-15);
  EXPECT_NEAR(s[1], 2 * 1e-3 + 20 * 2e-3, 1e-15);
  EXPECT_NEAR(s[2], 1000 * 3e-3, 1e-12);  // the 33 entry is property 40
  EXPECT_NEAR(s[3], 5 * 4e-3, 1e-15);
  EXPECT_EQ(s[4], 0.0);
}

TEST(ShellStep, LawDispatchByCode) {
  test::ShellRun r(one_element().file(), test::shell_setup);
  ASSERT_EQ(r.status, 0);
  Analysis& A = r.A;
  A.C.NUMAT = 1;
  // Code 0 calls the first law, 4 the second, 7 neither.
  for (const auto& [code, expected] : {std::pair{0, std::string("E")}, std::pair{4, std::string("D")},
                                       std::pair{7, std::string()}}) {
    std::string called;
    A.M.NTINT(1) = code;
    MODULP_SH(A, [&](Analysis&) { called += "E"; }, [&](Analysis&) { called += "D"; });
    EXPECT_EQ(called, expected) << code;
  }
}

TEST(ShellStep, RecompositionStoresStressesThenStrains) {
  test::ShellRun r(one_element().file(), test::shell_setup);
  ASSERT_EQ(r.status, 0);
  Analysis& A = r.A;
  // The nonzero fill shows that words 13 onward are cleared, not merely left alone.
  A.DB.VB1_SH.fill(7.0);
  const std::array<double, 6> strain{1, 2, 3, 4, 5, 6}, stress{11, 12, 13, 14, 15, 16};
  RECOMP_SH(A, CVec(strain), CVec(stress), 0.1, 0.2);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(A.DB.VB1_SH(k), stress[k - 1]);
    EXPECT_EQ(A.DB.VB1_SH(6 + k), strain[k - 1]);
  }
  for (long k = 13; k <= A.DB.VB1_SH.extent(); ++k) EXPECT_EQ(A.DB.VB1_SH(k), 0.0);
}

}  // namespace
}  // namespace tavro
