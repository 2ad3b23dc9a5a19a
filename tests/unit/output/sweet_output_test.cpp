// The second pair of shell GiD files: opened with the mesh and the element
// axes, results appended as often as asked, closed; the run's own files
// untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gid_reader.h"
#include "output/sweet_output.h"
#include "run/family_mains.h"
#include "shell_model.h"

namespace tavro {
namespace {

namespace gid = test::gid;

// A strip 2 x 1 of two triangles, clamped at x = 0, a moment of 1 about y
// at the free end (half at each node); EI = 1.2e6 0.1^3 / 12 = 100, so the
// free end turns by M L / EI = 0.02.
test::ShellModel strip() {
  test::ShellModel m;
  m.nodes = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  m.elements = {{1, 2, 3}, {1, 3, 4}};
  m.materials = test::shell_material(1, 1.2e6, 0.0);
  m.loads = "2\n0 0 0 0 0.5 0\n3\n0 0 0 0 0.5 0\n4\n0 0 0 0 0 0\n";
  m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n4 111111 0 0 0 0 0 0\n";
  return m;
}

TEST(SweetOutput, WritesMeshAxesAndResultsThenCloses) {
  test::ShellRun r(strip().file(), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  const std::string msh = r.file("shell_Sh.post.msh"), res = r.file("shell_Sh.post.res");
  const std::string own_res = test::read_file(r.file("shell.post.res"));
  const bool copy = std::filesystem::exists(r.file("fort.34"));
  const std::string own_copy = copy ? test::read_file(r.file("fort.34")) : "";

  SWEETOUTPUT(r.A, 2);  // nothing open: nothing written
  EXPECT_FALSE(std::filesystem::exists(res));
  SWEETOUTPUT(r.A, 1);
  SWEETOUTPUT(r.A, 2);
  SWEETOUTPUT(r.A, 2);
  SWEETOUTPUT(r.A, 0);

  std::vector<std::string> faults;
  const std::vector<gid::Mesh> mesh = gid::read_mesh(test::read_file(msh), faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  ASSERT_FALSE(mesh.empty());
  EXPECT_EQ(mesh[0].coordinates.size(), 4u);
  EXPECT_EQ(mesh[1].elements.size(), 2u);

  const gid::Results out = gid::read_results(test::read_file(res), faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  std::vector<std::string> names;
  for (const gid::Block& b : out.blocks) names.push_back(b.name);
  const std::vector<std::string> step = {"Displ//Displacements", "Displ//Rotations", "GenStresses//Membrane",
                                         "GenStresses//Bending", "GenStresses//Shear", "Smoothed//Bending",
                                         "Smoothed//Shear"};
  std::vector<std::string> want = {"Local Axes"};
  for (int k = 0; k < 2; ++k) want.insert(want.end(), step.begin(), step.end());
  EXPECT_EQ(names, want);
  // The rotation about y of the free end, as solved.
  const gid::Block& rot = out.blocks[2];
  ASSERT_EQ(rot.rows.size(), 4u);
  EXPECT_NEAR(rot.rows[1][1], r.u(2, 5), 1e-6 * std::abs(r.u(2, 5)));
  EXPECT_NEAR(std::abs(r.u(2, 5)), 0.02, 1e-6);

  // Pure bending: every element carries M about y, and so does each node.
  const gid::Block& own = out.blocks[4];  // GenStresses//Bending
  const gid::Block& smooth = out.blocks[6];  // Smoothed//Bending
  ASSERT_EQ(own.rows.size(), 6u);  // two triangles of three points
  ASSERT_EQ(smooth.rows.size(), 4u);
  for (const auto& row : own.rows) EXPECT_NEAR(row[0], own.rows[0][0], 1e-5 * std::abs(own.rows[0][0]));
  for (const auto& row : smooth.rows) EXPECT_NEAR(row[0], own.rows[0][0], 1e-5 * std::abs(own.rows[0][0]));
  EXPECT_GT(std::abs(own.rows[0][0]), 0.0);

  // The run's own results and displacement copy are as the run left them.
  EXPECT_EQ(test::read_file(r.file("shell.post.res")), own_res);
  EXPECT_EQ(std::filesystem::exists(r.file("fort.34")), copy);
  if (copy) {
    EXPECT_EQ(test::read_file(r.file("fort.34")), own_copy);
  }

  // Opened again, the files are written anew.
  SWEETOUTPUT(r.A, 1);
  SWEETOUTPUT(r.A, 0);
  const gid::Results again = gid::read_results(test::read_file(res), faults);
  ASSERT_EQ(again.blocks.size(), 1u);
}

}  // namespace
}  // namespace tavro
