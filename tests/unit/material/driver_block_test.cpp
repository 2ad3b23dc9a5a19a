// The general material block's road for one layer: entry, "P" manager,
// component step, law dispatch, recomposition and numerical tangent.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/fixed.h"
#include "core/stop.h"
#include "driver_fixture.h"
#include "law_point_fixture.h"
#include "material/driver/block_component.h"
#include "material/driver/block_entry.h"
#include "material/driver/perturbation.h"
#include "numeric/block_helpers.h"

namespace tavro::test {
namespace {

const V6 kStrain{1.0e-3, -2.0e-4, 5.0e-4, 3.0e-4, -1.0e-4, 2.0e-4};

// A part's variables mixed into their sum by hand, for counts ending
// before, at and after the tangent flag (word 9) and on odd and even
// counts: sum + 0.3 part word by word, the flag the product of the two;
// with the part the sum itself, each word reads its own old value.
TEST(DriverBlock, VariablesMixByFractionAndFlagByProduct) {
  for (long n : {1L, 7L, 8L, 9L, 10L, 16L, 17L}) {
    std::array<double, 17> sum, part;
    for (int k = 0; k < 17; ++k) {
      sum[k] = 1.0 + k * 0.25;
      part[k] = k % 4 == 1 ? -0.0 : 2.0 - k * 0.5;
    }
    sum[8] = 0.5, part[8] = 1.0 / 3.0;
    std::array<double, 17> want = sum;
    for (long k = 0; k < n; ++k) want[k] = k == 8 ? sum[8] * part[8] : sum[k] + 0.3 * part[k];
    mix_variables(sum.data(), part.data(), 0.3, n);
    EXPECT_EQ(sum, want) << n;
    std::array<double, 17> self = part, self_want = part;
    for (long k = 0; k < n; ++k) self_want[k] = k == 8 ? part[8] * part[8] : part[k] + 0.3 * part[k];
    mix_variables(self.data(), self.data(), 0.3, n);
    EXPECT_EQ(self, self_want) << n;
  }
}

// Law 0 through the whole road gives D eps bit for bit and stores the
// current state at its positions; state 1 and the words the block does not
// own are left alone.
TEST(DriverBlock, ElasticLawStoresTheCurrentState) {
  Analysis A;
  BlockLayer lay(A, 1);
  const M6 D = isotropic6(210000.0, 0.3);
  lay.set_record(1, block_record(D, D));
  for (int k = 1; k <= lay.L1; ++k) lay.VB1(k, 2, 1) = 99.0;
  for (int k = 1; k <= lay.L2; ++k) lay.VB2(k, 2, 1) = 99.0;
  lay.VB1(19, 1, 1) = 0.25;  // first indicator
  lay.VB1(20, 1, 1) = 0.5;   // second indicator
  for (int k = 1; k <= 7; ++k) lay.VB1(46 + k, 1, 1) = 10.0 + k;  // fatigue words
  for (int k = 1; k <= 16; ++k) lay.VB2(k, 1, 1) = 0.1 * k;
  lay.VB2(9, 1, 1) = 0.0;  // law 0 sets the flag whatever it was
  const Array3<double> state1_b1 = lay.VB1, state1_b2 = lay.VB2;

  lay.run(kStrain);

  const V6 sigma = product(D, kStrain);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(lay.smstr[i - 1], sigma[i - 1]) << i;
    EXPECT_EQ(lay.VB1(i, 2, 1), sigma[i - 1]) << i;
    EXPECT_EQ(lay.VB1(6 + i, 2, 1), kStrain[i - 1]) << i;
    EXPECT_EQ(lay.VB1(12 + i, 2, 1), 0.0) << i;  // plastic strain
    EXPECT_EQ(lay.VB1(22 + i, 2, 1), 0.0) << i;  // companion strain
    EXPECT_EQ(lay.smstp[i - 1], 0.0);
  }
  EXPECT_EQ(lay.VB1(19, 2, 1), 0.1);  // the first indicator follows slot 1
  EXPECT_EQ(lay.VB1(20, 2, 1), 0.5);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(lay.VB1(46 + k, 2, 1), 10.0 + k);
  for (int k : {21, 22, 29, 40, 46, 54, 65}) EXPECT_EQ(lay.VB1(k, 2, 1), 99.0) << k;
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(lay.VB2(k, 2, 1), k == 9 ? 1.0 : 0.1 * k) << k;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(lay.VB2(16 + (i - 1) * 6 + j, 2, 1), at(D, i, j));  // row by row
      EXPECT_EQ(lay.VB2(16 + (i - 1) * 6 + j, 2, 2), at(D, i, j));  // the layer's tangent
    }
  EXPECT_EQ(lay.VB2(9, 2, 2), 1.0);
  EXPECT_EQ(lay.sind1, 0.1);
  for (int k = 1; k <= lay.L1; ++k) EXPECT_EQ(lay.VB1(k, 1, 1), state1_b1(k, 1, 1));
  for (int k = 1; k <= lay.L2; ++k) EXPECT_EQ(lay.VB2(k, 1, 1), state1_b2(k, 1, 1));
}

// The component step loads the block's internal variables whole from the
// converged record before anything reads them: what a former point left
// there (numbers, NaN) changes no word of the results or records.
TEST(DriverBlock, ComponentStepDoesNotReadTheFormerInternalVariables) {
  const auto run = [](double left) {
    Analysis A;
    BlockLayer lay(A, 1);
    const M6 D = isotropic6(210000.0, 0.3);
    lay.set_record(1, block_record(D, D));
    for (int k = 1; k <= 16; ++k) lay.VB2(k, 1, 1) = 0.1 * k;
    lay.VB2(9, 1, 1) = 0.0;
    A.GB.INTVAR.fill(left);
    lay.run(kStrain);
    std::vector<std::uint64_t> bits;
    for (const Array3<double>* v : {&lay.VB1, &lay.VB2})
      for (double x : v->storage()) bits.push_back(std::bit_cast<std::uint64_t>(x));
    for (const V6* v : {&lay.smstr, &lay.smstp})
      for (double x : *v) bits.push_back(std::bit_cast<std::uint64_t>(x));
    bits.push_back(std::bit_cast<std::uint64_t>(lay.sind1));
    return bits;
  };
  const std::vector<std::uint64_t> clean = run(0.0);
  EXPECT_EQ(run(7.5), clean);
  EXPECT_EQ(run(std::nan("")), clean);
}

// Nor does it read the tangent the converged record holds after the
// internal variables (words 17..52 of state 1): the dispatch writes the
// material's matrix there before the law runs, so whatever the slot held
// (numbers, NaN) the results, state 2 and the layer's tangent keep their
// bits, and state 2 holds D row by row.
TEST(DriverBlock, ComponentStepDoesNotReadTheFormerTangent) {
  const M6 D = isotropic6(210000.0, 0.3);
  const auto run = [&](double left) {
    Analysis A;
    BlockLayer lay(A, 1);
    lay.set_record(1, block_record(D, D));
    for (int k = 1; k <= 16; ++k) lay.VB2(k, 1, 1) = 0.1 * k;
    lay.VB2(9, 1, 1) = 0.0;
    for (int k = 17; k <= lay.L2; ++k) lay.VB2(k, 1, 1) = left;
    lay.run(kStrain);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_EQ(lay.VB2(16 + (i - 1) * 6 + j, 2, 1), at(D, i, j));
    std::vector<std::uint64_t> bits;
    for (double x : lay.VB1.storage()) bits.push_back(std::bit_cast<std::uint64_t>(x));
    for (int c = 1; c <= lay.VB2.extent(3); ++c)
      for (int k = 1; k <= lay.L2; ++k) bits.push_back(std::bit_cast<std::uint64_t>(lay.VB2(k, 2, c)));
    for (const V6* v : {&lay.smstr, &lay.smstp})
      for (double x : *v) bits.push_back(std::bit_cast<std::uint64_t>(x));
    bits.push_back(std::bit_cast<std::uint64_t>(lay.sind1));
    return bits;
  };
  const std::vector<std::uint64_t> clean = run(0.0);
  EXPECT_EQ(run(-3.25e7), clean);
  EXPECT_EQ(run(std::nan("")), clean);
}

// Strain mappings within round-off of the identity (an isotropic material's,
// formed as the inverse of the reference stiffness times its own) are the
// identity: the strain goes through the law and back unchanged, bit for
// bit. A mapping that differs by more is applied: with AEMX(1, 2) = 1e-3
// and AEMXI the identity, the stored strain is AEMX eps.
TEST(DriverBlock, StrainMappingsWithinRoundOffOfTheIdentityAreTheIdentity) {
  const M6 D = isotropic6(210000.0, 0.3);
  const double ulp = std::ldexp(1.0, -52);
  struct Case {
    double aemx11, aemx12, aemxi21;
    bool mapped;
  };
  for (const Case& c : {Case{1.0 + 2 * ulp, 3.0e-17, -5.0e-17, false},
                        Case{1.0, 1.0e-3, 0.0, true}}) {
    Analysis A;
    BlockLayer lay(A, 1);
    std::array<double, 213> r = block_record(D, D);
    r[21] = c.aemx11;   // AEMX(1, 1)
    r[22] = c.aemx12;   // AEMX(1, 2)
    r[147] = c.aemxi21; // AEMXI(2, 1)
    lay.set_record(1, r);
    lay.run(kStrain);
    const double e1 = c.mapped ? kStrain[0] + c.aemx12 * kStrain[1] : kStrain[0];
    EXPECT_EQ(lay.VB1(7, 2, 1), e1) << c.mapped;
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(lay.VB1(6 + i, 2, 1), kStrain[i - 1]) << i;
    if (c.mapped) continue;
    const V6 sigma = product(D, kStrain);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(lay.smstr[i - 1], sigma[i - 1]) << i;
  }
}

// Two components sharing the strain with fractions 0.3 and 0.7: stress,
// tangent, indicator and internal variables of the layer are the Voigt
// averages of the components'.
TEST(DriverBlock, ParallelLayerIsTheVoigtAverage) {
  Analysis A;
  BlockLayer lay(A, 2);
  const M6 D1 = isotropic6(200000.0, 0.3), D2 = isotropic6(70000.0, 0.33);
  lay.set_record(1, block_record(D1, D1));
  lay.set_record(2, block_record(D2, D2));
  A.GB.VOLFMAT(1, 1) = 0.3;
  A.GB.VOLFMAT(2, 1) = 0.7;
  lay.VB1(19, 1, 1) = 2.0;
  lay.VB1(19, 1, 2) = 4.0;
  lay.VB2(1, 1, 1) = 1.0;
  lay.VB2(1, 1, 2) = 3.0;

  lay.run(kStrain);

  const V6 s1 = product(D1, kStrain), s2 = product(D2, kStrain);
  for (int i = 1; i <= 6; ++i)
    EXPECT_TRUE(close_to(lay.smstr[i - 1], 0.3 * s1[i - 1] + 0.7 * s2[i - 1], 1e-14, 300.0)) << i;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_TRUE(close_to(lay.VB2(16 + (i - 1) * 6 + j, 2, 3),
                           0.3 * at(D1, i, j) + 0.7 * at(D2, i, j), 1e-15, largest(D1)));
  EXPECT_DOUBLE_EQ(lay.sind1, 0.3 * 1.0 + 0.7 * 3.0);  // indicators follow slot 1
  EXPECT_DOUBLE_EQ(lay.VB2(1, 2, 3), 0.3 * 1.0 + 0.7 * 3.0);
  EXPECT_EQ(lay.VB2(9, 2, 3), 1.0);
  EXPECT_EQ(A.GB.ICOMPL, 3);  // the loop counter is the block's own word
  EXPECT_EQ(A.GB.LAW, 2);
}

// A void component (code 15) carries no stress and no stiffness and makes
// the layer's tangent flag 0 whatever its fraction.
TEST(DriverBlock, VoidComponentClearsTheLayerFlag) {
  Analysis A;
  BlockLayer lay(A, 2);
  const M6 D = isotropic6(100.0, 0.25);
  lay.set_record(1, block_record(D, D));
  lay.set_record(2, block_record(D, D));
  A.GB.INTSCH(2) = 15;
  A.GB.VOLFMAT(1, 1) = 0.99;
  A.GB.VOLFMAT(2, 1) = 0.01;
  lay.VB1(13, 1, 2) = 0.125;  // a plastic strain the void law leaves alone
  lay.run(kStrain);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(lay.VB1(i, 2, 2), 0.0);
    EXPECT_DOUBLE_EQ(lay.smstr[i - 1], 0.99 * product(D, kStrain)[i - 1]);
  }
  for (int k = 17; k <= 52; ++k) EXPECT_EQ(lay.VB2(k, 2, 2), 0.0);
  EXPECT_EQ(lay.VB2(9, 2, 2), 0.0);
  EXPECT_EQ(lay.VB2(9, 2, 3), 0.0);
  EXPECT_EQ(lay.VB1(13, 2, 2), 0.125);
}

// A material turned by 90 degrees about the 3-axis: its first axis is the
// layer's second. With P the signed permutation eps' = (e2, e1, -e3, e4, e6,
// -e5), the layer sees the stress P^T D P eps and the tangent P^T D P, while
// the record keeps the material-axes strain P eps.
TEST(DriverBlock, NinetyDegreeMaterialSwapsTheAxes) {
  Analysis A;
  BlockLayer lay(A, 1);
  const M6 D = orthotropic6();
  lay.set_record(1, block_record(D, D));
  A.GB.MATAEULER(1, 1) = 90.0;

  lay.run(kStrain);

  auto P = [](const V6& e) { return V6{e[1], e[0], -e[2], e[3], e[5], -e[4]}; };
  auto PT = [](const V6& s) { return V6{s[1], s[0], -s[2], s[3], -s[5], s[4]}; };
  const V6 want = PT(product(D, P(kStrain)));
  for (int i = 1; i <= 6; ++i) {
    EXPECT_TRUE(close_to(lay.smstr[i - 1], want[i - 1], 1e-13, 0.2)) << i;
    EXPECT_TRUE(close_to(lay.VB1(6 + i, 2, 1), P(kStrain)[i - 1], 1e-13, 1e-3)) << i;
  }
  for (int j = 1; j <= 6; ++j) {
    V6 unit{};
    unit[j - 1] = 1.0;
    const V6 col = PT(product(D, P(unit)));
    for (int i = 1; i <= 6; ++i)
      EXPECT_TRUE(close_to(lay.VB2(16 + (i - 1) * 6 + j, 2, 2), col[i - 1], 1e-13, 140.0))
          << i << "," << j;
  }
}

// Tiny angles (squares at most 1.0E-9) do not turn anything: the strain
// reaches the record bit for bit.
TEST(DriverBlock, TinyAnglesLeaveTheAxes) {
  Analysis A;
  BlockLayer lay(A, 1);
  const M6 D = orthotropic6();
  lay.set_record(1, block_record(D, D));
  A.GB.MATAEULER(1, 1) = 1.0e-5;
  lay.run(kStrain);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(lay.VB1(6 + i, 2, 1), kStrain[i - 1]);
}

// The numerical tangent of a response that is elastic (a code without a
// law answers with the trial stress) reproduces D, and every other word of
// the current state equals that of the same step without a tangent.
TEST(DriverBlock, NumericalTangentOfAnElasticResponse) {
  const M6 D = isotropic6(210000.0, 0.3);
  auto step = [&](int kresl, BlockLayer& lay) {
    lay.set_record(1, block_record(D, D));
    lay.A.GB.INTSCH(1) = 20;  // no law: the trial stress
    lay.A.GB.NMATX_M(1) = 3;
    lay.A.GB.KRESL = kresl;
    lay.VB2(9, 1, 1) = 0.0;  // the converged flag asks for the numerical tangent
    lay.VB2(3, 1, 1) = 0.75;
    for (int k = 1; k <= 7; ++k) lay.VB1(46 + k, 1, 1) = k;
    lay.run(kStrain);
  };
  Analysis A0, A1;
  BlockLayer plain(A0, 1), tangent(A1, 1);
  step(1, plain);
  step(2, tangent);

  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_TRUE(close_to(tangent.VB2(16 + (i - 1) * 6 + j, 2, 1), at(D, i, j), 1e-9, largest(D)))
          << i << "," << j;
  for (int k = 1; k <= 65; ++k) EXPECT_EQ(tangent.VB1(k, 2, 1), plain.VB1(k, 2, 1)) << k;
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(tangent.VB2(k, 2, 1), plain.VB2(k, 2, 1)) << k;
  EXPECT_EQ(tangent.VB2(9, 2, 1), 0.0);
  EXPECT_EQ(tangent.smstr, plain.smstr);
}

// With the tangent switch at 1, or a material whose tangent code is not 3,
// no numerical tangent is formed: the slot keeps DMANX exactly.
TEST(DriverBlock, NumericalTangentNeedsSwitchAndCode) {
  const M6 D = isotropic6(1000.0, 0.2);
  for (auto [kresl, code] : {std::pair{1, 3}, std::pair{2, 1}}) {
    Analysis A;
    BlockLayer lay(A, 1);
    lay.set_record(1, block_record(D, D));
    A.GB.INTSCH(1) = 20;
    A.GB.NMATX_M(1) = code;
    A.GB.KRESL = kresl;
    lay.VB2(9, 1, 1) = 0.0;
    lay.run(kStrain);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_EQ(lay.VB2(16 + (i - 1) * 6 + j, 2, 1), at(D, i, j));
  }
}

// An all-zero strain leaves no step to scale: the tangent is the point's
// elastic matrix.
TEST(DriverBlock, NumericalTangentAtZeroStrainIsElastic) {
  Analysis A;
  BlockLayer lay(A, 1);
  const M6 D = orthotropic6(), Diso = isotropic6(50.0, 0.1);
  lay.set_record(1, block_record(D, Diso));
  A.GB.INTSCH(1) = 20;
  A.GB.NMATX_M(1) = 3;
  A.GB.KRESL = 2;
  lay.VB2(9, 1, 1) = 0.0;
  lay.run(V6{});
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(lay.VB2(16 + (i - 1) * 6 + j, 2, 1), at(D, i, j));
}

// Steps of the forward differences, with the single-precision factors.
TEST(DriverBlock, PerturbationSteps) {
  struct Case {
    V6 x;
    int j;
    double h;
  };
  const Case cases[] = {
      {{1.0e-3, 0, 0, 0, 0, 0}, 1, 9.999999747378752e-06 * 1.0e-3},
      {{1.0e-3, 0, 0, 0, 0, 0}, 4, 9.999999747378752e-06 * 1.0e-3},  // the smallest magnitude
      {{1.0, 1.0e-12, 0, 0, 0, 0}, 2, 1.000000013351432e-10},        // floored
      {{1.0, 1.0e-12, 0, 0, 0, 0}, 5, 1.000000013351432e-10},
      {{-2.0e-3, 1.0e-3, 0, 0, 0, 0}, 1, 9.999999747378752e-06 * -2.0e-3},  // keeps the sign
      {{1.0, -1.0e-12, 0, 0, 0, 0}, 2, 1.000000013351432e-10},  // a floored step is positive
  };
  for (const Case& c : cases) EXPECT_EQ(forward_step(CVec(c.x), 6, c.j), c.h) << c.j;
  EXPECT_TRUE(all_zero(CVec(V6{}), 6));
  EXPECT_FALSE(all_zero(CVec(V6{0, 0, 0, 0, 0, -1e-300}), 6));
}

// Shear-only mode (potential 7): a law that would clear every component
// leaves the normal ones at their trial values.
TEST(DriverBlock, ShearOnlyModeKeepsTheNormalTrialStress) {
  const M6 D = isotropic6(1000.0, 0.25);
  const V6 trial = product(D, kStrain);
  for (int code : {0, 15}) {
    Analysis A;
    BlockLayer lay(A, 1);
    lay.set_record(1, block_record(D, D));
    A.GB.POTSCH(1) = 7;
    A.GB.INTSCH(1) = code;
    lay.run(kStrain);
    for (int i = 1; i <= 6; ++i) {
      const bool normal = i == 1 || i == 2 || i == 4;
      EXPECT_EQ(lay.smstr[i - 1], (normal || code == 0) ? trial[i - 1] : 0.0) << code << " " << i;
    }
  }
}

// Layer types: blank-padded comparison; an unknown type gets no response.
TEST(DriverBlock, LayerTypeSelection) {
  for (const char* type : {"S   ", "sp  ", "PP  "}) {
    Analysis A;
    BlockLayer lay(A, 1);
    A.GB.TYPELAY(1) = type;
    lay.smstr.fill(-3.0);
    lay.run(kStrain);
    for (double s : lay.smstr) EXPECT_EQ(s, -3.0) << type;
    EXPECT_EQ(lay.VB1(1, 2, 1), 0.0);
  }
}

// The block's stop: law 7 outside a dynamic interval writes "ErrMsg.dat"
// byte for byte; a later fatal error (a known code whose law is not
// available) rewrites the file.
TEST(DriverBlock, StopsWriteTheErrorFile) {
  TempDir dir;
  const std::string stars = "     " + fx::rep("* ", 34);
  auto expect_file = [&](const std::string& message, const std::string& values) {
    const std::string want = "\n\n" + stars + "\n\n" + std::string(25, ' ') +
                             "AN ERROR HAS BEEN DETECTED :\n\n\n\n" + stars + "\n -->      " +
                             pad(message, 64) + "\n" + values + "\n";
    EXPECT_EQ(read_file(dir.file("ErrMsg.dat")), want);
  };
  {
    Analysis A;
    A.U.set_workdir(dir.path().string());
    BlockLayer lay(A, 1);
    A.GB.INTSCH(1) = 7;
    EXPECT_THROW(lay.run(kStrain), RunStop);
    expect_file(" >>> ERROR at VISCOK!! not for Static Cases",
                std::string(15, ' ') + "0.0000D+00" + std::string(5, ' ') + "0.0000D+00");
    EXPECT_EQ(lay.VB1(1, 2, 1), 0.0);  // nothing stored for the point
  }
  {
    // A known code whose row has no law (a table made for the test) is
    // never silently elastic.
    LawPoint p(false, {.ntint = 3}, {});
    p.A.U.set_workdir(dir.path().string());
    constexpr LawEntry rows[] = {{3, "ECUAC", nullptr}};
    const LawTable table{rows, 1};
    LawCall L = p.call();
    EXPECT_THROW(run_block_law(p.A, L, table), RunStop);
    expect_file(" >>> CONSTITUTIVE LAW NOT AVAILABLE: ECUAC",
                std::string(15, ' ') + "0.3000D+01" + std::string(5, ' ') + "0.1000D+01");
  }
}

// OBCTAN reads the matrix slot row by row and selects the component's material.
TEST(DriverBlock, ComponentTangentReadsRows) {
  Analysis A;
  BlockLayer lay(A, 2);
  std::array<double, 52> rec{};
  for (int k = 1; k <= 36; ++k) rec[15 + k] = k;
  M6 c{};
  OBCTAN(A, Mat(c.data(), 6, 6, "CTANG"), 2, 6, CVec(rec));
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(at(c, 1, j), j);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(at(c, i, 1), 1 + 6 * (i - 1));
  EXPECT_EQ(A.GB.LAW, 2);
}

// The elastic stress of a simple-material 3D point is CALTEN off the
// finite-strain path, whatever LARGE says for element types outside 3..6.
TEST(DriverBlock, SimplePointStress) {
  const M6 D = orthotropic6();
  for (auto [large, type] : {std::pair{0, 6}, std::pair{1, 20}}) {
    Analysis A;
    A.C.NTENS = 6;
    A.C.LARGE = large;
    A.C.KSTRM = 2;
    A.C.NTYPE = type;
    M6 d = D;
    V6 e = kStrain, s{};
    const std::array<double, 9> f{1.1, 0.2, 0, 0, 0.9, 0, 0, 0, 1};
    MODULI_V3D(A, Vec(s), Vec(e), Mat(d.data(), 6, 6, "DMATX"), CMat(f, 3, 3, "FGRAD"));
    EXPECT_EQ(s, product(D, kStrain));
    EXPECT_EQ(e, kStrain);
  }
}

// Under finite strain every perturbed run works on its own copies of the
// decomposed matrices: with a deformation gradient that is not the identity
// the columns of an elastic response all reproduce DMANX.
TEST(DriverBlock, PerturbedRunsUseTheirOwnMatrices) {
  Analysis A;
  BlockLayer lay(A, 1);
  GeneralBlock& B = A.GB;
  B.LARGE = 1;
  B.KSTRM = 2;
  B.KTMOD = 2;
  B.INTSCH(1) = 20;
  B.LAW = 1;
  const M6 D = isotropic6(1000.0, 0.3);
  const std::array<double, 9> f{1.05, 0.02, 0.01, 0.03, 0.97, 0.0, 0.0, 0.01, 1.02};
  V6 strat = kStrain, sg = product(D, kStrain), sp{}, vs{};
  double ind1 = 0, ind2 = 0, g1 = 0, g2 = 0, g3 = 0;
  M6 I{};
  for (int i = 1; i <= 6; ++i) at(I, i, i) = 1.0;
  const CMat Dm(D, 6, 6, "DMANX"), Im(I, 6, 6, "I");
  CTANG(A, Dm, Dm, Vec(sg), Vec(strat), Vec(sp), Vec(vs), ind2, ind1, Im, Im, Im, Im,
        CMat(f, 3, 3, "FGRAD"), 1.0, 0.0, 0.0,
        CMat(&lay.VB1(1, 1, 1), 65, 2, "VB1"), CMat(&lay.VB2(1, 1, 1), 52, 2, "VB2"), 6, 1.0, g1,
        g2, g3);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_TRUE(close_to(B.INTVAR(16 + (i - 1) * 6 + j), at(D, i, j), 1e-8, largest(D)))
          << i << "," << j;
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// Finite strain with the identity as deformation gradient: every transport
// is the identity and the results are those of small strain.
TEST(DriverBlock, FiniteStrainPathWithoutDeformation) {
  const M6 D = orthotropic6();
  auto step = [&](Analysis& A, BlockLayer& lay, int large) {
    lay.set_record(1, block_record(D, isotropic6(50.0, 0.3)));
    A.GB.MATAEULER(1, 1) = 30.0;
    A.GB.LARGE = large;
    A.GB.KSTRM = 2;
    A.GB.KTMOD = 2;
    A.C.NTYPE = 6;
    A.C.NSTR1 = 6;
    A.C.NTENS = 6;
    lay.run(kStrain);
  };
  Analysis A0, A1;
  BlockLayer small(A0, 1), finite(A1, 1);
  step(A0, small, 0);
  step(A1, finite, 1);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(finite.smstr[i], small.smstr[i], 1e-15 * 0.2) << i;
  for (int k = 1; k <= 52; ++k) EXPECT_NEAR(finite.VB2(k, 2, 2), small.VB2(k, 2, 2), 1e-13) << k;
}

// The elastic stress CALTEN has PROVEC1's bits (each entry summed from 0.0
// over j ascending) at every order up to 7, for a matrix held with a
// leading dimension larger than its order and entries of mixed signs and
// magnitudes, signed zeros among them; and a result that shares the
// strain's storage takes PROVEC1's own road.
TEST(DriverBlock, ElasticStressHasTheBitsOfTheProduct) {
  for (int n = 1; n <= 7; ++n) {
    std::vector<double> m(8 * 7), e(7), a(7), b(7);
    for (int k = 0; k < 8 * 7; ++k) m[k] = k % 5 == 0 ? -0.0 : (k % 2 ? 1.0 : -1.0) * 1e3 / (k + 7) + 1e-17 * k;
    for (int j = 0; j < 7; ++j) e[j] = j % 3 == 0 ? -0.0 : 1e-4 / (j + 1) - 3e-20 * j;
    const CMat M(m.data(), 8, n, "D");
    CALTEN(M, Vec(a.data(), n, "S"), CVec(e.data(), n, "E"), n);
    PROVEC1(CVec(e.data(), n, "E"), M, Vec(b.data(), n, "S"), 1, n);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(b[i])) << n << ' ' << i;
  }
  // In place: S = E shares its storage.
  std::vector<double> m(36), e(6), f(6);
  for (int k = 0; k < 36; ++k) m[k] = 0.5 + k % 7;
  for (int j = 0; j < 6; ++j) e[j] = f[j] = j + 1.0;
  CALTEN(CMat(m.data(), 6, 6, "D"), Vec(e.data(), 6, "E"), CVec(e.data(), 6, "E"), 6);
  PROVEC1(CVec(f.data(), 6, "E"), CMat(m.data(), 6, 6, "D"), Vec(f.data(), 6, "E"), 1, 6);
  EXPECT_EQ(e, f);
}

}  // namespace
}  // namespace tavro::test
