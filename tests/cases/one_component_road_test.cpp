// A 3D point whose composite is one parallel layer of one component takes a
// road of its own past the layer manager. Its results must be those of the
// manager's road: the same steel given as a layer of two halves of two
// identical materials goes through the manager (two components, each half
// of the layer), and as the halves of one state sum to that state exactly
// (0.5 x + 0.5 x = x in binary arithmetic), every printed and stored value
// of the two runs agrees to the last digit; so do they where the elements
// take the two composites in turn.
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

// The data file with a second composite, steel alone, taken by the even
// elements (the first is the layer of two halves).
std::string alternating(const std::string& data, int nelem) {
  std::vector<std::string> lines = text_lines(data);
  std::string out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string line = lines[k];
    if (k == 4) line = line.replace(line.find(" 1 1 "), 5, " 2 1 ");  // the size card: 2 composites
    const int e = k >= 5 && k < 5 + static_cast<std::size_t>(nelem) ? static_cast<int>(k) - 4 : 0;
    if (e % 2 == 0 && e > 0) line.replace(line.find(" 1 0 1.0 "), 9, " 2 0 1.0 ");
    out += line + '\n';
    // After the first composite's cards (its head, layer and components).
    if (k == 4 + static_cast<std::size_t>(nelem) + 3) out += "2 1\nP 1.0 0 0 0\n1 1 1.0\n";
  }
  return out;
}

enum class Composite { One, Halves, Alternating };

Outcome pulled(const std::string& codes, Composite kind, const std::array<double, 3>& angles) {
  PulledPlate plate = pulled_steel_plate(codes, 4, 0.006, 1e-4);
  Model& m = plate.model;
  m.materials[0].angles = angles;
  if (kind != Composite::One) {
    m.materials.push_back(m.materials[0]);
    Layer layer;
    layer.components = {{1, 0.5}, {2, 0.5}};
    m.layers = {layer};
  }
  std::string data = data_file(m);
  if (kind == Composite::Alternating) data = alternating(data, static_cast<int>(m.elements.size()));
  test::TempDir dir;
  const RunResult run = run_case(dir.path().string(), "plate.dts", data);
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
    const Outcome one = pulled(c.codes, Composite::One, c.angles);
    ASSERT_EQ(one.status, 0) << c.codes;
    ASSERT_EQ(one.reactions.size(), 4u) << c.codes;
    // Plastic at the end: the net section (2 x 0.2) beyond its yield load.
    EXPECT_GT(one.reactions.back(), 250.0 * 2.0 * 0.2) << c.codes;
    ASSERT_EQ(one.stresses.size(), 12u) << c.codes;
    ASSERT_FALSE(one.gid.empty()) << c.codes;
    // Every element of the halves, then every other one (the block's data
    // of one element replaced by the next one's, of another composite).
    for (const Composite kind : {Composite::Halves, Composite::Alternating}) {
      const Outcome two = pulled(c.codes, kind, c.angles);
      const std::string where = std::string(c.codes) + (kind == Composite::Halves ? " halves" : " alternating");
      ASSERT_EQ(two.status, 0) << where;
      EXPECT_EQ(one.reactions, two.reactions) << where;
      EXPECT_EQ(one.stresses, two.stresses) << where;
      ASSERT_EQ(one.gid.size(), two.gid.size()) << where;
      for (std::size_t b = 0; b < one.gid.size(); ++b) {
        EXPECT_EQ(one.gid[b].name, two.gid[b].name) << where;
        EXPECT_EQ(one.gid[b].rows, two.gid[b].rows) << where << " " << one.gid[b].name;
      }
    }
  }
}

}  // namespace
}  // namespace tavro::cases
