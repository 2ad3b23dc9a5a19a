// A 3D point whose composite is one parallel layer of one component takes a
// road of its own past the layer manager. Its results must be those of the
// manager's road: the same steel given as a layer of two halves of two
// identical materials goes through the manager (two components, each half
// of the layer), and as the halves of one state sum to that state exactly
// (0.5 x + 0.5 x = x in binary arithmetic), every printed and stored value
// of the two runs agrees to the last digit.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

struct Outcome {
  int status = -1;
  std::vector<double> reactions;
  std::map<int, std::vector<std::vector<double>>> stresses;
  std::vector<GidBlock> gid;
};

Outcome pulled(const std::string& codes, bool halves, const std::array<double, 3>& angles) {
  PulledPlate plate = pulled_steel_plate(codes, 4, 0.006, 1e-4);
  Model& m = plate.model;
  m.materials[0].angles = angles;
  if (halves) {
    m.materials.push_back(m.materials[0]);
    Layer layer;
    layer.components = {{1, 0.5}, {2, 0.5}};
    m.layers = {layer};
  }
  test::TempDir dir;
  const RunResult run = run_case(dir.path().string(), "plate.dts", data_file(m));
  Outcome out;
  out.status = run.status;
  if (run.status != 0) return out;
  const std::string listing = test::read_file(dir.file("plate.mec.sal"));
  out.reactions = summed_x_reactions(listing, plate.pulled);
  out.stresses = listing_point_table(listing, "XX-STRESS");
  out.gid = read_gid_results(dir.file("plate.post.res"));
  return out;
}

TEST(OneComponentRoad, GivesTheLayerManagersResults) {
  const struct {
    const char* codes;
    std::array<double, 3> angles;  // of the isotropic steel: rotations on the way
  } cases[] = {{"2 2 1 2 3 1", {0, 0, 0}}, {"2 2 8 2 3 2", {0, 0, 0}}, {"2 2 1 2 3 1", {30, 20, 10}}};
  for (const auto& c : cases) {
    const Outcome one = pulled(c.codes, false, c.angles), two = pulled(c.codes, true, c.angles);
    ASSERT_EQ(one.status, 0) << c.codes;
    ASSERT_EQ(two.status, 0) << c.codes;
    ASSERT_EQ(one.reactions.size(), 4u) << c.codes;
    EXPECT_EQ(one.reactions, two.reactions) << c.codes;
    // Plastic at the end: the net section (2 x 0.2) beyond its yield load.
    EXPECT_GT(one.reactions.back(), 250.0 * 2.0 * 0.2) << c.codes;
    ASSERT_EQ(one.stresses.size(), 12u) << c.codes;
    EXPECT_EQ(one.stresses, two.stresses) << c.codes;
    ASSERT_EQ(one.gid.size(), two.gid.size()) << c.codes;
    ASSERT_FALSE(one.gid.empty()) << c.codes;
    for (std::size_t b = 0; b < one.gid.size(); ++b) {
      EXPECT_EQ(one.gid[b].name, two.gid[b].name) << c.codes;
      EXPECT_EQ(one.gid[b].rows, two.gid[b].rows) << c.codes << " " << one.gid[b].name;
    }
  }
}

}  // namespace
}  // namespace tavro::cases
