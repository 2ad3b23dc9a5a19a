// Section results of a beam section output point: cell values averaged at
// the vertices, a vertex of no cell written as 0, the block heads.
#include <gtest/gtest.h>

#include <string>

#include "beam_model.h"
#include "output/beam_gid_mesh.h"
#include "output/beam_gid_results.h"
#include "output/curves.h"

namespace tavro {
namespace {

// Two cells of one section sharing vertices 3 and 4; vertex 7 belongs to
// none. Cell c holds STRES entries 1, 4, 5 = 10 c, 20 c, 30 c and internal
// variable 11 = c.
TEST(BeamGidResults, SectionPointAveragesAtTheVertices) {
  test::BeamRow m(1, 2.0, test::identity_triad(), 1, 1, 0, 1, 2);
  Analysis& A = m.A;
  BeamData& B = A.BM;
  A.C.IFEMV = 1, A.C.IDINA = 0, A.C.INCR = 1, A.C.NSTR1 = 6, A.C.gid_step = 1.0;
  A.H.FLEC.allocate(5000, 3);
  B.NTRAP.allocate(1), B.NVERT.allocate(1), B.LVERT.allocate(1, 2, 4);
  B.NTRAP(1) = 2, B.NVERT(1) = 7;
  const int cells[2][4] = {{1, 2, 3, 4}, {4, 3, 5, 6}};
  for (int c = 1; c <= 2; ++c)
    for (int j = 1; j <= 4; ++j) B.LVERT(1, c, j) = cells[c - 1][j - 1];
  B.IPSEC = 1, B.NPSEC = 1;
  B.SECELE.allocate(1), B.SECGAU.allocate(1), B.SECMAT.allocate(1);
  B.VARTEN.allocate(1, 6), B.VARINT.allocate(1, 12);
  B.SECELE(1) = 1, B.SECGAU(1) = 1, B.SECMAT(1) = 1;
  B.VARTEN(1, 1) = 1, B.VARINT(1, 11) = 1;
  for (int c = 1; c <= 2; ++c) {
    B.VB3.fill(0.0), B.VB2.fill(0.0);
    B.VB3(1) = 10.0 * c, B.VB3(4) = 20.0 * c, B.VB3(5) = 30.0 * c;
    B.VB2(11) = c;
    BASE3_B3D(A, 1, 1, c, 1, 1, 1);
    BASE2_B3D(A, 1, 1, c, 1, 1, 1);
  }
  const std::string file = m.dir.file("s.post.res");
  A.U.open(section_results_unit(1), file);
  POSPRO_B3D(A, 1);
  A.U.close(section_results_unit(1));
  const std::string s = test::read_file(file);
  const std::string expected =
      " Result \"STRES\" \"SECTION\"    1.00000 Vector OnNodes\n"
      "ComponentNames \"STRES-XX\" \"STRES-XY\" \"STRES-XZ\"\n"
      " Values\n"
      "    1   10.00000000   20.00000000   30.00000000\n"
      "    2   10.00000000   20.00000000   30.00000000\n"
      "    3   15.00000000   30.00000000   45.00000000\n"
      "    4   15.00000000   30.00000000   45.00000000\n"
      "    5   20.00000000   40.00000000   60.00000000\n"
      "    6   20.00000000   40.00000000   60.00000000\n"
      "    7    0.00000000    0.00000000    0.00000000\n"
      " End Values\n"
      " Result \"ST   \" \"SECTION\"    1.00000 Scalar OnNodes\n"
      "ComponentNames    \"ST   \"\n"
      " Values\n"
      "    1    1.00000000\n"
      "    2    1.00000000\n"
      "    3    1.50000000\n"
      "    4    1.50000000\n"
      "    5    2.00000000\n"
      "    6    2.00000000\n"
      "    7    0.00000000\n"
      " End Values\n";
  EXPECT_EQ(s, expected);
}

// Curve files and section-point files are held on distinct units, the 16th
// curve and beyond included (the section files stay open for the run).
TEST(CurveUnits, NeverMeetTheSectionPointFiles) {
  for (int c = 1; c <= 650; ++c)
    for (int k = 1; k <= 100; ++k) {
      EXPECT_NE(curve_unit(c), section_mesh_unit(k)) << c << " " << k;
      EXPECT_NE(curve_unit(c), section_results_unit(k)) << c << " " << k;
    }
  EXPECT_EQ(curve_unit(1), 36);
  EXPECT_EQ(curve_unit(15), 50);
}

}  // namespace
}  // namespace tavro
