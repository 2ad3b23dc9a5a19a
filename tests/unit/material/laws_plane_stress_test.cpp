// Von Mises plasticity in plane stress, on the two roads that take it: the
// shell family's, a flat triangle of one layer whose nodes are moved so that
// every point takes the same membrane strain, the internal forces sending
// each layer point through the general material block with the layer's
// plane-stress record, the state committed after each step; and a 2D
// plane-stress point (element type 3) of the 2D family's laws. The
// reference is a closest-point return written here: for the isotropic
// plane-stress matrix and a perfectly plastic Von Mises surface the return
// s = (I + (dl / sy) D P)^-1 s_trial (P the matrix of the Von Mises form,
// F^2 = s^T P s) acts on the sum, the difference and the shear of the
// stresses separately, and the multiplier solves F(s) = sy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "law_point_fixture.h"
#include "residual/commit.h"
#include "residual/internal_forces_shell.h"
#include "setup/point_records.h"
#include "shell_model.h"

namespace tavro {
namespace {

using V3 = std::array<double, 3>;  // xx, yy, xy (engineering shear strain)

constexpr double kE = 1000.0, kNu = 0.3, kY = 1.0, kEy = kY / kE;
constexpr double kG = kE / (2 * (1 + kNu));

// A shell material card: Von Mises yield and potential, law `law`, flow
// vectors every pass, hardening with the plastic strain (perfect: curve 3),
// the law's tangent; strength sy (a large one keeps it elastic).
std::string material(int number, int law, double E, double nu, double sy) {
  std::ostringstream d;
  d.precision(17);
  d << "MATERIAL\n" << number << "\n2 2 " << law << " 2 3 1\n";
  d << E << " " << nu << " 0 0 0 0 " << sy << " 3 1 1 0 1";
  for (int k = 13; k <= 29; ++k) d << (k == 20 ? " 1" : " 0");
  d << "\n0 0 0 0 0 0\n0 0 0\n";
  d << nu << " " << E << " " << nu << " " << nu << " " << E << " " << nu << " " << nu << " 0 0 0\n";
  d << "0 0 0\n0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";
  return d.str();
}

// One triangle (0, 0), (1, 0), (0, 1) of composite 1, every freedom held.
struct LayerPoint {
  test::ShellRun run;
  LayerPoint(const std::string& composites, const std::string& materials, int nmats)
      : run(model(composites, materials, nmats).file(), test::shell_first_solve) {}
  static test::ShellModel model(const std::string& composites, const std::string& materials,
                                int nmats) {
    test::ShellModel m;
    m.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.elements = {{1, 2, 3}};
    m.loads = "3\n0 0 0 0 0 0\n";
    m.composites = composites;
    m.materials = materials;
    m.nmats = nmats;
    m.fixity = "3 0\n1 111111 0 0 0 0 0 0\n2 111111 0 0 0 0 0 0\n3 111111 0 0 0 0 0 0\n";
    return m;
  }

  // Every point at the membrane strain e, its stresses formed and committed.
  void step(const V3& e) {
    Analysis& A = run.A;
    const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
    for (int n = 0; n < 3; ++n) {
      A.G.TDISP(6 * n + 1, 1) = e[0] * x[n] + 0.5 * e[2] * y[n];
      A.G.TDISP(6 * n + 2, 1) = 0.5 * e[2] * x[n] + e[1] * y[n];
    }
    RESIDU_SH(A, 0.0);
    FINISH_SH(A);
  }
  // Word k of the converged point record of component c of layer 1 at
  // point (1, 1) (the shell's order 11, 22, 33, 12, 13, 23).
  double word(int c, int k) const {
    const Analysis& A = run.A;
    double v = 0.0;
    load_point_words(A, Family::Shell, PointRecord::Results, 1, 1, 1, 1,
                     A.M.LOCMA(A.E.MATNO(1), 1, c), 1, k, 1, &v);
    return v;
  }
  V3 stress(int c = 1) const { return {word(c, 1), word(c, 2), word(c, 4)}; }
  // The section forces (xx, yy, xy) of the point.
  V3 forces() const {
    const Analysis& A = run.A;
    V3 f{};
    for (int k : {1, 2, 3})
      load_point_words(A, Family::Shell, PointRecord::Results, 1, 1, 1, 1, 0, 1, k, 1,
                       &f[static_cast<std::size_t>(k - 1)]);
    return f;
  }
  // Plastic strain xx, yy, zz, xy.
  std::array<double, 4> plastic(int c = 1) const {
    return {word(c, 13), word(c, 14), word(c, 15), word(c, 16)};
  }
};

// A 2D plane-stress point of law `law` (E, nu, sy as the shell's), its
// trial stress D (e - ep) formed here step after step, the 33 stress zero.
struct PlanePoint {
  test::LawPoint p;
  int law;
  explicit PlanePoint(int law_)
      : p(true, codes(law_), {{1, kE}, {2, kNu}, {37, kE}, {7, kY}, {8, 3}, {20, 1}}), law(law_) {
    test::set_2d_point(p.A, 3);
    p.A.C.TOLER = 1e-6;
    const double c = kE / (1 - kNu * kNu);
    p.D.fill(0.0);
    p.D[0] = p.D[5] = c;
    p.D[1] = p.D[4] = kNu * c;
    p.D[10] = kG;
    p.D[15] = c;
  }
  static test::Codes codes(int law) {
    test::Codes c;
    c.ntint = law;
    return c;
  }
  void step(const V3& e) {
    const double el[3] = {e[0] - p.strap[0], e[1] - p.strap[1], e[2] - p.strap[2]};
    for (int i = 0; i < 4; ++i) {
      double s = 0;
      for (int j = 0; j < 3; ++j) s += p.D[j * 4 + i] * el[j];
      p.sigma[i] = p.sgtot[i] = p.stres[i] = i < 3 ? s : 0.0;
      p.strat[i] = i < 3 ? e[i] : 0.0;
    }
    p.run(law);
  }
  V3 stress() const { return {p.sgtot[0], p.sgtot[1], p.sgtot[2]}; }
  std::array<double, 4> plastic() const { return {p.strap[0], p.strap[1], p.strap[3], p.strap[2]}; }
};

double von_mises(const V3& s) {
  return std::sqrt(s[0] * s[0] - s[0] * s[1] + s[1] * s[1] + 3 * s[2] * s[2]);
}

// The closest-point return of the plane-stress Von Mises point written
// out: strains and plastic strains (xx, yy, xy; zz of the plastic strain
// follows from incompressibility).
struct Reference {
  V3 ep{};
  V3 s{};
  void step(const V3& e) {
    const double c = kE / (1 - kNu * kNu);
    const V3 el{e[0] - ep[0], e[1] - ep[1], e[2] - ep[2]};
    const V3 t{c * (el[0] + kNu * el[1]), c * (kNu * el[0] + el[1]), kG * el[2]};
    s = t;
    if (von_mises(t) <= kY) return;
    // (I + m D P)^-1 on the sum, difference and shear: D P has E / (2 (1 - nu))
    // on the sum and 3G on the difference and the shear.
    const double a = t[0] + t[1], b = t[0] - t[1];
    auto at = [&](double m) {
      const double pa = a / (1 + m * kE / (2 * (1 - kNu))), pb = b / (1 + 3 * kG * m);
      return V3{(pa + pb) / 2, (pa - pb) / 2, t[2] / (1 + 3 * kG * m)};
    };
    double lo = 0, hi = 1;
    while (von_mises(at(hi)) > kY) hi *= 2;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      (von_mises(at(mid)) > kY ? lo : hi) = mid;
    }
    const double m = 0.5 * (lo + hi);
    s = at(m);
    // Plastic strain m P s (engineering shear 3 s_xy).
    ep[0] += m * (s[0] - 0.5 * s[1]);
    ep[1] += m * (s[1] - 0.5 * s[0]);
    ep[2] += m * 3 * s[2];
  }
};

// A strain path: the membrane strain of step k (k = 1..steps).
struct Path {
  const char* name;
  int steps;
  std::function<V3(int)> strain;
  // The direction of every plastic increment past the first yield (xx, yy,
  // zz, xy), or none.
  std::array<double, 4> flow;
};

std::vector<Path> paths() {
  const double e1 = kEy, eb = kEy * (1 - kNu), g1 = kY / (std::sqrt(3.0) * kG);
  return {
      // Elastic to the first yield (s_xx = sy), then along (1, -1/2): the
      // stress stays (sy, 0, 0) and every plastic increment is (1, -1/2, -1/2).
      {"uniaxial", 6,
       [=](int k) {
         const double p = (k - 1) * 0.7 * e1;
         return V3{e1 + p, -kNu * e1 - 0.5 * p, 0};
       },
       {1, -0.5, -0.5, 0}},
      {"equibiaxial", 6,
       [=](int k) {
         const double p = (k - 1) * 0.7 * e1;
         return V3{eb + p, eb + p, 0};
       },
       {1, 1, -2, 0}},
      {"pure shear", 6, [=](int k) { return V3{0, 0, g1 * (1 + 0.7 * (k - 1))}; }, {0, 0, 0, 1}},
      // Stretched along x with y held: the stress runs along the locus
      // towards (2, 1) sy / sqrt(3).
      {"plane strain", 20, [=](int k) { return V3{0.6 * k * e1, 0, 0}; }, {0, 0, 0, 0}},
      // The same in steps of three yield strains.
      {"plane strain, long steps", 6, [=](int k) { return V3{3.0 * k * e1, 0, 0}; }, {0, 0, 0, 0}},
  };
}

// Every step of every path against the reference (1e-4 sy), every plastic
// state on the locus (1e-6 sy), every plastic increment of the closed-form
// paths along its direction (1e-6).
template <typename Road>
void expect_paths(const std::function<std::unique_ptr<Road>()>& make, int law) {
  for (const Path& path : paths()) {
    SCOPED_TRACE(std::string(path.name) + ", law " + std::to_string(law));
    const std::unique_ptr<Road> p = make();
    Reference ref;
    std::array<double, 4> before{};
    double fsize = 0;
    for (double f : path.flow) fsize = std::max(fsize, std::fabs(f));
    for (int k = 1; k <= path.steps; ++k) {
      SCOPED_TRACE(k);
      const V3 e = path.strain(k);
      p->step(e);
      ref.step(e);
      const V3 s = p->stress();
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], ref.s[i], 1e-4 * kY) << i;
      if (von_mises(ref.s) < kY * (1 - 1e-9)) continue;
      EXPECT_NEAR(von_mises(s), kY, 1e-6 * kY);
      const std::array<double, 4> ep = p->plastic();
      double dep[4], size = 0;
      for (int i = 0; i < 4; ++i) {
        dep[i] = ep[i] - before[i];
        size = std::max(size, std::fabs(dep[i]));
      }
      before = ep;
      if (fsize == 0 || size == 0) continue;
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(dep[i] / size, path.flow[i] / fsize, 1e-6) << i;
    }
  }
}

TEST(LawsPlaneStress, ShellLayerPathsEndOnTheLocusAlongTheirNormal) {
  for (int law : {1, 8})
    expect_paths<LayerPoint>(
        [law] {
          auto p = std::make_unique<LayerPoint>("1 1\nP 0.1 0 0 0\n1 1 1.0\n",
                                                material(1, law, kE, kNu, kY), 1);
          EXPECT_EQ(p->run.status, 0) << p->run.listing();
          return p;
        },
        law);
}

TEST(LawsPlaneStress, PlaneStressPointPathsEndOnTheLocusAlongTheirNormal) {
  for (int law : {1, 8})
    expect_paths<PlanePoint>([law] { return std::make_unique<PlanePoint>(law); }, law);
}

// A tolerance below the round-off of the stresses (TOLER 1e-12 per cent:
// 1e-16 of the threshold) still ends every return, on the same states.
TEST(LawsPlaneStress, AToleranceBelowRoundOffStillEndsTheReturn) {
  for (int law : {1, 8})
    expect_paths<PlanePoint>(
        [law] {
          auto p = std::make_unique<PlanePoint>(law);
          p->p.A.C.TOLER = 1e-12;
          return p;
        },
        law);
}

// A serial-parallel layer (thickness 0.1) of the perfectly plastic matrix
// (share 0.4) and an elastic fibre 100 times as stiff (share 0.6) along x,
// stretched across the fibre in 25 steps with its strain along the fibre
// held: the matrix flows in plane stress with its own strain along x held,
// and the layer's stress across the fibre, N_yy / t, rises to the plateau
// 2 sy / sqrt(3) of that constrained flow and stays there.
TEST(LawsPlaneStress, SerialParallelLayerHoldsItsPlateauAcrossTheFibre) {
  const double t = 0.1, plateau = 2 * kY / std::sqrt(3.0);
  for (int law : {1, 8}) {
    SCOPED_TRACE(law);
    LayerPoint p("1 1\nSP 0.1 0 0 0\n1 0.4 2 0.6 1 0 0 0 0 0\n",
                 material(1, law, kE, kNu, kY) + material(2, 0, 100 * kE, kNu, 1e6), 2);
    ASSERT_EQ(p.run.status, 0) << p.run.listing();
    double last = 0;
    for (int k = 1; k <= 25; ++k) {
      SCOPED_TRACE(k);
      p.step({0, 0.4 * k * kEy, 0});
      const double across = p.forces()[1] / t;
      EXPECT_GT(across, last - 1e-4 * plateau);
      EXPECT_LT(across, plateau * (1 + 1e-4));
      // The matrix carries the layer's stress across the fibre (within the
      // tolerance of the layer's balance, 1e-4 of the stress).
      EXPECT_NEAR(p.stress(1)[1], across, 1e-4 * plateau);
      last = across;
    }
    EXPECT_NEAR(last, plateau, 1e-4 * plateau);
  }
}

}  // namespace
}  // namespace tavro
