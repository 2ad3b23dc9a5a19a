#include "residual/elastic_points_3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "residual/internal_forces_3d.h"
#include "setup/element_records.h"
#include "solid_model.h"

namespace tavro {
namespace {

using test::near;
using test::SolidModel;
using test::Strain;

struct Bricks : SolidModel {
  explicit Bricks(int count) : SolidModel(Family::Solid3D, test::hex_nodes(count), cards(count)) {}
  static std::vector<test::ElementCard> cards(int count) {
    std::vector<test::ElementCard> c;
    for (int i = 0; i < count; ++i) c.push_back(test::hex_element(i, count));
    return c;
  }
  // Words of the component's record (store BAS1_V3D or BAS2_V3D) of point
  // (i, j, k) of element e, state s.
  std::vector<double> component(CompactStore& store, long words, int e, int i, int j, int k, int s) {
    const int slot = A.M.LOCMA(1, 1, 1);
    std::vector<double> w(words);
    store.load_words(A.DB.POS_12(s, slot + 1, k, j, i, e), 1, static_cast<int>(words), w.data());
    return w;
  }
  // A converged state of every point: a stress and an inelastic strain in
  // the component's record, so that the pass forms sigma_0 + D (eps - eps_p)
  // - sigma_0 as the elastic law does.
  void converge(const Strain& stress, const Strain& inelastic) {
    const int slot = A.M.LOCMA(1, 1, 1);
    for (int e = 1; e <= A.C.NELEM; ++e)
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
          for (int k = 1; k <= 2; ++k) {
            const int at = A.DB.POS_12(1, slot + 1, k, j, i, e);
            A.DB.BAS1_V3D.save_words(at, 1, 6, stress.data());
            A.DB.BAS1_V3D.save_words(at, 13, 6, inelastic.data());
          }
  }
  void pass(bool direct) {
    services.elastic_direct = direct;
    RESIDU_V3D(A, services);
  }
};

// The fixture's material (one parallel layer of one law-0 material,
// isotropic, no angles) takes the direct path; Euler angles on the element,
// the layer or the material, a second component, another law code or
// finite strain send it down the material block's road.
TEST(ElasticPoints3D, OnlyPlainLinearElasticElementsTakeTheDirectPath) {
  struct Case {
    const char* what;
    void (*change)(Analysis&);
    bool direct;
  };
  const Case cases[] = {
      {"plain", [](Analysis&) {}, true},
      {"element angle", [](Analysis& A) { A.E.EAEULER(2) = 30.0; }, false},
      {"layer angle", [](Analysis& A) { A.M.LAEULER(1, 1, 3) = 15.0; }, false},
      {"material angle", [](Analysis& A) { A.M.MAEULER(1, 1) = 45.0; }, false},
      {"two components", [](Analysis& A) { A.M.NUCOMF(1, 1) = 2; }, false},
      {"plastic law", [](Analysis& A) { A.GB.INTSCH(1) = 1; }, false},
      {"serial-parallel layer", [](Analysis& A) { A.M.TYLAY(1, 1) = "SP"; }, false},
      {"finite strain", [](Analysis& A) { A.C.LARGE = 1, A.C.KSTRM = 2, A.C.NTYPE = 6; }, false},
  };
  for (const Case& c : cases) {
    Bricks b(1);
    ElasticPoints3D X;
    prepare_elastic_points(b.A, X);
    b.impose({1e-3, 0, 0, 0, 0, 0});
    b.pass(true);  // the material block's tables, as a pass finds them
    BASE5O_V3D(b.A, 1);
    b.A.C.IELEM = 1;
    b.A.C.MATNE = 1;
    c.change(b.A);
    choose_elastic_path(b.A, X);
    EXPECT_EQ(X.applies, c.direct) << c.what;
  }
}

// Forced both ways from the same converged state, a row of bricks under a
// general strain gives the same records word for word: the composite
// point's results and internal variables (the tangent the stiffness pass
// reads among them), the component's current records, and the forces.
void both_roads_agree(const Strain& eps_p) {
  const Strain eps{1.0e-3, -4.0e-4, 6.0e-4, 2.5e-4, -3.0e-4, 5.0e-4};
  const Strain sigma0{0.3, -0.1, 0.05, 0.2, -0.07, 0.11};
  Bricks direct(2), road(2);
  for (Bricks* b : {&direct, &road}) {
    b->converge(sigma0, eps_p);
    b->impose(eps);
  }
  direct.pass(true);
  road.pass(false);
  const long n1 = direct.A.L.LBAS1, n2 = direct.A.L.LBAS2;
  int points = 0;
  for (int e = 1; e <= 2; ++e)
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) {
          EXPECT_EQ(direct.point(e, i, j, k, 2), road.point(e, i, j, k, 2));
          EXPECT_EQ(direct.point(e, i, j, k, 2, true), road.point(e, i, j, k, 2, true));
          EXPECT_EQ(direct.component(direct.A.DB.BAS1_V3D, n1, e, i, j, k, 2),
                    road.component(road.A.DB.BAS1_V3D, n1, e, i, j, k, 2));
          EXPECT_EQ(direct.component(direct.A.DB.BAS2_V3D, n2, e, i, j, k, 2),
                    road.component(road.A.DB.BAS2_V3D, n2, e, i, j, k, 2));
          ++points;
        }
  EXPECT_EQ(points, 16);
  for (int e = 1; e <= 2; ++e)
    for (int r = 1; r <= 24; ++r)
      for (int col = 1; col <= 3; ++col) EXPECT_EQ(direct.force(e, r, col), road.force(e, r, col));
  // The stress is sigma_0 + D (eps - eps_p) - sigma_0, i.e. D (eps - eps_p).
  Strain elastic;
  for (int c = 0; c < 6; ++c) elastic[c] = eps[c] - eps_p[c];
  const Strain want = test::apply(test::stiffness(6, direct.E, direct.nu), elastic, 6);
  const auto rec = direct.point(2, 1, 2, 1, 2);
  for (int c = 1; c <= 6; ++c) EXPECT_TRUE(near(rec[c - 1], want[c - 1], 1e-12)) << c;
}

TEST(ElasticPoints3D, DirectPathWritesTheRoadsRecordsBitForBit) {
  both_roads_agree({1e-5, 0, -2e-5, 0, 3e-6, 0});
}

// Without inelastic strain (zeros of either sign) the point's inelastic
// strain comes out +0 in every word, as the road's sums of zeros give it.
TEST(ElasticPoints3D, DirectPathWithoutInelasticStrainKeepsTheRoadsZeros) {
  for (const Strain& eps_p : {Strain{0, 0, 0, 0, 0, 0}, Strain{-0.0, 0, -0.0, 0, 0, -0.0}}) {
    both_roads_agree(eps_p);
    Bricks b(1);
    b.converge({0.3, -0.1, 0.05, 0.2, -0.07, 0.11}, eps_p);
    b.impose({1.0e-3, -4.0e-4, 6.0e-4, 2.5e-4, -3.0e-4, 5.0e-4});
    b.pass(true);
    const auto rec = b.point(1, 2, 1, 2, 2);
    for (int c = 1; c <= 6; ++c) {
      const double v = rec[static_cast<std::size_t>(b.A.L.LESTRAT + c - 1)];
      EXPECT_EQ(v, 0.0) << c;
      EXPECT_FALSE(std::signbit(v)) << c;
    }
  }
}

// Patch test on the direct path: a row of three bricks under a uniform
// strain holds D eps at every point and its elastic tangent after the 16
// internal variables; each brick's nodes carry the forces of the constant
// stress.
TEST(ElasticPoints3D, PatchOfBricksHoldsTheConstantStress) {
  const Strain eps{-2.0e-4, 7.0e-4, 1.0e-4, -5.0e-4, 4.0e-4, 3.0e-4};
  Bricks b(3);
  b.impose(eps);
  b.pass(true);
  const std::vector<double> D = test::stiffness(6, b.E, b.nu);
  const Strain sigma = test::apply(D, eps, 6);
  for (int e = 1; e <= 3; ++e)
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) {
          const auto rec = b.point(e, i, j, k, 2);
          for (int c = 1; c <= 6; ++c) {
            EXPECT_TRUE(near(rec[c - 1], sigma[c - 1], 1e-12)) << e << i << j << k << " " << c;
            EXPECT_TRUE(near(rec[6 + c - 1], eps[c - 1], 1e-15));
          }
          const auto vars = b.point(e, i, j, k, 2, true);
          EXPECT_EQ(vars[8], 1.0);  // the elastic tangent flag
          for (int c = 1; c <= 36; ++c) EXPECT_TRUE(near(vars[16 + c - 1], D[c - 1], 1e-14)) << c;
        }
  // Node a of brick e carries a quarter of sigma_ij times the outward sign
  // of its coordinate j in the brick, summed over j.
  static const int v[3][3] = {{0, 2, 4}, {2, 1, 5}, {4, 5, 3}};
  for (int e = 1; e <= 3; ++e) {
    const auto card = test::hex_element(e - 1, 3);
    for (int a = 1; a <= 8; ++a) {
      const int node = card.nodes[a - 1];
      const double local[3] = {b.coord(node, 1) - (e - 1), b.coord(node, 2), b.coord(node, 3)};
      for (int i = 0; i < 3; ++i) {
        double want = 0;
        for (int j = 0; j < 3; ++j) want += sigma[v[i][j]] * (2 * local[j] - 1) / 4;
        EXPECT_TRUE(near(b.force(e, 3 * (a - 1) + i + 1, 1), want, 1e-12)) << e << " " << a;
      }
    }
  }
}

}  // namespace
}  // namespace tavro
