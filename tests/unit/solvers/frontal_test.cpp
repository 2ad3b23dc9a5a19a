#include "solvers/frontal.h"

#include <gtest/gtest.h>

#include "core/fixed.h"
#include "spring_model.h"
#include "stop_of.h"

namespace tavro {
namespace {

using test::SpringModel;

// Node n's last element in element order holds it negative, every other
// element positive.
TEST(Frontal, MarksTheLastElementOfEveryNode) {
  SpringModel m(Family::Solid2D, 1, 0.0);
  FRONT(m.A, m.R, 1);
  for (int n = 1; n <= SpringModel::kNodes; ++n) {
    int last = 0;
    for (std::size_t e = 0; e < m.records.size(); ++e)
      for (int v : m.records[e])
        if (std::abs(v) == n) last = static_cast<int>(e);
    for (std::size_t e = 0; e < m.records.size(); ++e)
      for (int v : m.records[e])
        if (std::abs(v) == n) {
          EXPECT_EQ(v, static_cast<int>(e) == last ? -n : n) << n;
        }
  }
  // The first solve of the next load interval finds the same marks.
  const auto marks = m.records;
  m.set_prescribed();
  FRONT(m.A, m.R, 1);
  EXPECT_EQ(m.records, marks);
  // Mode 2 and later iterations do not mark.
  for (auto [mode, iter] : {std::pair(2, 1), std::pair(1, 2)}) {
    for (auto& r : m.records) r = {std::abs(r[0]), std::abs(r[1])};
    const auto plain = m.records;
    m.A.C.ITER = iter;
    FRONT(m.A, m.R, mode);
    EXPECT_EQ(m.records, plain);
  }
}

// At a prescribed variable the back-substitution leaves the reaction, the
// out-of-balance K u - f of its row, in FIXED (mode 1) or FIXWO (mode 2).
TEST(Frontal, ReactionsAtPrescribedVariables) {
  for (int mode : {1, 2}) {
    SpringModel m(Family::Solid3D, 1, 0.0);
    const test::SpringSystem& sys = mode == 1 ? m.iteration : m.reference;
    if (mode == 2) {  // the iteration's solve marks the elements first
      FRONT(m.A, m.R, 1);
      m.set_prescribed();
    }
    FRONT(m.A, m.R, mode);
    const auto u = sys.solution();
    const auto K = sys.dense();
    for (int p : {1, 6}) {
      double r = -sys.load[p];
      for (int j = 1; j <= SpringModel::kNodes; ++j) r += K[p][j] * u[j];
      EXPECT_NEAR(mode == 1 ? m.A.G.FIXED(p) : m.A.G.FIXWO(p), r, 1e-12);
    }
    // The arrays of the other mode are untouched.
    EXPECT_EQ(mode == 1 ? m.A.G.FIXWO(6) : m.A.G.FIXED(6), mode == 1 ? -0.05 : 0.1);
  }
}

TEST(Frontal, ZeroPivotWritesTheVariableAndStops) {
  SpringModel m(Family::Solid2D, 1, 0.0);
  // No stiffness reaches node 2: springs 1-2, 2-3 and 2-4 are cut.
  for (int e : {0, 1, 6}) m.iteration.stiffness[e] = 0.0;
  EXPECT_TRUE(test::stop_of([&] { FRONT(m.A, m.R, 1); }).reported);
  // The system's line, then the family's stop routine with the variable and
  // the pivot in its block; the same line on the console.
  const std::string line = "0   PIVOTE CERO O NEGATIVO ENCONTRADO PARA LA VARIABLE. " + fx::I(4, 2) + " DE VALOR " +
                           fx::E(17, 6, 0.0);
  const std::string listing = m.run.unit_text(2);
  EXPECT_EQ(listing.rfind(line + "\n --> VARIABLE 2 DE VALOR 0.000000E+00\n", 0), 0u) << listing;
  EXPECT_NE(listing.find(" -->" + fx::X(6) + pad("   PIVOTE CERO O NEGATIVO ENCONTRADO PARA LA VARIABLE.", 64) +
                         "\n               0.2000E+01     0.0000E+00"),
            std::string::npos)
      << listing;
  EXPECT_EQ(m.run.console_text(),
            "tavro: PIVOTE CERO O NEGATIVO ENCONTRADO PARA LA VARIABLE. -- VARIABLE 2 DE VALOR 0.000000E+00\n");
}

// An indefinite system: negative pivots are accepted.
TEST(Frontal, NegativePivotIsAccepted) {
  SpringModel m(Family::Solid2D, 1, 0.0);
  for (double& k : m.iteration.stiffness) k = -k;
  FRONT(m.A, m.R, 1);
  EXPECT_LT(test::relative_error(m.iteration.solution(), [&](int n) { return m.A.G.ASDIS(n); }),
            1e-10);
}

// A re-solution asked for before any call formed the stiffness (the first
// solve of a restarted run) forms it.
TEST(Frontal, KeptStiffnessWithoutStoredEliminationFormsIt) {
  SpringModel m(Family::Solid2D, 1, 0.0);
  m.A.C.KSTIF = 2;
  FRONT(m.A, m.R, 1);
  EXPECT_EQ(m.stiffness_calls, 8);
  EXPECT_LT(test::relative_error(m.iteration.solution(), [&](int n) { return m.A.G.ASDIS(n); }),
            1e-10);
  EXPECT_EQ(m.A.C.IFIRST, 2);
  EXPECT_EQ(m.A.C.KFRON, 0);
}

TEST(Frontal, PackedPositions) {
  EXPECT_EQ(NFUNS(1, 1), 1);
  EXPECT_EQ(NFUNS(1, 3), 4);
  EXPECT_EQ(NFUNS(3, 3), 6);
  EXPECT_EQ(NFUNA(2, 3, 5), 12);
}

}  // namespace
}  // namespace tavro
