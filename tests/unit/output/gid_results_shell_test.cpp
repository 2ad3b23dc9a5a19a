// The GiD results of a shell run, read back with the GiD reader written from
// the format: sets declared before use, the blocks the increment card's
// switches ask for in their order, one row per element and point, the
// displacement blocks equal to the solved displacements (and repeated in
// "fort.34"), reactions that balance the load, the section forces of a
// strip in pure bending, and element axes rebuilt from their angles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gid_reader.h"
#include "numeric/euler_rotations.h"
#include "output/gid_results_shell.h"
#include "run/family_mains.h"
#include "shell_model.h"

namespace tavro {
namespace {

namespace gid = test::gid;
using test::ShellModel;
using test::ShellRun;

// Cantilever strip 0 <= x <= 4, 0 <= y <= 1 in 4 squares of two triangles
// (nodes 1..5 at y = 0, 6..10 at y = 1), clamped at x = 0, two layers of
// half the thickness, a moment of 1 about y at the free end.
ShellModel strip(bool descending_fixity) {
  ShellModel m;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 4; ++i) m.nodes.push_back({1.0 * i, 1.0 * j, 0.0});
  for (int i = 1; i <= 4; ++i) {
    m.elements.push_back({i, i + 1, i + 6});
    m.elements.push_back({i, i + 6, i + 5});
  }
  m.materials = test::shell_material(1, 1.2e6, 0.0);
  m.composites = "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 1 1.0\n";
  m.loads = "5\n0 0 0 0 0.5 0\n10\n0 0 0 0 0.5 0\n";
  m.fixity = descending_fixity ? "2 0\n6 111111 0 0 0 0 0 0\n1 111111 0 0 0 0 0 0\n"
                               : "2 0\n1 111111 0 0 0 0 0 0\n6 111111 0 0 0 0 0 0\n";
  return m;
}

// The data file with its increment card replaced: time step 0.5, NOUTP =
// (0, noutp2, noutp3, 0), the four result switches and the internal-variable
// flags.
std::string with_switches(const ShellModel& m, int noutp3, const std::array<int, 4>& post,
                          const std::vector<int>& flags, int noutp2 = 2) {
  std::string data = m.file();
  const std::size_t at = data.rfind("1 1 0 1e-6 5 ");
  std::string card = "1 1 0.5 1e-6 5 0 " + std::to_string(noutp2) + " " + std::to_string(noutp3) +
                     " 0 1 0 0 0 0 0";
  for (int p : post) card += " " + std::to_string(p);
  for (int k = 1; k <= 17; ++k) {
    bool on = false;
    for (int f : flags) on = on || f == k;
    card += on ? " 1" : " 0";
  }
  data.replace(at, data.find('\n', at) - at, card + " /");
  return data;
}

gid::Results results_of(const ShellRun& r) {
  std::vector<std::string> faults;
  gid::Results res = gid::read_results(test::read_file(r.file("shell.post.res")), faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  return res;
}

std::vector<std::string> names_after_axes(const gid::Results& res) {
  std::vector<std::string> names;
  for (std::size_t b = 1; b < res.blocks.size(); ++b) names.push_back(res.blocks[b].name);
  return names;
}

const gid::Block& block(const gid::Results& res, const std::string& name) {
  for (const gid::Block& b : res.blocks)
    if (b.name == name) return b;
  ADD_FAILURE() << "no block " << name;
  return res.blocks.front();
}

TEST(ShellGidResults, FilesReadBackWithTheSolvedDisplacementsAndTheBendingMoment) {
  ShellRun r(with_switches(strip(false), 0, {1, 1, 0, 0}, {}), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  std::vector<std::string> faults;
  const std::vector<gid::Mesh> mesh = gid::read_mesh(test::read_file(r.file("shell.post.msh")), faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  // One mesh of triangles in space with every node and element.
  ASSERT_EQ(mesh.size(), 1u);
  EXPECT_EQ(mesh[0].dimension, 3);
  EXPECT_EQ(mesh[0].coordinates.size(), 10u);
  EXPECT_EQ(mesh[0].elements.size(), 8u);
  EXPECT_TRUE(gid::check_pair(test::read_file(r.file("shell.post.msh")), test::read_file(r.file("shell.post.res")))
                  .empty());

  const gid::Results res = results_of(r);
  EXPECT_EQ(res.heads, 1);
  ASSERT_EQ(res.sets.count("G3T3"), 1u);
  EXPECT_EQ(res.sets.at("G3T3").points, 3);
  EXPECT_EQ(names_after_axes(res),
            (std::vector<std::string>{"Displ//Displacements", "Displ//Rotations", "Reactions//Forces",
                                      "Reactions//Momentus", "GenStresses//Membrane", "GenStresses//Bending",
                                      "GenStresses//Shear"}));

  // Nodes: the solved translations and rotations (E12.6), every step 0.5.
  for (int part = 0; part < 2; ++part) {
    const gid::Block& b = res.blocks[1 + static_cast<std::size_t>(part)];
    EXPECT_EQ(b.step, 0.5);
    ASSERT_EQ(b.rows.size(), 10u);
    for (std::size_t n = 0; n < 10; ++n) {
      EXPECT_EQ(b.ids[n], static_cast<long>(n + 1));
      for (int d = 0; d < 3; ++d) {
        const double u = r.u(static_cast<int>(n + 1), 3 * part + d + 1);
        EXPECT_NEAR(b.rows[n][static_cast<std::size_t>(d)], u, 5e-6 * std::fabs(u) + 1e-300);
      }
    }
  }
  // w = -M L^2 / (2 EI) = -0.08 and the rotation M L / EI = 0.04 at the tip
  // (EI = 1.2e6 * 0.1^3 / 12 = 100).
  EXPECT_NEAR(res.blocks[1].rows[4][2], -0.08, 1e-7);
  EXPECT_NEAR(res.blocks[2].rows[9][1], 0.04, 1e-7);

  // "fort.34" holds the two displacement blocks, line for line.
  const std::string res_text = test::read_file(r.file("shell.post.res"));
  const std::size_t from = res_text.find(" Result \"Displ//Displacements\"");
  const std::size_t to = res_text.find(" Result \"Reactions//Forces\"");
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(test::read_file(r.file("fort.34")), res_text.substr(from, to - from));

  // The clamped nodes balance the end moment; the others carry nothing.
  const gid::Block& moments = block(res, "Reactions//Momentus");
  ASSERT_EQ(moments.rows.size(), 10u);
  double my = 0.0;
  for (std::size_t n = 0; n < 10; ++n) {
    const bool held = n == 0 || n == 5;
    if (!held) {
      EXPECT_EQ(moments.rows[n], (std::vector<double>{0, 0, 0})) << n + 1;
    }
    my += moments.rows[n][1];
  }
  EXPECT_NEAR(my, -1.0, 1e-5);

  // Pure bending: Mxx = -M / b at every point of every element, no
  // membrane force; three rows per element, its number on the first.
  for (const char* name : {"GenStresses//Membrane", "GenStresses//Bending", "GenStresses//Shear"}) {
    const gid::Block& b = block(res, name);
    EXPECT_EQ(b.set, "G3T3");
    ASSERT_EQ(b.rows.size(), 24u) << name;
    for (std::size_t e = 0; e < 24; ++e) {
      EXPECT_EQ(b.ids[e], e % 3 == 0 ? static_cast<long>(e / 3 + 1) : 0L);
      // Plane tensors end with zz = 0, the shear vector with its modulus.
      ASSERT_EQ(b.rows[e].size(), 4u);
      if (std::string(name) == "GenStresses//Shear")
        EXPECT_NEAR(b.rows[e].back(), std::hypot(b.rows[e][0], b.rows[e][1]), 1e-13 * b.rows[e].back());
      else
        EXPECT_EQ(b.rows[e].back(), 0.0);
      const double expected = std::string(name) == "GenStresses//Bending" ? -1.0 : 0.0;
      EXPECT_NEAR(b.rows[e][0], expected, 1e-8) << name << " " << e + 1;
    }
  }

  // "Local Axes": the angles give back each element's stored axes.
  const gid::Block& axes = res.blocks.front();
  EXPECT_EQ(axes.name, "Local Axes");
  ASSERT_EQ(axes.rows.size(), 24u);
  for (std::size_t row = 0; row < 24; ++row) {
    const std::size_t e = row / 3;
    std::array<double, 3> deg{};
    for (std::size_t k = 0; k < 3; ++k) deg[k] = axes.rows[row][k] * 180.0 / M_PI;
    std::array<double, 9> q{};
    EULERANGLE(Mat(q, 3, 3, "Q"), Vec(deg), 2);
    for (std::size_t k = 0; k < 9; ++k)
      EXPECT_NEAR(q[k], r.A.DB.VBAS3_SH(static_cast<long>(9 * e + k + 1)), 1e-5) << e + 1 << " " << k;
  }
}

// The reactions of a fixity list in descending node order reach their
// nodes as those of an ascending one do.
TEST(ShellGidResults, ReactionsOfAnUnsortedFixityList) {
  ShellRun up(with_switches(strip(false), 0, {1, 0, 0, 0}, {}), VERSHELL);
  ShellRun down(with_switches(strip(true), 0, {1, 0, 0, 0}, {}), VERSHELL);
  ASSERT_EQ(up.status, 0) << up.listing();
  ASSERT_EQ(down.status, 0) << down.listing();
  const gid::Results a = results_of(up), b = results_of(down);
  for (const char* name : {"Reactions//Forces", "Reactions//Momentus"}) {
    const gid::Block &x = block(a, name), &y = block(b, name);
    ASSERT_EQ(x.rows.size(), 10u);
    EXPECT_EQ(x.ids, y.ids);
    EXPECT_EQ(x.rows, y.rows) << name;
  }
  EXPECT_NE(block(b, "Reactions//Momentus").rows[5][1], 0.0);  // node 6, listed first
}

// The switches choose the blocks and their order; layer blocks run over
// components (all of them with NOUTP(3) = 1) and layers, each with the rows
// of the elements that have that component in that layer; NOUTP(2) = 1
// writes no results.
TEST(ShellGidResults, BlocksFollowTheSwitches) {
  struct Case {
    int noutp2, noutp3;
    std::array<int, 4> post;
    std::vector<int> flags;
    std::vector<std::string> names;
  };
  const std::vector<std::string> node_blocks{"Displ//Displacements", "Displ//Rotations", "Reactions//Forces",
                                             "Reactions//Momentus"};
  const Case cases[] = {
      {2, 0, {1, 0, 0, 0}, {}, node_blocks},
      {2, 0, {2, 2, 2, 2}, {}, {}},
      {1, 1, {1, 1, 1, 1}, {1}, {}},
      {2,
       0,
       {0, 0, 1, 1},
       {4, 10, 17},
       {"GenStrain//Membrane", "GenStrain//Bending", "GenStrain//Shear", "LayerStain//Stra-M01-L01",
        "LayerStain//Stra-M01-L02", "PlLayerStain//Stra-M01-L01", "PlLayerStain//Stra-M01-L02",
        "PlLayerStain//Stra-M02-L01", "PlLayerStain//Stra-M02-L02", "VARINT//PREYSMat01-Lay01", "VARINT//PREYSMat01-Lay02",
        "VARINT//KAPADMat01-Lay01", "VARINT//KAPADMat01-Lay02", "VARINT//VAR17Mat01-Lay01",
        "VARINT//VAR17Mat01-Lay02"}},
      {2,
       1,
       {0, 1, 0, 0},
       {1},
       {"GenStresses//Membrane", "GenStresses//Bending", "GenStresses//Shear",
        "LayerStresses//Stre-M01-L01", "LayerStresses//Stre-M01-L02", "LayerStresses//Stre-M02-L01",
        "LayerStresses//Stre-M02-L02",
        "VARINT//CAPAPMat01-Lay01", "VARINT//CAPAPMat01-Lay02", "VARINT//CAPAPMat02-Lay01",
        "VARINT//CAPAPMat02-Lay02"}},
  };
  for (const Case& c : cases) {
    // Two materials, one per layer.
    ShellModel m = strip(false);
    m.nmats = 2;
    m.materials += test::shell_material(2, 1.2e6, 0.0);
    m.composites = "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 2 1.0\n";
    ShellRun r(with_switches(m, c.noutp3, c.post, c.flags, c.noutp2), VERSHELL);
    ASSERT_EQ(r.status, 0) << r.listing();
    const gid::Results res = results_of(r);
    EXPECT_EQ(names_after_axes(res), c.names) << c.post[0] << c.post[1] << c.post[2] << c.post[3];
    for (std::size_t b = 1; b < res.blocks.size(); ++b) {
      const gid::Block& x = res.blocks[b];
      EXPECT_EQ(x.step, 0.5);
      // Each layer has one component, layer l of material l: a block of
      // component 2, or of a material in the other layer, has no rows.
      const bool none = x.name.find("-M02-") != std::string::npos ||
                        x.name.find("Mat01-Lay02") != std::string::npos ||
                        x.name.find("Mat02-Lay01") != std::string::npos;
      EXPECT_EQ(x.rows.size(), x.location == "Onnodes" ? 10u : none ? 0u : 24u) << x.name;
      if (x.location != "Onnodes") {
        EXPECT_EQ(x.set, "G3T3");
      }
    }
  }
}

// Fixed layouts: the name fields of the Result lines, the rows of the
// Gauss-point and node blocks, the internal-variable block.
TEST(ShellGidResults, LinesAreLaidOutInTheirFields) {
  ShellModel m = strip(false);
  ShellRun r(with_switches(m, 0, {1, 1, 1, 0}, {1}), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    std::istringstream in(test::read_file(r.file("shell.post.res")));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }();
  auto after = [&](const std::string& head, std::size_t k) {
    for (std::size_t i = 0; i + k < lines.size(); ++i)
      if (lines[i] == head) return lines[i + k];
    ADD_FAILURE() << "no line " << head;
    return std::string();
  };
  // Plane tensors, shear vectors with their modulus, layer tensors.
  const std::string plane = "PlainDeformationMatrix OnGaussPoints \"G3T3\"";
  const std::string vector = "Vector OnGaussPoints \"G3T3\"";
  EXPECT_EQ(after(" Result \"GenStresses//Bending\"  STEP     0.500000  " + plane, 1),
            "ComponentNames \"Mxx\" \"Myy\" \"Mxy\" \"Mzz\"");
  EXPECT_EQ(after(" Result \"GenStresses//Shear\"    STEP     0.500000  " + vector, 1),
            "ComponentNames \"Qx\" \"Qy\" \"Qz\" \"|Q|\"");
  EXPECT_EQ(after(" Result \"GenStrain//Shear\"     STEP     0.500000  " + vector, 1),
            "ComponentNames \"gx\" \"gy\" \"gz\" \"|g|\"");
  EXPECT_EQ(after(" Result \"LayerStain//Stra-M01-L02\"               STEP     0.500000  Matrix OnGaussPoints \"G3T3\"", 1),
            "ComponentNames \"Exx\" \"Eyy\" \"Ezz\" \"Exy\" \"Eyz\" \"Exz\"");
  // Element 1 of the bending block: Mxx = -1, then Myy, Mxy, Mzz = 0.
  const std::string row = after(" Result \"GenStresses//Bending\"  STEP     0.500000  " + plane, 3);
  ASSERT_EQ(row.size(), 9u + 4 * 27);
  EXPECT_EQ(row.substr(0, 9), "        1");
  EXPECT_NEAR(std::stod(row.substr(9, 27)), -1.0, 1e-8);
  EXPECT_EQ(row.substr(9 + 3 * 27), "      0.000000000000000E+00");
  // Node 5, the tip: 0, 0, w = -0.08 in E12.6 after one blank each.
  EXPECT_EQ(after(" Values", 5).substr(0, 5), "    5");
  EXPECT_EQ(after(" Values", 5).substr(5, 13), " 0.000000E+00");
  EXPECT_EQ(after(" Values", 5).substr(31), " -.800000E-01");
  // Internal variable 1: 27-column name, component name in 20 columns, the
  // element number in 5 columns and the value in F18.8 after two blanks.
  EXPECT_EQ(after(" Result \"VARINT//CAPAPMat01-Lay01\"  STEP    0.500000 Scalar OnGaussPoints \"G3T3\"", 1),
            " ComponentNames \"CAPAP-Mat01-Lay01\" ");
  EXPECT_EQ(after(" Result \"VARINT//CAPAPMat01-Lay02\"  STEP    0.500000 Scalar OnGaussPoints \"G3T3\"", 6),
            "    2          0.00000000");
}

// Two increments of time steps 0.5 and 0.25 write their blocks at the total
// times 0.5 and 0.75.
TEST(ShellGidResults, StepsAreTheTotalTime) {
  ShellModel m = strip(false);
  std::string data = with_switches(m, 0, {1, 1, 0, 0}, {});
  const std::size_t card = data.rfind("1 1 0.5 1e-6 5 ");
  std::string second = data.substr(card, data.find('\n', card) - card);
  second.replace(0, 7, "1 1 0.25");
  data.insert(data.find('\n', card) + 1, second + "\n");
  const std::string control = "0 1 1 0 0 0 0 1 0 0 0 20.0";
  data.replace(data.find(control), 3, "0 2");
  ShellRun r(data, VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  const gid::Results res = results_of(r);
  std::vector<double> steps;
  for (const gid::Block& b : res.blocks)
    if (b.name == "GenStresses//Bending") {
      steps.push_back(b.step);
      EXPECT_EQ(b.rows.size(), 24u);
    }
  EXPECT_EQ(steps, (std::vector<double>{0.5, 0.75}));
}

// An element of a construction step the interval leaves inactive gets no
// rows in the Gauss-point blocks; every node keeps its row. The strip of
// 4 x 2 squares, clamped at x = 0, without its element 9 (inside).
TEST(ShellGidResults, InactiveElementsHaveNoRows) {
  ShellModel m;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 4; ++i) m.nodes.push_back({1.0 * i, 0.5 * j, 0.0});
  for (int j = 0; j < 2; ++j)
    for (int i = 1; i <= 4; ++i) {
      const int n = 5 * j + i;
      m.elements.push_back({n, n + 1, n + 6});
      m.elements.push_back({n, n + 6, n + 5});
    }
  m.materials = test::shell_material(1, 1.2e6, 0.0);
  m.loads = "15\n0 0 -0.01 0 0 0\n";
  m.fixity = "3 0\n1 111111 0 0 0 0 0 0\n6 111111 0 0 0 0 0 0\n11 111111 0 0 0 0 0 0\n";
  std::string data = with_switches(m, 0, {1, 1, 0, 0}, {});
  // Two construction steps (sixth item of the model's control card); the
  // interval activates step 1 only, element 9 is of step 2.
  const std::size_t head = data.find("SHELL MODEL\n") + 12;
  data.replace(head, data.find('\n', head) - head, "15 16 1 2 1 2 10 0 4 0 0 1 0 0");
  const std::string card = "9 1 0 0.0 7 1 3";
  data.replace(data.find(card), card.size(), "9 1 0 0.0 7 2 3");
  ShellRun r(data, VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  EXPECT_EQ(r.A.C.ITER, 1);  // the inactive element adds no forces
  const gid::Results res = results_of(r);
  const gid::Block& b = block(res, "GenStresses//Bending");
  std::vector<long> expected;
  for (long e = 1; e <= 16; ++e)
    if (e != 9)
      for (long p = 1; p <= 3; ++p) expected.push_back(p == 1 ? e : 0);
  EXPECT_EQ(b.ids, expected);
  EXPECT_EQ(block(res, "Displ//Displacements").rows.size(), 15u);
}

// Composites of different layer counts: the strip's odd elements take
// composite 1 (three layers of materials 1, 2, 3), the even ones composite 2
// (two layers of materials 2, 1), all of E = 1000 m (material m), nu = 0,
// every node moved by u = e x. Each layer's stress is E e along x by hand
// and its strain e. Layer 3 and components 2 and 3 exist only where a
// composite has them: their blocks list just those elements (none for the
// components), every listed value is the layer's own, and the files pass
// the strict reader.
TEST(ShellGidResults, LayerBlocksListOnlyTheElementsThatHaveTheLayer) {
  const double e = 1e-3;
  ShellModel m = strip(false);
  m.nmatc = 2;
  m.nmats = 3;
  m.mcomp = 3;
  m.materials = test::shell_material(1, 1000.0, 0.0) + test::shell_material(2, 2000.0, 0.0) +
                test::shell_material(3, 3000.0, 0.0);
  m.composites = "1 3\nP 0.02 0 0 0\n1 1 1.0\nP 0.02 0 0 0\n1 2 1.0\nP 0.02 0 0 0\n1 3 1.0\n"
                 "2 2\nP 0.03 0 0 0\n1 2 1.0\nP 0.03 0 0 0\n1 1 1.0\n";
  m.loads = "10\n0 0 0 0 0 0\n";
  std::ostringstream f;
  f.precision(17);
  for (int n = 1; n <= 10; ++n) f << n << " 111111 " << e * m.nodes[static_cast<std::size_t>(n - 1)][0] << " 0 0 0 0 0\n";
  m.fixity = "10 0\n" + f.str();
  ShellRun r(with_switches(m, 1, {0, 1, 1, 1}, {4}), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  const std::string msh = test::read_file(r.file("shell.post.msh")), res_text = test::read_file(r.file("shell.post.res"));
  const std::vector<std::string> faults = gid::check_pair(msh, res_text);
  EXPECT_TRUE(faults.empty()) << faults.front();
  const gid::Results res = results_of(r);
  // The material of layer l of element el (0: none).
  auto material = [](int el, int l) {
    const int odd[] = {1, 2, 3}, even[] = {2, 1, 0};
    return l > 3 ? 0 : (el % 2 == 1 ? odd : even)[l - 1];
  };
  for (int c = 1; c <= 3; ++c)
    for (int l = 1; l <= 3; ++l) {
      const std::string tags = "-M0" + std::to_string(c) + "-L0" + std::to_string(l);
      for (const char* kind : {"LayerStresses//Stre", "LayerStain//Stra", "PlLayerStain//Stra"}) {
        const gid::Block& b = block(res, kind + tags);
        SCOPED_TRACE(b.name);
        std::vector<long> listed;
        for (long id : b.ids)
          if (id != 0) listed.push_back(id);
        std::vector<long> expected;
        for (int el = 1; el <= 8; ++el)
          if (c == 1 && material(el, l) != 0) expected.push_back(el);
        EXPECT_EQ(listed, expected);
        ASSERT_EQ(b.rows.size(), 3 * expected.size());
        for (std::size_t k = 0; k < b.rows.size(); ++k) {
          const int el = static_cast<int>(expected[k / 3]);
          const std::string name = kind;
          const double xx = name == "LayerStresses//Stre" ? 1000.0 * material(el, l) * e
                            : name == "LayerStain//Stra"  ? e
                                                          : 0.0;
          ASSERT_EQ(b.rows[k].size(), 6u);
          EXPECT_NEAR(b.rows[k][0], xx, 1e-9 * std::fabs(xx) + 1e-15) << "element " << el;
          for (std::size_t v = 1; v < 6; ++v) EXPECT_NEAR(b.rows[k][v], 0.0, 1e-12) << "element " << el;
        }
      }
    }
  // Internal variable 4 per material and layer: the elements whose layer is
  // of that material.
  for (int mat = 1; mat <= 3; ++mat)
    for (int l = 1; l <= 3; ++l) {
      const gid::Block& b = block(res, "VARINT//PREYSMat0" + std::to_string(mat) + "-Lay0" + std::to_string(l));
      std::vector<long> listed, expected;
      for (long id : b.ids)
        if (id != 0) listed.push_back(id);
      for (int el = 1; el <= 8; ++el)
        if (material(el, l) == mat) expected.push_back(el);
      EXPECT_EQ(listed, expected) << b.name;
    }
}

// The set of the step: the first in table order that the mesh marks; G3T3,
// the shell's three points, when it marks none.
TEST(ShellGidResults, GaussPointSetOfTheStep) {
  Analysis A;
  POST_PARAM_SH(A);
  EXPECT_EQ(A.OUT.TYPGAUS, "\"G3T3\"");
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(A.OUT.XGAUS(k), k <= 3 ? k : 1);
    EXPECT_EQ(A.OUT.YGAUS(k), 1);
  }
  A.OUT.INGRAF.allocate(3, 6, 7);
  A.OUT.INGRAF.fill(0);
  A.OUT.INGRAF(3, 3, 4) = 1;
  POST_PARAM_SH(A);
  EXPECT_EQ(A.OUT.TYPGAUS, "\"G4C4\"");
  const std::array<int, 9> x{1, 2, 2, 1, 1, 1, 1, 1, 1}, y{1, 1, 2, 2, 1, 1, 1, 1, 1};
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(A.OUT.XGAUS(k), x[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(A.OUT.YGAUS(k), y[static_cast<std::size_t>(k - 1)]);
  }
  A.OUT.INGRAF(2, 2, 1) = 1;
  POST_PARAM_SH(A);
  EXPECT_EQ(A.OUT.TYPGAUS, "\"G1T3\"");
}

}  // namespace
}  // namespace tavro
