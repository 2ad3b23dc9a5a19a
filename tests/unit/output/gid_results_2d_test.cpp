// GiD results of the 2D family: the driver's levels and gate, the
// displacement block and its copy, the material-layer table, the point
// traversal, and the blocks byte for byte.
#include <gtest/gtest.h>

#include <cmath>

#include "output/gid_results_2d.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::lines_of;
using test::OutputModel;

// Quadrilaterals (or triangles) side by side, one point each unless asked.
struct Strip : OutputModel {
  Strip(int nelem, int ntype, int ngaus, const char* word = "MEC2D", int nmats = 1, int components = 1,
        bool triangles = false)
      : OutputModel(Family::Solid2D, word, 2 * nelem + 2, nelem, nmats, components) {
    for (int i = 0; i <= nelem; ++i) {
      coord(1 + i, {1.0 * i, 0.0});
      coord(nelem + 2 + i, {1.0 * i, 1.0});
    }
    for (int e = 1; e <= nelem; ++e) {
      if (triangles)
        element(e, ntype, ngaus, {e, e + 1, e + nelem + 1});
      else
        element(e, ntype, ngaus, {e, e + 1, e + nelem + 2, e + nelem + 1});
    }
    finish();
  }
  void stresses(int e, int I, int J, int slot, std::initializer_list<double> s) {
    point_values(PointRecord::Results, e, I, J, 1, slot, 1, s);
  }
  std::string results() { return text("case.post.res"); }
  Array2<int> MATLAY{"MATLAY"};
  void param() { POST_PARAM_V2D(A, MATLAY); }
};

TEST(GidResults2D, StressBlockByteForByte) {
  Strip m(2, 4, 1);
  m.stresses(1, 1, 1, 0, {100.0, -5.0, 2.5, 95.0});
  m.stresses(2, 1, 1, 0, {95.0, 0.0, 0.0, 95.0});
  m.param();
  POST_STRS_V2D(m.A, m.MATLAY, 2.0, 1);
  EXPECT_EQ(m.results(),
            "Result \"STRESSES\" STRESSES-00          2.000000 PlainDeformationMatrix OnGaussPoints \"G1C4\"\n"
            "ComponentNames \"Sxx\" \"Syy\" \"Sxy\" \"Szz\"\n"
            " Values\n"
            "        1      0.100000000000000E+03     -0.500000000000000E+01      0.250000000000000E+01"
            "      0.950000000000000E+02\n"
            "        2      0.950000000000000E+02      0.000000000000000E+00      0.000000000000000E+00"
            "      0.950000000000000E+02\n"
            " End Values\n");
}

TEST(GidResults2D, InternalVariableBlockByteForByte) {
  Strip m(1, 3, 1, "MEC2D", 1, 1, true);
  m.point_values(PointRecord::Variables, 1, 1, 1, 1, 0, 1, {0.001234});
  m.param();
  POST_INTV_V2D(m.A, m.MATLAY, 1.0, 1, 1, variable_name_2d(1));
  EXPECT_EQ(m.results(),
            "Result \"CAPAP\" VARINT-00            1.000000 Scalar OnGaussPoints \"G1T3\"\n"
            "ComponentNames \"CAPAP\"\n"
            " Values\n"
            "        1          0.00123400\n"
            " End Values\n");
}

// Node lines in I9, 4X, E12.6, 4X, E12.6; the node lines and the closing
// line also go to "fort.34"; a field element loaded last gives no node line.
TEST(GidResults2D, DisplacementNodeLines) {
  Strip m(3, 4, 1);  // 8 nodes
  m.A.G.TDISP(13, 1) = 0.001;
  m.A.G.TDISP(14, 1) = 0.0;
  m.A.G.TDISP(1, 1) = -0.5;
  POST_DISP_V2D(m.A, 1.0);
  const std::vector<std::string> l = lines_of(m.results());
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0].substr(0, 37), " Result \"DISPLACEMENTS\" DISPLACEMENTS");
  EXPECT_EQ(l[0].substr(l[0].size() - 15), " Vector Onnodes");
  EXPECT_EQ(l[1], " ComponentNames \"DX\" \"DY\"");
  EXPECT_EQ(l[2], " Values");
  EXPECT_EQ(l[3], "        1    -.500000E+00    0.000000E+00");
  EXPECT_EQ(l[9], "        7    0.100000E-02    0.000000E+00");
  EXPECT_EQ(l[11], " End Values");
  const std::vector<std::string> copy = lines_of(m.text("fort.34"));
  ASSERT_EQ(copy.size(), 9u);
  EXPECT_EQ(copy[6], l[9]);
  EXPECT_EQ(copy[8], " End Values");

  m.A.C.NTYPE = 30;
  POST_DISP_V2D(m.A, 2.0);
  EXPECT_EQ(lines_of(m.results()).size(), 12u + 4u);
  EXPECT_EQ(lines_of(m.text("fort.34")).size(), 10u);
}

// Output levels and the gate of dynamic intervals.
TEST(GidResults2D, DriverLevelsAndGate) {
  struct Case {
    int IFEMV, IDINA;
    double TIREF, mark;
    int blocks;  // Result lines written
  };
  const Case cases[] = {
      {1, 0, 0.0, 0.0, 0},  {2, 0, 0.0, 0.0, 1}, {3, 0, 0.0, 0.0, 2}, {4, 0, 0.0, 0.0, 3},
      {5, 0, 0.0, 0.0, 5},  {6, 0, 0.0, 0.0, 6}, {7, 0, 0.0, 0.0, 7}, {7, 1, 0.0, 0.0, 0},
      {7, 1, 0.0, 1.0, 7},  {7, 0, 2.0, 0.0, 0}, {7, 0, 2.0, 1.0, 7},
  };
  for (const Case& c : cases) {
    Strip m(1, 4, 2);
    Control& C = m.A.C;
    C.IFEMV = c.IFEMV;
    C.IDINA = c.IDINA;
    C.TCYCL = c.TIREF;
    C.INCR = 3;
    m.A.H.FLEC(3, 3) = c.mark;
    C.IIFLAG(17) = 1;  // one internal variable, the last
    POSPRO_V2D(m.A, 1);
    int results = 0;
    for (const std::string& l : lines_of(m.results())) results += l.find("Result ") != std::string::npos;
    EXPECT_EQ(results, c.blocks) << c.IFEMV << " " << c.IDINA << " " << c.TIREF << " " << c.mark;
  }
}

// MATLAY: a material in one layer position gets a block without suffix,
// in two positions a block per layer with the suffix; the composite as a
// whole always has one.
TEST(GidResults2D, MaterialLayerTable) {
  Analysis A;
  Control& C = A.C;
  C.NMATS = 3, C.NMATC = 2, C.MCOMP = 2;
  ModelArrays& M = A.M;
  M.NULAY.allocate(2);
  M.NUCOM.allocate(2);
  M.LCPRO.allocate(2, 2, 3);
  M.NULAY(1) = 1, M.NUCOM(1) = 2;  // composite 1: layer 1 of materials 1 and 3
  M.LCPRO(1, 1, 1) = 1, M.LCPRO(1, 1, 2) = 3;
  M.NULAY(2) = 2, M.NUCOM(2) = 1;  // composite 2: layer 1 material 2, layer 2 material 3
  M.LCPRO(2, 1, 1) = 2, M.LCPRO(2, 2, 1) = 3;
  C.NNODE = 4, C.NGAUL = 2, C.NGAUE = 2;
  Array2<int> MATLAY("MATLAY");
  POST_PARAM_V2D(A, MATLAY);
  const int want[4][2] = {{1, 0}, {1, 0}, {1, 0}, {2, 2}};
  for (int r = 1; r <= 4; ++r)
    for (int l = 1; l <= 2; ++l) EXPECT_EQ(MATLAY(r, l), want[r - 1][l - 1]) << r << " " << l;
  // No set of the table fits: the set is named after the element kind.
  EXPECT_EQ(A.OUT.TYPGAUS, "\"G4C4\"");
}

// With NOUTP(3) set: blocks 00, 01, 02 of a composite of two materials; the
// strain blocks of the components list only serial-parallel composites.
TEST(GidResults2D, ComponentBlocks) {
  for (const char* kind : {"P", "SP"}) {
    Strip m(2, 4, 1, "MEC2D", 2, 2);
    m.A.M.TYCOM(1) = kind;
    m.A.C.NOUTP(3) = 1;
    for (int e = 1; e <= 2; ++e)
      for (int slot = 0; slot <= 2; ++slot) m.stresses(e, 1, 1, slot, {10.0 * e + slot, 0, 0, 0, 1, 2, 3, 4});
    m.param();
    POST_STRS_V2D(m.A, m.MATLAY, 1.0, 1);
    POST_STRA_V2D(m.A, m.MATLAY, 1.0, 1);
    const std::vector<std::string> l = lines_of(m.results());
    const bool sp = std::string(kind) == "SP";
    ASSERT_EQ(l.size(), 3u * 6u + (sp ? 3u * 6u : 6u + 2u * 4u)) << kind;
    EXPECT_NE(l[6].find("STRESSES-01 "), std::string::npos);
    EXPECT_NE(l[9].find("      0.110000000000000E+02"), std::string::npos);  // element 1, slot 1
    EXPECT_NE(l[10].find("      0.210000000000000E+02"), std::string::npos);  // element 2
    EXPECT_NE(l[12].find("STRESSES-02 "), std::string::npos);
    if (!sp) {
      EXPECT_NE(l[24].find("STRAINS-01 "), std::string::npos);
      EXPECT_EQ(l[27], " End Values");
    }
  }
}

// A block whose element type loaded last has no header of its own takes the
// header of the element kind of the mesh; a set name is never NUL bytes.
TEST(GidResults2D, HeaderFromElementKindAndSetName) {
  Strip m(1, 3, 2, "MEC2D", 1, 1, true);  // a triangle with two points records no kind
  m.param();
  m.A.C.NTYPE = 30;
  POST_STRS_V2D(m.A, m.MATLAY, 1.0, 1);
  const std::vector<std::string> l = lines_of(m.results());
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "Result \"STRESSES\" STRESSES-00          1.000000 PlainDeformationMatrix OnGaussPoints \"G2T3\"");
  EXPECT_EQ(l[1], "ComponentNames \"Sxx\" \"Syy\" \"Sxy\" \"Szz\"");
  EXPECT_EQ(l[2], " Values");
  EXPECT_EQ(m.results().find('\0'), std::string::npos);
}

// Principal values under "MEC2D" and the angle in degrees; other problem
// words write the stored values (zeros at the start).
TEST(GidResults2D, PrincipalValues) {
  struct Case {
    const char* word;
    double xx, yy, xy;
    double s1, s2, angle;
  };
  const Case cases[] = {
      {"MEC2D", 100, 0, 0, 100, 0, 0},
      {"MEC2D", 0, 100, 0, 100, 0, 90},
      {"MEC2D", 5, 5, 3, 8, 2, 45},
      {"ACOP2D", 100, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Strip m(1, 4, 1, c.word);
    m.stresses(1, 1, 1, 0, {c.xx, c.yy, c.xy, 0});
    m.param();
    POST_PRINC_V2D(m.A, m.MATLAY, 1.0, 1);
    const std::vector<std::string> l = lines_of(m.results());
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[1], "ComponentNames \"Si_STRESSES\" \"Sii_STRESSES\" \"ANGLE_Si\"");
    EXPECT_EQ(l[6], "ComponentNames \"Ei_STRAINS\" \"Eii_STRAINS\" \"ANGLE_Ei\"");
    EXPECT_EQ(l[3].substr(0, 9), "        1");
    const double s1 = std::stod(l[3].substr(9, 25)), s2 = std::stod(l[3].substr(34, 25)),
                 a = std::stod(l[3].substr(59, 25));
    EXPECT_NEAR(s1, c.s1, 1e-9) << c.word;
    EXPECT_NEAR(s2, c.s2, 1e-9);
    EXPECT_NEAR(a, c.angle, 1e-6);
  }
  // Plane stress: two blanks after ComponentNames in the strain head.
  Strip m(1, 3, 1);
  m.param();
  POST_PRINC_V2D(m.A, m.MATLAY, 1.0, 1);
  EXPECT_EQ(lines_of(m.results())[6], "ComponentNames  \"Ei_STRAINS\" \"Eii_STRAINS\" \"ANGLE_Ei\"");
}

// Under finite strain with KSTRM 2 the "MEC2D" blocks carry the Cauchy
// stress of the point (here a stretch lam along x: F S F^T / det F); other
// problem words the stored values.
TEST(GidResults2D, CauchyStressUnderFiniteStrain) {
  const double lam = 1.5;
  for (const char* word : {"MEC2D", "ACOP2D"}) {
    Strip m(1, 4, 1, word);
    m.A.C.LARGE = 1;
    m.A.C.KSTRM = 2;
    for (int n = 1; n <= 4; ++n) m.A.G.TDISP(2 * n - 1, 1) = (lam - 1) * m.A.M.COORD(n, 1);
    m.stresses(1, 1, 1, 0, {10, 20, 4, 30});
    m.param();
    POST_STRS_V2D(m.A, m.MATLAY, 1.0, 1);
    const std::string line = lines_of(m.results())[3];
    const bool mec = std::string(word) == "MEC2D";
    const double want[4] = {mec ? lam * 10 : 10, mec ? 20 / lam : 20, 4, mec ? 30 / lam : 30};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stod(line.substr(9 + 27 * k, 27)), want[k], 1e-12) << word;
  }
}

// Plastic strains in F18.8, with the names of the type.
TEST(GidResults2D, PlasticStrains) {
  Strip m(1, 5, 1);
  m.point_values(PointRecord::Results, 1, 1, 1, 1, 0, 9, {1.0e9, -4.0e-9, 0.25, -1.0e8});
  m.param();
  POST_PLAS_V2D(m.A, m.MATLAY, 3.0, 1);
  const std::vector<std::string> l = lines_of(m.results());
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "Result \"PLASTIC\" STRAINS-00           3.000000 PlainDeformationMatrix OnGaussPoints \"G1C4\"");
  EXPECT_EQ(l[1], "ComponentNames \"EPxx\" \"EPyy\" \"EPxy\" \"EPzz\"");
  // Values beyond F18.8 take an exponent form of the same width.
  EXPECT_EQ(l[3], "        1   1.00000000000E+09         -0.00000000          0.25000000   -1.0000000000E+08");
}

}  // namespace
}  // namespace tavro
