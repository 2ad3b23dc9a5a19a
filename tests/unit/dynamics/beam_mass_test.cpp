// The beam element mass against the consistent bar mass and the rotary
// inertias of a rectangle, for members along X, Y and Z.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../material/beam_section_fixture.h"
#include "dynamics/beam_mass.h"
#include "input/beam/local_axes.h"
#include "input/beam/section_mass.h"

namespace tavro {
namespace {

using namespace test;  // the beam section model

constexpr double kL = 4.0, kRho = 3.0;
// Rectangle b = 1 (y) by h = 2 (z): m = rho A, Syy = h b^3/12, Szz = b h^3/12.
constexpr double kM = kRho * 2.0, kSyy = 2.0 / 12.0, kSzz = 8.0 / 12.0;

// One element of two nodes and two Gauss points from the origin to `tip`.
struct Member : BeamSectionModel {
  Member(std::array<double, 3> tip, int type = 1, int imcon = 1,
         const std::string& sections = section_text(1, 1, 4, rectangle_block(1, 1.0, 2.0)),
         std::vector<BeamMaterial> mats = {BeamMaterial{5.0, 0.0, kRho}},
         std::vector<std::vector<int>> comps = {{1}})
      : BeamSectionModel(sections, mats, comps, {{0, 0, 0}, {tip[0], tip[1], tip[2]}},
                         {BeamElement{type, 1, 2, 2}}) {
    A.C.IMCON = imcon;
    LOCVERT(A, 1);
    DENSITY(A);
    MASMATB3D(A, 1);
  }
  double M(int r, int c) const { return A.E.EMASA(r, c); }
};

void expect_rel(double got, double want) { EXPECT_NEAR(got, want, 1e-6 * std::abs(want) + 1e-13); }

struct Axis {
  const char* what;
  std::array<double, 3> tip;
  int along;  // global rotation about the member
};

TEST(BeamMass, ConsistentMassAndRotaryInertiaAboutTheMembersOwnAxes) {
  const double polar = kRho * (kSyy + kSzz);
  for (const Axis& a : std::vector<Axis>{{"along X", {kL, 0, 0}, 4},
                                         {"along Y", {0, kL, 0}, 5},
                                         {"along Z", {0, 0, kL}, 6}}) {
    SCOPED_TRACE(a.what);
    Member m(a.tip);
    for (int d = 1; d <= 3; ++d) {
      expect_rel(m.M(d, d), kM * kL / 3);
      expect_rel(m.M(d, 6 + d), kM * kL / 6);
      expect_rel(m.M(6 + d, 6 + d), kM * kL / 3);
    }
    // Torsional inertia about the member, the bending ones about the others.
    expect_rel(m.M(a.along, a.along), polar * kL / 3);
    expect_rel(m.M(a.along, 6 + a.along), polar * kL / 6);
    double bending = 0, coupling = 0;
    for (int d = 4; d <= 6; ++d)
      if (d != a.along) bending += m.M(d, d);
    for (int r = 4; r <= 6; ++r)
      for (int c = 4; c <= 6; ++c)
        if (r != c) coupling += std::abs(m.M(r, c));
    expect_rel(bending, polar * kL / 3);
    EXPECT_NEAR(coupling, 0.0, 1e-12);
    for (int r = 1; r <= 3; ++r)
      for (int c = 4; c <= 6; ++c) EXPECT_NEAR(m.M(r, c), 0.0, 1e-12);  // centred section
  }
  // Horizontal members: local z is vertical, so the inertia about the
  // horizontal axis across the member is rho Szz, about Z rho Syy.
  Member x({kL, 0, 0}), y({0, kL, 0});
  expect_rel(x.M(5, 5), kRho * kSzz * kL / 3);
  expect_rel(x.M(6, 6), kRho * kSyy * kL / 3);
  expect_rel(y.M(4, 4), kRho * kSzz * kL / 3);
  expect_rel(y.M(6, 6), kRho * kSyy * kL / 3);
}

TEST(BeamMass, OffCentreMassCouplesTranslationAndRotation) {
  // Two unit cells side by side along y, densities 1 and 3, equal moduli:
  // the mechanical centre is at y = 1 and the mass lies towards +y, so the
  // section matrix has M(1,6) = -1 (axial with bending about z) and M(3,4)
  // = 1 (vertical with torsion).
  const std::string sec = section_text(
      1, 2, 6,
      "1 2 6\n1 0 0\n2 1 0\n3 2 0\n4 2 1\n5 1 1\n6 0 1\n1 1 2 5 6 1\n2 2 3 4 5 2\n");
  const std::vector<BeamMaterial> mats = {BeamMaterial{5.0, 0.0, 1.0}, BeamMaterial{5.0, 0.0, 3.0}};
  for (int imcon : {1, 0}) {
    SCOPED_TRACE(imcon);
    Member x({kL, 0, 0}, 1, imcon, sec, mats, {{1}, {2}});
    Member y({0, kL, 0}, 1, imcon, sec, mats, {{1}, {2}});
    const double c = imcon == 1 ? 1.0 : 0.0;
    expect_rel(x.M(1, 6), -c * kL / 3);
    expect_rel(x.M(6, 1), -c * kL / 3);
    expect_rel(x.M(1, 6 + 6), -c * kL / 6);
    expect_rel(x.M(3, 4), c * kL / 3);
    // Along Y the axial translation is Y and the torsion is about Y; local
    // z stays vertical.
    expect_rel(y.M(2, 6), -c * kL / 3);
    expect_rel(y.M(3, 5), c * kL / 3);
    EXPECT_NEAR(y.M(1, 6), 0.0, 1e-12);
    EXPECT_NEAR(y.M(3, 4), 0.0, 1e-12);
    expect_rel(x.M(7, 7), 4.0 * kL / 3);  // node-to-node terms stay either way
    expect_rel(x.M(1, 7), 4.0 * kL / 6);
  }
}

TEST(BeamMass, AxialMembersAndUnitMeasure) {
  Member bar({0, kL, 0}, 2);
  expect_rel(bar.M(2, 2), kM * kL / 3);
  for (int r = 4; r <= 6; ++r)
    for (int c = 4; c <= 12; ++c) EXPECT_EQ(bar.M(r, c), 0.0);
  // Type 30: weight 1 at each point whatever the length: the sum over the
  // two points of N1^2 is 2/3.
  for (double length : {1.0, 10.0}) {
    Member unit({length, 0, 0}, 30);
    expect_rel(unit.M(1, 1), kM * 2.0 / 3.0);
    expect_rel(unit.M(1, 7), kM * 1.0 / 3.0);
    EXPECT_EQ(unit.M(4, 4), 0.0);
  }
  const int mevab = bar.A.E.EMASA.extent(1);
  for (int r = 13; r <= mevab; ++r) EXPECT_EQ(bar.M(r, r), 0.0);
}

// The mass is integrated exactly whatever rule the stiffness takes: a
// two-node member of one Gauss point still has the consistent bar mass
// m L/3, m L/6 (one point would give m L/4 everywhere, a matrix of rank
// one per freedom), and a three-node member of two points the quadratic
// one, m L/30 (4, 2, -1; 2, 16, 2; -1, 2, 4).
TEST(BeamMass, ExactWhateverTheStiffnessRule) {
  BeamSectionModel two(section_text(1, 1, 4, rectangle_block(1, 1.0, 2.0)),
                       {BeamMaterial{5.0, 0.0, kRho}}, {{1}}, {{0, 0, 0}, {kL, 0, 0}},
                       {BeamElement{1, 1, 2, 1}});
  LOCVERT(two.A, 1);
  DENSITY(two.A);
  MASMATB3D(two.A, 1);
  const auto& M2 = two.A.E.EMASA;
  expect_rel(M2(3, 3), kM * kL / 3);
  expect_rel(M2(3, 9), kM * kL / 6);
  expect_rel(M2(5, 5), kRho * kSzz * kL / 3);
  expect_rel(M2(5, 11), kRho * kSzz * kL / 6);

  BeamSectionModel three(section_text(1, 1, 4, rectangle_block(1, 1.0, 2.0)),
                         {BeamMaterial{5.0, 0.0, kRho}}, {{1}},
                         {{0, 0, 0}, {kL / 2, 0, 0}, {kL, 0, 0}},
                         {BeamElement{1, 1, 3, 2, 1, {1, 2, 3}}});
  LOCVERT(three.A, 1);
  DENSITY(three.A);
  MASMATB3D(three.A, 1);
  const auto& M3 = three.A.E.EMASA;
  const double q[3][3] = {{4, 2, -1}, {2, 16, 2}, {-1, 2, 4}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) expect_rel(M3(6 * i + 1, 6 * j + 1), kM * kL / 30 * q[i][j]);
}

TEST(BeamMass, OtherTypesStop) {
  BeamSectionModel m(section_text(1, 1, 4, rectangle_block(1, 1.0, 2.0)),
                     {BeamMaterial{5.0, 0.0, kRho}}, {{1}}, {{0, 0, 0}, {1, 0, 0}},
                     {BeamElement{10, 1, 2, 1}});
  DENSITY(m.A);
  test::stop_of([&] { MASMATB3D(m.A, 1); });
  const std::string want = "\n" + std::string(32, '-') + "\n" + std::string(10, ' ') +
                           "BAD NTYPE --> :    10 \n" + std::string(32, '-') + "\n";
  EXPECT_NE(m.f.listing().find(want), std::string::npos) << m.f.listing();
}

}  // namespace
}  // namespace tavro
