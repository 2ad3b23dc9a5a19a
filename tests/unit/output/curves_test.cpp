// Output curves: file names, the header block once per run, the damage file,
// and the axis values of the 3D and 2D keys with their stops.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/fixed.h"
#include "core/stop.h"
#include "output/curve_values.h"
#include "output/curves.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::lines_of;
using test::OutputModel;

TEST(Curves, FileSuffixes) {
  Control C;
  C.CB = "/runs/beam.mec.sal";
  C.LBASE = 10;
  const std::pair<int, const char*> cases[] = {
      {1, "/runs/beam.AA"}, {2, "/runs/beam.AB"}, {25, "/runs/beam.AY"},
      {26, "/runs/beam.BA"}, {50, "/runs/beam.BY"}, {51, "/runs/beam.CA"},
  };
  for (const auto& [c, name] : cases) EXPECT_EQ(curve_file_name(C, c), name) << c;
  EXPECT_EQ(curve_unit(3), 38);
}

// Curves of a model, defined as the curve input leaves them.
void define_curves(Analysis& A, std::initializer_list<std::array<const char*, 3>> words,
                   std::initializer_list<std::array<int, 10>> data) {
  A.C.NCURV = static_cast<int>(words.size());
  A.B.CURVA.allocate(A.C.NCURV + 1, 3);
  A.B.CURVA.fill(std::string(64, ' '));
  A.B.KDATS.allocate(A.C.NCURV, 10);
  int c = 0;
  for (const auto& w : words) {
    ++c;
    for (int k = 1; k <= 3; ++k) A.B.CURVA(c, k) = pad(w[static_cast<std::size_t>(k - 1)], 64);
  }
  c = 0;
  for (const auto& d : data) {
    ++c;
    for (int k = 1; k <= 10; ++k) A.B.KDATS(c, k) = d[static_cast<std::size_t>(k - 1)];
  }
}

struct Cube : OutputModel {
  Cube() : OutputModel(Family::Solid3D, "MEC3D", 8, 1, 2, 2) {
    for (int n = 1; n <= 8; ++n) coord(n, test::kUnitCube[n - 1]);
    element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    finish();
  }
};

// The header block goes in at the first output of a run only; a run
// restarted with its counter from the restart record adds data lines only; a
// temperature curve of the 3D family gets an empty file.
TEST(Curves, HeaderOncePerRunAndNotAfterRestart) {
  Cube m;
  Control& C = m.A.C;
  define_curves(m.A, {{"TIP DISPLACEMENT", "X-IINCS", "Y-DISPL"}, {"HEAT", "X-IINCS", "Y-TEMPE"}},
                {{0, 0, 0, 0, 0, 7, 2, 1, 0, 0}, {0, 0, 0, 0, 0, 3, 0, 0, 0, 0}});
  m.A.G.TDISP(20, 1) = -0.25;  // node 7, direction 2
  m.A.EN.DAMGLO = 0.5, m.A.EN.DANFOR = 0.125;
  for (double t : {1.0, 2.0}) {
    C.TTIME = t;
    OUTCU_V3D(m.A);
  }
  EXPECT_EQ(C.NOUTC, 2);
  EXPECT_EQ(m.text("case.AA"),
            "#    1 (2E20.8)\n"
            "#    1    0\n"
            "#TIP DISPLACEMENT\n"
            "#X-IINCS            0   0   0   0   0\n"
            "#Y-DISPL            7   2   1   0   0\n"
            "      0.00000000E+00      0.00000000E+00\n"
            "      0.10000000E+01     -0.25000000E+00\n"
            "      0.20000000E+01     -0.25000000E+00\n");
  EXPECT_TRUE(std::filesystem::exists(m.dir.file("case.AB")));
  EXPECT_EQ(m.text("case.AB"), "");
  EXPECT_EQ(m.text("case.AC"),
            "      0.10000000E+01      0.50000000E+00      0.12500000E+00\n"
            "      0.20000000E+01      0.50000000E+00      0.12500000E+00\n");

  // Restart: the counter comes back from the restart record.
  C.NOUTC = 2;
  C.TTIME = 3.0;
  OUTCU_V3D(m.A);
  EXPECT_EQ(lines_of(m.text("case.AA")).size(), 9u);
  EXPECT_EQ(lines_of(m.text("case.AA")).back(), "      0.30000000E+01     -0.25000000E+00");

  // A new run on the same files: a second header block after the old lines.
  C.NOUTC = 0;
  OUTCU_V3D(m.A);
  const std::vector<std::string> l = lines_of(m.text("case.AA"));
  ASSERT_EQ(l.size(), 16u);
  EXPECT_EQ(l[9], "#    1 (2E20.8)");
}

// Axis values of the 3D keys; the first character of an axis word chooses
// the coordinate.
TEST(Curves, ValuesOf3DKeys) {
  Cube m;
  Control& C = m.A.C;
  m.point_values(PointRecord::Results, 1, 1, 2, 1, 0, 1,
                 {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26});
  m.point_values(PointRecord::Results, 1, 1, 2, 1, 2, 1, {-1, -2, -3, -4, -5, -6});
  m.point_values(PointRecord::Variables, 1, 1, 2, 1, 0, 1, {0.5, 0.75});
  m.A.G.TDISP(4, 2) = 9.0;  // node 2, direction 1, velocity
  BASE5O_V3D(m.A, 1);
  m.A.E.TLOAD(5) = 42.0;
  BASE5I_V3D(m.A, 1);
  C.TTIME = 7.0;
  struct Case {
    const char* word;
    std::array<int, 5> d;
    double value;
  };
  // Point 2 of a hexahedron is the record (1, 2, 1).
  const Case cases[] = {
      {"X-IINCS", {0, 0, 0, 0, 0}, 7.0},        {"Y-DISPL", {2, 1, 2, 0, 0}, 9.0},
      {"Y-FORCE", {1, 5, 0, 0, 0}, 42.0},       {"Y-STRES", {1, 2, 3, 0, 0}, 3.0},
      {"Y-STRES", {1, 2, 5, 2, 1}, -5.0},       {"Y-STRAI", {1, 2, 6, 0, 0}, 16.0},
      {"Y-STRAP", {1, 2, 1, 0, 0}, 21.0},       {"Y-EHIST", {1, 2, 2, 0, 0}, 0.75},
      {"Y-ANGLE", {1, 2, 0, 0, 0}, 0.0},        {"Y-OTHER", {1, 2, 3, 0, 0}, -1.0},
  };
  for (const Case& c : cases) {
    define_curves(m.A, {{"C", c.word, c.word}},
                  {{c.d[0], c.d[1], c.d[2], c.d[3], c.d[4], 0, 0, 0, 0, 0}});
    double value = -1.0, x = -2.0, y = -3.0;
    BUSCUR_V3D(m.A, value, x, y, 1, 2);
    EXPECT_EQ(value, c.value) << c.word;
    EXPECT_EQ(c.word[0] == 'X' ? x : y, c.value) << c.word;
    EXPECT_EQ(c.word[0] == 'X' ? y : x, c.word[0] == 'X' ? -3.0 : -2.0);
  }
  C.CYCLE = 12.5;
  define_curves(m.A, {{"C", "X-IINCS", "Y-IINCS"}}, {{}});
  double value = 0, x = 0, y = 0;
  BUSCUR_V3D(m.A, value, x, y, 1, 3);
  EXPECT_EQ(y, 12.5);
}

TEST(Curves, ReactionKeys) {
  Cube m;
  Control& C = m.A.C;
  IntervalData& B = m.A.B;
  C.NVFIX = 3;
  B.NOFIX.allocate(3);
  B.NOFIXM.allocate(3);
  B.TREACM.allocate(3, 3);
  B.IFFIXM.allocate(C.NTOTV, 2);
  B.FIXEMM.allocate(C.NTOTV);
  const int nodes[] = {1, 4, 5};
  for (int i = 1; i <= 3; ++i) {
    B.NOFIX(i) = B.NOFIXM(i) = nodes[i - 1];
    for (int d = 1; d <= 3; ++d) B.TREACM(i, d) = 10.0 * i + d;
    B.IFFIXM((nodes[i - 1] - 1) * 3 + 3, 1) = 1;  // direction 3 restrained everywhere
  }
  B.FIXEMM((4 - 1) * 3 + 3) = 0.01;  // node 4 moved: left out of the total
  define_curves(m.A, {{"R", "Y-TREAC", "Y-RCTOT"}}, {{4, 2, 0, 0, 0, 3, 0, 0, 0, 0}});
  double value = 0, x = 0, y = 0;
  BUSCUR_V3D(m.A, value, x, y, 1, 2);
  EXPECT_EQ(y, 22.0);
  BUSCUR_V3D(m.A, value, x, y, 1, 3);
  EXPECT_EQ(y, 13.0 + 33.0);

  // A node without restraint, a direction restrained nowhere at zero.
  define_curves(m.A, {{"R", "Y-TREAC", "Y-RCTOT"}}, {{6, 1, 0, 0, 0, 1, 0, 0, 0, 0}});
  EXPECT_THROW(BUSCUR_V3D(m.A, value, x, y, 1, 2), RunStop);
  EXPECT_EQ(C.ERRMSG, pad("ERROR EN BUSCUR: NO ENCUENTRO IPOIN = ", 64));
  EXPECT_THROW(BUSCUR_V3D(m.A, value, x, y, 1, 3), RunStop);
  EXPECT_EQ(C.ERRMSG, pad("ERROR EN BUSCUR: NO SE SUMAN REACC EN RCTOT ", 64));
  EXPECT_NE(m.text("case.mec.sal").find("AN ERROR HAS BEEN DETECTED"), std::string::npos);
}

TEST(Curves, Stops3D) {
  Cube m;
  define_curves(m.A, {{"C", "Y-STRES", "Y-STRES"}}, {{1, 9, 1, 0, 0, 1, 1, 7, 0, 0}});
  double value = 0, x = 0, y = 0;
  EXPECT_THROW(BUSCUR_V3D(m.A, value, x, y, 1, 2), RunStop);  // point 9
  EXPECT_THROW(BUSCUR_V3D(m.A, value, x, y, 1, 3), RunStop);  // component 7
  m.A.C.NNODE = 20;
  EXPECT_THROW(BUSCUR_V3D(m.A, value, x, y, 1, 2), RunStop);
  EXPECT_EQ(m.A.C.ERRMSG, pad("ERROR EN BUSCUR: NNODE NO CORRESPONDE A NINGUN ELEM ", 64));
}

// 2D: point numbers by NUMGAU, field keys for field elements only, and a
// flux component beyond the two of a field element stops.
TEST(Curves, PlaneKeysAndPointNumbers) {
  OutputModel m(Family::Solid2D, "ACOP2D", 6, 2);
  for (int i = 0; i < 3; ++i) {
    m.coord(1 + i, {1.0 * i, 0});
    m.coord(4 + i, {1.0 * i, 1});
  }
  m.element(1, 4, 2, {1, 2, 5, 4});
  m.element(2, 30, 2, {2, 3, 6, 5});
  m.finish();
  Control& C = m.A.C;
  const int quad[][3] = {{1, 1, 1}, {2, 2, 1}, {3, 1, 2}, {4, 2, 2}};
  for (const auto& q : quad) {
    int I = 0, J = 0;
    NUMGAU(m.A, 1, q[0], I, J);
    EXPECT_EQ(I, q[1]);
    EXPECT_EQ(J, q[2]);
  }
  m.point_values(PointRecord::Results, 1, 2, 1, 1, 0, 1, {5, 6, 7, 8});
  m.point_values(PointRecord::Results, 2, 1, 2, 1, 0, 21, {0.5, 0.25});
  m.A.G.TDISP(2 * 2 + 1, 1) = 37.0;  // node 3, first freedom
  double value = 0, x = 0, y = 0;

  C.NTYPE = 4;  // a mechanical element current
  define_curves(m.A, {{"C", "X-STRES", "Y-TEMPE"}}, {{1, 2, 4, 0, 0, 3, 0, 0, 0, 0}});
  BUSCUR_V2D(m.A, value, x, y, 1, 2);
  EXPECT_EQ(x, 8.0);
  value = 0;
  BUSCUR_V2D(m.A, value, x, y, 1, 3);
  EXPECT_EQ(y, 0.0);

  C.NTYPE = 30;  // a field element current
  define_curves(m.A, {{"C", "X-FLUXX", "Y-TEMPE"}}, {{2, 3, 2, 0, 0, 3, 0, 0, 0, 0}});
  value = 0;
  BUSCUR_V2D(m.A, value, x, y, 1, 2);
  EXPECT_EQ(x, 0.25);
  value = 0;
  C.NTYPE = 30;
  BUSCUR_V2D(m.A, value, x, y, 1, 3);
  EXPECT_EQ(y, 37.0);
  define_curves(m.A, {{"C", "X-FLUXX", "Y-ANGLE"}}, {{2, 3, 3, 0, 0, 1, 1, 0, 0, 0}});
  EXPECT_THROW(BUSCUR_V2D(m.A, value, x, y, 1, 2), RunStop);
  C.NTYPE = 4;
  value = 0;
  BUSCUR_V2D(m.A, value, x, y, 1, 3);
  EXPECT_EQ(y, 0.0);  // no angle key in 2D
}

// The 2D writer: temperature curves by field elements, the others by
// mechanical ones; the damage file by mechanical ones.
TEST(Curves, PlaneWriterApplicability) {
  for (int last : {4, 30}) {
    OutputModel m(Family::Solid2D, "ACOP2D", 4, 1);
    m.element(1, last, 1, {1, 2, 3, 4});
    m.finish();
    define_curves(m.A, {{"A", "X-IINCS", "Y-DISPL"}, {"B", "X-IINCS", "Y-TEMPE"}},
                  {{0, 0, 0, 0, 0, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}});
    m.A.C.ICOUP = 0;
    m.A.C.IFIELD = 1;  // the field pass counts the output
    OUTCU_V2D(m.A);
    EXPECT_EQ(m.A.C.NOUTC, 1);
    EXPECT_EQ(lines_of(m.text("case.AA")).size(), last == 4 ? 7u : 0u);
    EXPECT_EQ(lines_of(m.text("case.AB")).size(), last == 4 ? 0u : 7u);
    EXPECT_EQ(lines_of(m.text("case.AC")).size(), last == 4 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tavro
