#include "kinematics/crack_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/fixed.h"
#include "kin_fixture.h"
#include "setup/database_layout.h"
#include "setup/element_records.h"
#include "setup/first_allocation.h"
#include "setup/point_records.h"
#include "setup/point_store.h"

namespace tavro {
namespace {

using test::KinFixture;

// A 2D model in the element database: frame, bar or field elements of two
// nodes and two points along their axis, NTENS = 4, one composite of one
// component (slots 0 and 1 in every point). Slot 0 and the current state of
// every point hold a mark the report must not touch.
struct CrackModel : KinFixture {
  static constexpr double kMark = -9.5;
  struct Element {
    int ntype;
    double cleng, fracl;
  };
  std::vector<Element> elements;

  CrackModel() : KinFixture(2, 3) {}

  void add(int ntype, double cleng, double fracl = 0.0) { elements.push_back({ntype, cleng, fracl}); }

  // Lays out the stores once the elements are known; NFISU starts at -1.
  void build() {
    Control& C = A.C;
    C.NTENS = 4, C.MNODE = 3, C.MDOFN = 3;
    C.NPOIN = static_cast<int>(elements.size()) + 1;
    C.NELEM = static_cast<int>(elements.size());
    C.NMATS = C.NMATC = C.MCOMP = C.NFASE = 1;
    OTABR01(A, Family::Solid2D);
    ALOKA(A, Family::Solid2D);
    for (int n = 1; n <= C.NPOIN; ++n) A.M.LPNTN(n) = A.M.LPNINV(n) = n;
    A.M.NULAY(1) = A.M.NUCOM(1) = 1;
    A.M.LCPRO(1, 1, 1) = 1;
    for (int e = 1; e <= C.NELEM; ++e) {
      const Element& el = elements[static_cast<std::size_t>(e - 1)];
      C.NTYPE = el.ntype, C.NNODE = 2, C.NGAUS = 2, C.NINTE = 1;
      C.CLENG = el.cleng, C.NFISU = -1;
      const double varel[5] = {el.fracl, double(el.ntype), 2.0, 2.0, 1.0};
      for (int k = 1; k <= 5; ++k) A.E.VAREL(k) = varel[k - 1];
      A.E.LNODS(1) = e, A.E.LNODS(2) = e + 1;
      A.E.MATNO(1) = 1;
      BASE5I_V2D(A, e);
    }
    OTABR02_V2D(A);
    C.NOUTP(2) = 4;
    for (int e = 1; e <= C.NELEM; ++e)
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
          for (auto [slot, state] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
            A.DB.VB1_V2D.fill(kMark);
            BASE1_V2D(A, e, i, j, slot, state, 1);
          }
  }
  // Stresses, crack strains, indicator and codes of the converged record of
  // point (e, i, 1), slot 1.
  void set_point(int e, int i, std::array<double, 3> sg, std::array<double, 3> ec, double ind,
                 double code1 = 0, double code2 = 0) {
    Array1<double>& v = A.DB.VB1_V2D;
    v.fill(0.0);
    for (int k = 1; k <= 3; ++k) v(k) = sg[k - 1], v(8 + k) = ec[k - 1];
    v(13) = ind, v(15) = code1, v(16) = code2;
    BASE1_V2D(A, e, i, 1, 1, 1, 1);
  }
  // Word k (from 0) of the converged record of point (e, i, 1), slot 1.
  double word(int e, int i, int k) {
    BASE1_V2D(A, e, i, 1, 1, 1, 0);
    return A.DB.VB1_V2D(k + 1);
  }
  int nfisu(int e) {
    BASE5O_V2D(A, e);
    return A.C.NFISU;
  }
  // Every slot-0 record and every current record still holds the mark.
  bool marks_kept() {
    for (int e = 1; e <= A.C.NELEM; ++e)
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
          for (auto [slot, state] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
            BASE1_V2D(A, e, i, j, slot, state, 0);
            for (double v : A.DB.VB1_V2D.storage())
              if (v != kMark) return false;
          }
    return true;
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
  m.build();
  m.set_point(1, 1, kSg1, kEc1, 1.0);      // cracked by its indicator
  m.set_point(3, 2, kSg3, kEc3, 0.0, 1.0);  // cracked by its first code; closing now
  m.A.C.NTYPE = 2;
}

TEST(CrackReport, ListsCrackedElementsAndUpdatesTheCodes) {
  CrackModel m;
  three_elements(m);
  m.A.C.DISGL = 1.25;
  FISURA_V2D(m.A);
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
  EXPECT_EQ(m.nfisu(1), 1);
  EXPECT_EQ(m.nfisu(2), 0);
  EXPECT_EQ(m.nfisu(3), 1);
  EXPECT_EQ(m.word(1, 1, 14), 1.0);
  EXPECT_EQ(m.word(1, 1, 15), 1.0);
  EXPECT_EQ(m.word(3, 2, 14), 2.0);
  EXPECT_EQ(m.word(3, 2, 15), 1.0);
  EXPECT_TRUE(m.marks_kept());  // only the converged records of slot 1
}

TEST(CrackReport, QuietListingStillUpdatesTheModel) {
  CrackModel m;
  three_elements(m);
  m.A.C.NOUTP(2) = 3;
  m.A.C.DISGL = -2.5;
  FISURA_V2D(m.A);
  EXPECT_EQ(m.listing(), "********  ENERGIA TOTAL DISIPADA -SOLIDO- :   -0.250000E+01\n"
                         " " + std::string(78, '-') + "\n");
  EXPECT_EQ(m.nfisu(3), 1);
  EXPECT_EQ(m.word(3, 2, 14), 2.0);
}

TEST(CrackReport, PlaneSolidsGetOnlyTheClosingLine) {
  CrackModel m;
  three_elements(m);
  m.A.C.NTYPE = 4;
  m.A.C.DISGL = 1.0;
  FISURA_V2D(m.A);
  EXPECT_EQ(m.listing(), " " + std::string(78, '-') + "\n");
  EXPECT_EQ(m.nfisu(1), -1);
  EXPECT_EQ(m.word(1, 1, 14), 0.0);
  EXPECT_TRUE(m.marks_kept());
}

// Element types above 5 list nothing, and their crack length comes from
// FRACL, or sqrt(CLENG * DETF) without it.
TEST(CrackReport, OtherTypesUseTheFractureLength) {
  CrackModel m;
  m.add(30, 4.0, 0.0);
  m.add(30, 4.0, 0.0);
  m.build();
  m.A.C.DETF = 0.25;
  m.set_point(1, 1, kSg3, kEc3, 1.0, 0.0, 1.0);
  m.A.C.NTYPE = 30;
  m.A.C.DISGL = 1.0;
  FISURA_V2D(m.A);
  EXPECT_EQ(m.listing(), "");
  EXPECT_EQ(m.word(1, 1, 14), 0.0);  // closing crack, code was 0
  EXPECT_EQ(m.word(1, 1, 15), 1.0);
  EXPECT_EQ(m.nfisu(1), 1);
}

TEST(CrackReport, PrincipalAngle) {
  EXPECT_DOUBLE_EQ(principal_angle_2d(0.003, 0.001, 0.002), std::atan(2.0) / 2);
  EXPECT_EQ(principal_angle_2d(1.0, 1.0, 0.5), 0.7853981635);
  EXPECT_EQ(principal_angle_2d(1.0, 1.0 + 1e-7, 0.5), 0.7853981635 + 1.570796327);
  EXPECT_DOUBLE_EQ(principal_angle_2d(0.0, 0.002, 0.0), 1.570796327);
}

}  // namespace
}  // namespace tavro
