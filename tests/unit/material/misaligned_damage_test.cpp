// Damage of a matrix with misaligned fibres (law 21): its two zones against
// law 4 on its own, the choice between the affected zone's two states, the
// all-zero state and the stops with their numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/fixed.h"
#include "core/stop.h"
#include "damage_fixture.h"
#include "material/laws/isotropic_damage.h"
#include "material/laws/misaligned_damage.h"

namespace tavro::test {
namespace {

constexpr double kE = 1000.0, kNu = 0.2;

V6 uniaxial_2d(double s, double nu = kNu) { return {s / kE, -nu * s / kE, 0, 0, 0, 0}; }

// A plane-stress point with the tension-weighted norm, f0 = 1, n = 1 and
// the exponential law (Gf = 0.0025 over the element length 1), matrix of
// a layer whose affected fraction is w. Law 21's thresholds start at f0.
std::map<int, double> with_strength(std::map<int, double> props) {
  props[30] = 1.0;
  props[31] = 1.0;
  return props;
}
struct Law21Point : DamagePoint {
  explicit Law21Point(double w, int kresl = 1, double nu = kNu,
                      const std::map<int, double>& props = {{51, 2}, {54, 0.0025}})
      : DamagePoint(false, kE, nu, with_strength(props), 6, {{8, 1.0}, {16, 1.0}}, kresl) {
    A.C.MATNE = 1;
    A.FC.ILAYC = 1;
    A.M.FIBUCK.allocate(1, 1, 6);
    A.M.FIBUCK(1, 1, 4) = w;
  }
};

// w = 0: the unaffected zone alone, which is law 4 (its threshold r in slot
// 8) even while the affected zone (induced stresses, its own length)
// damages in slots 15 and 16; on loading, further loading and unloading,
// with the elastic and the secant tangent.
TEST(DamageLaw21, WithoutAffectedMatrixItIsLaw4) {
  for (int kresl : {1, 2}) {
    Law21Point m(0.0, kresl), f(0.0, kresl);
    m.slot(13) = 0.3;
    m.slot(14) = 0.2;
    m.slot(17) = 0.5;
    for (double s : {0.9, 1.5, 3.0, 2.0, 4.0}) {
      m.run(DEGRAM_V2D, uniaxial_2d(s));
      f.run(DEGRAA_V2D, uniaxial_2d(s));
      for (int i = 0; i < 4; ++i) EXPECT_EQ(m.sgtot[i], f.sgtot[i]) << s;
      for (int k : {4, 6, 7, 8, 9, 12}) EXPECT_EQ(m.slot(k), f.slot(k)) << s << " slot " << k;
      EXPECT_EQ(m.slot(1), f.slot(6));
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.tangent(i, j), f.tangent(i, j)) << s;
      EXPECT_EQ(m.acc, f.acc) << s;
    }
    EXPECT_GT(m.slot(15), 0.0);  // the affected zone damaged on its own
    EXPECT_NE(m.slot(15), m.slot(6));
    EXPECT_GT(m.slot(16), m.slot(8));
  }
}

// w = 1 with no induced stresses: the affected zone alone, which is law 4
// over the affected zone's length (slot 17), while the unaffected zone
// damages on its own in slots 1 and 8.
TEST(DamageLaw21, WholeMatrixAffectedFollowsTheAffectedZone) {
  Law21Point m(1.0), f(1.0);
  m.slot(17) = 0.5;
  f.A.E.VAREL(1) = 0.5;
  for (double s : {1.5, 3.0}) {
    m.run(DEGRAM_V2D, uniaxial_2d(s));
    f.run(DEGRAA_V2D, uniaxial_2d(s));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.sgtot[i], f.sgtot[i]) << s;
    for (int k : {4, 6, 7}) EXPECT_EQ(m.slot(k), f.slot(k)) << s << " slot " << k;
    EXPECT_EQ(m.slot(15), f.slot(6));
    EXPECT_EQ(m.slot(16), f.slot(8));
  }
  EXPECT_GT(m.slot(1), 0.0);
  EXPECT_NE(m.slot(1), m.slot(15));
  // An induced transverse stress raises the affected zone's measure: with
  // nu = 0.2 the state is (s - 0.2 d22, d22), its principal norm the larger.
  Law21Point g(1.0);
  g.slot(13) = 2.0;
  g.run(DEGRAM_V2D, uniaxial_2d(1.5));
  const double tau = std::sqrt(std::pow(1.5 - 0.2 * 2.0, 2) + 4.0);
  const double Ae = 1.0 / (kE * 0.0025 - 0.5);
  EXPECT_NEAR(g.slot(15), 1.0 - std::exp(Ae * (1.0 - tau)) / tau, 1e-13);
  EXPECT_EQ(g.slot(6), g.slot(15));
  EXPECT_NEAR(g.sgtot[0], (1.0 - g.slot(6)) * 1.5, 1e-13);
}

// Equal measures of the two states of the affected zone: the shear state
// (candidate 2) governs, so the energy density is 1/2 STRAT . S of that
// state. The stress itself is all zero: its measure is 0 (no loading of
// the unaffected zone, whose energy density then is the affected zone's).
TEST(DamageLaw21, EqualCandidatesTakeTheShearState) {
  Law21Point p(1.0, 1, 0.0);
  const double t = 1.0, d22 = std::sqrt(2.0 * t * t);  // |(0, d22)| = |(t, -t)|
  p.slot(13) = d22;
  p.slot(14) = t;
  p.strain({1e-3, 2e-3, 3e-3, 0, 0, 0});
  p.sigma.fill(0.0);
  p.sgtot.fill(0.0);
  LawCall L = p.law();
  DEGRAM_V2D(p.A, L);
  const double Ae = 1.0 / (kE * 0.0025 - 0.5);
  const double d1 = 1.0 - std::exp(Ae * (1.0 - d22)) / d22;
  EXPECT_NEAR(p.slot(15), d1, 1e-14);
  EXPECT_EQ(p.slot(16), d22);
  // The density of that state, 0.5 * 3e-3 * t (not 0.5 * 2e-3 * d22), grows
  // as tau^2 from the threshold 1 to d22 while d follows its curve:
  // int (t/d22)^2 dd = (F(d22) - F(1)) / d22^2, F(t) = -exp(A (1 - t)) (t + 2 / A).
  auto F = [&](double x) { return -std::exp(Ae * (1 - x)) * (x + 2 / Ae); };
  const double psi = 0.5 * 3e-3 * t * (F(d22) - F(1.0)) / (d22 * d22);
  EXPECT_NEAR(p.slot(7), psi, 1e-8 * psi);
  EXPECT_EQ(p.slot(1), 0.0);
  EXPECT_EQ(p.slot(8), 1.0);
  for (double s : p.sgtot) EXPECT_EQ(s, 0.0);
}

// A measure equal to the threshold does not load (law 4 would).
TEST(DamageLaw21, EqualToTheThresholdIsNotLoading) {
  Law21Point p(0.5, 2);
  p.slot(8) = 1.5;
  p.slot(16) = 1.5;
  p.strain(uniaxial_2d(1.5));
  p.sigma = {1.5, 0, 0, 0, 0, 0};  // a measure of exactly 1.5
  p.sgtot = p.sigma;
  LawCall L = p.law();
  DEGRAM_V2D(p.A, L);
  EXPECT_EQ(p.slot(6), 0.0);
  EXPECT_EQ(p.slot(9), 1.0);  // no secant tangent asked for
  EXPECT_EQ(p.slot(8), 1.5);
  EXPECT_EQ(p.sgtot[0], 1.5);
}

// Each stop: its text and its two numbers on the listing.
TEST(DamageLaw21, StopsWithTheirNumbers) {
  struct Case {
    const char* what;
    std::map<int, double> props;
    double slot17, element, s;
    std::string text;
    double v1, v2;
  };
  const double g = 0.0025;
  const Case cases[] = {
      // Affected zone: lambda = 2 E Gf / (lc f0^2) = 5 / lc <= lc from lc = sqrt 5.
      {"affected length", {{51, 2}, {54, g}}, 3.0, 1.0, 0.5,
       " >>>> LONG. CARCTERISTICA DESALINEACION MAYOR QUE EL LIMITE", 3.0, 5.0 / 3.0},
      {"element length", {{51, 2}, {54, g}}, 0.5, 4.0, 0.5,
       " >>>> LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE", 4.0, 1.25},
      // Linear law, automatic slope: the limit -f0/H = lambda = 5 passed.
      {"linear limit", {{51, 1}, {54, g}}, 0.0, 1.0, 6.0,
       "  >>>> MODELO NO DEFINIDO DETENIDO EN DEGRAA->REVISAR DATOS", 7.0, 3.0},
      // Exponential law with lambda = 0.9 < 1 over lc = 0.5: A < 0.
      {"hardening", {{51, 2}, {54, 2.25e-4}}, 0.0, 0.5, 1.5,
       "  >>>> ENERGIA FRACT MUY BAJA -> SE GENERARA ENDURECIMIENTO", 7.0, 3.0},
      // lambda = 1 exactly: an infinite exponent, stopped the same way.
      {"hardening limit", {{51, 2}, {54, 2.5e-4}}, 0.0, 0.5, 1.5,
       "  >>>> ENERGIA FRACT MUY BAJA -> SE GENERARA ENDURECIMIENTO", 7.0, 3.0},
  };
  for (const Case& c : cases) {
    Law21Point p(0.5, 1, kNu, c.props);
    p.slot(17) = c.slot17;
    p.A.E.VAREL(1) = c.element;
    TempDir dir;
    p.A.U.open(2, dir.file("listing.txt"));
    EXPECT_THROW(p.run(DEGRAM_V2D, uniaxial_2d(c.s)), RunStop) << c.what;
    const std::string lst = read_file(dir.file("listing.txt"));
    EXPECT_NE(lst.find(c.text), std::string::npos) << c.what << "\n" << lst;
    const std::string numbers = fx::X(13) + fx::E(12, 4, c.v1) + fx::X(3) + fx::E(12, 4, c.v2);
    EXPECT_NE(lst.find(numbers), std::string::npos) << c.what << "\n" << lst;
  }
}

}  // namespace
}  // namespace tavro::test
