#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../material/beam_section_fixture.h"
#include "material/elastic/beam_elastic.h"
#include "stiffness/beam_section_matrices.h"
#include "stop_of.h"

namespace tavro {
namespace {

using namespace test;  // the beam section model

using M6 = std::array<double, 36>;

// Two sections of one cell: section 1 elastic, section 2 of a law-7
// material of viscosity 0.5; elements 1 and 2 on section 1, 3 on section 2.
struct TwoSections : BeamSectionModel {
  TwoSections()
      : BeamSectionModel(
            section_text(2, 1, 4, rectangle_block(1, 1.0, 2.0, 1) + rectangle_block(2, 1.0, 2.0, 2)),
            {BeamMaterial{100.0, 0.25, 1.0}, BeamMaterial{100.0, 0.25, 1.0, 7, {{50, 0.5}}}},
            {{1}, {2}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
            {BeamElement{1, 1, 2, 1, 1, {1, 2}}, BeamElement{2, 1, 2, 1, 1, {2, 3}},
             BeamElement{1, 2, 2, 1, 1, {1, 3}}}) {
    CALCIN_B3D(A);
  }
  void matrices(int section, M6& D, M6& B, M6& V) {
    A.C.ISECT = section;
    CGLOB1D_B3D(A, Mat(D, 6, 6, "DMANX"), Mat(B, 6, 6, "DMANB"), Mat(V, 6, 6, "CVISC"));
  }
};

TEST(BeamSectionMatrices, UnpackedFromTheSectionRecord) {
  TwoSections m;
  const SectionSlots s = section_slots(m.A.BM.L);
  M6 D{}, B{}, V{};
  m.matrices(1, D, B, V);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(D[(j - 1) * 6 + i - 1], m.packed(1, 0, 0, s.VDMANX, i, j));
      EXPECT_EQ(B[(j - 1) * 6 + i - 1], m.packed(1, 0, 0, s.VDMANB, i, j));
      EXPECT_EQ(V[(j - 1) * 6 + i - 1], 0.0);  // no viscous component
    }
  // The later element on section 1 is the axial member: E A only.
  EXPECT_NEAR(D[0], 100.0 * 2.0, 1e-10);
  // Section 2: the section viscosity is 0.5 times its stiffness.
  M6 D2{}, B2{}, V2{}, K2{}, B3{}, V3{};
  m.matrices(2, D2, B2, V2);
  for (int k = 0; k < 36; ++k) EXPECT_NEAR(V2[k], 0.5 * D2[k], 1e-12 * (1 + D2[0]));
  EXPECT_GT(D2[7], 0.0);  // bending about y
  // KLOCDISIP is the same computation.
  m.A.C.ISECT = 2;
  KLOCDISIP(m.A, Mat(K2, 6, 6, "DMANX"), Mat(B3, 6, 6, "DMANB"), Mat(V3, 6, 6, "CVISC"));
  EXPECT_EQ(K2, D2);
  EXPECT_EQ(V3, V2);
}

TEST(BeamSectionMatrices, ViscousDampingOfAPointUnderSmallRotationsOnly) {
  TwoSections m;
  Control& C = m.A.C;
  C.NEVAB = 12, C.NSTRE = 6;
  // An axial bar of length 2 at its one point: B row 1 = (-1/2 ... 1/2),
  // weight 2, CVISC(1,1) = c: EDAMP = c/2 [1 -1; -1 1] on the axial freedoms.
  std::array<double, 6 * 18> bm{};
  const Mat BMATX(bm, 6, 18, "BMATX");
  BMATX(1, 1) = -0.5, BMATX(1, 7) = 0.5;
  M6 cv{};
  cv[0] = 3.0;
  cv[7] = 100.0;  // another row that B does not reach
  for (int large : {0, 1}) {
    C.LARGE = large;
    m.A.E.EDAMP.fill(1.0);
    DMATRI_B3D(m.A, BMATX, 2.0, CMat(cv, 6, 6, "CVISC"));
    const double c = large == 0 ? 1.5 : 0.0;
    EXPECT_EQ(m.A.E.EDAMP(1, 1), 1.0 + c);
    EXPECT_EQ(m.A.E.EDAMP(1, 7), 1.0 - c);
    EXPECT_EQ(m.A.E.EDAMP(7, 7), 1.0 + c);
    EXPECT_EQ(m.A.E.EDAMP(2, 2), 1.0);
  }
}

TEST(BeamSectionMatrices, BadTypeBlock) {
  TwoSections m;
  m.A.C.NTYPE = 50;
  test::stop_of([&] { bad_type_stop_B3D(m.A); });
  const std::string want = "\n" + std::string(32, '-') + "\n" + std::string(10, ' ') +
                           "BAD NTYPE --> :    50 \n" + std::string(32, '-') + "\n";
  EXPECT_NE(m.f.listing().find(want), std::string::npos);
}

}  // namespace
}  // namespace tavro
