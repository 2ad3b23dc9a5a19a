// Law 1 at one integration point: the iterative return of both roads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "law_point_fixture.h"
#include "material/laws/iterative_return.h"

namespace tavro {
namespace {

using test::LawPoint;
using test::kHardening;
using test::kE;
using test::kNu;
using test::kG;
using V6 = test::V6;
using M6 = test::M6;

// Von Mises with linear hardening returns in one pass with
// dlambda = (sigma_vm,trial - k) / (3G + H).
// Law 9 makes the same return and leaves PLVOL alone.
TEST(LawsReturn, VonMisesInOnePass) {
  for (int code : {1, 9})
  for (bool plane : {false, true}) {
    LawPoint p(plane, {}, kHardening);
    p.strain({0.003, -0.0005, 0.0, -0.0004, 0.0, 0.0});
    const double trial = p.von_mises(p.sigma);
    p.run(code);
    const double dl = (trial - 250) / (3 * kG + 22222.2);
    EXPECT_NEAR(p.rec[0], dl, 1e-14) << plane;  // the equivalent plastic strain
    EXPECT_NEAR(p.rec[3], 250 + 22222.2 * dl, 1e-9);
    EXPECT_NEAR(p.von_mises(p.sgtot), p.rec[3], 1e-9);
    EXPECT_EQ(p.rec[8], 0.0);
    // Plastic strain along the Von Mises normal: its equivalent is dlambda.
    const double ep = std::sqrt(2.0 / 3.0 * (p.strap[0] * p.strap[0] + p.strap[1] * p.strap[1] +
                                             p.strap[3] * p.strap[3]));
    EXPECT_NEAR(ep, dl, 1e-12);
    double work = 0;
    for (int i = 0; i < p.n; ++i) work += 2.0 * p.sgtot[i] * p.strap[i];
    EXPECT_NEAR(p.plwork, work, 1e-12);
    EXPECT_NEAR(p.epsvol, 2.0 * dl, 1e-14);
    EXPECT_EQ(p.plvol, code == 1 ? 2.0 : 0.0);
  }
}

// An elastic call: the trial stress, flag 1, nothing dissipated; the point
// already yielded counts in EPSVOL and PLVOL.
TEST(LawsReturn, ElasticCall) {
  LawPoint p(false, {}, kHardening);
  p.rec[0] = 0.01;
  p.strain({0.0005, 0, 0, 0, 0, 0});
  p.run();
  EXPECT_EQ(p.sgtot, p.sigma);
  EXPECT_EQ(p.rec[8], 1.0);
  EXPECT_EQ(p.plwork, 0.0);
  EXPECT_EQ(p.strap, V6{});
  EXPECT_NEAR(p.epsvol, 0.02, 1e-16);
  EXPECT_EQ(p.plvol, 2.0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.rec[16 + i * 6 + i], p.D[i * 6 + i]);
}

// An unloaded perfectly plastic point (zero stress, no slope): the flow
// vectors stay zero and the products give no correction, nothing undefined.
TEST(LawsReturn, UnloadedPerfectlyPlasticPoint) {
  for (bool plane : {false, true}) {
    LawPoint p(plane, {}, {{1, kE}, {2, kNu}, {7, 250}, {8, 3}});
    p.rec[0] = 0.02;
    p.strain({0, 0, 0, 0, 0, 0});
    p.run();
    EXPECT_EQ(p.sgtot, V6{});
    EXPECT_EQ(p.rec[4], 0.0);  // hardening parameter
    EXPECT_EQ(p.rec[8], 1.0);
    for (int k = 0; k < p.nvar() + p.n * p.n; ++k) EXPECT_FALSE(std::isnan(p.rec[k])) << k;
  }
}

// The 2D temperature step (coupled problem, property 66 on) leaves the
// strength: the 2D family keeps no temperature table.
TEST(LawsReturn, TemperatureStepKeepsTheStrength) {
  LawPoint a(true, {}, kHardening), b(true, {}, kHardening);
  b.A.C.ICOUP = 2;
  b.A.M.PROPS(1, 66) = 1.0;
  const V6 e{0.003, -0.0005, 0.0007, -0.0004, 0, 0};
  a.strain(e);
  b.strain(e);
  a.run();
  b.run();
  EXPECT_EQ(a.sgtot, b.sgtot);
}

// A confined state is elastic on every road: under pressure the yield
// value of Mohr-Coulomb and Drucker-Prager is negative, and the excess over
// the threshold is taken with its sign. E = 1000, nu = 0.2, sigma_c = 1,
// phi = 30 degrees, plane strain exx = eyy = -0.01: lambda = 277.78,
// 2G = 833.33, so (sxx, syy, sxy, szz) = (-13.889, -13.889, 0, -5.556),
// the same stresses as the 3D point under the same strain.
TEST(LawsReturn, ConfinedPlaneStrainStaysElastic) {
  constexpr double E = 1000, nu = 0.2;
  const double lam = E * nu / ((1 + nu) * (1 - 2 * nu)), mu = E / (2 * (1 + nu));
  const double sxx = -0.01 * (2 * lam + 2 * mu), szz = -0.02 * lam;
  EXPECT_NEAR(sxx, -13.8889, 1e-4);
  EXPECT_NEAR(szz, -5.5556, 1e-4);
  const double phi = test::kPi / 6;
  for (int crit : {3, 4})
    for (int code : {1, 2, 8, 9, 10})
      for (bool plane : {false, true}) {
        test::Codes c;
        c.ncrit = c.ncrip = crit;
        c.ntint = code;
        LawPoint p(plane, c, {{1, E}, {2, nu}, {7, 1}, {8, 3}, {20, 3}, {26, 3}});
        if (plane) test::set_2d_point(p.A, 4);
        for (int j = 0; j < p.n; ++j)
          for (int i = 0; i < p.n; ++i) {
            const bool normal = (i == 0 || i == 1 || i == 3) && (j == 0 || j == 1 || j == 3);
            p.D[j * p.n + i] = normal ? lam + (i == j ? 2 * mu : 0) : (i == j ? mu : 0);
          }
        p.rec[1] = p.rec[2] = phi;
        p.rec[3] = p.rec[11] = 1;
        p.strain({-0.01, -0.01, 0, 0, 0, 0});
        p.run(code);
        const std::string where = std::to_string(crit) + " " + std::to_string(code) + " " +
                                  std::to_string(plane);
        EXPECT_NEAR(p.sgtot[0], sxx, 1e-6) << where;
        EXPECT_NEAR(p.sgtot[1], sxx, 1e-6) << where;
        EXPECT_NEAR(p.sgtot[2], 0.0, 1e-6) << where;
        EXPECT_NEAR(p.sgtot[3], szz, 1e-6) << where;
        EXPECT_EQ(p.rec[8], 1.0) << where;
        EXPECT_EQ(p.strap, V6{}) << where;
        EXPECT_EQ(p.plwork, 0.0) << where;
      }
}

// Every criterion ends on its surface within COECO.
TEST(LawsReturn, CriteriaEndOnTheSurface) {
  for (bool plane : {false, true})
    for (int crit = 1; crit <= 5; ++crit) {
      test::Codes c;
      c.ncrit = c.ncrip = crit;
      LawPoint p(plane, c,
                 {{1, kE}, {2, kNu}, {37, kE}, {7, 250}, {8, 3}, {20, crit == 3 ? 3.0 : 10.0},
                  {26, crit == 3 ? 3.0 : 10.0}, {23, 0.12}, {24, 3.0}});
      p.rec[1] = p.rec[2] = 0.4;
      p.strain({0.004, -0.001, 0.0012, 0.0003, 0.0, 0.0});
      p.run();
      Analysis B;
      test::set_material(B, c, {{20, crit == 3 ? 3.0 : 10.0}, {23, 0.12}, {24, 3.0}});
      PointInvariants Iv;
      const V6 z{};
      if (plane) {
        test::set_2d_point(B, 5);
        PLINVA_V2D(B, CVec(p.sgtot.data(), 4, "S"), 0.4, Iv, 0, CVec(z.data(), 4, "Z"),
                   CMat(p.F.data(), 3, 3, "F"));
      } else {
        test::set_block_point(B, 6, 6);
        PLINVA(B, CVec(p.sgtot), CVec(z), CMat(p.F.data(), 3, 3, "F"), 0.4, Iv);
      }
      EXPECT_LT(std::fabs(Iv.YIELD) - 250, 0.01 * 1e-4 * 250) << crit << " " << plane;
      // The explicit correction may end a little inside the curved surface.
      EXPECT_GT(Iv.YIELD, 250 * (1 - 1e-3)) << crit << " " << plane;
      EXPECT_EQ(p.rec[8], 0.0);
    }
}

// No threshold and no curve: the correction cannot meet a zero tolerance.
// The block stops after 300 passes with a console mark per pass; the 2D
// family after 1000 with its report and the replay of the pass log.
TEST(LawsReturn, PassLimits) {
  {
    LawPoint p(false, {}, {{1, kE}, {2, kNu}, {7, 0}, {8, 0}});
    p.strain({0.003, 0, 0, 0, 0, 0});
    std::FILE* con = std::tmpfile();
    p.A.U.set_console(con);
    p.A.U.set_console_terminal(true);
    const std::string text = test::stop_text(p.A, [&] { p.run(); });
    EXPECT_NE(text.find("  >>>>  >>>>  DETENIDO EN -ECUAA- "), std::string::npos);
    std::fflush(con);
    std::rewind(con);
    std::string out;
    for (int ch; (ch = std::fgetc(con)) != EOF;) out += static_cast<char>(ch);
    std::fclose(con);
    EXPECT_NE(out.find(" 300"), std::string::npos);
    EXPECT_EQ(out.find(" 301"), std::string::npos);
  }
  {
    LawPoint p(true, {}, {{1, kE}, {2, kNu}, {7, 0}, {8, 0}});
    p.A.C.NOUTP.allocate(4);
    p.A.C.NOUTP(4) = 1;
    p.strain({0.003, 0, 0, 0, 0, 0});
    const std::string text = test::stop_text(p.A, [&] { p.run(); });
    EXPECT_NE(text.find("## NO HAY CONVERGENCIA - INTEGRA. ECUA. CONSTITUTIVA"), std::string::npos);
    EXPECT_NE(text.find("   IELEM =     7"), std::string::npos);
    EXPECT_NE(text.find(" NKONT=  1  COECO="), std::string::npos);
    EXPECT_NE(text.find(" NKONT=999 "), std::string::npos);
    EXPECT_NE(text.find(" NKONT=*** "), std::string::npos);
    EXPECT_NE(text.find("DETENIDO EN -ECUAA-"), std::string::npos);
  }
}

// Law 9 gives up after 60 passes in both families: the block through
// "ErrMsg.dat" without console marks, 2D with its report (no IELEM line)
// and the replay of 60 records.
TEST(LawsReturn, SixtyPassLimit) {
  {
    LawPoint p(false, {}, {{1, kE}, {2, kNu}, {7, 0}, {8, 0}});
    p.strain({0.003, 0, 0, 0, 0, 0});
    std::FILE* con = std::tmpfile();
    p.A.U.set_console(con);
    p.A.U.set_console_terminal(true);
    const std::string text = test::stop_text(p.A, [&] { p.run(9); });
    EXPECT_NE(text.find("  >>>>  >>>>  DETENIDO EN -ECUAE- "), std::string::npos);
    std::fflush(con);
    std::rewind(con);
    EXPECT_EQ(std::fgetc(con), EOF);
    std::fclose(con);
  }
  {
    LawPoint p(true, {}, {{1, kE}, {2, kNu}, {7, 0}, {8, 0}});
    p.A.C.NOUTP.allocate(4);
    p.A.C.NOUTP(4) = 1;
    p.strain({0.003, 0, 0, 0, 0, 0});
    const std::string text = test::stop_text(p.A, [&] { p.run(9); });
    EXPECT_NE(text.find("## NO HAY CONVERGENCIA - INTEGRA. ECUA. CONSTITUTIVA"), std::string::npos);
    EXPECT_EQ(text.find("   IELEM ="), std::string::npos);
    EXPECT_NE(text.find(" NKONT= 60 "), std::string::npos);
    EXPECT_EQ(text.find(" NKONT= 61 "), std::string::npos);
    EXPECT_NE(text.find("DETENIDO EN -ECUAE-"), std::string::npos);
  }
}

// Law 9 in plane stress: the decrement leaves the fourth component and the
// call's stress increment alone; the converged pass is logged.
TEST(LawsReturn, SixtyPassCorrectorInPlaneStress) {
  test::TempDir dir;
  LawPoint p(true, {}, kHardening);
  p.A.U.set_workdir(dir.path().string());
  p.A.C.NOUTP.allocate(4);
  p.A.C.NOUTP(4) = 1;
  p.A.C.NTYPE = 3;
  p.strain({0.003, -0.0005, 0.0, 0.0, 0, 0});
  const V6 stres = p.stres, sigma = p.sigma;
  p.run(9);
  EXPECT_EQ(p.stres, stres);
  EXPECT_EQ(p.sgtot[3], sigma[3]);
  EXPECT_NE(p.sgtot[0], sigma[0]);
  p.A.U.rewind(15);
  std::vector<char> rec;
  int count = 0;
  while (p.A.U.read_record(15, rec)) ++count;
  EXPECT_GE(count, 1);
}

// The pass log holds the passes of the latest logged call: one record for
// a return that converges at its first pass.
TEST(LawsReturn, PassLogOfTheLatestCall) {
  test::TempDir dir;
  LawPoint p(true, {}, kHardening);
  p.A.U.set_workdir(dir.path().string());
  p.A.C.NOUTP.allocate(4);
  p.A.C.NOUTP(4) = 1;
  p.A.C.NTYPE = 5;
  p.strain({0.003, 0, 0, 0, 0, 0});
  p.run();
  p.A.U.rewind(15);
  std::vector<char> rec;
  int count = 0;
  std::size_t bytes = 0;
  while (p.A.U.read_record(15, rec)) {
    ++count;
    bytes = rec.size();
  }
  EXPECT_EQ(count, 1);
  EXPECT_EQ(bytes, 4u + 4 * 8u);
}

// Law 14 of the 2D family is law 1.
TEST(LawsReturn, LawFourteenIsLawOne) {
  LawPoint a(true, {}, kHardening), b(true, {}, kHardening);
  const V6 e{0.003, -0.0005, 0.0007, -0.0004, 0, 0};
  a.strain(e);
  b.strain(e);
  a.run(1);
  b.run(14);
  EXPECT_EQ(a.sgtot, b.sgtot);
  EXPECT_EQ(a.rec, b.rec);
  EXPECT_EQ(a.strap, b.strap);
}

// The law's tangent against its numerical tangent: the difference is the
// gap between the continuum and the algorithmic tangent, in proportion to
// the plastic multiplier of the step.
TEST(LawsReturn, TangentAgainstTheNumericalTangent) {
  const V6 dir{1.0, -0.2, 0.15, -0.3, 0.1, -0.05};
  LawPoint probe(false, {}, kHardening);
  probe.strain(dir);
  const double onset = 250.0 / probe.von_mises(probe.sigma);
  double diff[2], dl[2];
  const double beyond[2] = {1.01, 1.03};
  for (int s = 0; s < 2; ++s) {
    V6 e;
    for (int i = 0; i < 6; ++i) e[i] = onset * beyond[s] * dir[i];
    LawPoint p(false, {}, kHardening);
    p.strain(e);
    p.run();
    dl[s] = p.rec[0];
    M6 num{};
    for (int j = 0; j < 6; ++j) {
      const double h = 1e-9;
      V6 ep = e, em = e;
      ep[j] += h;
      em[j] -= h;
      LawPoint q(false, {}, kHardening), r(false, {}, kHardening);
      q.strain(ep);
      q.run();
      r.strain(em);
      r.run();
      for (int i = 0; i < 6; ++i) num[i * 6 + j] = (q.sgtot[i] - r.sgtot[i]) / (2 * h);
    }
    diff[s] = 0;
    for (int k = 0; k < 36; ++k) diff[s] = std::max(diff[s], std::fabs(num[k] - p.rec[16 + k]));
  }
  EXPECT_GT(diff[0], 0.0);
  EXPECT_NEAR((diff[1] / dl[1]) / (diff[0] / dl[0]), 1.0, 0.05);
}

}  // namespace
}  // namespace tavro
