// The convergence test: forces, ratio and code, the iteration records byte
// for byte on the units of each family, the out-of-balance vectors left for
// the next solve, the warnings of a vanishing force, and the stop at the
// iteration limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../base/text_lines.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "mini_mesh.h"
#include "solution/convergence.h"
#include "solution/update.h"
#include "solvers/solve_request.h"

namespace tavro {
namespace {

using test::element;
using test::lines_of;
using test::MiniMesh;

// Three nodes with one degree of freedom, elements {1, 2} and {2, 3};
// degree 1 is restrained. Internal forces (3, -0.3, 3.6) against applied
// loads (0, 0, 4): the reactions routine moves the reaction 3 into the load
// of element 1, so the external forces are (3, 0, 4), norm 5, and the
// residual (0, 0.3, 0.4): RATIO 10 %, REMAX 0.4.
struct Bar : MiniMesh {
  Array2<double> TREACM{"TREACM"}, TREACT{"TREACT"};
  ReactionArrays rx{TREACM, TREACT, 0};
  // The reactions routine: out-of-balance forces of restrained degrees into
  // FIXED, then the update's second mode.
  ReactionsRoutine react = [this](Analysis& B) {
    Control& C = B.C;
    for (int d = 1; d <= C.NTOTV; ++d) B.G.FIXED(d) = 0.0;
    for (int ie = 1; ie <= C.NELEM; ++ie) {
      R.load_element(B, ie);
      const ElementDofs dof(B, R);
      for (int e = 1; e <= C.NEVAB; ++e)
        if (B.G.IFFIX(dof(e), 1) > 0) B.G.FIXED(dof(e)) += B.E.ELOAD(e, 1) - B.E.TLOAD(e);
    }
    update_reactions(B, C.family, R, rx);
  };

  double scale;  // of every force: the ratio stays, the force norm is 5 scale

  explicit Bar(Family f, int ntype = 1, double force_scale = 1.0)
      : MiniMesh(f, {1, 1, 1}, {element({1, 2}, 1, ntype), element({2, 3}, 1, ntype)}),
        scale(force_scale) {
    fix({1, 0, 0});
    TREACM.allocate(1, 1);
    TREACT.allocate(1, 1);
    elements[0].tload = {0.0, 0.0};
    elements[1].tload = {0.0, 4.0 * scale};
    internal(-0.3, 3.6);
    Control& C = A.C;
    C.TOLER = 1.0;
    C.MITER = 5;
    C.INCR = 3;
    C.ITER = 1;
    C.IFIELD = 1;
    C.ICOUP = 1;
    C.NOUTP(4) = 1;
  }
  // Internal forces of an iteration, left by the internal-force step.
  void internal(double node2, double node3, double reaction = 3.0) {
    elements[0].eload = {reaction * scale, node2 * scale};
    elements[1].eload = {0.0, node3 * scale};
  }
  void iterate(double node2, double node3) {
    ++A.C.ITER;
    internal(node2, node3);
  }
};

std::vector<std::string> record(const std::string& iter, const std::string& nchek,
                                const std::string& ratio, const std::string& remax) {
  return {" ---------",
          "0 IITER.=" + iter + "  COD. DE CONVERG.=" + nchek + "    RELAC. DE NORM. RESIDUAL=" + ratio,
          "                         RESIDUO MAXIMO  =" + remax};
}

std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Convergence, RatioRecordsAndOutOfBalanceVectors) {
  Bar m(Family::Solid3D);
  Control& C = m.A.C;
  CONVER(m.A, Family::Solid3D, m.R, m.react);
  EXPECT_NEAR(C.RATIO, 10.0, 1e-13);
  EXPECT_NEAR(C.REMAX, 0.4, 1e-15);
  EXPECT_EQ(C.NCHEK, 1);
  EXPECT_EQ(C.RATMN, C.RATIO);
  EXPECT_EQ(C.ITBST, 1);
  // The reaction at the restrained degree went into element 1's load, so
  // its residual is zero; every ELOAD(., 1) is now TLOAD - internal force.
  EXPECT_EQ(m.elements[0].tload[0], 3.0);
  EXPECT_EQ(m.A.G.TOFOR(1), m.A.G.STFOR(1));
  EXPECT_NEAR(m.elements[0].eload[1], 0.3, 1e-15);
  EXPECT_EQ(m.elements[0].eload[0], 0.0);
  EXPECT_NEAR(m.elements[1].eload[1], 0.4, 1e-15);
  EXPECT_EQ(m.elements[1].eload[0], 0.0);
  EXPECT_EQ(C.LUSAL, 2);
  EXPECT_EQ(C.LULOG, 26);
  EXPECT_EQ(lines_of(m.unit_text(26)), record("  1", "   1", "  0.100000E+02", "  0.400000E+00"));
  EXPECT_EQ(m.unit_text(2), "");

  // Iteration 2 grows the ratio: 999. Iteration 3 converges.
  m.iterate(-0.5, 3.6);
  CONVER(m.A, Family::Solid3D, m.R, m.react);
  EXPECT_EQ(C.NCHEK, 999);
  EXPECT_EQ(C.ITBST, 1);
  m.iterate(-0.01, 3.99);
  CONVER(m.A, Family::Solid3D, m.R, m.react);
  EXPECT_EQ(C.NCHEK, 0);
  EXPECT_NEAR(C.RATIO, 100.0 * std::sqrt(2.0e-4) / 5.0, 1e-12);
  EXPECT_EQ(C.ITBST, 3);
  EXPECT_EQ(lines_of(m.unit_text(26)),
            join({record("  1", "   1", "  0.100000E+02", "  0.400000E+00"),
                  record("  2", " 999", "  0.128062E+02", "  0.500000E+00"),
                  record("  3", "   0", "  0.282843E+00", "  0.100000E-01")}));
  // At convergence: the record on the listing, then the increment line
  // (on the listing too in the 3D solid family).
  EXPECT_EQ(lines_of(m.unit_text(2)),
            join({record("  3", "   0", "  0.282843E+00", "  0.100000E-01"), {"    3    3"}}));
}

// The growth test needs no tolerance: a ratio within it that grew is 999;
// at the first iteration of an increment it is never made.
TEST(Convergence, GrowthTest) {
  Bar m(Family::Solid2D, 1, 10.0);
  Control& C = m.A.C;
  C.TOLER = 20.0;  // above the ratios, below the force norm 5
  C.RATPR = 1.0;  // last ratio of the previous increment
  CONVER(m.A, Family::Solid2D, m.R, m.react);
  EXPECT_EQ(C.NCHEK, 0);
  m.iterate(-0.5, 3.6);
  CONVER(m.A, Family::Solid2D, m.R, m.react);
  EXPECT_EQ(C.NCHEK, 999);
  EXPECT_EQ(C.RATPR, C.RATIO);
}

// Reaching MITER without convergence: the limit line with the best ratio,
// the records of the increment replayed on the listing, then the stop
// through the family stop routine (exit status 1).
TEST(Convergence, IterationLimitStops) {
  Bar m(Family::Solid3D);
  Control& C = m.A.C;
  C.MITER = 2;
  CONVER(m.A, Family::Solid3D, m.R, m.react);
  m.iterate(-0.5, 3.6);
  try {
    CONVER(m.A, Family::Solid3D, m.R, m.react);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  const auto l = lines_of(m.unit_text(2));
  const auto expected = join(
      {{" ---> NO HAY CONVERGENCIA <-- minima norma=   0.100000E+02  iteracion=    1"},
       record("  1", "   1", "  0.100000E+02", "  0.400000E+00"),
       record("  2", " 999", "  0.128062E+02", "  0.500000E+00"),
       test::error_block(" -->       >>>>  DETENIDO en CONVER POR FALTA DE CONVERGENCIA             ",
                         "               0.0000E+00     0.0000E+00")});
  ASSERT_GE(l.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + static_cast<long>(expected.size())), expected);
}

// Without the iteration records the limit shows the failing iteration only.
TEST(Convergence, IterationLimitAtTheFirstIterationWithoutRecords) {
  Bar m(Family::Solid2D);
  m.A.C.MITER = 1;
  m.A.C.NOUTP(4) = 0;
  EXPECT_THROW(CONVER(m.A, Family::Solid2D, m.R, m.react), RunStop);
  const auto l = lines_of(m.unit_text(2));
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0], " ---> NO HAY CONVERGENCIA <-- minima norma=   0.100000E+02  iteracion=    1");
  EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.begin() + 4),
            record("  1", "   1", "  0.100000E+02", "  0.400000E+00"));
  EXPECT_EQ(m.unit_text(8).find(" ---------"), std::string::npos);
}

// External forces not above TOLER: the correction against the total
// displacement (not in beams).
TEST(Convergence, DisplacementMeasure) {
  Bar m(Family::Shell);
  Control& C = m.A.C;
  C.TOLER = 0.1;
  m.internal(-0.3, 3.6, 0.0);
  m.elements[0].tload = {0.0, 0.03};
  m.elements[1].tload = {0.0, 0.04};  // norm 0.05
  const double asdis[] = {0.0, 0.3, -0.4}, tdisp[] = {0.0, 3.0, 4.0};
  for (int d = 1; d <= 3; ++d) {
    m.A.G.ASDIS(d) = asdis[d - 1];
    m.A.G.TDISP(d, 1) = tdisp[d - 1];
  }
  CONVER(m.A, Family::Shell, m.R, m.react);
  EXPECT_NEAR(C.RATIO, 10.0, 1e-13);
  EXPECT_EQ(C.REMAX, 0.4);
}

// No applied force: the residual is measured against the forces at play,
// every element's forces before they cancel at shared nodes, or against the
// forces of the converged start of the increment when those are larger; the
// warning lines stay. Elements 1 and 2 pull node 2 by 2 and -2: the residual
// (0, 0, 0.1) against the stacked norm sqrt(2^2 + 2^2 + 0.1^2) = sqrt(8.01)
// is 3.5333 %, against start forces of 10 it is 1 %. A beam is not accepted
// at its first iteration whatever its residual.
TEST(Convergence, VanishingAppliedForcesMeasureTheForcesAtPlay) {
  struct Case {
    Family f;
    double start, toler, ratio;
    int nchek;
  };
  const double stacked = 100.0 * 0.1 / std::sqrt(8.01);
  const Case cases[] = {
      {Family::Beam3D, 0.0, 1.0, stacked, 1},   {Family::Beam3D, 0.0, 5.0, stacked, 0},
      {Family::Solid3D, 0.0, 1.0, stacked, 1},  {Family::Solid2D, 0.0, 1.0, stacked, 1},
      {Family::Shell, 0.0, 1.0, stacked, 1},    {Family::Beam3D, 10.0, 1.0, 1.0, 0},
      {Family::Solid3D, 10.0, 0.5, 1.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.f));
    Bar m(c.f);
    Control& C = m.A.C;
    C.NOUTP(4) = 0;
    C.TOLER = c.toler;
    C.FCONV[0] = c.start;
    m.elements[0].tload = {0.0, 0.0};
    m.elements[1].tload = {0.0, 0.0};
    m.elements[0].eload = {0.0, 2.0};
    m.elements[1].eload = {-2.0, 0.1};
    m.A.G.ASDIS(2) = 1.0e-20;  // a vanishing correction decides nothing
    m.A.G.TDISP(2, 1) = 1.0;
    CONVER(m.A, c.f, m.R, m.react);
    EXPECT_NEAR(C.RATIO, c.ratio, 1e-12 * c.ratio);
    EXPECT_EQ(C.NCHEK, c.nchek);
    EXPECT_NEAR(C.REMAX, 0.1, 1e-15);
    EXPECT_NE(m.unit_text(2).find("WARNING: TOTAL FORCES EQUAL"), std::string::npos);
    // A converged iteration leaves its own force scale for the next increment.
    if (c.nchek == 0) {
      EXPECT_NEAR(C.FCONV[0], std::sqrt(8.01), 1e-14);
    }
  }
}

// The converged force scale is the larger of the applied forces (norm 5,
// the reaction included) and the forces at play (sqrt(9 + 0.09 + 12.96)),
// kept per field pass with the norm of the displacements.
TEST(Convergence, ConvergedIterationKeepsItsForceScale) {
  Bar m(Family::Solid2D);
  Control& C = m.A.C;
  C.TOLER = 20.0;
  m.A.G.TDISP(3, 1) = 2.0;
  CONVER(m.A, Family::Solid2D, m.R, m.react);
  ASSERT_EQ(C.NCHEK, 0);
  EXPECT_NEAR(C.FCONV[0], 5.0, 1e-14);
  EXPECT_EQ(C.UCONV[0], 2.0);
  EXPECT_EQ(C.FCONV[1], 0.0);
}

// A static model that started the increment under forces and now carries
// none, deformed at least as much, has broken through: carrying nothing is
// its equilibrium. The increment converges on the zero residual, measured
// against its starting forces, and one warning line on the listing and on
// the console says that the model carries no force. Back nearer rest, or in
// a dynamic interval (where elastic and viscous forces may balance element
// by element), the same forces converge without it.
TEST(Convergence, AModelThatCarriesNoForceConvergesWithOneWarning) {
  const std::string warning =
      " WARNING: THE MODEL CARRIES NO FORCE; ITS EQUILIBRIUM IS ACCEPTED (INCREMENT     7)";
  for (Family f : {Family::Solid3D, Family::Solid2D, Family::Shell, Family::Beam3D}) {
    for (int state : {0, 1, 2}) {  // deformed, nearer rest, deformed in a dynamic interval
      const bool deformed = state == 0;
      SCOPED_TRACE(std::to_string(static_cast<int>(f)) + " state " + std::to_string(state));
      Bar m(f);
      Control& C = m.A.C;
      C.NOUTP(4) = 0;
      C.INCR = 7;
      C.FCONV[0] = 5.0;
      C.UCONV[0] = 1.0;
      C.IDINA = state == 2 ? 1 : 0;
      m.internal(0.0, 0.0, 0.0);
      m.elements[1].tload = {0.0, 0.0};
      m.A.G.TDISP(3, 1) = state == 1 ? 0.5 : 40.0;
      CONVER(m.A, f, m.R, m.react);
      EXPECT_EQ(C.NCHEK, 0);
      EXPECT_EQ(C.RATIO, 0.0);
      const std::vector<std::string> listing = lines_of(m.unit_text(2));
      const auto lines = std::count(listing.begin(), listing.end(), warning);
      EXPECT_EQ(lines, deformed ? 1 : 0);
      EXPECT_EQ(m.console_text().find(warning.substr(1)) != std::string::npos, deformed);  // past its line control
      // It carries nothing into the next increment: no warning there.
      EXPECT_EQ(C.FCONV[0], 0.0);
    }
  }
}

struct WarningCase {
  Family f;
  int IFIELD, ICOUP;
  const char* warning;  // empty: only the closing stars
};

class ZeroForceWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ZeroForceWarning, ByFamilyAndField) {
  const WarningCase c = GetParam();
  Bar m(c.f);
  m.A.C.IFIELD = c.IFIELD;
  m.A.C.ICOUP = c.ICOUP;
  m.A.C.NOUTP(4) = 0;
  m.internal(0.0, 0.0, 0.0);
  m.elements[1].tload = {0.0, 0.0};  // no force, no displacement
  m.A.C.TOLER = 1.0;
  CONVER(m.A, c.f, m.R, m.react);
  const auto l = lines_of(m.unit_text(2));
  const std::string w = c.warning;
  if (w.empty()) {
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[2], "     " + fx::rep("* ", 34));
    EXPECT_EQ(l[3], " ---------");
  } else {
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[5], "                         " + w);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZeroForceWarning,
    ::testing::Values(WarningCase{Family::Solid2D, 1, 1, "WARNING: TOTAL FORCES EQUAL            CERO :"},
                      WarningCase{Family::Solid2D, 2, 2, ""},
                      WarningCase{Family::Solid3D, 2, 2, "WARNING: TOTAL FORCES EQUAL            CERO :"},
                      WarningCase{Family::Solid3D, 1, 2, ""},
                      WarningCase{Family::Shell, 1, 1, "WARNING: TOTAL FORCES EQUAL CERO :"},
                      WarningCase{Family::Beam3D, 2, 2, "WARNING: TOTAL FORCES EQUAL            CERO :"}));

struct UnitCase {
  Family f;
  int ntype, large;
  int lusal, lulog, line;  // after the test; line: the unit of the increment line
};

class ConvergenceUnits : public ::testing::TestWithParam<UnitCase> {};

// The records go to the units the family and the last element type choose;
// the choice stays for later writers.
TEST_P(ConvergenceUnits, ByFamilyAndType) {
  const UnitCase c = GetParam();
  Bar m(c.f, c.ntype, 10.0);
  Control& C = m.A.C;
  C.LUSAL = 7;
  C.LULOG = 9;
  C.LARGE = c.large;
  C.TOLER = 20.0;
  CONVER(m.A, c.f, m.R, m.react);
  EXPECT_EQ(C.LUSAL, c.lusal);
  EXPECT_EQ(C.LULOG, c.lulog);
  const auto rec = record("  1", "   0", "  0.100000E+02", "  0.400000E+01");
  const std::string line = "    3    1";
  EXPECT_EQ(lines_of(m.unit_text(c.lulog)), rec);
  if (c.line == 0) {
    // The console takes the first character for line control.
    EXPECT_EQ(m.console_text(), line.substr(1) + "\n");
    EXPECT_EQ(lines_of(m.unit_text(c.lusal)), rec);
  } else if (c.line == c.lusal) {
    EXPECT_EQ(lines_of(m.unit_text(c.lusal)), join({rec, {line}}));
  } else {
    EXPECT_EQ(lines_of(m.unit_text(c.line)), std::vector<std::string>{line});
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ConvergenceUnits,
                         ::testing::Values(UnitCase{Family::Solid2D, 4, 0, 2, 8, 24},
                                           UnitCase{Family::Solid2D, 5, 0, 7, 9, 0},
                                           UnitCase{Family::Solid3D, 19, 1, 2, 26, 2},
                                           UnitCase{Family::Solid3D, 20, 0, 29, 31, 32},
                                           UnitCase{Family::Beam3D, 1, 1, 2, 27, 8},
                                           UnitCase{Family::Beam3D, 1, 2, 2, 9, 8},
                                           UnitCase{Family::Beam3D, 40, 0, 7, 9, 0}));

// Shells tell the console; beams also copy the values list-directed to the
// listing.
TEST(Convergence, ShellConsoleAndBeamValuesLine) {
  Bar s(Family::Shell);
  CONVER(s.A, Family::Shell, s.R, s.react);
  // Records as written, less the line-control character ("+" overwrites).
  EXPECT_EQ(s.console_text(),
            "   --- Seeking for Conergence....                 \n"
            "\r   --- Seeking for Conergence.... Done!        \n"
            "   --- Model Has Not converged... 0.10E+02/0.10E+01\n");

  Bar b(Family::Beam3D);
  CONVER(b.A, Family::Beam3D, b.R, b.react);
  const auto l = lines_of(b.unit_text(2));
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], (ListOut() << 1 << 1 << b.A.C.RATIO << b.A.C.REMAX).str());
  EXPECT_EQ(lines_of(b.unit_text(26)), record("  1", "   1", "  0.100000E+02", "  0.400000E+00"));
}

}  // namespace
}  // namespace tavro
