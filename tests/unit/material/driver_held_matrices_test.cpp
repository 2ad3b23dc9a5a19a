// The component step with a material's matrices held across points: the
// first step of a material unpacks its record and keeps the matrices, later
// steps of that material take them back, and every result is the one of a
// step that unpacks the record itself, bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "driver_fixture.h"
#include "material/driver/block_component.h"
#include "material/driver/block_entry.h"

namespace tavro::test {
namespace {

struct StepResult {
  std::vector<double> VB1, VB2;  // state 2 of the component's records
  V6 SG{}, SP{}, AP{};
  double ind1 = 0.0;
  bool operator==(const StepResult&) const = default;
};

// Component c of the layer from its converged state under strain e (the
// increment as well).
StepResult step(BlockLayer& lay, int c, const V6& e, DecomposedMatrices* held) {
  lay.strain = e;
  LayerCall L{lay.VB1, lay.VB2, lay.VB4, CVec(lay.strain), CVec(lay.strain), CVec(lay.zero),
              CVec(lay.zero), CMat(lay.fgrad, 3, 3, "FGRAD"), 1.0, 1.0, 0.0, 0.0, lay.N,
              lay.gtot[0], lay.gtot[1], lay.gtot[2], Vec(lay.smstr), Vec(lay.smstp), lay.sind1};
  StepResult r;
  lay.A.GB.ICOMPL = c;
  MODUCO(lay.A, layer_component(L, c, Vec(r.SG), Vec(r.SP), Vec(r.AP), L.STRAT, L.STRAN, r.ind1),
         held);
  for (int k = 1; k <= lay.L1; ++k) r.VB1.push_back(lay.VB1(k, 2, c));
  for (int k = 1; k <= lay.L2; ++k) r.VB2.push_back(lay.VB2(k, 2, c));
  return r;
}

// Material 1 orthotropic, turned by 30 degrees about z and with a strain
// mapping that is not the identity (AEMX(1, 2) = 1e-3); material 2
// isotropic in the reference space.
void two_materials(BlockLayer& lay) {
  std::array<double, 213> r = block_record(orthotropic6(), orthotropic6());
  r[22] = 1.0e-3;
  lay.set_record(1, r);
  const M6 D = isotropic6(210000.0, 0.3);
  lay.set_record(2, block_record(D, D));
  lay.A.GB.MATAEULER(1, 1) = 30.0;
}

TEST(HeldMatrices, StepsGiveTheUnpackedResultsBitForBit) {
  const V6 e1{1.0e-3, -2.0e-4, 5.0e-4, 3.0e-4, -1.0e-4, 2.0e-4};
  const V6 e2{-4.0e-4, 7.0e-4, 1.0e-4, -2.0e-4, 6.0e-4, -3.0e-4};
  Analysis plain_run, held_run;
  BlockLayer plain(plain_run, 2), kept(held_run, 2);
  two_materials(plain);
  two_materials(kept);
  DecomposedMatrices held;

  // Material 1 twice (unpacked, then taken back), then material 2 (another
  // material: unpacked, and held in its place), then material 1 again and
  // 2 again.
  const struct {
    int component;
    const V6* strain;
    int held_after;
  } steps[] = {{1, &e1, 1}, {1, &e2, 1}, {2, &e1, 2}, {2, &e2, 2}, {1, &e1, 1}, {2, &e2, 2}};
  for (const auto& s : steps) {
    const StepResult want = step(plain, s.component, *s.strain, nullptr);
    const StepResult got = step(kept, s.component, *s.strain, &held);
    EXPECT_TRUE(got == want) << "component " << s.component;
    EXPECT_EQ(held.material, s.held_after);
    EXPECT_EQ(held.N, 6);
  }
  // What is held is the record's own matrix and the mapping read from it.
  const M6 D = isotropic6(210000.0, 0.3);
  EXPECT_TRUE(held.same_space);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(held.DMANX[k], D[k]) << k;
  EXPECT_TRUE(step(kept, 1, e1, &held) == step(plain, 1, e1, nullptr));
  EXPECT_FALSE(held.same_space);
  EXPECT_EQ(held.AEMX[6], 1.0e-3);  // AEMX(1, 2), by columns
  // A material number no record holds: nothing held is taken for it.
  held.material = 0;
  const StepResult fresh = step(kept, 2, e2, &held), want = step(plain, 2, e2, nullptr);
  EXPECT_TRUE(fresh == want);
}

}  // namespace
}  // namespace tavro::test
