#include "stiffness/composite_property.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

// A composite of two layers (fractions 0.25 and 0.75) over four simple
// materials whose property 3 is 10, 20, 30, 40; layer 1 mixes materials 1
// and 2 (0.5 each), layer 2 materials 3, 4 and 2 (0.2, 0.3, 0.5).
struct Mixture {
  Analysis A;
  explicit Mixture(Family f) {
    A.C.family = f;
    A.C.MATNE = 1;
    ModelArrays& M = A.M;
    M.PROPS.allocate(4, 100);
    for (int m = 1; m <= 4; ++m) M.PROPS(m, 3) = 10.0 * m;
    M.NULAY.allocate(1);
    M.NUCOM.allocate(1);
    M.NUCOMF.allocate(1, 2);
    M.TYLAY.allocate(1, 2);
    M.LCPRO.allocate(1, 2, 5);
    M.PARTV.allocate(1, 2, 5);
    M.PVLAY.allocate(1, 2);
    M.NULAY(1) = 2;
    M.PVLAY(1, 1) = 0.25, M.PVLAY(1, 2) = 0.75;
    const int mats[2][3] = {{1, 2, 0}, {3, 4, 2}};
    const double parts[2][3] = {{0.5, 0.5, 0.0}, {0.2, 0.3, 0.5}};
    for (int l = 0; l < 2; ++l)
      for (int c = 0; c < 3; ++c) {
        M.LCPRO(1, l + 1, c + 1) = mats[l][c] ? mats[l][c] : 1;
        M.PARTV(1, l + 1, c + 1) = parts[l][c];
      }
  }
};

// The 2D family counts NUCOM components in every layer; the 3D solid family
// NUCOMF per layer, and three for an "NT" layer whatever NUCOMF says.
TEST(CompositeProperty, MixesLayersAndComponents) {
  const double layer1 = 0.5 * 10 + 0.5 * 20, layer2 = 0.2 * 30 + 0.3 * 40 + 0.5 * 20;
  Mixture plane(Family::Solid2D);
  plane.A.M.NUCOM(1) = 3;
  EXPECT_DOUBLE_EQ(composite_property(plane.A, 3), 0.25 * layer1 + 0.75 * layer2);
  plane.A.M.NUCOM(1) = 2;
  EXPECT_DOUBLE_EQ(composite_property(plane.A, 3), 0.25 * layer1 + 0.75 * (0.2 * 30 + 0.3 * 40));

  Mixture solid(Family::Solid3D);
  ModelArrays& M = solid.A.M;
  M.NUCOM(1) = 1;
  M.NUCOMF(1, 1) = 2, M.NUCOMF(1, 2) = 5;
  M.TYLAY(1, 1) = "P", M.TYLAY(1, 2) = "NT";
  EXPECT_DOUBLE_EQ(composite_property(solid.A, 3), 0.25 * layer1 + 0.75 * layer2);
}

}  // namespace
}  // namespace tavro
