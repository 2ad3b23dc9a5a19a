// The fibre micro-buckling model at one point of a 2D serial-parallel layer:
// the choice among the branches by the fibre's shape and strain, the
// straight fibre's onset at the critical load of a beam on an elastic
// foundation, the curved fibre's branch and its check for a steeper wave.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "core/fixed.h"
#include "core/stop.h"
#include "driver_2d_fixture.h"
#include "input/model/fibre_geometry.h"
#include "material/composite/curved_beam.h"
#include "material/composite/fibre_buckling.h"

namespace tavro::test {
namespace {

constexpr double kPi = std::numbers::pi;
// Radius 1, matrix 4, fibre 100: P_cr = -2 sqrt(k E I) = -35.449077018,
// sigma11 = P_cr / (pi r^2) = -11.283791671, half-wavelength
// pi (E I / k)^(1/4) = 6.613134342.
constexpr double kR = 1.0, kEm = 4.0, kEf = 100.0, kVm = 0.4;

// A wave of amplitude 0.3 and wavelength 16 (the misalignment of the layer).
constexpr double kA0 = 0.3, kWL0 = 16.0;

double critical_stress() {
  const double I = 0.25 * kPi * kR * kR * kR * kR;
  return (0.0 - 2.0 * std::sqrt(kEm * kEf * I)) / (kPi * kR * kR);
}

// One point of a layer: matrix slot 1, fibre slot 2, fibre along x, nu = 0.
struct BucklingPoint : Point2D {
  explicit BucklingPoint(Analysis& an) : Point2D(an, 2, 4) {
    ModelArrays& M = A.M;
    M.PROPS(1, 1) = kEm;
    M.PROPS(2, 1) = kEf;
    M.PROPS(1, 2) = M.PROPS(2, 2) = 0.0;
    M.PARTV(1, 1, 1) = kVm;
    M.PARTV(1, 1, 2) = 1.0 - kVm;
    M.FIBUCK(1, 1, 1) = kR;
    M.FIBUCK(1, 1, 6) = kEf;
    ce = plane_strain4(kEf, 0.0);
    cei = plane_strain_compliance4(kEf, 0.0);
    ct = ce;
    A.C.INCR = 3;
    A.C.ITER = 2;
    A.C.IELEM = 7;
  }
  // The fibre's converged shape (words 13 to 15).
  void shape(double amp, double len, double red) {
    P.VB2(13, 1, 2) = amp;
    P.VB2(14, 1, 2) = len;
    P.VB2(15, 1, 2) = red;
  }
  // The model for the fibre strain e (total and increment) and stress s.
  void run(const V4& e, const V4& s, double dm = 0.0) {
    strat = e;
    stress = s;
    a = P.VB2(13, 1, 2);
    wl = P.VB2(14, 1, 2);
    x = P.VB2(15, 1, 2);
    FIBRE_BUCKLING(A, P, CMat(ce.data(), 4, 4, "CE"), CMat(cei.data(), 4, 4, "CEI"),
                   CMat(rot.data(), 3, 3, "R"), CVec(strat), CVec(strat), Vec(stress), dm,
                   Mat(ct.data(), 4, 4, "CFIB_T"), kR, a, wl, x, 0.0);
  }
  std::string events() {
    A.U.flush_all();
    return std::filesystem::exists(dir_file) ? read_file(dir_file) : "";
  }
  M4 ce{}, cei{}, ct{};
  std::array<double, 9> rot{1, 0, 0, 0, 1, 0, 0, 0, 1};
  double a = 0, wl = 0, x = 0;
  std::string dir_file;
};

// A point of its own run in a fresh folder, its events on fort.72 there.
struct Scene {
  TempDir dir;
  Analysis A;
  BucklingPoint pt{A};
  Scene() {
    A.U.set_workdir(dir.path().string());
    pt.dir_file = dir.file("fort.72");
  }
};

std::string event(const std::string& text, int width = 37) {
  return "  " + text + std::string(static_cast<std::size_t>(width) - text.size(), ' ') +
         "\n    IINCS:   3  IITER:   2  IELEM:   7\n";
}

// The straight fibre by the strain along it and the axial force: only a
// compression reaching the critical load (equality included) buckles it.
TEST(FibreBucklingPoint, StraightFibreBranchesByStrainAndLoad) {
  const double sc = critical_stress();
  EXPECT_NEAR(sc, -11.283791671, 5e-9);
  EXPECT_NEAR(sc * kPi, -35.449077018, 5e-9);
  EXPECT_NEAR(kPi * std::pow(kEf * 0.25 * kPi / kEm, 0.25), 6.613134342, 5e-9);
  // The onset stress: the largest whose axial force does not exceed P_cr.
  double s_on = sc;
  while (kPi * kR * kR * std::nextafter(s_on, 0.0) <= sc * kPi) s_on = std::nextafter(s_on, 0.0);
  while (kPi * kR * kR * s_on > sc * kPi) s_on = std::nextafter(s_on, -1.0);
  const double s_below = std::nextafter(s_on, 0.0);
  struct Case {
    const char* what;
    double s11;
    bool buckles;
  };
  const Case cases[] = {
      {"tension", -sc, false},
      {"zero strain", 0.0, false},
      {"compression below the critical load", 0.5 * sc, false},
      {"one step short of the critical load", s_below, false},
      {"at the critical load", s_on, true},
      {"beyond the critical load", 1.02 * s_on, true},
  };
  for (const Case& c : cases) {
    Scene scene;
    Analysis& A = scene.A;
    BucklingPoint& pt = scene.pt;
    const V4 s{c.s11, 0.1, 0.0, 0.0};
    pt.run({c.s11 / kEf, 0.1 / kEf, 0, 0}, s);
    if (!c.buckles) {
      EXPECT_EQ(pt.stress, s) << c.what;
      EXPECT_EQ(pt.a, 0.0) << c.what;
      EXPECT_EQ(pt.x, 0.0) << c.what;
      EXPECT_EQ(pt.ct, pt.ce) << c.what;
      EXPECT_EQ(pt.events(), "") << c.what;
      EXPECT_EQ(A.M.FIBUCK(1, 1, 4), 0.0) << c.what;
      continue;
    }
    EXPECT_EQ(pt.events(), event("Straight fibres have buckled")) << c.what;
    EXPECT_GT(pt.a, 0.0) << c.what;
    EXPECT_GT(pt.wl, 0.0) << c.what;
    ASSERT_LT(pt.x, 0.0) << c.what;  // the reduction, stored negative
    // Stress and stiffness along the fibre reduced by the same factor.
    EXPECT_NEAR(pt.stress[0], (1.0 + pt.x) * c.s11, 1e-12) << c.what;
    EXPECT_EQ(pt.stress[1], 0.1) << c.what;
    EXPECT_NEAR(at4(pt.ct, 1, 1), (1.0 + pt.x) * kEf, 1e-10) << c.what;
    // The new shape in the fibre's converged record, the arc length of its
    // half-wave in the matrix's current one, the affected fraction for the layer.
    EXPECT_EQ(pt.P.VB2(13, 1, 2), pt.a);
    EXPECT_EQ(pt.P.VB2(14, 1, 2), pt.wl);
    EXPECT_EQ(pt.P.VB2(15, 1, 2), pt.x);
    double arc = 0, f = 0;
    FRAC_LEN(arc, pt.a, pt.wl);
    EXPECT_EQ(pt.P.VB2(17, 2, 1), arc);
    AFF_MATRX(f, kR, pt.a, kVm);
    EXPECT_EQ(A.M.FIBUCK(1, 1, 4), f);
  }
}

// A fully damaged matrix is no foundation: a compressed fibre stops the run
// with the element and the layer; a fibre whose stress along it is not
// compressive is left alone.
TEST(FibreBucklingPoint, NoFoundationStops) {
  Scene scene;
  BucklingPoint& pt = scene.pt;
  const V4 s{0.2, 0, 0, 0};
  pt.run({-1e-3, 0, 0, 0}, s, 1.0);
  EXPECT_EQ(pt.stress, s);
  scene.A.U.open(2, scene.dir.file("listing.txt"));
  EXPECT_THROW(pt.run({-1e-3, 0, 0, 0}, {-0.1, 0, 0, 0}, 1.0), RunStop);
  const std::string lst = read_file(scene.dir.file("listing.txt"));
  EXPECT_NE(lst.find(" >>>> FIBRE BUCKLING WITHOUT MATRIX FOUNDATION"), std::string::npos) << lst;
  EXPECT_NE(lst.find(fx::X(13) + fx::E(12, 4, 7.0) + fx::X(3) + fx::E(12, 4, 1.0)), std::string::npos)
      << lst;
  // A curved fibre there: the curved beam without foundation has no
  // solution (a zero pivot), which stops the run too.
  pt.shape(kA0, kWL0, 0.0);
  EXPECT_THROW(pt.run({-1e-3, 0, 0, 0}, {-0.1, 0, 0, 0}, 1.0), RunStop);
}

// At the onset itself all the strain is the onset's: the wave keeps the
// shape of the compressed half-wave of the straight fibre (NEWFIBSHAPE).
TEST(FibreBucklingPoint, OnsetShapeIsTheNewFibreShape) {
  Scene scene;
  Analysis& A = scene.A;
  BucklingPoint& pt = scene.pt;
  const double sc = critical_stress();
  pt.run({sc / kEf, 0, 0, 0}, {sc, 0, 0, 0});
  const double I = 0.25 * kPi, WLH = kPi * std::sqrt(std::sqrt(kEf * I / kEm));
  double a = 0, L = 0, f = 0;
  NEWFIBSHAPE(A, WLH, -sc / kEf, kEm, kEf, I, kPi, a, L, f);
  EXPECT_NEAR(pt.a, a, 1e-12);
  EXPECT_NEAR(pt.wl, L, 1e-12);
}

// The layer data: an affected fraction (slot 4) is set by the first point
// that buckles only; a given arc length (slot 5) leaves the matrix's word 17.
TEST(FibreBucklingPoint, LayerDataSetOnceOrKept) {
  Scene scene;
  Analysis& A = scene.A;
  BucklingPoint& pt = scene.pt;
  const double s1 = 1.05 * critical_stress();
  pt.P.VB2(17, 2, 1) = 9.0;
  A.M.FIBUCK(1, 1, 5) = 2.5;
  pt.run({s1 / kEf, 0, 0, 0}, {s1, 0, 0, 0});
  const double first = A.M.FIBUCK(1, 1, 4);
  EXPECT_GT(first, 0.0);
  EXPECT_EQ(pt.P.VB2(17, 2, 1), 9.0);
  // A second point, deeper in compression, of the same layer.
  pt.shape(0, 0, 0);
  const double s2 = 1.5 * critical_stress();
  pt.run({s2 / kEf, 0, 0, 0}, {s2, 0, 0, 0});
  EXPECT_LT(pt.x, 0.0);
  EXPECT_EQ(A.M.FIBUCK(1, 1, 4), first);
  // A layer that gives its fraction keeps it.
  Scene other;
  Analysis& B = other.A;
  BucklingPoint& q = other.pt;
  B.M.FIBUCK(1, 1, 4) = 0.25;
  q.run({s1 / kEf, 0, 0, 0}, {s1, 0, 0, 0});
  EXPECT_LT(q.x, 0.0);
  EXPECT_EQ(B.M.FIBUCK(1, 1, 4), 0.25);
}

// The fibre's shape and the strain along it choose the action: the state
// table, row by row (shape before, strain and stress along the fibre; the
// event written and the shape the fibre's record then holds).
TEST(FibreBucklingPoint, ShapeTable) {
  const double sc = critical_stress();
  struct Case {
    const char* what;
    double a0, wl0, s11;
    const char* event;  // nullptr: none
    bool curved_after;
  };
  const Case cases[] = {
      {"straight, tension", 0, 0, -sc, nullptr, false},
      {"straight, compression below P_cr", 0, 0, 0.5 * sc, nullptr, false},
      {"straight, compression beyond P_cr", 0, 0, 1.1 * sc, "Straight fibres have buckled", true},
      {"curved, compression", kA0, kWL0, 0.5 * sc, nullptr, true},
      {"curved, tension", kA0, kWL0, -sc, "Curved fibres are now straight fibres", false},
      {"curved, zero strain", kA0, kWL0, 0.0, "Curved fibres are now straight fibres", false},
  };
  for (const Case& c : cases) {
    Scene scene;
    BucklingPoint& pt = scene.pt;
    pt.shape(c.a0, c.wl0, 0.0);
    pt.run({c.s11 / kEf, 0, 0, 0}, {c.s11, 0, 0, 0});
    EXPECT_EQ(pt.events(), c.event ? event(c.event) : "") << c.what;
    EXPECT_EQ(pt.P.VB2(13, 1, 2) != 0.0, c.curved_after) << c.what;
  }
}

// A curved fibre: compressed, its wave moves as the curved-beam update
// says and the stress along the fibre drops by the reduction; not
// compressed, it is straight again.
TEST(FibreBucklingPoint, CurvedFibreFollowsTheCurvedBeamOrStraightens) {
  Scene scene;
  Analysis& A = scene.A;
  BucklingPoint& pt = scene.pt;
  const double e1 = -1e-3;
  pt.shape(kA0, kWL0, 0.0);
  pt.run({e1, 0, 0, 0}, {kEf * e1, 0.2, 0.1, 0});
  // The same update straight from the curved-beam solution.
  double x = 0, a = kA0, wl = kWL0, crv[3] = {}, fs[4] = {e1, 0, 0, 0};
  PREV_CUBEF(A, 0.0, Vec(fs, 4, "FSTRAN"), CMat(pt.rot.data(), 3, 3, "R"), x, 0.0,
             Vec(crv, 3, "CRVSTR"), a, wl);
  ASSERT_GT(x, 0.0);
  EXPECT_EQ(pt.a, a);
  EXPECT_EQ(pt.wl, wl);
  EXPECT_GT(pt.a, kA0);  // compression raises the wave and shortens it
  EXPECT_LT(pt.wl, kWL0);
  EXPECT_EQ(pt.x, x);  // not buckled: stays positive
  EXPECT_NEAR(pt.stress[0], (1.0 - x) * kEf * e1, 1e-15);
  EXPECT_EQ(pt.stress[1], 0.2);
  EXPECT_EQ(pt.stress[2], 0.1);
  EXPECT_NEAR(at4(pt.ct, 1, 1), kEf * (1.0 - x), 1e-12);
  EXPECT_EQ(pt.P.VB2(13, 1, 2), a);
  EXPECT_EQ(pt.events().find("buckled"), std::string::npos);

  // A buckled fibre (negative reduction) keeps its mark.
  pt.shape(kA0, kWL0, -0.5);
  pt.run({e1, 0, 0, 0}, {kEf * e1, 0, 0, 0});
  EXPECT_EQ(pt.x, -x);

  // Tension: straight again, with the event.
  pt.shape(kA0, kWL0, -0.5);
  const std::string before = pt.events();
  pt.run({1e-3, 0, 0, 0}, {0.1, 0, 0, 0});
  EXPECT_EQ(pt.events(), before + event("Curved fibres are now straight fibres"));
  for (int w : {13, 14, 15}) EXPECT_EQ(pt.P.VB2(w, 1, 2), 0.0) << w;
}

// A compressed wave that opens up under an increment of tension flattens:
// straight again, with no check for a steeper wave.
TEST(FibreBucklingPoint, FlattenedWaveComesOutStraight) {
  Scene scene;
  Analysis& A = scene.A;
  BucklingPoint& pt = scene.pt;
  pt.shape(kA0, kWL0, 0.0);
  const V4 strat{-1e-3, 0, 0, 0}, stran{0.5, 0, 0, 0}, s{-0.1, 0, 0, 0};
  pt.strat = strat;
  pt.stress = s;
  double a = kA0, wl = kWL0, x = 0.0;
  BUCK_CURVED(A, pt.P, CVec(strat), CVec(stran), Vec(pt.stress), 0.0, CMat(pt.ce.data(), 4, 4, "CE"),
              CMat(pt.cei.data(), 4, 4, "CEI"), Mat(pt.ct.data(), 4, 4, "CT"),
              CMat(pt.rot.data(), 3, 3, "R"), a, wl, x, 0.0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(wl, 0.0);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(pt.stress, s);
  EXPECT_EQ(at4(pt.ct, 1, 1), kEf);
  for (int w : {13, 14, 15}) EXPECT_EQ(pt.P.VB2(w, 1, 2), 0.0) << w;
}

// The arch's critical load: the lowest over the modes, found by the first
// mode whose load is larger in size.
TEST(FibreBucklingPoint, ArchCriticalLoadOverTheModes) {
  auto load = [](double R, double WL, double k, double EI, int n) {
    const double mu = std::pow(std::asin(0.25 * WL / R), 2) / (kPi * kPi), B = EI / (R * R);
    return -mu * (R * k * R + B * std::pow(1.0 - n * n / mu, 2)) / ((B / (R * k * R) + 1.0) * n * n);
  };
  struct Case {
    double a, WL, k, EI;
  };
  const Case cases[] = {{0.3, 16.0, 4.0, 25.0 * kPi}, {0.004, 0.06, 3.5e3, 2.7e-5},
                        {0.5, 4.0, 1.0, 1e-4}};
  for (const Case& c : cases) {
    const double R = (c.a * c.a + c.WL * c.WL / 16.0) / (2.0 * c.a);
    const ArchBuckling got = arch_critical_load(R, c.WL, c.k, c.EI);
    int best = 2;
    for (int n = 3; n <= 2000; ++n)
      if (std::fabs(load(R, c.WL, c.k, c.EI, n)) < std::fabs(load(R, c.WL, c.k, c.EI, best))) best = n;
    EXPECT_EQ(got.mode, best) << c.a;
    EXPECT_EQ(got.PMIN, load(R, c.WL, c.k, c.EI, best)) << c.a;
  }
  // |P3| > |P2| ends the search at once, with mode 2.
  const double R = (0.3 * 0.3 + 1.0) / 0.6;
  ASSERT_GT(std::fabs(load(R, 4.0, 4.0, 25.0 * kPi, 3)), std::fabs(load(R, 4.0, 4.0, 25.0 * kPi, 2)));
  EXPECT_EQ(arch_critical_load(R, 4.0, 4.0, 25.0 * kPi).mode, 2);
}

// The curved fibre's check: below the arch's critical load nothing
// changes; beyond it a steeper wave is taken with its event, the layer's
// misalignment is cleared and the new arc length comes back.
TEST(FibreBucklingPoint, CurvedFibreBucklesIntoASteeperWave) {
  Scene scene;
  Analysis& A = scene.A;
  BucklingPoint& pt = scene.pt;
  A.M.FIBUCK(1, 1, 2) = kA0;
  A.M.FIBUCK(1, 1, 3) = kWL0;
  const double R = (kA0 * kA0 + kWL0 * kWL0 / 16.0) / (2.0 * kA0);
  const ArchBuckling crit = arch_critical_load(R, kWL0, kEm, kEf * 0.25 * kPi);
  const double X = 0.2;
  // The check at f times the arch's critical load.
  struct Out {
    V4 s;
    M4 ct;
    double a, wl, x, S;
  };
  auto check = [&](double f) {
    Out o{{f * crit.PMIN / kPi, 0, 0, 0}, pt.ce, kA0, kWL0, X, -1.0};
    double crv[3] = {};
    const V4 e{o.s[0] / ((1.0 - X) * kEf), 0, 0, 0};
    CRV_BUCKLING(A, CVec(e), CVec(e), Vec(o.s), 0.0, CMat(pt.ce.data(), 4, 4, "CE"),
                 CMat(pt.cei.data(), 4, 4, "CEI"), Mat(o.ct.data(), 4, 4, "CT"),
                 CMat(pt.rot.data(), 3, 3, "R"), o.a, o.wl, o.x, 0.0, Vec(crv, 3, "CRVSTR"), o.S);
    return o;
  };
  for (double f : {0.9, 1.0}) {
    const Out o = check(f);
    EXPECT_EQ(o.s, (V4{f * crit.PMIN / kPi, 0, 0, 0})) << f;
    EXPECT_EQ(o.ct, pt.ce) << f;
    EXPECT_EQ(o.a, kA0) << f;
    EXPECT_EQ(o.x, X) << f;
    EXPECT_EQ(o.S, -1.0) << f;
  }
  const Out o = check(2.0);
  const V4& s = o.s;
  const M4& ct = o.ct;
  const double a = o.a, wl = o.wl, x = o.x, S = o.S;
  ASSERT_GT(a / wl, kA0 / kWL0);
  EXPECT_EQ(pt.events(), event("Curved fibres have buckled"));
  EXPECT_LT(x, 0.0);
  EXPECT_NEAR(s[0], (1.0 + x) * 2.0 * crit.PMIN / kPi / (1.0 - X), 1e-12);
  EXPECT_NEAR(at4(ct, 1, 1), (1.0 + x) * kEf, 1e-9);  // the elastic entry, reduced
  double len = 0;
  FRAC_LEN(len, a, wl);
  EXPECT_EQ(S, len);
  EXPECT_EQ(A.M.FIBUCK(1, 1, 2), 0.0);
  EXPECT_EQ(A.M.FIBUCK(1, 1, 3), 0.0);
}

}  // namespace
}  // namespace tavro::test
