// Band-width bookkeeping: the three widths with the elements that attain
// them, the solver-information block, and the three stops.
#include <gtest/gtest.h>

#include "../base/text_lines.h"
#include "core/stop.h"
#include "mini_mesh.h"
#include "solution/band_width.h"
#include "solution/equation_numbering.h"

namespace tavro {
namespace {

using test::element;
using test::lines_of;
using test::MiniMesh;

// Five nodes with one degree of freedom on a chain closed by element 5.
// Input numbers of the internal nodes 1..5: 5, 3, 1, 2, 4. Degree 3 is
// restrained, so the equations are 1, 2, -, 3, 4.
//   element  nodes  index span  input span  equations
//   1        1 2    2           5 3 -> 3    1 2 -> 2
//   2        2 3    2           3 1 -> 3    2   -> 1
//   3        3 4    2           1 2 -> 2    3   -> 1
//   4        4 5    2           2 4 -> 3    3 4 -> 2
//   5        1 3    3           5 1 -> 5    1   -> 1
// NBAND 2 (last attained at element 4), NBREN 3 (5), NBORI 5 (5).
struct Chain : MiniMesh {
  explicit Chain(Family f, int ntype = 1)
      : MiniMesh(f, {1, 1, 1, 1, 1},
                 {element({1, 2}, 1, ntype), element({2, 3}, 1, ntype), element({3, 4}, 1, ntype),
                  element({4, 5}, 1, ntype), element({1, 3}, 1, ntype)}) {
    const int input[] = {5, 3, 1, 2, 4};
    for (int n = 1; n <= 5; ++n) A.M.LPNINV(n) = input[n - 1];
    fix({0, 0, 1, 0, 0});
    PERMUT(A);
    A.C.KSOLV = 4;
    A.C.MBAND = 10;
    A.C.IRENUM = 1;
  }
};

TEST(BandWidth, WidthsAndTheirElements) {
  Chain m(Family::Solid3D);
  CALC_NBA(m.A, Family::Solid3D, m.R);
  const Control& C = m.A.C;
  EXPECT_EQ(C.NBAND, 2);
  EXPECT_EQ(C.NBREN, 3);
  EXPECT_EQ(C.NBORI, 5);
  EXPECT_EQ(C.IELEM, 6);
  EXPECT_EQ(C.LUSAL, 2);
  EXPECT_EQ(lines_of(m.unit_text(2)),
            (std::vector<std::string>{
                "", "", "          SOLVER INFORMATION :", "          ==================", "", "",
                "          ANCHO DE BANDA SIN RENUMERACION:     5  ELEMENTO:         5", "",
                "          ANCHO DE BANDA CON RENUMERACION:     3  ELEMENTO:         5", "",
                "          ANCHO DE BANDA CON RENUMERACION (CON RESTRICCIONES):           2"
                "  ELEMENTO:         4"}));
}

// The 2D block has 5-column element fields and no blanks after the
// constrained label; type codes from 6 on write it to unit 29. Without
// renumbering only the width of the input numbering is shown.
TEST(BandWidth, TwoDimensionalBlockAndUnits) {
  Chain m(Family::Solid2D, 6);
  CALC_NBA(m.A, Family::Solid2D, m.R);
  EXPECT_EQ(m.A.C.LUSAL, 29);
  const auto l = lines_of(m.unit_text(29));
  ASSERT_EQ(l.size(), 11u);
  EXPECT_EQ(l[6], "          ANCHO DE BANDA SIN RENUMERACION:     5  ELEMENTO:     5");
  EXPECT_EQ(l[10], "          ANCHO DE BANDA CON RENUMERACION (CON RESTRICCIONES):    2  ELEMENTO:     4");

  Chain n(Family::Solid3D, 20);
  n.A.C.LUSAL = 29;
  n.A.C.IRENUM = 0;
  CALC_NBA(n.A, Family::Solid3D, n.R);
  EXPECT_EQ(n.A.C.LUSAL, 29);  // 3D types from 20 on keep the unit
  EXPECT_EQ(lines_of(n.unit_text(29)).size(), 7u);
}

TEST(BandWidth, NoFreeDegreeOfFreedom) {
  Chain m(Family::Solid3D);
  m.fix({1, 1, 1, 1, 1});
  PERMUT(m.A);
  CALC_NBA(m.A, Family::Solid3D, m.R);
  EXPECT_EQ(m.A.C.NBAND, 0);
  EXPECT_NE(m.unit_text(2).find("(CON RESTRICCIONES):           0  ELEMENTO:         0"),
            std::string::npos);
}

struct StopCase {
  Family f;
  int KSOLV, MBAND;
  const char* text;  // empty: no stop
  const char* numbers;
};

class BandStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(BandStops, ChecksInOrder) {
  const StopCase c = GetParam();
  Chain m(c.f);
  m.A.C.KSOLV = c.KSOLV;
  m.A.C.MBAND = c.MBAND;
  if (std::string(c.text).empty()) {
    EXPECT_NO_THROW(CALC_NBA(m.A, c.f, m.R));
    return;
  }
  EXPECT_THROW(CALC_NBA(m.A, c.f, m.R), RunStop);
  const std::string listing = m.unit_text(2);
  std::string text_line = std::string(" -->      ") + c.text;
  text_line.resize(74, ' ');
  const auto block = test::error_block(text_line, c.numbers);
  const auto l = lines_of(listing);
  EXPECT_NE(std::search(l.begin(), l.end(), block.begin(), block.end()), l.end()) << listing;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BandStops,
    ::testing::Values(
        // Band LU needs 2 NBAND = 4 columns: 3D and beams compare with MBAND,
        // 2D and shells with 100 MBAND.
        StopCase{Family::Solid3D, 2, 3, ">>>> MAXIMO ANCHO DE BANDA SUPERADO SOLVER ASIMETRICO",
                 "               0.4000E+01     0.3000E+01"},
        StopCase{Family::Beam3D, 2, 3, ">>>> MAXIMO ANCHO DE BANDA SUPERADO SOLVER ASIMETRICO",
                 "               0.4000E+01     0.3000E+01"},
        StopCase{Family::Solid2D, 2, 1, "", ""}, StopCase{Family::Shell, 2, 1, "", ""},
        StopCase{Family::Solid3D, 2, 4, "", ""},
        // Symmetric band solvers (and the beams' full Gauss) need NBAND = 2.
        StopCase{Family::Solid2D, 4, 1, ">>>> MAXIMO ANCHO DE BANDA SUPERADO SOLVER SIMETRICO",
                 "               0.2000E+01     0.1000E+01"},
        StopCase{Family::Beam3D, 10, 1, ">>>> MAXIMO ANCHO DE BANDA SUPERADO SOLVER SIMETRICO",
                 "               0.2000E+01     0.1000E+01"},
        StopCase{Family::Solid3D, 5, 2, "", ""}, StopCase{Family::Solid3D, 3, 1, "", ""}));

// Renumbering that widened the band stops GMRES and the codes above it, never band LU.
TEST(BandWidth, RenumberingThatWidensTheBand) {
  for (int ksolv : {2, 3, 4}) {
    MiniMesh m(Family::Solid3D, {1, 1, 1, 1, 1}, {element({1, 5})});
    m.A.M.LPNINV(5) = 2;
    m.A.M.LPNINV(2) = 5;
    m.fix({0, 0, 0, 0, 0});
    PERMUT(m.A);
    m.A.C.KSOLV = ksolv;
    m.A.C.MBAND = 20;
    m.A.C.IRENUM = 1;
    if (ksolv == 2) {
      CALC_NBA(m.A, Family::Solid3D, m.R);
      EXPECT_EQ(m.A.C.NBREN, 5);
      EXPECT_EQ(m.A.C.NBORI, 2);
      continue;
    }
    EXPECT_THROW(CALC_NBA(m.A, Family::Solid3D, m.R), RunStop);
    EXPECT_NE(m.unit_text(2).find("  >>>> RENUMERACION NO OPTIMIZA ANCHO DE BANDA "), std::string::npos);
  }
}

}  // namespace
}  // namespace tavro
