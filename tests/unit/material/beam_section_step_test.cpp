#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "beam_section_fixture.h"
#include "material/driver/beam_component.h"
#include "material/driver/beam_section_step.h"
#include "material/elastic/beam_elastic.h"
#include "stop_of.h"

namespace tavro {
namespace {

using namespace test;  // the beam section model
using V6 = std::array<double, 6>;

// One type-1 element of two Gauss points on a rectangle 1 x 2.
struct PointModel : BeamSectionModel {
  explicit PointModel(std::vector<BeamMaterial> mats = {BeamMaterial{100.0, 0.0, 1.0}},
                      std::vector<std::vector<int>> composites = {{1}})
      : BeamSectionModel(section_text(1, 1, 4, rectangle_block(1, 1.0, 2.0)), mats, composites,
                         {{0, 0, 0}, {1, 0, 0}}, {BeamElement{1, 1, 2, 2}}) {
    Control& C = A.C;
    C.IELEM = 1, C.NTYPE = 1, C.NSTRE = C.NSTR1 = 6;
  }
};

// A full symmetric section matrix, stored by columns.
std::array<double, 36> section_matrix() {
  std::array<double, 36> d{};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) d[(j - 1) * 6 + i - 1] = i == j ? 10.0 * i : 0.5 * (i + j);
  return d;
}

struct StepCase {
  const char* what;
  V6 strain, converged;
  int n;  // NSTRE = NSTR1
};

TEST(BeamSectionStep, SectionForcesFromTheTotalStrainTable) {
  const std::array<double, 36> D = section_matrix();
  const V6 e = {1e-3, -2e-3, 3e-4, 1e-3, 0.0, -5e-4};
  V6 De{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) De[i] += D[j * 6 + i] * e[j];
  const std::vector<StepCase> cases = {
      {"from rest", e, {0, 0, 0, 0, 0, 0}, 6},
      {"zero strain", {0, 0, 0, 0, 0, 0}, {1, -2, 3, -4, 5, -6}, 6},
      {"nothing changed", e, De, 6},
      {"one component", e, {7, 7, 7, 7, 7, 7}, 1},
  };
  for (const StepCase& k : cases) {
    SCOPED_TRACE(k.what);
    PointModel m;
    Analysis& A = m.A;
    A.C.NSTRE = A.C.NSTR1 = k.n;
    V6 stress = k.converged, stres{9, 9, 9, 9, 9, 9};
    double ind1 = 4, ind2 = 5;
    MODULI_B3D(A, Vec(stress), Vec(stres), CVec(k.strain), CMat(D, 6, 6, "DMATX"), ind2, ind1, 2);
    for (int i = 0; i < 6; ++i) {
      double want = 0;
      for (int j = 0; j < k.n; ++j) want += D[j * 6 + i] * k.strain[j];
      if (i < k.n) {
        EXPECT_NEAR(stress[i], want, 1e-15 * (1 + std::abs(want)));
        EXPECT_NEAR(stres[i], want - k.converged[i], 1e-15 * (1 + std::abs(want)));
      } else {
        EXPECT_EQ(stress[i], k.converged[i]);  // never written
        EXPECT_EQ(stres[i], 9.0);
      }
    }
    EXPECT_EQ(ind1, 0.0);
    EXPECT_EQ(ind2, 0.0);
    // Word 9 of the section record of point 2, current state only.
    EXPECT_EQ(A.BM.BASE2(1, 2, 1, 1, 2, 9), 1.0);
    EXPECT_EQ(A.BM.BASE2(1, 2, 1, 1, 1, 9), 0.0);
    EXPECT_EQ(A.BM.BASE2(1, 1, 1, 1, 2, 9), 0.0);
  }
}

// The composite step of one cell: component 1 elastic (law 0, fraction
// 0.6), component 2 a dissipator (law 16, fraction 0.4, threshold 50).
struct CellStep {
  PointModel m;
  V6 strat{1.0, 0.0, 0.0, 0.0, 0.0, 0.0}, stran{}, vs{}, vn{}, stress{}, strap{};
  std::array<double, 36> auxi{};
  double oind1 = -1, oind2 = -1, poiss = 0;

  explicit CellStep(int law2)
      : m({BeamMaterial{100.0, 0.0, 1.0, 0, {{35, 0.6}}},
                       BeamMaterial{200.0, 0.25, 1.0, law2, {{35, 0.4}}}},
          {{1, 2}}) {
    Analysis& A = m.A;
    CALCIN_B3D(A);
    Control& C = A.C;
    C.IELEM = 1, C.NTYPE = 1, C.ISECT = 1, C.ITRAP = 1, C.MATNE = 1, C.NCOMP = 2;
    C.TOLER = 0.01;
    for (int k = 1; k <= 2; ++k) A.BM.BASE2(1, 1, 2, k + 1, 1, 9) = 1.0;  // converged flags
    A.BM.BASE2(1, 1, 2, 3, 1, 4) = 50.0;                                 // threshold
    A.BM.BASE2(1, 1, 2, 3, 1, 7) = 0.25;                                 // indicator word
    for (int i = 0; i < 6; ++i) auxi[i * 6 + i] = 1.0;
  }
  void run() {
    MODUCO_B3D(m.A, 1, Vec(stress), Vec(strap), CVec(strat), CVec(stran), oind2, oind1, poiss,
               CMat(auxi, 6, 6, "AUXI"), 3.0, CVec(vs), CVec(vn));
  }
};

TEST(BeamCompositeStep, ClassicalMixingOfAnElasticAndADissipatingComponent) {
  CellStep s(16);
  s.run();
  Analysis& A = s.m.A;
  // Component 1: E1 eps = 100 (nu = 0); component 2 (nu = 0.25, lambda =
  // 80, mu = 80) capped at 50 from lambda + 2 mu = 240, plastic strain
  // (240 - 50) / 200 = 0.95 along the axis.
  EXPECT_NEAR(s.stress[0], 0.6 * 100.0 + 0.4 * 50.0, 1e-10);
  for (int i = 1; i < 6; ++i) EXPECT_NEAR(s.stress[i], 0.0, 1e-12);
  // Plastic strain of the cell: AUXI (= I) times 0.4 D2 ep2.
  const double lam = 200.0 * 0.25 / (1.25 * 0.5), mu = 200.0 / 2.5;
  EXPECT_NEAR(s.strap[0], 0.4 * (lam + 2 * mu) * 0.95, 1e-10);
  EXPECT_NEAR(s.strap[1], 0.4 * lam * 0.95, 1e-10);
  EXPECT_EQ(s.poiss, 0.25);
  EXPECT_NEAR(s.oind1, 0.4 * 0.25, 1e-15);  // word 7 of the dissipating record
  EXPECT_EQ(s.oind2, 0.0);
  // Energy dissipated by the second component: weight 3, stress 50, 0.95.
  EXPECT_NEAR(A.FC.PLWORK, 3.0 * 50.0 * 0.95, 1e-10);
  // The cell record (slot 0, current state): word 9 the product of the
  // flags, the other words fraction-weighted sums (word 4: 0.4 * 50).
  EXPECT_EQ(A.BM.BASE2(1, 1, 2, 1, 2, 9), 1.0);
  EXPECT_NEAR(A.BM.BASE2(1, 1, 2, 1, 2, 4), 0.4 * 50.0, 1e-12);
  // The component results in the current state: stress, strain, plastic strain.
  EXPECT_NEAR(A.BM.BASE3(1, 1, 2, 3, 2, 1), 50.0, 1e-10);
  EXPECT_EQ(A.BM.BASE3(1, 1, 2, 3, 2, 7), 1.0);
  EXPECT_NEAR(A.BM.BASE3(1, 1, 2, 3, 2, 13), 0.95, 1e-12);
  // The tangent block of the elastic component is its material matrix.
  EXPECT_NEAR(A.BM.BASE2(1, 1, 2, 2, 2, 13), 100.0, 1e-12);
}

TEST(BeamCompositeStep, VoidAndStaticOnlyLawsStop) {
  for (auto [law, text] : std::vector<std::pair<int, std::string>>{
           {15, "  >>>>  >>>>  DETENIDO EN -ECUAJ- "},
           {7, " >>> ERROR !!- Este modelo no anda en prob.estaticos"}}) {
    CellStep s(law);
    test::stop_of([&] { s.run(); });
    EXPECT_EQ(s.m.A.C.ERRMSG.substr(0, text.size()), text);
  }
  // A code without a row runs no law: the trial stress stands.
  CellStep s(99);
  s.run();
  EXPECT_NEAR(s.stress[0], 0.6 * 100.0 + 0.4 * 240.0, 1e-10);
  EXPECT_EQ(s.strap[0], 0.0);
}

}  // namespace
}  // namespace tavro
