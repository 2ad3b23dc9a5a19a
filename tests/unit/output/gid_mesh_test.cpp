// Graphic codes of the element cards, the heads of the results file and the
// mesh files of the 2D and 3D families.
#include <gtest/gtest.h>

#include "output/gid_mesh.h"
#include "input/model/gid_sets.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::lines_of;
using test::OutputModel;

// The entry each element kind records, for every point count 1..9.
TEST(GraphicCodes, TableOfEntries) {
  struct Row {
    bool bars;
    int nnode;
    // entry (shape, nodes, points) for n = 1..9 points; shape 0 = none
    std::array<GraphicCode, 9> codes;
  };
  const GraphicCode no{};
  const Row rows[] = {
      {true, 2, {{{1, 1, 1}, {1, 1, 2}, no, no, no, no, no, no, no}}},
      {true, 3, {{{1, 2, 1}, {1, 2, 2}, no, no, no, no, no, no, no}}},
      {true, 4, {{no, no, no, no, no, no, no, no, no}}},
      {false, 2, {{no, no, no, no, no, no, no, no, no}}},
      {false, 3, {{{2, 2, 1}, no, {2, 2, 3}, no, no, {2, 2, 5}, no, no, no}}},
      {false, 4, {{{3, 3, 1}, no, no, {3, 3, 4}, no, no, no, {3, 3, 6}, {3, 3, 7}}}},
      {false, 5, {{no, no, no, no, no, no, no, no, no}}},
      {false, 6, {{{2, 4, 1}, no, {2, 4, 3}, no, no, {2, 4, 5}, no, no, no}}},
      {false, 7, {{no, no, no, no, no, no, no, no, no}}},
      {false, 8, {{{3, 5, 1}, no, no, {3, 5, 4}, no, no, no, {3, 5, 6}, {3, 5, 7}}}},
      {false, 9, {{{3, 6, 1}, no, no, {3, 6, 4}, no, no, no, {3, 6, 6}, {3, 6, 7}}}},
  };
  int recordable = 0;
  for (const Row& r : rows)
    for (int n = 1; n <= 9; ++n) {
      const GraphicCode want = r.codes[static_cast<std::size_t>(n - 1)];
      const GraphicCode got = graphic_code(r.bars, r.nnode, n);
      SCOPED_TRACE(std::to_string(r.nnode) + " nodes, " + std::to_string(n) + " points");
      EXPECT_EQ(got.shape, want.shape);
      EXPECT_EQ(got.nodes, want.nodes);
      EXPECT_EQ(got.points, want.points);
      recordable += got.shape != 0;
    }
  EXPECT_EQ(recordable, 22);  // one per Gauss-point set of the head
  // Every set of the table is one of these entries, and each entry one set.
  for (const GaussSet& s : gauss_sets()) {
    const int nnode = s.name[3] - '0';
    const GraphicCode g = graphic_code(s.name[2] == 'B', nnode, s.points);
    EXPECT_EQ(g.shape, s.code.shape) << s.name;
    EXPECT_EQ(g.nodes, s.code.nodes) << s.name;
    EXPECT_EQ(g.points, s.code.points) << s.name;
  }
}

// Cards of three-node triangles with three points, read after one-point
// quadrilaterals, record the same two kinds in either order; the head
// declares them in table order, whatever the order of the cards.
TEST(GraphicCodes, HeadDeclaresRecordedKindsInTableOrder) {
  for (bool triangles_first : {false, true}) {
    OutputModel m(Family::Solid2D, "MEC2D", 1, 2);
    Control& C = m.A.C;
    for (C.IELEM = 1; C.IELEM <= 2; ++C.IELEM) {
      const bool triangle = (C.IELEM == 1) == triangles_first;
      C.NNODE = triangle ? 3 : 4;
      C.NGAUL = triangle ? 3 : 1;
      C.NGAUE = 1;
      GEOMESH(m.A, 1);
    }
    const Array3<int>& INGRAF = m.A.OUT.INGRAF;
    int ones = 0;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 6; ++j)
        for (int k = 1; k <= 7; ++k) ones += INGRAF(i, j, k);
    EXPECT_EQ(ones, 2);
    EXPECT_EQ(INGRAF(3, 3, 1), 1);
    EXPECT_EQ(INGRAF(2, 2, 3), 1);
    GEOMESH(m.A, 2);
    EXPECT_EQ(m.text("case.post.res"),
              " GiD Post Results File 1.0\n"
              "\n"
              "\n"
              "GaussPoints \"G3T3\" Elemtype Triangle \"TRI3\"\n"
              "Number of Gauss Points: 3\n"
              "Natural Coordinates: Internal\n"
              "End GaussPoints\n"
              "\n"
              "\n"
              "GaussPoints \"G1C4\" Elemtype Quadrilateral \"CUA4\"\n"
              "Number of Gauss Points: 1\n"
              "Natural Coordinates: Internal\n"
              "End GaussPoints\n"
              "\n");
  }
}

// A "VIGAS2D" three-node bar records a bar, never a triangle; a mesh with no
// recorded kind gets the header line and the empty line only.
TEST(GraphicCodes, BarsAndEmptyHead) {
  OutputModel m(Family::Solid2D, "VIGAS2D", 1, 2);
  Control& C = m.A.C;
  C.IELEM = 1;
  C.NNODE = 3, C.NGAUL = 1, C.NGAUE = 1;
  GEOMESH(m.A, 1);
  EXPECT_EQ(m.A.OUT.INGRAF(1, 2, 1), 1);
  EXPECT_EQ(m.A.OUT.INGRAF(2, 2, 1), 0);
  C.IELEM = 1;  // a new run of cards clears the table
  C.NNODE = 4, C.NGAUL = 2, C.NGAUE = 2;
  GEOMESH(m.A, 1);
  GEOMESH(m.A, 2);
  GEOMESH(m.A, 3);  // any other option does nothing
  EXPECT_EQ(m.text("case.post.res"), " GiD Post Results File 1.0\n\n");
}

// Element lines of the 2D mesh: quadratic elements corner nodes first, a
// frontal mark dropped, each element in the group of its node count.
TEST(GidMesh, PlaneGroupsAndNodeOrder) {
  OutputModel m(Family::Solid2D, "MEC2D", 18, 3);
  for (int n = 1; n <= 18; ++n) m.coord(n, {0.5 * n, -0.25 * n});
  m.element(1, 3, 1, {1, 2, 3, 4, 5, 6});  // six-node triangle a..f = 1..6
  m.element(2, 4, 2, {11, 12, 13, 14, 15, 16, 17, 18});
  m.element(3, 4, 1, {7, -8, 9});  // three-node triangle, node 8 marked
  m.finish();
  GEOPOST_V2D(m.A);
  EXPECT_EQ(m.A.C.IELEM, 4);
  // A mesh for each kind the model has (TRI3, TRI6, CUA8, in table order),
  // the first with every node; no empty mesh.
  const std::vector<std::string> l = lines_of(m.text("case.post.msh"));
  ASSERT_EQ(l.size(), 24u + 2 * 6u);
  EXPECT_EQ(l[0], " MESH \"TRI3\" dimension            2 Elemtype Triangle Nnode            3");
  EXPECT_EQ(l[1], " Coordinates");
  EXPECT_EQ(l[2], "        1    0.500000   -0.250000");
  EXPECT_EQ(l[20], " End Coordinates");
  EXPECT_EQ(l[21], " Elements");
  EXPECT_EQ(l[22], "        3        7        8        9        1");
  EXPECT_EQ(l[23], " End elements");
  EXPECT_EQ(l[24], " MESH \"TRI6\" dimension            2 Elemtype Triangle Nnode            6");
  EXPECT_EQ(l[25], " Coordinates");
  EXPECT_EQ(l[26], " End Coordinates");
  EXPECT_EQ(l[28], "        1        1        3        5        2        4        6        1");
  EXPECT_EQ(l[30], " MESH \"CUA8\" dimension            2 Elemtype Quadrilateral Nnode            8");
  EXPECT_EQ(l[34], "        2       11       13       15       17       12       14       16       18        1");
  EXPECT_EQ(l[35], " End elements");
}

// Node numbers of one element only, in the current numbering.
TEST(GidMesh, ReadNodeOfOneElement) {
  OutputModel m(Family::Solid2D, "MEC2D", 6, 2);
  m.element(1, 4, 1, {1, 2, 5, 4});
  m.element(2, 4, 1, {2, -3, 6, 5});
  m.finish();
  for (int i = 1; i <= 6; ++i) m.A.M.LPNTN(i) = 7 - i;
  READNODE_V2D(m.A, 2);
  const int want[8] = {5, 4, 1, 2, 0, 0, 0, 0};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(m.A.E.LNODS(k), want[k - 1]) << k;
}

TEST(GidMesh, BarGroups) {
  OutputModel m(Family::Solid2D, "VIGAS2D", 7, 2);
  m.element(1, 2, 1, {1, 2});
  m.element(2, 2, 1, {5, 6, 7});
  m.finish();
  GEOPOST_V2D(m.A);
  const std::string text = m.text("case.post.msh");
  EXPECT_EQ(text.find(" MESH \"VIG2\" dimension            2 Elemtype Linear Nnode            2\n"
                      " Coordinates\n"),
            0u);
  EXPECT_NE(text.find(" End Coordinates\n Elements\n"
                      "        1        1        2        1\n End elements\n"
                      " MESH \"VIG3\" dimension            2 Elemtype Linear Nnode            3\n"
                      " Coordinates\n End Coordinates\n Elements\n"),
            std::string::npos);
  EXPECT_NE(text.find("        2        5        7        6        1\n"), std::string::npos);
  EXPECT_EQ(text.find("TRI3"), std::string::npos);
}

// The 3D mesh declares the kind of the element loaded last; every element is
// listed with its own nodes; the head declares the one set.
TEST(GidMesh, SolidTetrahedraAndHead) {
  OutputModel m(Family::Solid3D, "MEC3D", 5, 2);
  m.coord(5, {100000.0, -1.5, 2.25});
  m.element(1, 6, 1, {1, 2, 3, 4});
  m.element(2, 6, 1, {2, 3, 4, 5});
  m.finish();
  GEOPOST_V3D(m.A);
  const std::vector<std::string> l = lines_of(m.text("case.post.msh"));
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0], "MESH \"TETRA-G1\" Dimension 3 Elemtype TetraHedra   Nnode 4");
  // A coordinate beyond F12.6 takes an exponent form of the same width.
  EXPECT_EQ(l[6], "        5 1.00000E+05   -1.500000    2.250000");
  EXPECT_EQ(l[8], " Elements");
  EXPECT_EQ(l[9], "        1        1        2        3        4      1");
  EXPECT_EQ(m.text("case.post.res"),
            " GiD Post Results File 1.0\n"
            "\n"
            " GaussPoints  \"TETRA-G1\"       Elemtype   TetraHedra     \"TETRA-G1\"  \n"
            " Number of Gauss Points:   1\n"
            " Natural Coordinates   : Internal\n"
            " End GaussPoints\n"
            "\n");
}

// A second run on the same base name, not a restart, writes its results
// file anew: one head, no blocks of the first run to repeat its steps.
TEST(GidMesh, SecondRunWritesItsResultsFileAnew) {
  test::TempDir keep;
  for (int run = 0; run < 2; ++run) {
    OutputModel m(Family::Solid3D, "MEC3D", 8, 1);
    m.A.U.close(4);
    m.A.U.open(4, keep.file("case.post.res"), Position::Append);
    m.element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    m.finish();
    if (run == 0) m.A.U.write(4, " Result \"OF THE FIRST RUN\"");
    GEOPOST_V3D(m.A);
    m.A.U.close(4);
  }
  const std::string res = test::read_file(keep.file("case.post.res"));
  const std::string head =
      " GiD Post Results File 1.0\n"
      "\n"
      " GaussPoints  \"HEXA-G8\"        Elemtype   HexaHedra      \"HEXA-G8\"   \n"
      " Number of Gauss Points:   8\n"
      " Natural Coordinates   : Internal\n"
      " End GaussPoints\n"
      "\n";
  EXPECT_EQ(res, head);
}

}  // namespace
}  // namespace tavro
