#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "beam_fixture.h"
#include "layered_section.h"
#include "input/beam/section_file.h"
#include "input/beam/section_geometry.h"
#include "input/model/mixture_values.h"
#include "numeric/block_helpers.h"

namespace tavro {
namespace {

using test::BeamFiles;
using test::line_with;

// A section of ny x nz equal rectangular cells over width x height (y, z),
// vertices numbered row by row, cells counter-clockwise, all of material
// `mat`; `origin` shifts it.
std::string grid_section(int isec, int ny, int nz, double width, double height, int mat = 1,
                         double y0 = 0.0, double z0 = 0.0) {
  std::ostringstream s;
  s.precision(17);
  s << isec << " " << ny * nz << " " << (ny + 1) * (nz + 1) << "\n";
  auto vertex = [&](int i, int j) { return j * (ny + 1) + i + 1; };
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= ny; ++i)
      s << vertex(i, j) << " " << y0 + width * i / ny << " " << z0 + height * j / nz << "\n";
  int c = 0;
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < ny; ++i)
      s << ++c << " " << vertex(i, j) << " " << vertex(i + 1, j) << " " << vertex(i + 1, j + 1)
        << " " << vertex(i, j + 1) << " " << mat << "\n";
  return s.str();
}

std::string header(int nsecc, int ntram, int nverm, int ipsec = 0) {
  std::ostringstream s;
  s << "SECTIONS OF THE TEST\n" << nsecc << " " << ntram << " " << nverm << " 0 " << ipsec << "\n";
  return s.str();
}

// The set-up steps of the sections, in their order.
void section_properties(Analysis& A) {
  SECCIV3D(A);
  GEOCGME(A);
  GEOJOUR(A);
  GEODIST(A);
}

// A cell line of the report: five numbers after 13 blanks each (9X, I5),
// the material after 9 (5X, I5).
std::string cell_line(std::vector<int> numbers, int mat) {
  std::string l;
  for (int n : numbers) l += std::string(13, ' ') + std::to_string(n);
  return l + std::string(9, ' ') + std::to_string(mat);
}

// A section of the given vertices (y, z) and cells (four vertex numbers and
// a material each).
std::string section_of(int isec, const std::vector<std::array<double, 2>>& vertices,
                       const std::vector<std::array<int, 5>>& cells) {
  std::ostringstream s;
  s.precision(17);
  s << isec << " " << cells.size() << " " << vertices.size() << "\n";
  for (std::size_t k = 0; k < vertices.size(); ++k) s << k + 1 << " " << vertices[k][0] << " " << vertices[k][1] << "\n";
  for (std::size_t k = 0; k < cells.size(); ++k) {
    s << k + 1;
    for (int v : cells[k]) s << " " << v;
    s << "\n";
  }
  return s.str();
}

// The I of examples/beam_sections.sec: flanges 2 x 0.2 under and over a web
// 0.2 x 1.6, of material `mat` (modulus E, Poisson ratio 0: G = E / 2).
std::vector<test::Rectangle> i_section(double E) {
  return {{-1.0, 1.0, 0.0, 0.2, E, E / 2}, {-0.1, 0.1, 0.2, 1.8, E, E / 2}, {-1.0, 1.0, 1.8, 2.0, E, E / 2}};
}

TEST(SectionFile, BlocksAndVerticesStoredByNumberEchoedInCardOrder) {
  const std::string sec = header(2, 1, 4, 1) +
                          "2 1 4\n3 1.0 1.0\n1 0.0 0.0\n2 1.0 0.0\n4 0.0 1.0\n1 1 2 3 4 2\n"
                          "1 1 4\n1 0 0\n2 2 0\n3 2 1\n4 0 1\n1 1 2 3 4 1\n"
                          "OUTPUT POINTS\n";
  BeamFiles f(sec, {1.0, 2.0});
  SECCIV3D(f.A);
  const BeamData& B = f.A.BM;
  EXPECT_EQ(f.A.C.NSECC, 2);
  EXPECT_EQ(f.A.C.MTRAP, 1);
  EXPECT_EQ(B.IPSEC, 1);
  EXPECT_EQ(B.CDVER(2, 3, 1), 1.0);
  EXPECT_EQ(B.CDVER(1, 2, 1), 2.0);
  EXPECT_EQ(B.NTPMAT(2, 1), 2);
  EXPECT_EQ(B.LVERT(1, 1, 4), 4);
  // Unit 10 stands at the section output-point block.
  std::string next;
  ASSERT_TRUE(f.A.U.read(kUnitSections, next));
  EXPECT_EQ(next, "OUTPUT POINTS");

  const auto lines = f.report_lines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[2], "               ---- INFORME SECCIONES ----");
  EXPECT_EQ(lines[4].substr(0, 20), "SECTIONS OF THE TEST");
  EXPECT_EQ(lines[8], "NUMERO DE SECCIONES DEL PROBLEMA : ......    2");
  EXPECT_EQ(line_with(lines, "SECCION \xBA"), "");
  EXPECT_EQ(line_with(lines, "SECCION N\xBA : "),
            "SECCION N\xBA :     2     N\xBA CUADRILATEROS :     1     N\xBA VERTICES :     4");
  // Vertices echoed as given: 3 first.
  const std::string first_vertex = std::string(14, ' ') + "3" + std::string(14, ' ') + "1.000000";
  const std::string second_vertex = std::string(14, ' ') + "1" + std::string(14, ' ') + "0.000000";
  const std::string text = f.report();
  EXPECT_LT(text.find(first_vertex), text.find(second_vertex));
  EXPECT_NE(line_with(lines, "MATERIAL,"), "");
  EXPECT_NE(text.find(cell_line({1, 1, 2, 3, 4}, 2)), std::string::npos);
}

struct BadSection {
  const char* what;
  std::string file;
  const char* message;  // start of the diagnostic
  const char* detail;   // its second line
};

const std::string kCell = "1 1 2 3 4 1\n";
const std::string kSquare = "1 0 0\n2 1 0\n3 1 1\n4 0 1\n";

std::vector<BadSection> bad_sections() {
  return {
      {"no sections", header(0, 1, 4), "*** ERROR DE LECTURA: SECCIONES: CABECERA",
       "NUMERO DE SECCIONES 0"},
      {"no vertices", header(1, 1, 2), "*** ERROR DE LECTURA: SECCIONES: CABECERA",
       "NUMERO DE VERTICES 2"},
      {"section number", header(1, 1, 4) + "2 1 4\n" + kSquare + kCell,
       "*** ERROR DE LECTURA: SECCIONES: SECCION", "SECCION 2 FUERA DE 1..1"},
      {"section twice", header(2, 1, 4) + "1 1 4\n" + kSquare + kCell + "1 1 4\n" + kSquare + kCell,
       "*** ERROR DE LECTURA: SECCIONES: SECCION", "SECCION 1 REPETIDO"},
      {"cells above MTRAP", header(1, 1, 4) + "1 2 4\n" + kSquare, "*** ERROR DE LECTURA: SECCIONES: SECCION",
       "NUMERO DE CUADRILATEROS 2 FUERA DE 1..1"},
      {"vertex number", header(1, 1, 4) + "1 1 4\n5 0 0\n" + kSquare,
       "*** ERROR DE LECTURA: SECCIONES: VERTICE", "VERTICE 5 FUERA DE 1..4"},
      {"vertex twice", header(1, 1, 4) + "1 1 4\n1 0 0\n1 1 0\n" + kSquare,
       "*** ERROR DE LECTURA: SECCIONES: VERTICE", "VERTICE 1 REPETIDO"},
      {"vertex not given", header(1, 1, 5) + "1 1 4\n" + kSquare + "1 1 2 3 5 1\n",
       "*** ERROR DE LECTURA: SECCIONES: CUADRILATERO", "VERTICE 5 NO DEFINIDO EN LA SECCION"},
      {"cell number", header(1, 2, 4) + "1 1 4\n" + kSquare + "2 1 2 3 4 1\n",
       "*** ERROR DE LECTURA: SECCIONES: CUADRILATERO", "CUADRILATERO 2 FUERA DE 1..1"},
      {"cell twice", header(1, 2, 4) + "1 2 4\n" + kSquare + kCell + kCell,
       "*** ERROR DE LECTURA: SECCIONES: CUADRILATERO", "CUADRILATERO 1 REPETIDO"},
      {"material 0", header(1, 1, 4) + "1 1 4\n" + kSquare + "1 1 2 3 4 0\n",
       "*** ERROR DE LECTURA: SECCIONES: CUADRILATERO", "MATERIAL 0 FUERA DE 1..1"},
      {"text for a number", header(1, 1, 4) + "1 1 4\n1 A 0\n" + kSquare,
       "*** ERROR DE LECTURA: SECCIONES: VERTICE", "VALOR \"A\" NO ES REAL"},
      {"file ends", header(1, 1, 4) + "1 1 4\n" + kSquare, "*** ERROR DE LECTURA: SECCIONES: CUADRILATERO",
       "FIN DEL ARCHIVO (UNIDAD 10)"},
      // The counts that size the tables must fit the lines left after the
      // header: five lines hold at most five vertices.
      {"vertices the lines can hold", header(1, 1, 5) + "1 1 4\n" + kSquare,
       "*** ERROR DE LECTURA: SECCIONES: CUADRILATERO", "FIN DEL ARCHIVO (UNIDAD 10)"},
      {"more vertices than lines", header(1, 1, 6) + "1 1 4\n" + kSquare,
       "  >>>> DETENIDO EN LA RUTINA INPUT", ""},
      {"more cells than lines", header(1, 6, 4) + "1 1 4\n" + kSquare,
       "  >>>> DETENIDO EN LA RUTINA INPUT", ""},
      {"more sections than lines", header(6, 1, 4) + "1 1 4\n" + kSquare,
       "  >>>> DETENIDO EN LA RUTINA INPUT", ""},
  };
}

TEST(SectionFile, BadNumberStopsWithItsCardsDiagnostic) {
  for (const BadSection& b : bad_sections()) {
    SCOPED_TRACE(b.what);
    BeamFiles f(b.file);
    const RunStop s = test::stop_of([&] { SECCIV3D(f.A); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message.substr(0, std::string(b.message).size()), b.message) << s.message;
    EXPECT_NE(s.detail.find(b.detail), std::string::npos) << s.detail;
  }
}

// A cell's material above NMATC: the three listing records, the cell
// before it echoed, the two numbers of the stop.
TEST(SectionFile, MaterialAboveNmatcStopsAfterItsListingRecords) {
  BeamFiles f(header(1, 2, 4) + "1 2 4\n" + kSquare + kCell + "2 1 2 3 4 2\n");
  const RunStop s = test::stop_of([&] { SECCIV3D(f.A); });
  EXPECT_TRUE(s.reported);
  EXPECT_NE(f.A.C.ERRMSG.find("N\xBA DE MATERIAL ASIGNADO > NMATC"), std::string::npos);
  const std::string listing = f.listing();
  EXPECT_NE(listing.find(" ----------> N\xBA DE MATERIAL ASIGNADO > NMATC\n \n"
                         " ----------> FALLO EN RUTINA:.......SECCIV3D\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find(test::error_numbers(2.0, 1.0)), std::string::npos) << listing;
  EXPECT_NE(f.report().find(cell_line({1, 1, 2, 3, 4}, 1)), std::string::npos);
}

TEST(SectionGeometry, CellAreaCentreAndInertia) {
  BeamData B;
  B.CDVER.allocate(3, 4, 2);
  B.LVERT.allocate(3, 1, 4);
  B.AREA.allocate(3, 1);
  B.YCG.allocate(3, 1);
  B.ZCG.allocate(3, 1);
  B.CGY.allocate(3);
  B.CGZ.allocate(3);
  const double cells[3][4][2] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},   // counter-clockwise
                                 {{0, 0}, {0, 1}, {1, 1}, {1, 0}},   // clockwise
                                 {{0, 0}, {2, 0}, {1, 1}, {0, 1}}};  // trapezoid
  for (int s = 1; s <= 3; ++s)
    for (int k = 1; k <= 4; ++k) {
      B.CDVER(s, k, 1) = cells[s - 1][k - 1][0];
      B.CDVER(s, k, 2) = cells[s - 1][k - 1][1];
      B.LVERT(s, 1, k) = k;
    }
  for (int s = 1; s <= 3; ++s) GEOAREA(B, s, 1);
  EXPECT_EQ(B.AREA(1, 1), 1.0);
  EXPECT_EQ(B.YCG(1, 1), 0.5);
  EXPECT_EQ(B.ZCG(1, 1), 0.5);
  EXPECT_EQ(B.AREA(2, 1), -1.0);
  EXPECT_DOUBLE_EQ(B.AREA(3, 1), 1.5);
  EXPECT_EQ(B.YCG(3, 1), 0.75);  // the vertex mean, not the area centroid
  EXPECT_EQ(B.ZCG(3, 1), 0.5);

  // The single-precision abscissa: g^2/4 instead of 1/12, added each call.
  B.CGY(1) = B.CGZ(1) = 0.5;
  double IZ = 0.0, IY = 0.0;
  GEOINER(B, 1, 1, IZ, IY);
  const double g = static_cast<double>(0.57735026918962576f);
  EXPECT_NEAR(IZ, 0.08333333034, 1e-11);
  EXPECT_DOUBLE_EQ(IZ, g * g / 4.0);
  EXPECT_EQ(IY, IZ);
  GEOINER(B, 1, 1, IZ, IY);
  EXPECT_DOUBLE_EQ(IZ, 2.0 * g * g / 4.0);
}

TEST(SectionGeometry, CellOfBySizeGivesBhCubedOverTwelve) {
  // A b x h cell about its own centre: b h^3 / 12 to the rule's precision.
  BeamFiles f(header(1, 1, 4) + grid_section(1, 1, 1, 0.3, 0.7, 1, 2.0, -1.0));
  SECCIV3D(f.A);
  GEOCGME(f.A);
  double IZ = 0.0, IY = 0.0;
  GEOINER(f.A.BM, 1, 1, IZ, IY);
  EXPECT_NEAR(IZ, 0.7 * 0.3 * 0.3 * 0.3 / 12.0, 1e-7);
  EXPECT_NEAR(IY, 0.3 * 0.7 * 0.7 * 0.7 / 12.0, 1e-7);
}

TEST(SectionGeometry, CentreOfTwoMaterialsDividesTheirCentres) {
  // Two unit cells side by side in y, moduli 1 and 3: the centre lies 3/4 of
  // the way from the first cell's centre to the second's.
  const std::string sec = header(1, 2, 6) +
                          "1 2 6\n1 0 0\n2 1 0\n3 2 0\n4 0 1\n5 1 1\n6 2 1\n"
                          "1 1 2 5 4 1\n2 2 3 6 5 2\n";
  BeamFiles f(sec, {1.0, 3.0});
  SECCIV3D(f.A);
  GEOCGME(f.A);
  EXPECT_DOUBLE_EQ(f.A.BM.CGY(1), 0.5 + 0.75);
  EXPECT_DOUBLE_EQ(f.A.BM.CGZ(1), 0.5);
  EXPECT_EQ(line_with(f.report_lines(), "1.250000"),
            "                         1        1.250000        0.500000");
}

// Part of the shear flow: two unit squares stacked in y, centre (1, 0.5).
TEST(SectionShear, StackedSquaresStaticMomentsWidthsAndFactors) {
  BeamFiles f(header(1, 2, 6) + grid_section(1, 2, 1, 2.0, 1.0));
  section_properties(f.A);
  const BeamData& B = f.A.BM;
  EXPECT_DOUBLE_EQ(B.CGY(1), 1.0);
  for (int c = 1; c <= 2; ++c) {
    EXPECT_DOUBLE_EQ(B.SJOUW(1, c, 1), 0.375);
    EXPECT_DOUBLE_EQ(B.BASEQ(1, c, 2), 1.0);
    EXPECT_DOUBLE_EQ(B.SJOUW(1, c, 2), 0.25);
    EXPECT_DOUBLE_EQ(B.BASEQ(1, c, 1), 2.0);
  }
  // The flow integrated over the cells: a rectangle's 5/6 both ways.
  EXPECT_NEAR(B.GAMAY(1), 5.0 / 6.0, 1e-12);
  EXPECT_NEAR(B.GAMAZ(1), 5.0 / 6.0, 1e-12);
  EXPECT_EQ(line_with(f.report_lines(), "0.8333"),
            "                         1        0.83333333      0.83333333                 2.00000");
}

// A rectangle gives Jourawski's 5/6 whatever its cells: one cell, 2 x 4,
// 4 x 4 of another modulus, and 2 x 2 cells whose middle vertex is moved
// off the grid (no cell a parallelogram, the cut width made of slanted
// sides).
TEST(SectionShear, RectangleGivesFiveSixthsOnAnyCells) {
  struct Case {
    const char* what;
    std::string section;
    int ntram, nverm;
    double E;
  };
  const std::vector<std::array<double, 2>> moved{{0, 0}, {0.5, 0}, {1, 0}, {0, 1}, {0.62, 1.3}, {1, 1},
                                                 {0, 2}, {0.5, 2}, {1, 2}};
  const std::vector<Case> cases = {
      {"one cell", grid_section(1, 1, 1, 1.0, 2.0), 1, 4, 30.0},
      {"2 x 4 cells", grid_section(1, 2, 4, 1.0, 2.0), 8, 15, 30.0},
      {"4 x 4 cells", grid_section(1, 4, 4, 3.0, 0.5, 1, -1.0, 2.0), 16, 25, 7.0},
      {"moved middle vertex",
       section_of(1, moved, {{1, 2, 5, 4, 1}, {2, 3, 6, 5, 1}, {4, 5, 8, 7, 1}, {5, 6, 9, 8, 1}}), 4, 9, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeamFiles f(header(1, c.ntram, c.nverm) + c.section, {c.E});
    section_properties(f.A);
    EXPECT_NEAR(f.A.BM.GAMAY(1), 5.0 / 6.0, 1e-9);
    EXPECT_NEAR(f.A.BM.GAMAZ(1), 5.0 / 6.0, 1e-9);
  }
  BeamFiles r(header(1, 8, 15) + grid_section(1, 2, 4, 1.0, 2.0), {30.0});
  section_properties(r.A);
  EXPECT_NE(line_with(r.report_lines(), "0.83333333      0.83333333                60.00000"), "");
}

// Closed forms of two shapes whose cut width runs to nothing: a square
// standing on a corner (one cell, every cut slanted), 30/31 both ways, and
// a right triangle (a square cell and two cells with a vertex given twice),
// whose cut width falls linearly to zero across either leg: 5/6.
TEST(SectionShear, DiamondAndTriangleClosedForms) {
  struct Case {
    const char* what;
    std::string section;
    int ntram, nverm;
    double factor;
  };
  const std::vector<Case> cases = {
      {"diamond", section_of(1, {{1, 0}, {2, 1}, {1, 2}, {0, 1}}, {{1, 2, 3, 4, 1}}), 1, 4, 30.0 / 31.0},
      {"triangle",
       section_of(1, {{0, 0}, {0.5, 0}, {1, 0}, {0, 0.5}, {0.5, 0.5}, {0, 1}},
                  {{1, 2, 5, 4, 1}, {2, 3, 5, 5, 1}, {4, 5, 6, 6, 1}}),
       3, 6, 5.0 / 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeamFiles f(header(1, c.ntram, c.nverm) + c.section, {4.0});
    section_properties(f.A);
    EXPECT_NEAR(f.A.BM.GAMAY(1), c.factor, 1e-9);
    EXPECT_NEAR(f.A.BM.GAMAZ(1), c.factor, 1e-9);
  }
}

TEST(SectionShear, IsectionCentresFactorsAndScaling) {
  // An I of two flanges 2 x 0.2 and a web 0.2 x 1.6, in three cells, plus a
  // flange of another material (modulus 2) below it in a second section.
  const std::string I = "1 3 12\n1 -1 0\n2 1 0\n3 1 0.2\n4 -1 0.2\n"
                        "5 -0.1 0.2\n6 0.1 0.2\n7 0.1 1.8\n8 -0.1 1.8\n"
                        "9 -1 1.8\n10 1 1.8\n11 1 2\n12 -1 2\n"
                        "1 1 2 3 4 1\n2 5 6 7 8 1\n3 9 10 11 12 1\n";
  const std::string T = "2 2 8\n1 -1 0\n2 1 0\n3 1 0.2\n4 -1 0.2\n"
                        "5 -0.1 0.2\n6 0.1 0.2\n7 0.1 1.8\n8 -0.1 1.8\n"
                        "1 1 2 3 4 2\n2 5 6 7 8 1\n";
  BeamFiles f(header(2, 3, 12) + I + T, {1.0, 2.0});
  section_properties(f.A);
  const BeamData& B = f.A.BM;
  EXPECT_DOUBLE_EQ(B.CGY(1), 0.0);
  EXPECT_NEAR(B.CGZ(1), 1.0, 1e-14);
  // Flange of weight 2 x 0.4 at z = 0.1, web 0.32 at z = 1.
  EXPECT_NEAR(B.CGZ(2), (0.8 * 0.1 + 0.32 * 1.0) / 1.12, 1e-12);
  const auto lines = f.report_lines();
  EXPECT_NE(line_with(lines, "    2        0.000000        0.357143"), "");
  EXPECT_NE(line_with(lines, "              1.12000"), "");  // ATOT of section 2
  // The continuous flow of the I: across the flanges (Y) 0.703, along the
  // web (Z) 0.353; the T of two materials likewise, never above 1.
  const test::LayeredShear iy = test::layered_shear(i_section(1.0), 0), iz = test::layered_shear(i_section(1.0), 1);
  EXPECT_NEAR(iy.factor(), 0.703, 0.02 * 0.703);
  EXPECT_NEAR(iz.factor(), 0.353, 0.02 * 0.353);
  EXPECT_NEAR(B.GAMAY(1), iy.factor(), 1e-9);
  EXPECT_NEAR(B.GAMAZ(1), iz.factor(), 1e-9);
  const std::vector<test::Rectangle> t{{-1.0, 1.0, 0.0, 0.2, 2.0, 1.0}, {-0.1, 0.1, 0.2, 1.8, 1.0, 0.5}};
  EXPECT_NEAR(B.GAMAY(2), test::layered_shear(t, 0).factor(), 1e-9);
  EXPECT_NEAR(B.GAMAZ(2), test::layered_shear(t, 1).factor(), 1e-9);
  for (int s = 1; s <= 2; ++s) {
    EXPECT_LE(B.GAMAY(s), 1.0);
    EXPECT_LE(B.GAMAZ(s), 1.0);
  }

  // The stiffness of the T after the factors, by hand about its centre:
  // flange (E 2, G 1) 2 x 0.2 at z = 0.1, web (E 1, G 0.5) 0.2 x 1.6 at z = 1.
  const double c = B.CGZ(2), gy = B.GAMAY(2), gz = B.GAMAZ(2);
  const double Iyf = 2.0 * 0.008 / 12 + 0.4 * (0.1 - c) * (0.1 - c), Iyw = 0.2 * 4.096 / 12 + 0.32 * (1 - c) * (1 - c);
  const double Izf = 0.2 * 8.0 / 12, Izw = 1.6 * 0.008 / 12;
  const double hand[5] = {2 * Iyf + Iyw, 2 * Izf + Izw, gz * (Izf + 0.5 * Izw) + gy * (Iyf + 0.5 * Iyw),
                          gy * (0.4 + 0.5 * 0.32), gz * (0.4 + 0.5 * 0.32)};
  const auto block = std::find(lines.begin(), lines.end(), std::string(20, ' ') + "RIGIDECES DE LA SECCION EN SUS EJES :");
  ASSERT_LT(block + 5, lines.end());
  std::istringstream row(*(block + 5));
  int section = 0;
  row >> section;
  EXPECT_EQ(section, 2);
  for (double want : hand) {
    double got = 0.0;
    row >> got;
    EXPECT_NEAR(got, want, 1e-6 * want);
  }

  // Scaling every modulus leaves the factors and multiplies ATOT.
  BeamFiles g(header(2, 3, 12) + I + T, {5.0, 10.0});
  section_properties(g.A);
  EXPECT_NEAR(g.A.BM.GAMAY(2), B.GAMAY(2), 1e-12);
  EXPECT_NEAR(g.A.BM.GAMAZ(2), B.GAMAZ(2), 1e-12);
  EXPECT_NE(line_with(g.report_lines(), "              5.60000"), "");
}

// A sandwich of unit width: flanges 0.1 deep of modulus 2e8 over and under
// a core 0.8 deep of modulus 3e7 (Poisson ratio 0, G = E / 2), in 1 x 40
// cells (4 per flange, 32 in the core): the factor of its composite flow,
// 0.4557 of the cells' G A (geometric static moments over the modulus-
// weighted inertia would give 5.05, more than 1); one material keeps 5/6.
TEST(SectionShear, CompositeFactorFollowsTheShearFlow) {
  const double tf = 0.1, tc = 0.8, Ef = 2.0e8, Ec = 3.0e7;
  const int nf = 4, nc = 32, n = 2 * nf + nc;
  std::ostringstream s;
  s << "1 " << n << " " << 2 * (n + 1) << "\n";
  std::vector<double> z{-0.5};
  for (int i = 1; i <= n; ++i) {
    const double dz = (i <= nf || i > nf + nc) ? tf / nf : tc / nc;
    z.push_back(z.back() + dz);
  }
  for (int i = 0; i <= n; ++i) s << 2 * i + 1 << " 0 " << z[i] << "\n" << 2 * i + 2 << " 1 " << z[i] << "\n";
  for (int i = 1; i <= n; ++i)
    s << i << " " << 2 * i - 1 << " " << 2 * i << " " << 2 * i + 2 << " " << 2 * i + 1 << " "
      << ((i <= nf || i > nf + nc) ? 1 : 2) << "\n";
  const auto layers = [&](double flange, double core) {
    return std::vector<test::Rectangle>{{0, 1, -0.5, -0.4, flange, flange / 2},
                                        {0, 1, -0.4, 0.4, core, core / 2},
                                        {0, 1, 0.4, 0.5, flange, flange / 2}};
  };
  BeamFiles f(header(1, n, 2 * (n + 1)) + s.str(), {Ef, Ec});
  section_properties(f.A);
  const double reference = test::layered_shear(layers(Ef, Ec), 1).factor();
  EXPECT_NEAR(reference, 0.4557, 1e-4);
  EXPECT_NEAR(f.A.BM.GAMAZ(1), reference, 1e-9);
  EXPECT_NEAR(f.A.BM.GAMAY(1), test::layered_shear(layers(Ef, Ec), 0).factor(), 1e-9);
  EXPECT_LE(f.A.BM.GAMAY(1), 1.0);
  EXPECT_LE(f.A.BM.GAMAZ(1), 1.0);
  BeamFiles h(header(1, n, 2 * (n + 1)) + s.str(), {Ec, Ec});
  section_properties(h.A);
  EXPECT_NEAR(test::layered_shear(layers(Ec, Ec), 1).factor(), 5.0 / 6.0, 1e-12);
  EXPECT_NEAR(h.A.BM.GAMAZ(1), 5.0 / 6.0, 1e-9);
}

TEST(SectionShear, DiamondCellCutThroughVertices) {
  BeamFiles f(header(1, 1, 4) + "1 1 4\n1 1 0\n2 2 1\n3 1 2\n4 0 1\n1 1 2 3 4 1\n");
  SECCIV3D(f.A);
  GEOCGME(f.A);
  GEOJOUR(f.A);
  const BeamData& B = f.A.BM;
  EXPECT_NEAR(B.SJOUW(1, 1, 1), 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(B.SJOUW(1, 1, 2), 1.0 / 3.0, 1e-15);
  EXPECT_EQ(B.BASEQ(1, 1, 2), 2.0);
  EXPECT_EQ(B.BASEQ(1, 1, 1), 2.0);
}

TEST(SectionShear, PiecesOfACutCell) {
  // GEONODO orders: one positive vertex (next, previous), two, three.
  int a1 = 4, a2 = 0, a3 = 0, a4 = 0;
  GEONODO(a1, a2, a3, a4, 1, 0, 0);
  EXPECT_EQ(std::vector<int>({a1, a2, a3}), std::vector<int>({4, 1, 3}));
  a1 = 1;
  GEONODO(a1, a2, a3, a4, 2, 0, 0);  // {1, 4}
  EXPECT_EQ(std::vector<int>({a1, a2, a3, a4}), std::vector<int>({4, 1, 2, 3}));
  a1 = 3;
  GEONODO(a1, a2, a3, a4, 2, 1, 0);
  EXPECT_EQ(std::vector<int>({a1, a2, a3, a4}), std::vector<int>({3, 4, 1, 2}));
  a1 = 2;
  GEONODO(a1, a2, a3, a4, 3, 1, 1);  // {2, 3, 4}
  EXPECT_EQ(std::vector<int>({a1, a2, a3, a4}), std::vector<int>({2, 3, 4, 1}));
  a1 = 1;
  GEONODO(a1, a2, a3, a4, 3, 0, 0);  // {1, 3, 4}
  EXPECT_EQ(std::vector<int>({a1, a2, a3, a4}), std::vector<int>({3, 4, 1, 2}));

  // A triangle (0,0), (2,0), (0,1) about the origin: moments A * centroid.
  double sm1 = 0, sm2 = 0;
  std::array<double, 2> base{};
  GEOMESTT(0.0, 0.0, Piece{{{0, 0}, {2, 0}, {0, 1}, {}}}, 1, sm1, sm2, base);
  EXPECT_DOUBLE_EQ(sm1, 1.0 * 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(sm2, 1.0 * 1.0 / 3.0);
  EXPECT_EQ(base[0], 2.0);
  EXPECT_EQ(base[1], 0.0);
  GEOMEST(1.0, 0.0, Piece{{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, 1, sm1, sm2, base);
  EXPECT_NEAR(sm1, 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(sm2, 1.0);
  EXPECT_EQ(base[0], 2.0);
  GEOMEST(1.0, 0.0, Piece{{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, 2, sm1, sm2, base);
  EXPECT_EQ(base[0], 0.0);
}

struct BadGeometry {
  const char* what;
  std::string file;
  std::vector<double> moduli;
  const char* text;
  double v1, v2;
};

TEST(SectionShear, SectionsWithoutAFactorStop) {
  const std::vector<BadGeometry> cases = {
      {"no weighted modulus", header(1, 1, 4) + grid_section(1, 1, 1, 1, 1), {0.0},
       "*** GEOCGME: SECCION DE RIGIDEZ NULA", 1, 0},
      {"zero cut width",
       header(1, 2, 8) + "1 2 8\n1 0 0\n2 1 0\n3 1 0\n4 0 0\n5 2 0\n6 3 0\n7 3 1\n8 2 1\n"
                         "1 1 2 3 4 1\n2 5 6 7 8 1\n",
       {1.0}, "*** GEODIST: ANCHO DE CORTE NULO", 1, 1},
      {"dart cell", header(1, 1, 4) + "1 1 4\n1 2 0\n2 0 1\n3 2 2\n4 1 1\n1 1 2 3 4 1\n", {1.0},
       "*** GEOJOUR: CUADRILATERO NO CONVEXO", 1, 1},
  };
  for (const BadGeometry& b : cases) {
    SCOPED_TRACE(b.what);
    BeamFiles f(b.file, b.moduli);
    const RunStop s = test::stop_of([&] { section_properties(f.A); });
    EXPECT_TRUE(s.reported);
    EXPECT_EQ(f.A.C.ERRMSG.substr(0, std::string(b.text).size()), b.text);
    EXPECT_NE(f.listing().find(test::error_numbers(b.v1, b.v2)), std::string::npos)
        << f.listing();
  }
}

TEST(SectionMixing, ComponentsByVolumeFraction) {
  BeamFiles f(header(1, 1, 4), {200.0, 30.0});
  ModelArrays& M = f.A.M;
  M.PROPS(1, 35) = 0.1, M.PROPS(2, 35) = 0.9;
  M.NUCOM(1) = 2, M.LCPRO(1, 1, 2) = 2;
  f.A.C.MATNE = 1, f.A.C.NCOMP = 2;
  double v = 0.0;
  PROCOM_B3D(f.A, v, 1);
  EXPECT_DOUBLE_EQ(v, 47.0);
  // Property 33: a component of law 0, 1 or 2 adds nothing.
  M.PROPS(1, 33) = 5.0, M.PROPS(2, 33) = 7.0;
  M.NTINT(1) = 2, M.NTINT(2) = 3;
  PROCOM_B3D(f.A, v, 33);
  EXPECT_DOUBLE_EQ(v, 7.0 * 0.9);
  f.A.C.NCOMP = 0;
  PROCOM_B3D(f.A, v, 1);
  EXPECT_EQ(v, 0.0);
}

TEST(SectionMixing, PackedSymmetricMatrix) {
  std::vector<double> vec{1, 2, 3}, mat(4, 0.0);
  COMPON_B3D(Vec(vec.data(), 3, "VECT"), Mat(mat.data(), 2, 2, "DMAT"), 1, 2);
  EXPECT_EQ(mat, (std::vector<double>{1, 2, 2, 3}));
  std::vector<double> nonsym{1, 5, 2, 3};  // column-major: rows (1, 2) and (5, 3)
  std::vector<double> packed(3, 0.0);
  COMPON_B3D(Vec(packed.data(), 3, "VECT"), Mat(nonsym.data(), 2, 2, "DMAT"), 0, 2);
  EXPECT_EQ(packed, (std::vector<double>{1, 2, 3}));
}

}  // namespace
}  // namespace tavro
