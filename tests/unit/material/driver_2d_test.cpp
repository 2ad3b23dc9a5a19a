// The 2D constitutive driver: classical mixing of the components of a
// point, law dispatch, recomposition and numerical tangent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/stop.h"
#include "driver_2d_fixture.h"
#include "driver_fixture.h"
#include "material/driver/component_2d.h"
#include "material/laws/stress_product.h"

namespace tavro::test {
namespace {

const V4 kStrain{1.0e-3, -4.0e-4, 6.0e-4, 2.0e-4};

// A plain material: the point's stress is D (eps - eps_p), its plastic
// strain the composite compliance times D eps_p, which gives eps_p back when
// the compliance is D^-1; the composite record equals the component's.
TEST(Driver2D, PlainMaterialIsTheComponent) {
  Analysis A;
  Point2D pt(A, 1);
  const double E = 30000.0, nu = 0.2;
  const M4 D = plane_strain4(E, nu);
  pt.set_record(1, record2d(D, D));
  pt.auxi = plane_strain_compliance4(E, nu);
  const V4 ep{1.0e-4, 0.0, -5.0e-5, 0.0};
  for (int i = 1; i <= 4; ++i) pt.P.VB1(8 + i, 1, 1) = ep[i - 1];  // converged plastic strain
  pt.P.VB1(13, 1, 1) = 0.5;  // IND1
  pt.P.VB1(14, 1, 1) = 0.25;  // IND2
  for (int k : {15, 16, 21, 32, 40, 47}) pt.P.VB1(k, 1, 1) = 5.5;  // words the step does not own
  const double words[7] = {0.1, 0.2, 0.3, 0.4, 3.7, 0.6, 0.7};
  for (int k = 1; k <= 7; ++k) pt.P.VB1(32 + k, 1, 1) = words[k - 1];
  for (int k = 1; k <= 17; ++k) pt.P.VB2(k, 1, 1) = k == 9 ? 1.0 : 0.5 * k;

  pt.run(kStrain);

  V4 elastic{};
  for (int i = 0; i < 4; ++i) elastic[i] = kStrain[i] - ep[i];
  const V4 sigma = product4(D, elastic);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(close_to(pt.stress[i - 1], sigma[i - 1], 1e-13, 60.0)) << i;
    EXPECT_TRUE(close_to(pt.plastic[i - 1], ep[i - 1], 1e-13, 1e-4)) << i;
    EXPECT_EQ(pt.P.VB1(4 + i, 2, 1), kStrain[i - 1]);
    EXPECT_EQ(pt.P.VB1(8 + i, 2, 1), ep[i - 1]);
  }
  EXPECT_EQ(pt.oind1, 0.5);
  EXPECT_EQ(pt.oind2, 0.25);
  for (int k : {15, 16, 21, 32, 40, 47}) EXPECT_EQ(pt.P.VB1(k, 2, 1), 5.5) << k;
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(pt.P.VB1(32 + k, 2, 1), k == 5 ? 3.0 : words[k - 1]);
  for (int k = 1; k <= 33; ++k) EXPECT_EQ(pt.P.VB2(k, 2, 0), pt.P.VB2(k, 2, 1)) << k;
  EXPECT_EQ(pt.P.VB2(9, 2, 0), 1.0);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(pt.tangent(1, i, j), at4(D, i, j));
}

// Two components at 0.3 and 0.7: the point's stress and the composite's
// tangent, internal variables and indicators are the Voigt averages.
TEST(Driver2D, TwoComponentsMixByFraction) {
  Analysis A;
  Point2D pt(A, 2);
  const M4 D1 = plane_strain4(200000.0, 0.3), D2 = plane_strain4(3500.0, 0.35);
  pt.set_record(1, record2d(D1, D1));
  pt.set_record(2, record2d(D2, D2));
  A.M.PARTV(1, 1, 1) = 0.3;
  A.M.PARTV(1, 1, 2) = 0.7;
  pt.P.VB2(1, 1, 1) = 1.0;  // internal variable 1 becomes the first indicator
  pt.P.VB2(1, 1, 2) = 2.0;
  pt.P.VB2(4, 1, 1) = 10.0;
  pt.P.VB2(4, 1, 2) = 20.0;

  pt.run(kStrain);

  const V4 s1 = product4(D1, kStrain), s2 = product4(D2, kStrain);
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(close_to(pt.stress[i - 1], 0.3 * s1[i - 1] + 0.7 * s2[i - 1], 1e-14, 300.0));
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_TRUE(close_to(pt.tangent(0, i, j), 0.3 * at4(D1, i, j) + 0.7 * at4(D2, i, j), 1e-15,
                           largest(D1)));
  EXPECT_DOUBLE_EQ(pt.oind1, 0.3 * 1.0 + 0.7 * 2.0);
  EXPECT_DOUBLE_EQ(pt.P.VB2(4, 2, 0), 0.3 * 10.0 + 0.7 * 20.0);
  EXPECT_EQ(A.C.ICOMP, 3);
}

// Plane stress: three stress components are formed, the fourth is zero, and
// the tangent block holds the 3 x 3 leading part with stride 3.
TEST(Driver2D, PlaneStressFormsThreeComponents) {
  Analysis A;
  Point2D pt(A, 1, 3);
  const M4 D = plane_stress4(70000.0, 0.33);
  pt.set_record(1, record2d(D, D));
  for (int k = 1; k <= 33; ++k) pt.P.VB2(k, 1, 1) = k == 9 ? 1.0 : -1.0;
  pt.run(kStrain);
  const V4 sigma = product4(D, kStrain, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(close_to(pt.stress[i - 1], sigma[i - 1], 1e-14, 100.0));
  EXPECT_EQ(pt.stress[3], 0.0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(pt.P.VB2(17 + (i - 1) * 3 + j, 2, 1), at4(D, i, j));
  for (int k = 27; k <= 33; ++k) EXPECT_EQ(pt.P.VB2(k, 2, 1), -1.0) << k;
}

// The numerical tangent: a component without a law (trial stress) whose
// converged flag is 0.0 asks for it; every later component of tangent code
// 3 gets it too. The columns reproduce the elastic matrices, and the rest
// of the current state is that of the same step without a tangent.
TEST(Driver2D, NumericalTangentOfElasticComponents) {
  const M4 D1 = plane_strain4(1000.0, 0.25), D2 = plane_strain4(400.0, 0.1);
  auto step = [&](Analysis& A, Point2D& pt, int kresl, int code2) {
    pt.set_record(1, record2d(D1, D1));
    pt.set_record(2, record2d(D2, D2));
    A.M.NTINT(1) = 20;
    A.M.NMATX(1) = 3;
    A.M.NMATX(2) = code2;
    A.C.KRESL = kresl;
    pt.P.VB2(9, 1, 1) = 0.0;
    // Words the step does not read, alike in both states.
    for (int s = 1; s <= 2; ++s)
      for (int k = 15; k <= 47; ++k) pt.P.VB1(k, 1, s) = pt.P.VB1(k, 2, s) = 0.01 * k;
    pt.run(kStrain);
  };
  Analysis A0, A1, A2;
  Point2D plain(A0, 2), both(A1, 2), first(A2, 2);
  step(A0, plain, 1, 3);
  step(A1, both, 2, 3);
  step(A2, first, 2, 1);

  double drift = 0.0;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      EXPECT_TRUE(close_to(both.tangent(1, i, j), at4(D1, i, j), 1e-9, largest(D1)));
      EXPECT_TRUE(close_to(both.tangent(2, i, j), at4(D2, i, j), 1e-9, largest(D2)));
      drift += std::fabs(both.tangent(2, i, j) - at4(D2, i, j));
      EXPECT_EQ(first.tangent(2, i, j), at4(D2, i, j));  // tangent code 1: the law's own
      EXPECT_EQ(plain.tangent(1, i, j), at4(D1, i, j));  // KRESL 1: none
    }
  EXPECT_GT(drift, 0.0);  // the second component's tangent was formed numerically
  for (int s = 1; s <= 2; ++s) {
    for (int k = 1; k <= 47; ++k) EXPECT_EQ(both.P.VB1(k, 2, s), plain.P.VB1(k, 2, s)) << k;
    for (int k = 1; k <= 17; ++k) EXPECT_EQ(both.P.VB2(k, 2, s), plain.P.VB2(k, 2, s)) << k;
  }
  EXPECT_EQ(both.stress, plain.stress);
  EXPECT_EQ(both.P.VB2(9, 2, 0), 0.0);  // the product of the flags
}

// A strain without a non-zero component: the numerical tangent is the
// component's elastic matrix.
TEST(Driver2D, NumericalTangentAtZeroStrainIsElastic) {
  Analysis A;
  Point2D pt(A, 1);
  const M4 D = plane_strain4(500.0, 0.3);
  pt.set_record(1, record2d(D, D));
  A.M.NTINT(1) = 20;
  A.M.NMATX(1) = 3;
  A.C.KRESL = 2;
  pt.P.VB2(9, 1, 1) = 0.0;
  pt.run(V4{});
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(pt.tangent(1, i, j), at4(D, i, j));
}

// Shear-only mode: the normal components come back at their trial values.
TEST(Driver2D, ShearOnlyModeWithTheElasticLaw) {
  Analysis A;
  Point2D pt(A, 1);
  const M4 D = plane_strain4(100.0, 0.2);
  pt.set_record(1, record2d(D, D));
  A.M.NCRIP(1) = 7;
  pt.run(kStrain);
  const V4 sigma = product4(D, kStrain);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(close_to(pt.stress[i - 1], sigma[i - 1], 1e-15, 1.0));
}

// Runs that stop: law 7 in a static interval and the void law 15, each
// through the 2D stop routine with its text (a row whose law is not built:
// UnbuiltLawRowStops).
TEST(Driver2D, StopsThroughTheFamilyRoutine) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {{7, " >>> ERROR !!- Este modelo no anda en prob.estaticos"},
                        {15, "  >>>>  >>>>  DETENIDO EN -ECUAJ- "}};
  for (const Case& c : cases) {
    TempDir dir;
    Analysis A;
    A.U.set_workdir(dir.path().string());
    Point2D pt(A, 1);
    pt.set_record(1, record2d(plane_strain4(1.0, 0.0), plane_strain4(1.0, 0.0)));
    A.M.NTINT(1) = c.code;
    EXPECT_THROW(pt.run(kStrain), RunStop) << c.code;
    EXPECT_EQ(A.C.ERRMSG, c.text);
    A.U.flush_all();
    EXPECT_NE(read_file(dir.file("fort.2")).find(c.text), std::string::npos) << c.code;
    EXPECT_EQ(pt.P.VB1(1, 2, 1), 0.0) << c.code;  // nothing stored for the point
  }
}

// A code without a law keeps the trial stress and the converged flag.
TEST(Driver2D, UnknownCodeKeepsTheConvergedFlag) {
  Analysis A;
  Point2D pt(A, 1);
  const M4 D = plane_strain4(100.0, 0.2);
  pt.set_record(1, record2d(D, D));
  A.M.NTINT(1) = 20;
  pt.P.VB2(9, 1, 1) = 0.0;
  pt.run(kStrain);
  EXPECT_EQ(pt.P.VB2(9, 2, 1), 0.0);
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(close_to(pt.stress[i - 1], product4(D, kStrain)[i - 1], 1e-15, 1.0));
}

// The law-14 cap by the weakest qualifying component, and the divisions it
// leaves out when their divisor is zero.
TEST(Driver2D, LawFourteenCap) {
  struct Case {
    double v1, v4, v6, v8, v11, want11;
  };
  const Case cases[] = {
      {0.0, 2.0, 0.5, 1.0, 3.0, 1.0},   // qualifies: V(4)/(1-V(6)) = 4 >= 1, cap 2/2
      {0.0, 2.0, 0.5, 9.0, 3.0, 3.0},   // counts but does not qualify: XMIN stays 1E20
      {0.0, 2.0, 0.95, 0.0, 3.0, 3.0},  // V(6) = 0.95 does not count
      {0.0, 2.0, 1.0, 0.0, 3.0, 3.0},   // V(6) = 1: no division, does not qualify
      {1.0, 2.0, 1.0, 0.0, 3.0, 1.0},   // ... unless V(1) is set
      {1.0, 0.0, 0.0, 0.0, 3.0, 3.0},   // V(4) = 0: no cap
  };
  for (const Case& c : cases) {
    Analysis A;
    Point2D pt(A, 1);
    pt.P.VB2(1, 1, 1) = c.v1;
    pt.P.VB2(4, 1, 1) = c.v4;
    pt.P.VB2(6, 1, 1) = c.v6;
    pt.P.VB2(8, 1, 1) = c.v8;
    pt.P.VB2(11, 1, 1) = c.v11;
    A.C.ICOMP = 1;
    cap_by_weakest_component(A, pt.P, 1);
    EXPECT_EQ(A.DB.VB2_V2D(11), c.want11) << c.v1 << " " << c.v4 << " " << c.v6;
  }
}

// The recomposition without a caller writes the second block set and mixes
// the internal variables.
TEST(Driver2D, RecompositionIntoTheSecondBlockSet) {
  Analysis A;
  Point2D pt(A, 1);
  A.C.ICOMP = 1;
  A.M.PARTV(1, 1, 1) = 0.5;
  A.DB.VB1_V2D.fill(-1.0);
  pt.P.VB2(2, 2, 1) = 4.0;
  pt.P.VB2(9, 2, 1) = 1.0;
  V4 sg{1, 2, 3, 4}, st{5, 6, 7, 8}, vs{9, 10, 11, 12}, sm{};
  double prodf = 1.0;
  RECOMT_V2D(A, pt.P, CVec(sg), CVec(st), CVec(vs), Vec(sm), prodf);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(pt.P.VB1(20 + i, 2, 1), sg[i - 1]);
    EXPECT_EQ(pt.P.VB1(24 + i, 2, 1), st[i - 1]);
    EXPECT_EQ(pt.P.VB1(28 + i, 2, 1), vs[i - 1]);
    EXPECT_EQ(sm[i - 1], 0.5 * sg[i - 1]);
    EXPECT_EQ(pt.P.VB1(i, 2, 1), -1.0);  // no first block, no indicators
  }
  EXPECT_EQ(pt.P.VB2(2, 2, 0), 2.0);
  EXPECT_EQ(pt.P.VB2(9, 2, 0), 1.0);
}

// The elastic point step without a caller: the stress of the whole point
// and its increment over the stress handed in; the composite flag 1.0.
TEST(Driver2D, ElasticPointStep) {
  Analysis A;
  Point2D pt(A, 1);
  A.C.NUMAT = 1;
  pt.P.VB2(9, 2, 0) = 0.0;
  M4 D = plane_strain4(10.0, 0.25);
  V4 sg{1, 1, 1, 1}, st{}, e = kStrain;
  double poiss = 0, o1 = 9, o2 = 9;
  MODULI(A, pt.P, Vec(sg), Vec(st), Vec(e), poiss, Mat(D.data(), 4, 4, "DMATX"), o2, o1,
         CMat(pt.fgrad, 3, 3, "FGRAD"));
  const V4 s = product4(plane_strain4(10.0, 0.25), kStrain);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(close_to(sg[i - 1], s[i - 1], 1e-15, 1.0));
    EXPECT_TRUE(close_to(st[i - 1], s[i - 1] - 1.0, 1e-15, 1.0));
  }
  EXPECT_EQ(poiss, 0.3);
  EXPECT_EQ(o1, 0.0);
  EXPECT_EQ(o2, 0.0);
  EXPECT_EQ(pt.P.VB2(9, 2, 0), 1.0);
}

// Natural cubic spline through (-1, 0), (0, 1), (1, 0): by hand c2 = -1.5,
// so the pieces are 0 + 1.5t - 0.5t^3 and 1 + 0t - 1.5t^2 + 0.5t^3.
TEST(Driver2D, ProfileSpline) {
  Analysis A;
  std::array<double, 8> coef{};
  std::array<double, 3> x{}, y{0.0, 1.0, 0.0};
  const Mat COEF(coef.data(), 4, 2, "COEF");
  CONSPOL_V2D(A, COEF, Vec(x), 4, 3.0, 1.0, CVec(y));
  EXPECT_EQ(x, (std::array<double, 3>{-1.0, 0.0, 1.0}));
  const double want[8] = {0.0, 1.5, 0.0, -0.5, 1.0, 0.0, -1.5, 0.5};
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(coef[k], want[k], 1e-15) << k;
  EXPECT_NEAR(YVAL(0.0, COEF, 1, -1.0), 1.0, 1e-15);
  EXPECT_NEAR(YVAL(1.0, COEF, 2, 0.0), 0.0, 1e-15);
  EXPECT_NEAR(YVAL(0.5, COEF, 2, 0.0), 1.0 - 1.5 * 0.25 + 0.5 * 0.125, 1e-15);

  TempDir dir;
  A.U.set_workdir(dir.path().string());
  std::array<double, 21> big{};
  EXPECT_THROW(CONSPOL_V2D(A, COEF, Vec(big), 22, 21.0, 1.0, CVec(big)), RunStop);
  EXPECT_EQ(A.C.ERRMSG, " DETENIDO EN POLINT : INTER > 20 ");
}

// The elastic stress of the decomposition: NSTRE components; plane stress
// clears the fourth.
TEST(Driver2D, StressFromStrain) {
  Analysis A;
  const M4 D = plane_strain4(10.0, 0.2);
  for (auto [ntype, nstre, want4] : {std::tuple{4, 4, product4(D, kStrain)[3]},
                                     std::tuple{3, 3, 0.0}, std::tuple{1, 3, 77.0}}) {
    A.C.NTYPE = ntype;
    A.C.NSTRE = nstre;
    V4 s{77.0, 77.0, 77.0, 77.0};
    CALTEN_V2D(A, CMat(D, 4, 4, "DMATX"), Vec(s), CVec(kStrain));
    const V4 p = product4(D, kStrain, nstre);
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(s[i - 1], p[i - 1]);
    EXPECT_EQ(s[3], want4) << ntype;
  }
}

// The point's records move between the store and the copies: all slots and
// states come in; only current internal-variable records and the components'
// current result records go back.
TEST(Driver2D, PointImportAndExport) {
  Analysis A;
  Point2D pt(A, 2);
  A.L.LBAS1 = 47;
  A.L.LBAS2 = 33;
  A.L.LBAS4 = 151;
  Database& D = A.DB;
  D.POS_12.allocate(1, 1, 1, 1, 3, 2);
  D.POS_4.allocate(1, 3);
  int row = 0;
  for (int s = 1; s <= 3; ++s) {
    D.POS_4(1, s) = s;
    for (int st = 1; st <= 2; ++st) D.POS_12(1, 1, 1, 1, s, st) = ++row;
  }
  D.BAS1_V2D.allocate(47, 6);
  D.BAS2_V2D.allocate(33, 6);
  D.VBAS4.allocate(3, 151);
  for (int r = 1; r <= 6; ++r) {
    for (int k = 1; k <= 47; ++k) D.BAS1_V2D.set(r, k, 100 * r + k);
    for (int k = 1; k <= 33; ++k) D.BAS2_V2D.set(r, k, -100 * r - k);
  }
  for (int r = 1; r <= 3; ++r)
    for (int k = 1; k <= 151; ++k) D.VBAS4(r, k) = 1000 * r + k;
  PointRecords2D P;
  import_point_V2D(A, 1, 1, 1, P);
  EXPECT_EQ(P.VB1(5, 2, 1), 405.0);  // slot 1, state 2: row 4
  EXPECT_EQ(P.VB2(7, 1, 2), -507.0);
  EXPECT_EQ(P.VB4(9, 0), 1009.0);

  for (int s = 0; s <= 2; ++s)
    for (int st = 1; st <= 2; ++st) {
      for (int k = 1; k <= 47; ++k) P.VB1(k, st, s) = 0.5;
      for (int k = 1; k <= 33; ++k) P.VB2(k, st, s) = 0.25;
    }
  export_point_V2D(A, 1, 1, 1, P);
  EXPECT_EQ(D.BAS1_V2D.get(1, 3), 103.0);  // converged states untouched
  EXPECT_EQ(D.BAS2_V2D.get(3, 3), -303.0);
  EXPECT_EQ(D.BAS1_V2D.get(2, 3), 203.0);  // the composite's result record is the residual's
  EXPECT_EQ(D.BAS2_V2D.get(2, 3), 0.25);
  EXPECT_EQ(D.BAS1_V2D.get(4, 3), 0.5);
  EXPECT_EQ(D.BAS1_V2D.get(6, 3), 0.5);
  EXPECT_EQ(D.BAS2_V2D.get(6, 3), 0.25);
}


namespace tavro::test {
namespace {

// Finite strain with the identity as deformation gradient: the results are
// those of small strain.
TEST(Driver2D, FiniteStrainPathWithoutDeformation) {
  const M4 D = plane_strain4(300.0, 0.3);
  auto step = [&](Analysis& A, Point2D& pt, int large) {
    pt.set_record(1, record2d(D, D));
    A.C.LARGE = large;
    A.C.KSTRM = 2;
    A.C.KTMOD = 1;
    pt.run(kStrain);
  };
  Analysis A0, A1;
  Point2D small(A0, 1), finite(A1, 1);
  step(A0, small, 0);
  step(A1, finite, 1);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(finite.stress[i], small.stress[i], 1e-15) << i;
  for (int k = 1; k <= 33; ++k) {
    if (k == 9) continue;
    EXPECT_EQ(finite.P.VB2(k, 2, 1), small.P.VB2(k, 2, 1)) << k;
  }
  EXPECT_EQ(finite.P.VB2(9, 2, 1), 0.0);  // the elastic law under finite strain
  EXPECT_EQ(small.P.VB2(9, 2, 1), 1.0);
}

}  // namespace
}  // namespace tavro::test
// A table row whose law is not built stops with its name, the code and the
// material, whatever code it carries; a built row runs its law.
TEST(Driver2D, UnbuiltLawRowStops) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  A.C.NUMAT = 4;
  A.C.IDINA = 0;
  std::array<double, 4> v{};
  double fprev = 0, acc = 0;
  LawCall L{.n = 0, .SIGMA = Vec(v), .SGTOT = Vec(v), .STRES = Vec(v), .PRESG = Vec(v),
            .STRAT = Vec(v), .STRAN = Vec(v), .STRAP = Vec(v), .VSTRAT = Vec(v), .VSTRAN = Vec(v),
            .FPREV = fprev, .DMATX = Mat(v.data(), 0, 0, "D"), .DMANX = Mat(v.data(), 0, 0, "D"),
            .AEMX = CMat(v.data(), 0, 0, "M"), .AEMXI = CMat(v.data(), 0, 0, "M"),
            .ASMT = CMat(v.data(), 0, 0, "M"), .ASMTI = CMat(v.data(), 0, 0, "M"),
            .F = CMat(v.data(), 0, 0, "F"), .GPVOL = 1, .DETF = 1, .EPSVOL = acc, .PLWORK = acc,
            .PLVOL = acc, .ivars = Vec(v), .DMATP = Vec(v)};
  const LawEntry unbuilt{42, "NOLAW_V2D", nullptr};
  EXPECT_THROW(run_law_row_2d(A, unbuilt, L), RunStop);
  EXPECT_EQ(A.C.ERRMSG, " >>>> LEY CONSTITUTIVA NO DISPONIBLE: NOLAW_V2D");
  A.U.flush_all();
  const std::string listing = read_file(dir.file("fort.2"));
  EXPECT_NE(listing.find("NOLAW_V2D"), std::string::npos);
  EXPECT_NE(listing.find("0.4200E+02"), std::string::npos) << listing;
  EXPECT_NE(listing.find("0.4000E+01"), std::string::npos) << listing;

  static int calls = 0;
  const LawEntry built{42, "SOMELAW_V2D", [](Analysis&, LawCall&) { ++calls; }};
  run_law_row_2d(A, built, L);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tavro::test
