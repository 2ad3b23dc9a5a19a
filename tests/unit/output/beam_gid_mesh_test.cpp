/*
 * Runs GEOPOST on a small beam model and checks the GiD mesh and result files it writes, including
 * the file pair of each section output point and the stops on bad point data. Every test builds a
 * GidModel, whose constructor writes the section file, opens the units, reads the section and
 * fills nodes and elements; GEOPOST runs on that finished state. The last test goes on to
 * POSPRO_B3D, whose result blocks land in the same results file. Output is read back through
 * GidModel::file while the units are still open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../base/text_lines.h"
#include "base/files.h"
#include "core/fixed.h"
#include "input/beam/local_axes.h"
#include "input/beam/section_file.h"
#include "output/beam_gid_mesh.h"
#include "output/beam_gid_results.h"
#include "gid_reader.h"
#include "setup/beam_database.h"
#include "setup/first_allocation.h"
#include "stop_of.h"
#include "test_support.h"

namespace tavro {
namespace {

// Two members along X, a 2-node one of two Gauss points and a 3-node one of
// one, on a one-cell section; the section file may carry an output block.
struct GidModel {
  // Declared first and so destroyed last: the directory object outlives A, whose units have files
  // open in it.
  test::TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  explicit GidModel(const std::string& block, const std::string& base = "my beam") {
    // The last number of the second line is 1 exactly when an output block follows the cell; the
    // section is a unit square of four vertices.
    const std::string sec = "S\n1 1 4 0 " + std::string(block.empty() ? "0" : "1") +
                            "\n1 1 4\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n1 1 2 3 4 1\n" + block;
    test::write_file(dir.file("b.sec"), sec);
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    // The section file has to be on disk before its unit is opened here, and the units open before
    // SECCIV3D reads the section.
    for (auto [u, name] : {std::pair{kUnitListing, "b.mec.sal"}, {kUnitMesh, "b.post.msh"},
                           {kUnitResults, "b.post.res"}, {kUnitSections, "b.sec"},
                           {kUnitSectionReport, "b.mec.sec"}})
      A.U.open(u, dir.file(name));
    Control& C = A.C;
    C.family = Family::Beam3D;
    C.WORDS.allocate(3);
    C.WORDS(1) = pad("VIGAS3D", 64);
    C.CRA.allocate(20);
    C.CRA(1) = pad(dir.file(base + ".dts"), 64);
    // The sizes are set ahead of the setup calls, and the arrays of A.M and A.E are filled only
    // after ALOKA_B3D.
    C.MNODE = 3, C.MDOFN = 6, C.NTENS = 6;
    C.NPOIN = 5, C.NELEM = 2, C.NMATS = C.NMATC = 1;
    SECCIV3D(A);
    OTABR_B3D(A);
    ALOKA_B3D(A);
    for (int i = 1; i <= 5; ++i) {
      A.M.LPNTN(i) = A.M.LPNINV(i) = i;
      A.M.COORD(i, 1) = i - 1.0;
    }
    const std::vector<std::vector<int>> nodes{{1, 2}, {3, 5, 4}};
    for (int e = 1; e <= 2; ++e) {
      // A.E holds one element at a time. Clearing LNODS keeps a shorter element from inheriting
      // nodes of the previous one, and BASE5I_B3D must take element e before the next pass
      // overwrites the buffers.
      A.E.LNODS.fill(0);
      for (std::size_t k = 0; k < nodes[e - 1].size(); ++k)
        A.E.LNODS(static_cast<long>(k) + 1) = nodes[e - 1][k];
      A.E.MATNO(1) = 1;
      // VAREL(3) is the node count and VAREL(4) the Gauss point count: 2 and 2 for element 1, 3
      // and 1 for element 2.
      A.E.VAREL(2) = 1, A.E.VAREL(3) = static_cast<double>(nodes[e - 1].size());
      A.E.VAREL(4) = e == 1 ? 2 : 1, A.E.VAREL(5) = 1;
      BASE5I_B3D(A, e);
    }
    // The loop above left node 4 at x = 3 and node 5 at x = 4; they are swapped before LOCVERT
    // runs.
    A.M.COORD(4, 1) = 4.0;  // element 2 runs 3 (x = 2), 5 (x = 3), 4 (x = 4)
    A.M.COORD(5, 1) = 3.0;
    LOCVERT(A, 1);
  }
  ~GidModel() {
    // A.U outlives this body, so it is pointed back at stdout before the scratch stream is closed.
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string file(const std::string& name) {
    // The units are still open, so buffered text would be missing from the file without this
    // flush.
    A.U.flush_all();
    return test::read_file(dir.file(name));
  }
};

TEST(BeamGidMesh, MeshesAndLocalAxes) {
  GidModel m("");
  GEOPOST(m.A);
  const auto mesh = test::lines_of(m.file("b.post.msh"));
  ASSERT_GE(mesh.size(), 12u);
  // The 2-node mesh with every node, then the 3-node mesh.
  EXPECT_EQ(mesh[0], " MESH \"VIG2\" dimension            3 Elemtype Linear Nnode            2");
  EXPECT_EQ(mesh[2], "        1    0.000000    0.000000    0.000000");
  // The second coordinate block is empty because the first mesh already lists all five nodes.
  EXPECT_NE(m.file("b.post.msh").find(" End elements\n MESH \"VIG3\" dimension            3 Elemtype Linear Nnode            3\n"
                                      " Coordinates\n End Coordinates\n Elements\n"),
            std::string::npos);
  // Element 2 (nodes 3, 5, 4) with its end nodes first.
  const std::string text = m.file("b.post.msh");
  EXPECT_NE(text.find("        1        1        2        1\n"), std::string::npos);
  EXPECT_NE(text.find("        2        3        4        5        1\n"), std::string::npos);

  const std::string res = m.file("b.post.res");
  EXPECT_NE(res.find("GaussPoints \"GAUSS11CN\" Elemtype Linear\n Nodes Included\n"
                     " Number of Gauss Points:           11\n"),
            std::string::npos)
      << res;
  EXPECT_NE(res.find("Result \"Local Axes Beam2G\" \"GENERAL\" 1 LocalAxes OnGaussPoints \"GAUSS2SN\""),
            std::string::npos);
  // Along +X the angles are (0, 0, -0): the element number, then six blanks.
  EXPECT_NE(res.find("\n        1   0.00000000   0.00000000   0.00000000\n"
                     "         0.00000000   0.00000000   0.00000000\n End Values"),
            std::string::npos)
      << res;
  EXPECT_NE(res.find("\"GAUSS1SN\"\n ComponentNames"), std::string::npos);
  EXPECT_NE(res.find("\n        2   0.00000000   0.00000000   0.00000000\n End Values"),
            std::string::npos);
  // The element counter ends one past NELEM = 2.
  EXPECT_EQ(m.A.C.IELEM, 3);
}

TEST(BeamGidMesh, SectionPointFilesFromTheWholeBaseName) {
  // Each point gives its number, then element, Gauss point and material, then a line of twelve and
  // a line of six values. Point 1 is "2 1 1", hence the suffix _E2_G1_M1; point 2 is "1 2 1",
  // hence _E1_G2_M1. The closing 1 of the first twelve is the VARINT(1, 12) checked below.
  const std::string block = "'POINTS'\n    2\n1\n2 1 1\n1 0 0 0 0 0 0 0 0 0 0 1\n1 1 0 0 0 0\n"
                            "2\n1 2 1\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0\n";
  // The dot and blanks would expose a base name cut at the first of either: the files looked up
  // below carry the name in full.
  GidModel m(block, "a.long name with blanks and dots");
  GEOPOST(m.A);
  EXPECT_EQ(m.A.BM.NPSEC, 2);
  EXPECT_EQ(m.A.BM.VARINT(1, 12), 1);
  const std::string mesh = m.file("a.long name with blanks and dots_E2_G1_M1.post.msh");
  EXPECT_NE(mesh.find("Elemtype Quadrilateral Nnode"), std::string::npos) << mesh;
  // Vertex 3 of the section lies at (1, 1), so its row starts with 1.000000.
  EXPECT_NE(mesh.find(std::string(14, ' ') + "3" + std::string(14, ' ') + "1.000000"), std::string::npos);
  const std::string res = m.file("a.long name with blanks and dots_E1_G2_M1.post.res");
  EXPECT_NE(res.find("GaussPoints \"CUAD\" Elemtype Quadrilateral\n Number of Gauss Points:"),
            std::string::npos)
      << res;
  // Units 51 and 77 are the pair of the first and of the second point.
  EXPECT_TRUE(m.A.U.is_open(section_mesh_unit(1)));
  // Counting up by one from 51, the mesh unit of point 26 would be 76, and counting down from 77
  // so would the results unit of point 1; the last unit check rules out that clash.
  EXPECT_TRUE(m.A.U.is_open(section_results_unit(2)));
  EXPECT_EQ(section_results_unit(2), 77);
  EXPECT_NE(section_mesh_unit(26), section_results_unit(1));
  const std::string report = m.file("b.mec.sec");
  EXPECT_NE(report.find("          POST PROCESO SECCIONES :   POINTS"), std::string::npos);
  EXPECT_NE(report.find("          ELEMETO........................:    2"), std::string::npos);
  EXPECT_EQ(section_point_file("vg", 1024, 2, 3, ".post.res"), "vg_E1024_G2_M3.post.res");
}

TEST(BeamGidMesh, BadSectionPointsStop) {
  const struct {
    const char* what;
    std::string block;
    const char* detail;
  } cases[] = {
      {"point number", "T\n    1\n2\n", "PUNTO 2 FUERA DE 1..1"},
      {"element", "T\n    1\n1\n3 1 1\n", "ELEMENTO 3 FUERA DE 1..2"},
      {"Gauss point", "T\n    1\n1\n1 3 1\n", "PUNTO DE GAUSS 3 FUERA DE 1..2"},
      {"material record", "T\n    1\n1\n1 1 2\n", "MATERIAL 2 FUERA DE 1..1"},
      {"point twice", "T\n    2\n1\n1 1 1\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0\n1\n", "PUNTO 1 REPETIDO"},
      {"block ends", "T\n    1\n1\n1 1 1\n", "FIN DEL ARCHIVO (UNIDAD 10)"},
  };
  // The model is built outside stop_of, so reading the section must accept each bad block and the
  // stop has to come from GEOPOST.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GidModel m(c.block);
    const RunStop s = test::stop_of([&] { GEOPOST(m.A); });
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.detail.find(c.detail), std::string::npos) << s.detail;
  }
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// A mesh of a two-point and a one-point member: each generalized result
// goes once per analysis and step onto the set of its elements' points,
// the two-point blocks under names of their own; the local axes likewise.
TEST(BeamGidMesh, MixedPointSetsWriteEachResultOnce) {
  GidModel m("");
  GEOPOST(m.A);
  EXPECT_EQ(beam_point_sets(m.A), (std::array<bool, 2>{true, true}));
  Control& C = m.A.C;
  C.IFEMV = 3, C.IDINA = 0, C.INCR = 1, C.NSTR1 = 6, C.gid_step = 1.0;
  m.A.H.FLEC.allocate(5000, 3);
  m.A.G.TDISP.allocate(30, 2);  // the displacement blocks come first
  m.A.G.TDISP.fill(0.0);
  // GEOPOST has already written the Gauss point sets to b.post.res, and the blocks added here
  // refer to them by name.
  POSPRO_B3D(m.A, 1);
  std::vector<std::string> faults;
  const auto res = test::gid::read_results(m.file("b.post.res"), faults);
  // (The fixture's nodes carry no freedoms: its displacement rows are empty.)
  for (const std::string& f : faults)
    if (f.find("DISPLACEMETS") == std::string::npos) ADD_FAILURE() << f;
  std::vector<std::string> generalized;
  for (const auto& b : res.blocks)
    if (b.analysis == "GENSTRES") {
      // Name and set are kept together so that the comparison after the loop also catches a block
      // written on the wrong set.
      generalized.push_back(b.name + " " + b.set);
      // Element 1 has two Gauss points and element 2 has one, so a block holds two rows starting
      // at id 1 or a single row with id 2.
      EXPECT_EQ(b.rows.size(), b.set == "GAUSS2SN" ? 2u : 1u) << b.name;
      EXPECT_EQ(b.ids.front(), b.set == "GAUSS2SN" ? 1 : 2) << b.name;
    }
  // Comparing the whole list fixes the order as well, one-point set first, and fails on a repeated
  // or extra block.
  EXPECT_EQ(generalized, (std::vector<std::string>{"FUERZAS GAUSS1SN", "FLECTOR GAUSS1SN",
                                                    "FUERZAS-2G GAUSS2SN", "FLECTOR-2G GAUSS2SN"}));
}

}  // namespace
}  // namespace tavro
