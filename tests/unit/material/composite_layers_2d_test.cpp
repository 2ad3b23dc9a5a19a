// The serial-parallel composite of the 2D family at one integration point:
// the closed-form moduli, the numerical component tangents, the balance test
// and the component call's staging of the curved-fibre pair.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/stop.h"
#include "driver_2d_fixture.h"
#include "driver_fixture.h"
#include "material/composite/fibre_buckling.h"
#include "material/composite/sp_layer_2d.h"
#include "material/composite/sp_mixing.h"

namespace tavro::test {
namespace {

constexpr double kEm = 3000.0, kEf = 200000.0, kKm = 0.4, kKf = 0.6;
double reuss(double m, double f) { return m * f / (kKm * f + kKf * m); }

// One layer of matrix (component 1) and fibre (component 2), fractions 0.4
// and 0.6, fibre along x (identity rotation in the records).
struct SpPoint : Point2D {
  SpPoint(Analysis& an, int ntype, const M4& dm, const M4& df) : Point2D(an, 2, ntype) {
    ModelArrays& M = A.M;
    M.PVLAY.allocate(1, 1);
    M.PVLAY(1, 1) = 1.0;
    M.PARTV(1, 1, 1) = kKm;
    M.PARTV(1, 1, 2) = kKf;
    set_record(1, record2d(dm, dm));
    set_record(2, record2d(df, df));
  }
  void run_sp(const V4& e) {
    strat = e;
    SP_MNGER_V2D(A, P, Vec(stress), Vec(plastic), Vec(strat), CVec(strat), oind2, oind1,
                 CMat(auxi, 4, 4, "AUXI"), 1.0, CVec(zero), CVec(zero), CMat(fgrad, 3, 3, "FGRAD"),
                 0.0, 0.0);
  }
};

TEST(SerialParallel2D, VoigtAlongTheFibreReussAcross) {
  Analysis A;
  SpPoint pt(A, 4, plane_strain4(kEm, 0.0), plane_strain4(kEf, 0.0));
  const V4 e{1.0e-3, 2.0e-3, 5.0e-4, 0.0};
  pt.run_sp(e);
  const double d[4] = {kKm * kEm + kKf * kEf, reuss(kEm, kEf), reuss(kEm / 2, kEf / 2),
                       reuss(kEm, kEf)};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(pt.stress[static_cast<std::size_t>(i - 1)], d[i - 1] * e[static_cast<std::size_t>(i - 1)],
                1e-10 * d[0] * 1e-3)
        << i;
    for (int j = 1; j <= 4; ++j)
      EXPECT_NEAR(pt.tangent(0, i, j), i == j ? d[i - 1] : 0.0, 1e-10 * d[0]) << i << "," << j;
  }
  EXPECT_EQ(pt.P.VB2(9, 2, 0), 1.0);
  EXPECT_EQ(A.FC.ILAYC, 2);  // left after the last layer
  // Serial strains of the components mix to the layer's.
  const double m = pt.P.VB1(6, 2, 1), f = pt.P.VB1(6, 2, 2);
  EXPECT_NEAR(kKm * m + kKf * f, 2.0e-3, 1e-17);
  EXPECT_NEAR(pt.P.VB1(5, 2, 1), 1.0e-3, 1e-18);
  EXPECT_NEAR(pt.P.VB1(5, 2, 2), 1.0e-3, 1e-18);
}

// Numerical component tangents (KRESL 2, current tangent flag 0.0) at a
// balanced state: for linear components they reproduce the elastic matrices
// (in plane stress the leading 3 x 3 block; row and column 4 the elastic
// ones), and of the component records only the tangent words change.
TEST(SerialParallel2D, NumericalComponentTangentsOfLinearComponents) {
  for (int ntype : {3, 4}) {
    // The records keep a full 4 x 4 stiffness; plane stress stores and
    // mixes its leading 3 x 3 block.
    const M4 dm = plane_strain4(kEm, 0.3), df = plane_strain4(kEf, 0.2);
    Analysis A;
    SpPoint pt(A, ntype, dm, df);
    pt.run_sp({1.0e-3, -2.0e-4, 5.0e-4, 0.0});
    A.C.KRESL = 2;
    A.FC.ILAYC = 1;
    V4 strat[2], stra0[2], stress[2];
    for (int c = 1; c <= 2; ++c) {
      pt.P.VB2(9, 2, c) = 0.0;
      for (int i = 1; i <= 4; ++i) {
        strat[c - 1][static_cast<std::size_t>(i - 1)] = pt.P.VB1(4 + i, 2, c);
        stress[c - 1][static_cast<std::size_t>(i - 1)] = pt.P.VB1(i, 2, c);
      }
    }
    const Array3<double> vb1 = pt.P.VB1, vb2 = pt.P.VB2;
    const std::array<double, 9> id{1, 0, 0, 0, 1, 0, 0, 0, 1};
    M4 cm{}, cf{};
    const PointData2D D{1.0, CVec(pt.zero), CVec(pt.zero), CMat(pt.fgrad, 3, 3, "FGRAD"), 0.0, 0.0};
    CTAN_SP2D(A, pt.P, Mat(cm, 4, 4), Vec(strat[0]), CVec(stra0[0]), Vec(stress[0]), Mat(cf, 4, 4),
              Vec(strat[1]), CVec(stra0[1]), Vec(stress[1]), CMat(id, 3, 3), D);
    const int ns = ntype == 3 ? 3 : 4;
    for (int c = 1; c <= 2; ++c) {
      const M4& d = c == 1 ? dm : df;
      const M4& got = c == 1 ? cm : cf;
      for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
          EXPECT_TRUE(close_to(at4(got, i, j), at4(d, i, j), 1e-6, at4(d, 1, 1)))
              << ntype << " " << c << " " << i << "," << j;
          if (i <= ns && j <= ns) {
            EXPECT_TRUE(close_to(pt.tangent(c, i, j), at4(d, i, j), 1e-6, at4(d, 1, 1)));
          }
        }
      for (int k = 1; ntype == 3 && k <= 4; ++k) {
        EXPECT_EQ(at4(got, 4, k), at4(d, 4, k));
        EXPECT_EQ(at4(got, k, 4), at4(d, k, 4));
      }
      for (int k = 1; k <= Point2D::L1; ++k) EXPECT_EQ(pt.P.VB1(k, 2, c), vb1(k, 2, c)) << k;
      for (int k = 1; k <= 17; ++k) EXPECT_EQ(pt.P.VB2(k, 2, c), vb2(k, 2, c)) << k;
    }
    // The elastic run's composite tangent: the mixing of the components'.
    M4 want{};
    CCOMP_SP(A, kKm, CMat(dm, 4, 4), kKf, CMat(df, 4, 4), 4, Mat(want, 4, 4));
    for (int i = 1; i <= ns; ++i)
      for (int j = 1; j <= ns; ++j)
        EXPECT_TRUE(close_to(pt.tangent(0, i, j), at4(want, i, j), 1e-12, at4(want, 1, 1)));
  }
}

// Plane stress: FILLCTAN puts back row NSTR1 and column NTENS of the
// elastic matrix of the slot.
TEST(SerialParallel2D, FillctanTakesTheElasticOutOfPlaneRowAndColumn) {
  Analysis A;
  M4 d = plane_stress4(kEm, 0.3);
  at4(d, 4, 4) = 7.0;
  at4(d, 1, 4) = at4(d, 4, 1) = 0.5;
  SpPoint pt(A, 3, d, d);
  M4 c{};
  for (double& x : c) x = -1.0;
  FILLCTAN(A, pt.P, Mat(c, 4, 4), 2);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(at4(c, 4, k), at4(d, 4, k));
    EXPECT_EQ(at4(c, k, 4), at4(d, k, 4));
  }
  EXPECT_EQ(at4(c, 1, 1), -1.0);
}

TEST(SerialParallel2D, BalanceTest) {
  const std::array<double, 9> id{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const M4 dm = plane_strain4(kEm, 0.0), df = plane_strain4(kEf, 0.0);
  struct Case {
    V4 m, f, strain;
    int flag;
    double tol;
  };
  const Case cases[] = {
      {{5, 2, 1, 3}, {9, 2, 1, 3}, {0, 0, 0, 0}, 1, 0.001 * std::sqrt(14.0)},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1, 0.0},
      // Matrix serial stress zero: the level from the matrices and the strain.
      {{0, 0, 0, 0}, {0, 1e-3, 0, 0}, {0, 1e-3, 0, 0}, 1, 0.001 * kEm * 1e-3},
      {{0, 0, 0, 0}, {0, 4e-3, 0, 0}, {0, 1e-3, 0, 0}, 0, 0.001 * kEm * 1e-3},
      // A serial level below 1.0E-8 of the fibre-direction stress is raised
      // to 1.0E-7 of it.
      {{1e6, 1e-3, 0, 0}, {1e6, 1.05e-3, 0, 0}, {0, 0, 0, 0}, 1, 0.001 * double(1e-7f) * 1e6},
  };
  for (const Case& c : cases) {
    V4 r{};
    int flag = -1;
    double e = 0, t = 0;
    CONVER_SP2D(flag, CVec(c.strain), CMat(dm, 4, 4), CVec(c.m), CMat(df, 4, 4), CVec(c.f), Vec(r),
                CMat(id, 3, 3), e, t);
    EXPECT_EQ(flag, c.flag);
    EXPECT_NEAR(t, c.tol, 1e-9 * c.tol + 1e-300);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[static_cast<std::size_t>(i)], c.m[static_cast<std::size_t>(i)] - c.f[static_cast<std::size_t>(i)]);
  }
}

// With the buckling model on (a fibre radius), the matrix's call hands the
// curved-fibre pair to its law through the converged record, put back
// afterwards; the fibre's call runs the model (a straight fibre in tension:
// nothing to do) and leaves its converged record as it was too.
TEST(SerialParallel2D, ComponentCallStagesTheCurvedFibrePair) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  SpPoint pt(A, 4, plane_strain4(kEm, 0.0), plane_strain4(kEf, 0.0));
  A.M.FIBUCK(1, 1, 1) = 0.004;
  for (int k = 1; k <= Point2D::L2; ++k) pt.P.VB2(k, 1, 1) = 0.5 * k;
  const std::vector<double> converged(&pt.P.VB2(1, 1, 1), &pt.P.VB2(1, 1, 1) + Point2D::L2);
  const std::array<double, 2> pair{3.0, 4.0};
  V4 s{}, p{}, e{1e-3, 0, 0, 0};
  double w1 = 0, w2 = 0, mode = -1.0;
  M4 c{};
  A.C.ICOMP = 1;
  MODUCO_SP2D(A, pt.P, Vec(s), Vec(p), CVec(e), CVec(e), w1, w2, 1.0, CVec(pt.zero), CVec(pt.zero),
              CMat(pt.fgrad, 3, 3, "FGRAD"), 0.0, 0.0, mode, Mat(c, 4, 4), CVec(pair));
  EXPECT_EQ(pt.P.VB2(13, 2, 1), 3.0);
  EXPECT_EQ(pt.P.VB2(14, 2, 1), 4.0);
  for (int k = 1; k <= Point2D::L2; ++k) EXPECT_EQ(pt.P.VB2(k, 1, 1), converged[static_cast<std::size_t>(k - 1)]);
  EXPECT_EQ(mode, std::max(pt.P.VB2(6, 2, 1), pt.P.VB2(15, 2, 1)));
  A.C.ICOMP = 2;
  mode = 0.0;
  const std::vector<double> fibre(&pt.P.VB2(1, 1, 2), &pt.P.VB2(1, 1, 2) + Point2D::L2);
  MODUCO_SP2D(A, pt.P, Vec(s), Vec(p), CVec(e), CVec(e), w1, w2, 1.0, CVec(pt.zero), CVec(pt.zero),
              CMat(pt.fgrad, 3, 3, "FGRAD"), 0.0, 0.0, mode, Mat(c, 4, 4), CVec(pair));
  EXPECT_NEAR(s[0], kEf * 1e-3, 1e-9);
  for (int k = 1; k <= Point2D::L2; ++k) EXPECT_EQ(pt.P.VB2(k, 1, 2), fibre[static_cast<std::size_t>(k - 1)]);
  // The manager runs such a layer: Voigt along the fibre in tension.
  Analysis B;
  B.U.set_workdir(dir.path().string());
  SpPoint q(B, 4, plane_strain4(kEm, 0.0), plane_strain4(kEf, 0.0));
  B.M.FIBUCK(1, 1, 1) = 0.004;
  q.run_sp({1e-3, 0, 0, 0});
  EXPECT_NEAR(q.stress[0], (kKm * kEm + kKf * kEf) * 1e-3, 1e-9);
}

// A layer shortened along the fibre past the onset strain -sqrt(Em / (pi
// Ef)) (fibre radius 0.004, nu = 0): the fibres buckle, the layer's stress
// along the fibre falls short of the Voigt value, the fibre's current record
// (which the commit makes the converged one) holds the new wave and the
// reduction stored negative, its converged record is untouched, and the
// composite's tangent flag asks for the stored tangent. Above the onset the
// layer stays on the Voigt line.
TEST(SerialParallel2D, FibresBuckleBeyondTheOnsetStrain) {
  const double onset = std::sqrt(kEm / (std::numbers::pi * kEf));
  for (double f : {0.98, 1.02}) {
    TempDir dir;
    Analysis A;
    A.U.set_workdir(dir.path().string());
    SpPoint pt(A, 4, plane_strain4(kEm, 0.0), plane_strain4(kEf, 0.0));
    A.M.PROPS(1, 1) = kEm;
    A.M.PROPS(2, 1) = kEf;
    A.M.PROPS(1, 2) = A.M.PROPS(2, 2) = 0.0;
    A.M.FIBUCK(1, 1, 1) = 0.004;
    A.M.FIBUCK(1, 1, 6) = kEf;
    // The compliances (VDMANXI, row by row) the buckling model reads.
    for (int c = 1; c <= 2; ++c) {
      const M4 ci = plane_strain_compliance4(c == 1 ? kEm : kEf, 0.0);
      for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) pt.P.VB4(67 + (i - 1) * 4 + j, c) = at4(ci, i, j);
    }
    const double e = -f * onset, voigt = (kKm * kEm + kKf * kEf) * e;
    pt.run_sp({e, 0, 0, 0});
    const int fs = A.M.LOCMA(1, 1, 2);
    if (f < 1.0) {
      EXPECT_NEAR(pt.stress[0], voigt, 1e-9 * std::fabs(voigt));
      EXPECT_EQ(pt.P.VB2(13, 2, fs), 0.0);
      continue;
    }
    EXPECT_GT(pt.stress[0], 0.9 * voigt);  // compression: less in size
    EXPECT_GT(pt.P.VB2(13, 2, fs), 0.0);
    EXPECT_GT(pt.P.VB2(14, 2, fs), 0.0);
    EXPECT_LT(pt.P.VB2(15, 2, fs), 0.0);
    for (int w : {13, 14, 15}) EXPECT_EQ(pt.P.VB2(w, 1, fs), 0.0) << w;
    EXPECT_EQ(pt.P.VB2(9, 2, 0), 0.0);
    A.U.flush_all();
    EXPECT_NE(read_file(dir.file("fort.72")).find("Straight fibres have buckled"), std::string::npos);
  }
}

// The buckling variables go to the fibre's converged record and the matrix's
// current one; straightening clears them and reports the event.
TEST(SerialParallel2D, BucklingVariablesOfThePoint) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  SpPoint pt(A, 4, plane_strain4(kEm, 0.0), plane_strain4(kEf, 0.0));
  const int ms = A.M.LOCMA(1, 1, 1), fs = A.M.LOCMA(1, 1, 2);
  for (int k = 1; k <= Point2D::L2; ++k)
    for (int st = 1; st <= 2; ++st) {
      pt.P.VB2(k, st, ms) = 1.0;
      pt.P.VB2(k, st, fs) = 1.0;
    }
  BUCK_SAVE_DB2(A, pt.P, 0.004, 0.05, -0.3, -1.0);  // no arc length: matrix untouched
  EXPECT_EQ(pt.P.VB2(17, 2, ms), 1.0);
  EXPECT_EQ(pt.P.VB2(13, 1, fs), 0.004);
  EXPECT_EQ(pt.P.VB2(14, 1, fs), 0.05);
  EXPECT_EQ(pt.P.VB2(15, 1, fs), -0.3);
  EXPECT_EQ(pt.P.VB2(13, 2, fs), 1.0);
  BUCK_SAVE_DB2(A, pt.P, 0.004, 0.05, -0.3, 0.026);
  EXPECT_EQ(pt.P.VB2(17, 2, ms), 0.026);
  EXPECT_EQ(pt.P.VB2(17, 1, ms), 1.0);
  EXPECT_EQ(A.C.NUMAT, A.M.LCPRO(1, 1, 2));
  A.C.INCR = 2;
  A.C.ITER = 1;
  A.C.IELEM = 1;
  STRAI_CONV(A, pt.P);
  for (int w : {13, 14, 17}) EXPECT_EQ(pt.P.VB2(w, 2, ms), 0.0) << w;
  for (int w : {13, 14, 15}) EXPECT_EQ(pt.P.VB2(w, 1, fs), 0.0) << w;
  EXPECT_EQ(pt.P.VB2(15, 2, fs), 1.0);
  A.U.flush_all();
  EXPECT_EQ(read_file(dir.file("fort.72")),
            "  Curved fibres are now straight fibres\n    IINCS:   2  IITER:   1  IELEM:   1\n");
}

}  // namespace
}  // namespace tavro::test
