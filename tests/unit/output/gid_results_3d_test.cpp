// GiD results of the 3D solid family: the driver's switches and gate, the
// element axes, the composite component blocks and the line layouts.
#include <gtest/gtest.h>

#include "output/gid_results_3d.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::lines_of;
using test::OutputModel;

// One hexahedron (2 x 2 x 2 points) or one tetrahedron.
struct Brick : OutputModel {
  explicit Brick(bool hexa = true, std::array<double, 3> angles = {0, 0, 0}, int layers = 1)
      : OutputModel(Family::Solid3D, "MEC3D", hexa ? 8 : 4, 1, 2, 2) {
    for (int n = 1; n <= (hexa ? 8 : 4); ++n) coord(n, test::kUnitCube[n - 1]);
    if (hexa)
      element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8}, angles);
    else
      element(1, 6, 1, {1, 2, 4, 3}, angles);
    if (layers == 2) {
      A.M.NULAY(1) = 2;
      A.M.NUCOMF(1, 2) = 2;
      A.M.LCPRO(1, 2, 1) = 1, A.M.LCPRO(1, 2, 2) = 2;
      A.M.TYLAY(1, 2) = "P";
    }
    finish();
  }
  // The lines of the results file after a stress block of state 1.
  std::vector<std::string> stress_block() {
    A.C.IPOST3D(2) = 1;
    POSPRO_V3D(A, 1);
    return lines_of(text("case.post.res"));
  }
  int count(const std::string& what) {
    int n = 0;
    for (const std::string& l : lines_of(text("case.post.res"))) n += l.find(what) != std::string::npos;
    return n;
  }
};

TEST(GidResults3D, SwitchesAndGate) {
  struct Case {
    std::array<int, 4> post;
    int flag1, flag15, IDINA;
    double mark;
    int results;
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, 0, 0, 0, 0.0, 1}, {{2, 0, 0, 0}, 0, 0, 0, 0.0, 0}, {{0, 1, 0, 0}, 0, 0, 0, 0.0, 1},
      {{0, 0, 3, 1}, 0, 0, 0, 0.0, 2}, {{0, 0, 0, 0}, 0, 1, 0, 0.0, 0}, {{0, 0, 0, 0}, 1, 0, 0, 0.0, 1},
      {{1, 1, 1, 1}, 1, 0, 1, 0.0, 0}, {{1, 1, 1, 1}, 1, 0, 1, 1.0, 5},
  };
  for (const Case& c : cases) {
    Brick m;
    Control& C = m.A.C;
    for (int i = 1; i <= 4; ++i) C.IPOST3D(i) = c.post[static_cast<std::size_t>(i - 1)];
    C.IIFLAG(1) = c.flag1;
    C.IIFLAG(15) = c.flag15;
    C.IDINA = c.IDINA;
    C.INCR = 2;
    m.A.H.FLEC(2, 3) = c.mark;
    POSPRO_V3D(m.A, 1);
    EXPECT_EQ(m.count("Result "), c.results) << c.post[0] << c.post[1] << c.post[2] << c.post[3];
  }
}

// The layout of a stress block of a hexahedron: the name field of 60
// columns, the set, GiD's component order, the element number on the first
// of its eight lines.
TEST(GidResults3D, StressBlockLayout) {
  Brick m;
  Control& C = m.A.C;
  m.point_values(PointRecord::Results, 1, 1, 1, 1, 0, 1, {11, 22, 12, 33, 13, 23});
  C.gid_step = 2.0;
  const std::vector<std::string> l = m.stress_block();
  ASSERT_EQ(l.size(), 3u + 8u + 1u);
  EXPECT_EQ(l[0],
            "Result \"STRESSES//COMPOSITE\" \"MECHANICAL\"                               2.000000 Matrix "
            "OnGaussPoints \"HEXA-G8\"   ");
  EXPECT_EQ(l[1], "ComponentNames \"Sxx\" \"Syy\" \"Szz\" \"Sxy\" \"Syz\" \"Sxz\"");
  EXPECT_EQ(l[2], " Values");
  EXPECT_EQ(l[3],
            "    1    0.110000000000000E+02    0.220000000000000E+02    0.330000000000000E+02"
            "    0.120000000000000E+02    0.230000000000000E+02    0.130000000000000E+02");
  for (int p = 4; p <= 10; ++p) EXPECT_EQ(l[static_cast<std::size_t>(p)].substr(0, 5), "     ");
  EXPECT_EQ(l[11], " End Values");
}

// A row with a value that needs three exponent digits takes the fields
// one by one (that value drops the letter E) and zeros of either sign print
// as zero; the next point's row of ordinary values keeps the E25.15 layout.
TEST(GidResults3D, RowsWithAThreeDigitExponent) {
  Brick m;
  m.point_values(PointRecord::Results, 1, 1, 1, 1, 0, 1, {1.0, 2.0e-130, -3.0, 0.0, -0.0, 5.0});
  m.point_values(PointRecord::Results, 1, 1, 2, 1, 0, 1, {-0.25, 1.0e-99, 0.0, 7.0e97, 0.0, 0.0});
  const std::vector<std::string> l = m.stress_block();
  ASSERT_EQ(l.size(), 3u + 8u + 1u);
  // GiD's order xx, yy, zz, xy, yz, xz of the stored 11, 22, 12, 33, 13, 23.
  EXPECT_EQ(l[3],
            "    1    0.100000000000000E+01    2.00000000000000E-130    0.000000000000000E+00"
            "   -0.300000000000000E+01    0.500000000000000E+01    0.000000000000000E+00");
  EXPECT_EQ(l[4],
            "        -0.250000000000000E+00    0.100000000000000E-98    0.700000000000000E+98"
            "    0.000000000000000E+00    0.000000000000000E+00    0.000000000000000E+00");
}

// IPOST3D(2) = 2 turns the whole point's stress into the element axes; the
// component blocks keep the stored values. With the angles (90, 0, 0) the
// element's first axis is the global y axis and its second the negative x
// axis, so sxx' = syy, syy' = sxx, sxy' = -sxy, syz' = -sxz, sxz' = syz.
TEST(GidResults3D, ElementAxes) {
  for (int axes : {1, 2}) {
    Brick m(true, {90, 0, 0});
    Control& C = m.A.C;
    for (int slot = 0; slot <= 2; ++slot)
      m.point_values(PointRecord::Results, 1, 1, 1, 1, slot, 1, {1, 2, 0.5, 3, 0.25, 0.75});
    C.IPOST3D(2) = axes;
    C.NOUTP(3) = 1;
    POSPRO_V3D(m.A, 1);
    const std::vector<std::string> l = lines_of(m.text("case.post.res"));
    ASSERT_EQ(l.size(), 3u * 12u);
    auto values = [&l](std::size_t i) {
      std::vector<double> v;
      for (int k = 0; k < 6; ++k) v.push_back(std::stod(l[i].substr(5 + 25 * k, 25)));
      return v;
    };
    const std::vector<double> stored{1, 2, 3, 0.5, 0.75, 0.25};  // xx yy zz xy yz xz
    const std::vector<double> turned{2, 1, 3, -0.5, -0.25, 0.75};
    const std::vector<double> whole = values(3);
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(whole[k], axes == 2 ? turned[k] : stored[k], 1e-12) << axes << " " << k;
    EXPECT_EQ(values(15), stored);  // first component block
    EXPECT_NE(l[12].find("STRESSES//COMPOSITE01//LAYER01//SIMPLE MAT.01"), std::string::npos);
  }
}

// Composite blocks in the order of layers and components; labels of two
// characters.
TEST(GidResults3D, ComponentBlockNames) {
  Brick m(false, {0, 0, 0}, 2);
  Control& C = m.A.C;
  C.IPOST3D(3) = 1;
  C.IIFLAG(2) = 1;
  C.NOUTP(3) = 1;
  POSPRO_V3D(m.A, 1);
  std::vector<std::string> results;
  for (const std::string& l : lines_of(m.text("case.post.res")))
    if (l.rfind("Result", 0) == 0) results.push_back(l);
  ASSERT_EQ(results.size(), 10u);
  // Name fields of 70 columns, then one blank and the step in F12.6.
  EXPECT_EQ(results[0].substr(0, 90),
            "Result \"STRAINS//TOTAL//COMPOSITE\" \"MECHANICAL\"" + std::string(30, ' ') + "     0.000000");
  EXPECT_NE(results[2].find("\"STRAINS//TOTAL//COMPOSITE01//LAYER01//SIMPLE MAT.02\" \"MECHANICAL\"    "),
            std::string::npos);
  EXPECT_NE(results[3].find("LAYER02//SIMPLE MAT.01\""), std::string::npos);
  EXPECT_NE(results[4].find("LAYER02//SIMPLE MAT.02\""), std::string::npos);
  EXPECT_EQ(results[5].substr(0, 90),
            "Result \"INT.VAR.//COMPOSITE//ANGFI\" \"MECHANICAL\"" + std::string(29, ' ') + "     0.000000");
  EXPECT_EQ(results[9], "Result \"INT.VAR.//COMPOSITE01//LAYER02//SIMPLE MAT.02//ANGFI\" \"MECHANICAL\"" +
                            std::string(8, ' ') + "0.000000 Scalar OnGaussPoints \"TETRA-G1\"  ");
  EXPECT_EQ(m.count(" ComponentNames \"ANGFI\""), 5);
  EXPECT_EQ(two_digits(0), "00");
  EXPECT_EQ(two_digits(9), "09");
  EXPECT_EQ(two_digits(10), "10");
  EXPECT_EQ(two_digits(100), "**");
}

// An internal-variable block writes word IVAR of each point's record of
// the slot: the whole point's values in the first block, a component's in
// its own; the neighbouring words of the record do not leak in.
TEST(GidResults3D, InternalVariableValuesOfEachSlot) {
  Brick m(false, {0, 0, 0}, 2);
  Control& C = m.A.C;
  C.IIFLAG(3) = 1;  // ANGSI, the third variable
  C.NOUTP(3) = 1;
  m.point_values(PointRecord::Variables, 1, 1, 1, 1, 0, 1, {-1.0, 7.0, 0.125, 9.0});
  m.point_values(PointRecord::Variables, 1, 1, 1, 1, m.A.M.LOCMA(1, 2, 2), 1, {5.0, 6.0, -2.5e-7});
  POSPRO_V3D(m.A, 1);
  std::vector<std::string> data;
  for (const std::string& l : lines_of(m.text("case.post.res")))
    if (l.rfind("    1", 0) == 0) data.push_back(l);
  ASSERT_EQ(data.size(), 5u);  // the whole point and four components
  EXPECT_EQ(data[0], "    1    0.125000000000000E+00");
  EXPECT_EQ(data[1], "    1    0.000000000000000E+00");
  EXPECT_EQ(data[4], "    1   -0.250000000000000E-06");
}

}  // namespace
}  // namespace tavro
