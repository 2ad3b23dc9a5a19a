// Listing of results of the 3D and 2D solid families: output levels, gate,
// sections, component rows and the point coordinates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "output/listing.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::lines_of;
using test::OutputModel;

// One hexahedron 2 x 2 x 2; composite of `layers` layers (2 components in
// layer 1, 1 in layer 2 when there are two).
struct Hexa : OutputModel {
  explicit Hexa(int layers = 1) : OutputModel(Family::Solid3D, "MEC3D", 8, 1, 3, 2) {
    for (int n = 1; n <= 8; ++n) coord(n, test::kUnitCube[n - 1]);
    element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    if (layers == 2) {
      A.M.NULAY(1) = 2;
      A.M.NUCOMF(1, 2) = 1;
      A.M.LCPRO(1, 2, 1) = 3;
      A.M.TYLAY(1, 2) = "P";
    }
    finish();
    A.C.FACTO = 0.75;
    for (int k = 1; k <= A.C.NTOTV; ++k)
      for (int col = 1; col <= 3; ++col) A.G.TDISP(k, col) = col * 0.001 * k;
  }
  std::vector<std::string> listing() { return lines_of(text("case.mec.sal")); }
};

const char* const kTitle[] = {"           RESULTADOS EN LA SALIDA =   0.75000",
                              "           ***********************************", ""};

TEST(Listing3D, LevelsBySwitchesAndIteration) {
  struct Case {
    int first, later, ITER, NCHEK;
    std::size_t lines;
  };
  // title 3; displacements 2 + 8; reactions 2; three tables 3 x (2 + 1 + 8)
  const Case cases[] = {
      {0, 0, 1, 0, 3},        {1, 3, 1, 1, 13},       {1, 3, 2, 1, 13 + 2 + 33},
      {1, 3, 1, 0, 48},       {2, 0, 1, 1, 15},       {-1, 0, 1, 1, 3},
  };
  for (const Case& c : cases) {
    Hexa m;
    Control& C = m.A.C;
    C.NOUTP(1) = c.first, C.NOUTP(2) = c.later;
    C.ITER = c.ITER, C.NCHEK = c.NCHEK;
    OUTPUT_V3D(m.A, 1);
    const std::vector<std::string> l = m.listing();
    EXPECT_EQ(l.size(), c.lines) << c.first << c.later << c.ITER << c.NCHEK;
    for (int k = 0; k < 3 && k < static_cast<int>(l.size()); ++k) EXPECT_EQ(l[static_cast<std::size_t>(k)], kTitle[k]);
  }
}

TEST(Listing3D, GateOfTimedIntervals) {
  Hexa m;
  m.A.C.TCYCL = 1.0;
  m.A.C.INCR = 4;
  m.A.C.NCURV = 1;  // no curve file either
  OUTPUT_V3D(m.A, 1);
  EXPECT_EQ(m.text("case.mec.sal"), "");
  m.A.H.FLEC(4, 3) = 1.0;
  m.A.C.NCURV = 0;
  OUTPUT_V3D(m.A, 1);
  EXPECT_EQ(m.listing().size(), 3u);
}

TEST(Listing3D, NodeSections) {
  Hexa m;
  Control& C = m.A.C;
  C.NOUTP(1) = 2;
  C.NCHEK = 1;
  C.IDINA = 1;
  C.NVFIX = 1;
  m.A.B.NOFIX.allocate(1);
  m.A.B.TREACM.allocate(1, 3);
  m.A.B.NOFIX(1) = 3;
  m.A.B.TREACM(1, 1) = -1.5, m.A.B.TREACM(1, 2) = 0.0, m.A.B.TREACM(1, 3) = 2.0e5;
  OUTPUT_V3D(m.A, 1);
  const std::vector<std::string> l = m.listing();
  ASSERT_EQ(l.size(), 3u + 10u + 10u + 3u);
  EXPECT_EQ(l[3], "0     DISPLACEMENTS");
  EXPECT_EQ(l[4], "0      NODO      X-DESP.       Y-DESP.       Z-DESP.");
  EXPECT_EQ(l[6], "         2  0.400000E-02  0.500000E-02  0.600000E-02");
  EXPECT_EQ(l[13], "0     VELOCIDAD Y ACELERACION");
  EXPECT_EQ(l[14], "0    NODO     X-VELO        Y-VELO        Z-VELO        X-ACEL        Y-ACEL        Z-ACEL");
  EXPECT_EQ(l[15], "      1       0.200000E-02  0.400000E-02  0.600000E-02  0.300000E-02  0.600000E-02  0.900000E-02");
  EXPECT_EQ(l[23], "0     REACTIONS");
  EXPECT_EQ(l[24], "0      NODO     X-REAC.       Y-REAC.       Z-REAC.");
  EXPECT_EQ(l[25], "         3   -0.150000E+01  0.000000E+00  0.200000E+06");
}

// Point tables: the column lines, the rows of the whole point and of every
// component with the same point number, the principal values and the last
// columns (equivalent plastic strain; sums of all six components).
TEST(Listing3D, PointTablesWithComponents) {
  Hexa m(2);
  Control& C = m.A.C;
  C.NOUTP(1) = 3;
  C.NOUTP(3) = 1;
  C.NCHEK = 1;
  // Point (1, 1, 2), the second of the element: stresses, strains, plastic
  // strains and the equivalent plastic strain.
  for (int slot = 0; slot <= 3; ++slot)
    m.point_values(PointRecord::Results, 1, 1, 1, 2, slot, 1,
                   {10.0 + slot, 20, 0, 30, 0, 0, 1e-3, 2e-3, 4e-3, 3e-3, 5e-3, 6e-3, 1, -1, 0.5, 0, 0, 0, 0.125});
  OUTPUT_V3D(m.A, 1);
  const std::vector<std::string> l = m.listing();
  // title 3, displacements 10, reactions 2, then per table 2 + 1 + 8 x 4 rows.
  ASSERT_EQ(l.size(), 15u + 3u * 35u);
  EXPECT_EQ(l[15], std::string(80, '.'));
  EXPECT_EQ(l[16],
            "0 G.P.         XX-STRESS     YY-STRESS     XY-STRESS     ZZ-STRESS     XZ-STRESS     YZ-STRESS"
            "       P.S. 1        P.S. 2        P.S. 3E.P.S.");
  EXPECT_EQ(l[17], "0     ------> ELEMENT NO. =    1");
  const std::string second[4] = {l[22], l[23], l[24], l[25]};
  const char* heads[4] = {"    2  0  0  ", "    2  0  1  ", "    2  0  2  ", "    2  0  3  "};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(second[k].substr(0, 13), heads[k]);
  EXPECT_EQ(l[22].substr(13),
            "  0.100000E+02  0.200000E+02  0.000000E+00  0.300000E+02  0.000000E+00  0.000000E+00"
            "  0.300000E+02  0.200000E+02  0.100000E+02  0.125000E+00");
  EXPECT_EQ(l[51],
            "0 G.P.         XX-STRAIN     YY-STRAIN     XY-STRAIN     ZZ-STRAIN     XZ-STRAIN     YZ-STRAIN"
            "       P.S. 1        P.S. 2        P.S. 3        DEFvol.");
  EXPECT_EQ(l[57].substr(13 + 9 * 14), "  0.210000E-01");  // 1 + 2 + 4 + 3 + 5 + 6 thousandths
  EXPECT_EQ(l[86],
            "0 G.P.      XX-STRAIP     YY-STRAIP     XY-STRAIP     ZZ-STRAIP     XZ-STRAIP     YZ-STRAIP"
            "       P.S. 1        P.S. 2        P.S. 3        DEFvolP.");
  EXPECT_EQ(l[92].substr(13 + 9 * 14), "  0.500000E+00");
}

// A plane model of one quadrilateral (2 x 2 points).
struct Plane : OutputModel {
  explicit Plane(int ntype, const char* word = "MEC2D") : OutputModel(Family::Solid2D, word, 4, 1, 2, 2) {
    for (int n = 1; n <= 4; ++n) coord(n, {2.0 * test::kUnitCube[n - 1][0], test::kUnitCube[n - 1][1]});
    element(1, ntype, 2, {1, 2, 3, 4});
    finish();
    A.C.FACTO = 0.75;
  }
};

TEST(Listing2D, AxisymmetricHeadersAndRows) {
  Plane m(5);
  Control& C = m.A.C;
  C.NOUTP(1) = 3;
  C.NCHEK = 1;
  C.IDINA = 1;
  m.point_values(PointRecord::Results, 1, 2, 1, 1, 0, 1, {0, 100, 0, 7, 0.1, 0.2, 0, 0.3, 1, 2, 3, 4, 0.5});
  OUTPUT_V2D(m.A, 1);
  const std::vector<std::string> l = lines_of(m.text("case.mec.sal"));
  EXPECT_EQ(l[0], " CODE2   :");
  EXPECT_EQ(l[1], kTitle[0]);
  EXPECT_EQ(l[4], "0     DISPLACEMENTS");
  EXPECT_EQ(l[5], "0      NODO      R-DESP.       Z-DESP.");
  EXPECT_EQ(l[10], "0     VELOCIDAD Y ACELERACION");
  EXPECT_EQ(l[11], "0    NODO     R-VELO        Z-VELO        Z-ACEL        Z-ACEL");
  EXPECT_EQ(l[16], "0     REACTIONS");
  EXPECT_EQ(l[17], "0      NODO      R-REAC.       Z-REAC.");
  EXPECT_EQ(l[18], " CODE3   :");
  EXPECT_EQ(l[20], "0 G.P.      RR-STRESS     ZZ-STRESS     RZ-STRESS     TT-STRESS      MAX P.S.      MIN P.S."
                   "    ANGLE        E.P.S.");
  // Point (2, 1) is the third of the element: row with NCOMP = NUCOM = 2.
  EXPECT_EQ(l[24], "    3  2  0    0.000000E+00  0.100000E+03  0.000000E+00  0.700000E+01  0.100000E+03"
                   "  0.000000E+00  0.900000E+02  0.500000E+00");
  EXPECT_EQ(l[27], "0 G.P.      RR-STRAIN     ZZ-STRAIN     RZ-STRAIN     TT-STRAIN      MAX P.S.      MIN P.S."
                   "   ANGLE        DEFvol.");
  EXPECT_EQ(l[31].substr(0, 13), "    3  0  0  ");
  EXPECT_EQ(l[31].substr(13 + 7 * 14), "  0.600000E+00");
  EXPECT_EQ(l[33], std::string(80, '.'));
  EXPECT_EQ(l[34], "0 G.P.      XX-STRAIP     YY-STRAIP     XY-STRAIP     ZZ-STRAIP      MAX P.S.      MIN P.S."
                   "   ANGLE        DEFvolP.");
  EXPECT_EQ(l[35], std::string(80, ','));
  EXPECT_EQ(l[36], "0 G.P.      RR-STRAIP     ZZ-STRAIP     RZ-STRAIP     TT-STRAIP      MAX P.S.      MIN P.S."
                   "   ANGLE        DEFvolP.");
  EXPECT_EQ(l.size(), 42u);
}

// With NOUTP(3) set the stress and plastic tables add the component rows;
// the strain table does not.
TEST(Listing2D, ComponentRows) {
  Plane m(4);
  m.A.C.NOUTP(1) = 3;
  m.A.C.NOUTP(3) = 1;
  m.A.C.NCHEK = 1;
  OUTPUT_V2D(m.A, 1);
  const std::vector<std::string> l = lines_of(m.text("case.mec.sal"));
  // " CODE2", title, displacements 2 + 4, reactions 2, " CODE3", three tables
  // of 2 + 1 lines and 4 points: 3 rows each (stresses, plastic), 1 (strains).
  EXPECT_EQ(l.size(), 4u + 6u + 2u + 1u + 3u * 3u + 12u + 4u + 12u);
  EXPECT_EQ(l[16].substr(0, 13), "    1  2  0  ");
  EXPECT_EQ(l[17].substr(0, 13), "    1  2  1  ");
  EXPECT_EQ(l[18].substr(0, 13), "    1  2  2  ");
  EXPECT_EQ(l[31].substr(0, 13), "    1  2  0  ");  // strain table: NCOMP printed, whole point only
  EXPECT_EQ(l[32].substr(0, 13), "    2  2  0  ");
}

// The scalar-field element loaded last: the listing goes to unit 29 without
// headers and without reaction rows.
TEST(Listing2D, FieldElementListsToUnit29) {
  Plane m(30, "ACOP2D");
  m.A.C.NOUTP(1) = 2;
  m.A.C.NCHEK = 1;
  m.A.C.NVFIX = 1;
  m.A.B.NOFIX.allocate(1);
  m.A.B.TREACM.allocate(1, 3);
  m.A.B.NOFIX(1) = 1;
  OUTPUT_V2D(m.A, 1);
  EXPECT_EQ(m.text("case.mec.sal"), "");
  const std::vector<std::string> l = lines_of(m.text("fort.29"));
  ASSERT_EQ(l.size(), 4u + 4u + 1u);
  EXPECT_EQ(l[0], " CODE2   :");
  EXPECT_EQ(l[4].substr(0, 10), "         1");
  EXPECT_EQ(l[8], "0     REACTIONS");
}

// Coordinates of integration points: the centre of the cube; the points of
// a 2 x 2 rule on a 2 x 1 rectangle.
TEST(PointCoordinates, SolidAndPlane) {
  Hexa m;
  std::array<double, 3> g{};
  GAUSPC_V3D(m.A, 0.0, 0.0, 0.0, Vec(g));
  for (double x : g) EXPECT_NEAR(x, 0.5, 1e-15);
  GAUSPC_V3D(m.A, -1.0, 1.0, 1.0, Vec(g));  // S along the second natural direction
  EXPECT_NEAR(g[0], 1.0, 1e-15);
  EXPECT_NEAR(g[1], 0.0, 1e-15);
  EXPECT_NEAR(g[2], 1.0, 1e-15);

  Plane p(4);
  GAUSPOST_V2D(p.A);
  const std::vector<std::string> l = lines_of(p.text("fort.28"));
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "PUNTOS DE GAUSS       0       4       0       0       0");
  const double a = 1.0 - 1.0 / std::sqrt(3.0), b = 1.0 + 1.0 / std::sqrt(3.0);
  // Point (I, J) at S = POSGP(I) along the first and T = POSGP(J) along the
  // second natural direction of the rectangle [0, 2] x [0, 1].
  const double want[4][2] = {{a, a / 2}, {a, b / 2}, {b, a / 2}, {b, b / 2}};
  for (int k = 0; k < 4; ++k) {
    const std::string& line = l[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ(std::stoi(line.substr(0, 5)), k + 1);
    EXPECT_NEAR(std::stod(line.substr(5, 15)), want[k][0], 5e-8);
    EXPECT_NEAR(std::stod(line.substr(20, 15)), want[k][1], 5e-8);
  }
}

}  // namespace
}  // namespace tavro
