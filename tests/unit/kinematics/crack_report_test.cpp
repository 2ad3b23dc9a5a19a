#include "kinematics/crack_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "core/fixed.h"
#include "kin_fixture.h"

namespace tavro {
namespace {

using test::KinFixture;

// An in-memory 2D model: element records (type, points, characteristic
// length, NFISU) and converged point records of slot 1, NTENS = 4.
struct CrackModel : KinFixture {
  struct Element {
    int ntype, ngaul, ngaue;
    double cleng, fracl;
    int nfisu = -1;
  };
  std::vector<Element> elements;
  std::map<std::tuple<int, int, int>, std::vector<double>> points;  // 13 words each
  std::vector<std::tuple<int, int, int, int, int>> point_calls;     // slot, state, flag, e, i

  CrackModel() : KinFixture(2, 3) {
    A.C.NTENS = 4;
    A.C.NSTR1 = 4;
    A.C.NOUTP(2) = 4;
    A.DB.VB1_V2D.allocate(16);
    A.E.VAREL.allocate(5);
  }
  void add(int ntype, double cleng, double fracl = 0.0) {
    elements.push_back({ntype, 2, 1, cleng, fracl});
    A.C.NELEM = static_cast<int>(elements.size());
    for (int i = 1; i <= 2; ++i) points[{A.C.NELEM, i, 1}] = std::vector<double>(16, 0.0);
  }
  // Stresses, crack strains, indicator and codes of point (e, i).
  void set_point(int e, int i, std::array<double, 3> sg, std::array<double, 3> ec, double ind,
                 double code1 = 0, double code2 = 0) {
    auto& p = points[{e, i, 1}];
    for (int k = 0; k < 3; ++k) p[k] = sg[k], p[8 + k] = ec[k];
    p[12] = ind, p[14] = code1, p[15] = code2;
  }
  double word(int e, int i, int k) { return points.at({e, i, 1})[k]; }
  CrackRecords records() {
    CrackRecords R;
    R.load_element = [this](Analysis& a, int e) {
      const Element& el = elements[e - 1];
      a.C.NTYPE = el.ntype, a.C.NGAUL = el.ngaul, a.C.NGAUE = el.ngaue;
      a.C.CLENG = el.cleng, a.C.NFISU = el.nfisu;
      a.E.VAREL(1) = el.fracl;
    };
    R.store_element = [this](Analysis& a, int e) { elements[e - 1].nfisu = a.C.NFISU; };
    R.point_record = [this](Analysis& a, int e, int i, int j, int slot, int state, int flag) {
      point_calls.emplace_back(slot, state, flag, e, i);
      auto& p = points.at({e, i, j});
      for (int k = 1; k <= 16; ++k) {
        if (flag == 1) {
          p[k - 1] = a.DB.VB1_V2D(k);
        } else {
          a.DB.VB1_V2D(k) = p[k - 1];
        }
      }
    };
    return R;
  }
};

// What the report lists for a cracked point: crack axes from the principal
// direction phi of the crack strains; the strain vector is rotated as tensor
// entries (its shear taken as it stands), the stress vector with the matrix
// of engineering-shear vectors (its shear counted half).
struct Expected {
  double angle, energy, strain[3], stress[3], o1, o2;
};
Expected expect(std::array<double, 3> sg, std::array<double, 3> ec, double L) {
  Expected x{};
  const double h = (ec[0] - ec[1]) / 2;
  double phi = std::fabs(h) <= 1e-7 ? 0.7853981635 : std::atan(ec[2] / h) / 2;
  if (ec[1] > ec[0]) phi += 1.570796327;
  x.angle = phi / 0.01745329238474369 + 90;
  x.energy = sg[0] * ec[0] + sg[1] * ec[1] + sg[2] * ec[2];
  const double th = phi - 1.5707963705062866, c = std::cos(th), s = std::sin(th);
  auto rot = [&](double xx, double yy, double xy, double* r) {  // M T M^T
    r[0] = c * c * xx - 2 * c * s * xy + s * s * yy;
    r[1] = s * s * xx + 2 * c * s * xy + c * c * yy;
    r[2] = c * s * xx + (c * c - s * s) * xy - c * s * yy;
  };
  rot(ec[0], ec[1], ec[2], x.strain);
  rot(sg[0], sg[1], sg[2] / 2, x.stress);
  x.stress[2] *= 2;
  x.o1 = std::max(0.0, x.strain[0] * L);
  x.o2 = std::max(0.0, x.strain[1] * L);
  return x;
}

std::string point_line(int c, double L, const Expected& x) {
  std::string s = fx::I(3, c) + " " + fx::F(7, 2, x.angle) + " " + fx::F(5, 1, L) + " " +
                  fx::E(10, 3, x.energy) + " " + fx::E(10, 3, x.strain[0]) + " " +
                  fx::E(12, 4, x.strain[1]) + fx::E(12, 4, x.strain[2]);
  for (double v : x.stress) s += fx::E(12, 4, v);
  return s + " " + fx::E(9, 3, x.o1) + " " + fx::E(9, 3, x.o2);
}
std::string codes(int a, int b) {
  return std::string(113, ' ') + "C.Fi:" + fx::I(2, a) + "    C.Fi:" + fx::I(2, b);
}
std::string zero_line(int c) { return point_line(c, 0.0, Expected{}); }

const std::array<double, 3> kSg1{10, 20, 5}, kEc1{0.003, 0.001, 0.002};
const std::array<double, 3> kSg3{1, 2, 3}, kEc3{0.001, -0.003, 0.0};

void three_elements(CrackModel& m) {
  m.add(2, 0.5);
  m.add(2, 0.5);
  m.add(1, 2.0);
  m.set_point(1, 1, kSg1, kEc1, 1.0);      // cracked by its indicator
  m.set_point(3, 2, kSg3, kEc3, 0.0, 1.0);  // cracked by its first code; closing now
  m.A.C.NTYPE = 2;
}

TEST(CrackReport, ListsCrackedElementsAndUpdatesTheCodes) {
  CrackModel m;
  three_elements(m);
  FISURA_V2D(m.A, m.records(), 1.25);
  const Expected x1 = expect(kSg1, kEc1, 0.5), x3 = expect(kSg3, kEc3, 2.0);
  ASSERT_LT(x3.strain[0], 0.0);  // the crack of element 3 closes
  const std::string want =
      "\n"
      "   RESULTADOS DE  FISURACION \n"
      "- Nro. de elementos     fisurados:    2\n"
      "\n"
      "P.G  Angulo   Lado  E.FRAC    Ep.Fi-1.L    Ep.Fi-2.L    Ep.Fi-3.L   Sg.Fi-1.L    "
      "Sg.Fi-2.L    Sg.Fi-3.L   d-Fisu.1 d-Fisu.2\n"
      "\n ELEMENTO:     1\n\n" +
      point_line(1, 0.5, x1) + "\n" + codes(1, 1) + "\n" + zero_line(2) + "\n" + codes(0, 0) +
      "\n"
      "\n ELEMENTO:     3\n\n" +
      zero_line(1) + "\n" + codes(0, 0) + "\n" + point_line(2, 2.0, x3) + "\n" + codes(2, 1) +
      "\n"
      "********  ENERGIA TOTAL DISIPADA -SOLIDO- :    0.125000E+01\n"
      " " + std::string(78, '-') + "\n";
  EXPECT_EQ(m.listing(), want);
  EXPECT_EQ(m.elements[0].nfisu, 1);
  EXPECT_EQ(m.elements[1].nfisu, 0);
  EXPECT_EQ(m.elements[2].nfisu, 1);
  EXPECT_EQ(m.word(1, 1, 14), 1.0);
  EXPECT_EQ(m.word(1, 1, 15), 1.0);
  EXPECT_EQ(m.word(3, 2, 14), 2.0);
  EXPECT_EQ(m.word(3, 2, 15), 1.0);
  for (auto [slot, state, flag, e, i] : m.point_calls) {
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(state, 1);
  }
}

TEST(CrackReport, QuietListingStillUpdatesTheModel) {
  CrackModel m;
  three_elements(m);
  m.A.C.NOUTP(2) = 3;
  FISURA_V2D(m.A, m.records(), -2.5);
  EXPECT_EQ(m.listing(), "********  ENERGIA TOTAL DISIPADA -SOLIDO- :   -0.250000E+01\n"
                         " " + std::string(78, '-') + "\n");
  EXPECT_EQ(m.elements[2].nfisu, 1);
  EXPECT_EQ(m.word(3, 2, 14), 2.0);
}

TEST(CrackReport, PlaneSolidsGetOnlyTheClosingLine) {
  CrackModel m;
  three_elements(m);
  m.A.C.NTYPE = 4;
  FISURA_V2D(m.A, m.records(), 1.0);
  EXPECT_EQ(m.listing(), " " + std::string(78, '-') + "\n");
  EXPECT_EQ(m.elements[0].nfisu, -1);
  EXPECT_TRUE(m.point_calls.empty());
}

// Element types above 5 list nothing, and their crack length comes from
// FRACL, or sqrt(CLENG * DETF) without it.
TEST(CrackReport, OtherTypesUseTheFractureLength) {
  CrackModel m;
  m.add(30, 4.0, 0.0);
  m.add(30, 4.0, 0.0);
  m.A.C.DETF = 0.25;
  m.set_point(1, 1, kSg3, kEc3, 1.0, 0.0, 1.0);
  m.A.C.NTYPE = 30;
  FISURA_V2D(m.A, m.records(), 1.0);
  EXPECT_EQ(m.listing(), "");
  EXPECT_EQ(m.word(1, 1, 14), 0.0);  // closing crack, code was 0
  EXPECT_EQ(m.word(1, 1, 15), 1.0);
  EXPECT_EQ(m.elements[0].nfisu, 1);
}

TEST(CrackReport, PrincipalAngle) {
  EXPECT_DOUBLE_EQ(principal_angle_2d(0.003, 0.001, 0.002), std::atan(2.0) / 2);
  EXPECT_EQ(principal_angle_2d(1.0, 1.0, 0.5), 0.7853981635);
  EXPECT_EQ(principal_angle_2d(1.0, 1.0 + 1e-7, 0.5), 0.7853981635 + 1.570796327);
  EXPECT_DOUBLE_EQ(principal_angle_2d(0.0, 0.002, 0.0), 1.570796327);
}

}  // namespace
}  // namespace tavro
