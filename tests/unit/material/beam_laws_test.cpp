// The beam family's law rows: every law code on one component of a section
// cell, through MODULP_B3D, against the same law on the same uniaxial
// strain at a point of the general material block.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "beam_section_fixture.h"
#include "law_point_fixture.h"
#include "material/driver/beam_component.h"
#include "material/elastic/beam_elastic.h"
#include "material/laws/beam_laws.h"

namespace tavro {
namespace {

using test::kE;
using test::kH;
using test::kNu;
using test::LawPoint;
using test::V6;

// One case: the beam law code and the block law it must match (law 14 is
// law 1), the material's codes and properties, starting slots of the state
// record besides the common ones (4 and 12 the strength, 9 and 11 one), the
// axial strain of the uniaxial strain state, its rate, the time step.
struct LawCase {
  const char* what;
  int code, block_code;
  test::Codes codes;
  std::vector<std::pair<int, double>> props;
  std::map<int, double> slots;
  double strain, rate = 0.0, dtime = 0.0;
};

std::vector<std::pair<int, double>> with(std::vector<std::pair<int, double>> a,
                                         std::initializer_list<std::pair<int, double>> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The beam side: one cell of one component of the case's material, its
// converged record started as the block's, the strain (e, 0, 0, 0, 0, 0)
// from rest through DECOMP_B3D and MODULP_B3D with the point volume 2.
struct BeamLawPoint {
  test::BeamSectionModel m;
  BeamCellWork w;

  static std::map<int, double> extra(const LawCase& c) {
    std::map<int, double> p;
    for (const auto& [k, v] : c.props) p[k] = v;
    p[35] = 1.0;
    return p;
  }
  explicit BeamLawPoint(const LawCase& c)
      : m(test::section_text(1, 1, 4, test::rectangle_block(1, 1.0, 2.0)),
          {test::BeamMaterial{kE, kNu, 0.0, c.code, extra(c)}}, {{1}}, {{0, 0, 0}, {1, 0, 0}},
          {test::BeamElement{1, 1, 2, 1}}) {
    Analysis& A = m.A;
    ModelArrays& M = A.M;
    M.NCRIT(1) = c.codes.ncrit, M.NCRIP(1) = c.codes.ncrip, M.NHARD(1) = c.codes.nhard;
    M.NFLUG(1) = c.codes.nflug, M.NMATX(1) = c.codes.nmatx;
    CALCIN_B3D(A);
    Control& C = A.C;
    C.IELEM = 1, C.IGAUS = 1, C.KGAUS = 1, C.NTYPE = 1, C.ISECT = 1, C.ITRAP = 1, C.MATNE = 1;
    C.NCOMP = 1, C.ICOMP = 1, C.NUMAT = 1;
    C.TOLER = 0.01, C.KRESL = 2, C.CLENG = 2.0, C.DTIME = c.dtime;
    C.IDINA = c.rate != 0.0 ? 1 : 0;
    A.E.VAREL(1) = 1.0;  // the crack band
    auto slot = [&](int k) -> double& { return A.BM.BASE2(1, 1, 2, 2, 1, k); };
    slot(4) = slot(12) = M.PROPS(1, 7);
    slot(9) = slot(11) = 1.0;
    for (const auto& [k, v] : c.slots) slot(k) = v;
  }
  void run(const LawCase& c) {
    const V6 e{c.strain, 0, 0, 0, 0, 0}, rate{c.rate, 0, 0, 0, 0, 0};
    DECOMP_B3D(m.A, w, 1, CVec(e), CVec(e), CVec(rate), CVec(rate));
    MODULP_B3D(m.A, w, 1, 2.0);
  }
  double word(int k) { return m.A.BM.BASE2(1, 1, 2, 2, 2, k); }
};

// The block side: the same material, element type, crack band and state,
// the same strain from rest.
struct BlockLawPoint {
  LawPoint p;
  explicit BlockLawPoint(const LawCase& c)
      : p(false, c.codes, {}) {
    for (const auto& [k, v] : with(c.props, {{1, kE}, {2, kNu}, {37, kE}})) {
      p.A.GB.MATPROPS(k, 1) = v;
      p.A.M.PROPS(1, k) = v;
    }
    p.A.GB.INTSCH(1) = c.block_code;
    p.A.GB.ELVAR(1) = 1.0;
    p.A.GB.NTYPE = 1;  // the beam's element type
    p.A.GB.DTIME = c.dtime;
    p.A.GB.IDINA = c.rate != 0.0 ? 1.0 : 0.0;
    p.rec[3] = p.rec[11] = p.A.M.PROPS(1, 7);
    for (const auto& [k, v] : c.slots) p.rec[static_cast<std::size_t>(k - 1)] = v;
  }
  double trial = 0;
  void run(const LawCase& c) {
    p.strain({c.strain, 0, 0, 0, 0, 0});
    trial = p.sigma[0];
    p.stran = p.strat;
    p.vstrat = p.vstran = {c.rate, 0, 0, 0, 0, 0};
    p.run(c.block_code);
  }
};

const std::vector<std::pair<int, double>> kPlastic = {
    {7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, kH}, {12, 1}};
// Law 4's data: damage stress 200, exponential softening, Gf = 1 over the band 1.
const std::vector<std::pair<int, double>> kDamage = {{30, 200.0}, {31, 1.0}, {51, 2}, {54, 1.0}};
constexpr test::Codes kVonMises{};
constexpr test::Codes kPrincipal{.ncrit = 6, .ncrip = 6, .ntint = 4, .nhard = 1, .nflug = 1, .nmatx = 1};

// Uniaxial strain 0.004: a Von Mises trial stress 2 G e = 615 against the
// strength 250; a largest principal stress (lambda + 2 G) e = 1077 against
// the damage stress 200.
const std::vector<LawCase> kCases = {
    {"iterative return", 1, 1, kVonMises, kPlastic, {}, 0.004},
    {"forward sub-steps", 2, 2, kVonMises, kPlastic, {}, 0.004},
    {"deviatoric split", 3, 3, kVonMises, with(kPlastic, {{33, kH}, {34, 0.1}}), {}, 0.004},
    {"isotropic damage", 4, 4, kPrincipal, kDamage, {{8, 200.0}}, 0.004},
    {"damage on curves", 5, 5, {.ncrit = 2, .ncrip = 2, .ntint = 5, .nhard = 1, .nflug = 1, .nmatx = 1},
     {{7, 1.0}, {8, 1}, {14, 1}, {10, 1}, {16, 1}, {12, 0}, {18, 0}, {13, 0.01}, {19, 1.0}, {20, 1.0}},
     {{4, 1.0}, {8, 1.0}, {11, 1.0}}, 1.0e-5},
    {"visco-elastic", 6, 6, kVonMises, {{49, 1.0e5}, {50, 2.5}}, {}, 0.004, 0.0, 2.5},
    {"Kelvin", 7, 7, kVonMises, {{50, 2.5}}, {}, 0.004, 0.01, 0.1},
    {"implicit return", 8, 8, kVonMises, kPlastic, {}, 0.004},
    {"sixty passes", 9, 9, kVonMises, kPlastic, {}, 0.004},
    {"numerical second derivatives", 10, 10, kVonMises, kPlastic, {}, 0.004},
    {"visco-damage", 11, 11, kPrincipal, {{13, 1.0}, {30, 200.0}, {31, 1.0}, {49, 400.0}, {50, 2.5}},
     {{8, 200.0}}, 0.004, 0.0, 0.1},
    {"plasticity with damage", 12, 12, kVonMises, with(kPlastic, {{30, 200.0}, {31, 1.0}, {51, 2}, {54, 1.0}}),
     {{8, 200.0}}, 0.004},
    {"plasticity on damage curves", 13, 13, kVonMises,
     with(kPlastic, {{13, 1.0}, {19, 1.0}, {30, 200.0}, {31, 1.0}, {51, 2}, {54, 1.0}}), {{8, 200.0}}, 0.004},
    {"law 1 under code 14", 14, 1, kVonMises, kPlastic, {}, 0.004},
};

TEST(BeamLaws, EveryCodeMatchesTheBlockLawOnAUniaxialStrain) {
  for (const LawCase& c : kCases) {
    SCOPED_TRACE(c.what);
    BeamLawPoint beam(c);
    BlockLawPoint block(c);
    ASSERT_NO_THROW(beam.run(c));
    ASSERT_NO_THROW(block.run(c));
    const double trial = block.trial;
    EXPECT_GT(std::abs(block.p.sgtot[0] - trial), 1e-3 * std::abs(trial));  // the law acted
    for (int i = 0; i < 6; ++i) {
      const double tol = 1e-10 * (1.0 + std::abs(trial));
      EXPECT_NEAR(beam.w.STRSGC[static_cast<std::size_t>(i)], block.p.sgtot[static_cast<std::size_t>(i)], tol) << i;
      EXPECT_NEAR(beam.w.STRAPC[static_cast<std::size_t>(i)], block.p.strap[static_cast<std::size_t>(i)], 1e-14) << i;
    }
    for (int k = 1; k <= 12; ++k)
      EXPECT_NEAR(beam.word(k), block.p.rec[static_cast<std::size_t>(k - 1)],
                  1e-10 * (1.0 + std::abs(block.p.rec[static_cast<std::size_t>(k - 1)])))
          << "word " << k;
  }
}

// Law 3 of a coupled problem: the strength at the point's temperature,
// from the material's curve of property 66 points (250 at 0, 150 at 100,
// constant beyond), divided by property 7: 0.8 at T = 50, 0.6 at T = 150.
// The beam law then matches the block law of that strength.
TEST(BeamLaws, DeviatoricSplitTakesTheStrengthAtThePointTemperature) {
  const LawCase c{"deviatoric split", 3, 3, kVonMises, with(kPlastic, {{33, kH}, {34, 0.1}, {66, 2}}), {}, 0.004};
  for (auto [T, factor] : {std::pair{50.0, 0.8}, {150.0, 0.6}}) {
    SCOPED_TRACE(T);
    BeamLawPoint beam(c);
    Analysis& A = beam.m.A;
    A.C.ICOUP = 2;
    A.M.XTEMPV.allocate(20, 1);
    A.M.YDATAV.allocate(20, 1);
    A.M.XTEMPV(1, 1) = 0.0, A.M.YDATAV(1, 1) = 250.0;
    A.M.XTEMPV(2, 1) = 100.0, A.M.YDATAV(2, 1) = 150.0;
    A.G.TDISPT.allocate(2, 3);
    A.G.TDISPT(1, 1) = A.G.TDISPT(2, 1) = T;
    EXPECT_NEAR(MATTEMP1_B3D(A, 0.0, 0.0, 7), factor, 1e-15);
    beam.run(c);
    EXPECT_EQ(A.M.PROPS(1, 7), 250.0);  // the material keeps its own strength
    BlockLawPoint block(c);
    block.p.A.GB.MATPROPS(7, 1) = 250.0 * factor;
    block.run(c);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(beam.w.STRSGC[static_cast<std::size_t>(i)], block.p.sgtot[static_cast<std::size_t>(i)], 1e-9) << i;
  }
}

}  // namespace
}  // namespace tavro
