/*
 * Runs a two-triangle shell model through setup and mesh output only, with no solve, and reads
 * back the two GiD files that leaves behind. The mesh file is compared line by line at fixed
 * positions. The results file is searched for its values table, whose angles are turned back into
 * a rotation matrix and compared with the axes still held in the run's database.
 */
#include "output/gid_shell.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/euler_rotations.h"
#include "shell_model.h"

namespace tavro {
namespace {

void setup_and_mesh(Analysis& A, const RunData& D) {
  test::shell_setup(A, D);
  GEOPOST_SH(A);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(ShellGid, MeshBlocksAndLocalAxesThatRebuildEachElementsFrame) {
  test::ShellModel m;
  // Node 4 lies off the z = 0 plane, so element 2 is tilted while element 1 stays flat.
  m.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-2.5, 0.3, 1.1}};
  m.elements = {{1, 2, 3}, {2, 4, 3}};
  m.loads = "4\n0 0 0 0 0 0\n";
  test::ShellRun r(m.file(), setup_and_mesh);
  ASSERT_EQ(r.status, 0) << r.listing();
  const std::vector<std::string> mesh = lines(test::read_file(r.file("shell.post.msh")));
  ASSERT_GE(mesh.size(), 40u);
  EXPECT_EQ(mesh[0], "MESH TRIA3 dimension 3 ElemType Triangle Nnode 3");
  EXPECT_EQ(mesh[5], "         4 -0.250000E+01  0.300000E+00  0.110000E+01");
  EXPECT_EQ(mesh[9], "MESH \"TRI3\" dimension 2 Elemtype Triangle Nnode 3");
  EXPECT_EQ(mesh[13], "       1       1       2       3       1");
  EXPECT_EQ(mesh[14], "       2       2       4       3       1");
  EXPECT_EQ(mesh[15], "End Elements");
  EXPECT_EQ(mesh[16], "MESH \"TRI6\" dimension 2  Elemtype Triangle Nnode 6");
  EXPECT_EQ(mesh.back(), "End elements");
  // Indices 0 to 15 end with the TRI3 elements; 25 more lines start at the TRI6 header.
  EXPECT_EQ(mesh.size(), 16u + 25u);

  const std::vector<std::string> res = lines(test::read_file(r.file("shell.post.res")));
  std::size_t v = 0;
  while (v < res.size() && res[v] != "Values") ++v;
  // Also fails when no "Values" line was found, since v then equals the size.
  ASSERT_LT(v + 7, res.size());
  EXPECT_EQ(res[v - 7], "GaussPoints \"G3T3\" ElemType Triangle \"TRI3\" ");
  EXPECT_EQ(res[v - 6], "Number Of Gauss Points: 3");
  EXPECT_EQ(res[v + 7], "End Values");
  // Three rows per element (its three points), its number on the first.
  for (int line = 1; line <= 6; ++line) {
    // Rows 1 to 3 give element 1, rows 4 to 6 element 2.
    const int e = (line + 2) / 3;
    std::istringstream row(res[v + static_cast<std::size_t>(line)]);
    // Starting from e lets rows without a number pass the check below; only rows 1 and 4 overwrite
    // it.
    int n = e;
    std::array<double, 3> a{};
    if (line % 3 == 1) row >> n;
    row >> a[0] >> a[1] >> a[2];
    EXPECT_EQ(n, e);
    // The angles' matrix has the element's axes as its columns.
    std::array<double, 3> deg{a[0] * 180 / M_PI, a[1] * 180 / M_PI, a[2] * 180 / M_PI};
    std::array<double, 9> q{};
    EULERANGLE(Mat(q, 3, 3, "Q"), Vec(deg), 2);
    // Both sides are stored row by row, nine entries per element: e = 2, i = 1, j = 1 compares
    // q[0] with entry 10.
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(q[static_cast<std::size_t>((i - 1) * 3 + j - 1)],
                    r.A.DB.VBAS3_SH(9 * (e - 1) + 3 * (i - 1) + j), 1e-5)
            << e << " " << i << " " << j;
  }
}

}  // namespace
}  // namespace tavro
