// Update of displacements, velocities and accelerations, and the reaction
// bookkeeping of the update's second mode.
#include <gtest/gtest.h>

#include <cmath>

#include "core/stop.h"
#include "mini_mesh.h"
#include "solution/update.h"

namespace tavro {
namespace {

using test::element;
using test::MiniMesh;

// One node of three degrees of freedom in a dynamic interval.
struct Point : MiniMesh {
  Array2<double> TREACM{"TREACM"}, TREACT{"TREACT"};
  ReactionArrays rx{TREACM, TREACT, 0};
  explicit Point(Family f = Family::Solid3D) : MiniMesh(f, {3}, {element({1}, 3)}) {}
  void correction(double a, double b, double c) {
    A.G.ASDIS(1) = a;
    A.G.ASDIS(2) = b;
    A.G.ASDIS(3) = c;
  }
  void newmark(double beta, double gamma, double dt) {
    Control& C = A.C;
    C.IDINA = 1;
    C.INERT = 1;
    C.BETNW = beta;
    C.GAMNW = gamma;
    C.DTIME = dt;
    C.ANMK0 = 1.0 / (beta * dt * dt);
    C.ANMK1 = gamma / (beta * dt);
  }
};

TEST(Update, StaticIntervalAddsTheCorrectionOnly) {
  Point m;
  m.A.G.IFFIX(2, 1) = 1;  // a restrained degree moves by its prescribed value like any other
  m.A.G.TDISP.fill(1.0);
  m.A.G.DDISP.fill(0.5);
  m.correction(0.25, -0.125, 2.0);
  m.A.C.ITER = 1;
  UPDAT(m.A, Family::Solid3D, m.R, 1, m.rx);
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(m.A.G.DDISP(d, 1), 0.5 + m.A.G.ASDIS(d));
    EXPECT_EQ(m.A.G.TDISP(d, 1), 1.0 + m.A.G.ASDIS(d));
    for (int c : {2, 3}) {
      EXPECT_EQ(m.A.G.DDISP(d, c), 0.5);
      EXPECT_EQ(m.A.G.TDISP(d, c), 1.0);
    }
  }
}

// Trapezoidal rule (beta 1/4, gamma 1/2): a = 4 (du - dt vn) / dt^2 - an and
// v = 2 du / dt - vn for the whole increment du, whether it comes in one
// correction or in two.
TEST(Update, NewmarkTrapezoidalNumbers) {
  Point m;
  m.newmark(0.25, 0.5, 0.1);
  Control& C = m.A.C;
  DofArrays& G = m.A.G;
  G.TDISP(1, 2) = 2.0;
  G.TDISP(1, 3) = -3.0;
  m.correction(0.3, 0.0, 0.0);
  C.ITER = 1;
  UPDAT(m.A, Family::Solid2D, m.R, 1, m.rx);
  EXPECT_NEAR(G.TDISP(1, 3), 4.0 * (0.3 - 0.2) / 0.01 + 3.0, 1e-12);  // 43
  EXPECT_NEAR(G.TDISP(1, 2), 2.0 * 0.3 / 0.1 - 2.0, 1e-12);           // 4
  EXPECT_NEAR(G.DDISP(1, 2), 2.0, 1e-12);
  EXPECT_NEAR(G.DDISP(1, 3), 46.0, 1e-12);
  // Zero velocity, acceleration and correction stay zero.
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(G.TDISP(2, c), 0.0);

  m.correction(0.01, 0.0, 0.0);
  C.ITER = 2;
  UPDAT(m.A, Family::Solid2D, m.R, 1, m.rx);
  EXPECT_NEAR(G.TDISP(1, 3), 4.0 * (0.31 - 0.2) / 0.01 + 3.0, 1e-10);  // 47
  EXPECT_NEAR(G.TDISP(1, 2), 2.0 * 0.31 / 0.1 - 2.0, 1e-12);           // 4.2
  EXPECT_NEAR(G.DDISP(1, 3), 400.0 * 0.01, 1e-12);
  EXPECT_NEAR(G.DDISP(1, 2), 20.0 * 0.01, 1e-12);
  EXPECT_NEAR(G.TDISP(1, 1), 0.31, 1e-15);
}

// Linear acceleration (beta 1/6, gamma 1/2) against the Newmark relations
// solved for the new acceleration: a = (du - dt vn - dt^2 (1/2 - beta) an)
// / (beta dt^2), v = vn + dt ((1 - gamma) an + gamma a).
TEST(Update, NewmarkGeneralParameters) {
  Point m;
  const double beta = 1.0 / 6.0, gamma = 0.5, dt = 0.05;
  m.newmark(beta, gamma, dt);
  const double vn = -1.5, an = 8.0, du1 = 0.02, du2 = -0.003;
  m.A.G.TDISP(3, 2) = vn;
  m.A.G.TDISP(3, 3) = an;
  m.correction(0.0, 0.0, du1);
  m.A.C.ITER = 1;
  UPDAT(m.A, Family::Shell, m.R, 1, m.rx);
  m.correction(0.0, 0.0, du2);
  m.A.C.ITER = 2;
  UPDAT(m.A, Family::Shell, m.R, 1, m.rx);
  const double du = du1 + du2;
  const double a = (du - dt * vn - dt * dt * (0.5 - beta) * an) / (beta * dt * dt);
  const double v = vn + dt * ((1.0 - gamma) * an + gamma * a);
  EXPECT_NEAR(m.A.G.TDISP(3, 3), a, 1e-9 * std::fabs(a));
  EXPECT_NEAR(m.A.G.TDISP(3, 2), v, 1e-12 * std::fabs(v) + 1e-12);
}

// First-order problem: the velocity is the increment over the time step.
TEST(Update, FirstOrderRate) {
  Point m;
  Control& C = m.A.C;
  C.IDINA = 1;
  C.INERT = 0;
  C.DTIME = 0.5;
  m.A.G.TDISP(1, 3) = 9.0;
  m.A.G.TDISP(1, 2) = 7.0;
  m.correction(0.2, 0.0, 0.0);
  C.ITER = 1;
  UPDAT(m.A, Family::Solid3D, m.R, 1, m.rx);
  EXPECT_EQ(m.A.G.DDISP(1, 2), 0.0);
  EXPECT_EQ(m.A.G.TDISP(1, 2), 0.4);
  m.correction(0.05, 0.0, 0.0);
  C.ITER = 2;
  UPDAT(m.A, Family::Solid3D, m.R, 1, m.rx);
  EXPECT_NEAR(m.A.G.TDISP(1, 2), 0.25 / 0.5, 1e-15);
  EXPECT_EQ(m.A.G.DDISP(1, 2), 0.1);
  EXPECT_EQ(m.A.G.TDISP(1, 3), 9.0);  // no acceleration in a first-order problem
}

TEST(Update, ZeroTimeStepIsRefusedBeforeAnyChange) {
  Point m;
  m.A.C.family = Family::Solid2D;
  m.A.C.IDINA = 1;
  m.A.C.DTIME = 0.0;
  m.correction(1.0, 1.0, 1.0);
  EXPECT_THROW(UPDAT(m.A, Family::Solid2D, m.R, 1, m.rx), RunStop);
  EXPECT_EQ(m.A.G.TDISP(1, 1), 0.0);
  EXPECT_NE(m.unit_text(2).find(" >>>> REVISAR INCREMENTO DE TIEMPO DTIME=0.0 "), std::string::npos);
}

// Beams: small rotations add like translations, large ones go to the
// large-rotation update, any other LARGE leaves everything as it was.
TEST(Update, BeamKinematics) {
  for (int large : {0, 1, 2}) {
    Point m(Family::Beam3D);
    m.A.C.LARGE = large;
    m.correction(0.1, 0.2, 0.3);
    int rotation_updates = 0;
    UPDAT(m.A, Family::Beam3D, m.R, 1, m.rx, [&](Analysis&) { ++rotation_updates; });
    EXPECT_EQ(rotation_updates, large == 1 ? 1 : 0);
    EXPECT_EQ(m.A.G.TDISP(3, 1), large == 0 ? 0.3 : 0.0);
    SML_UPDAT(m.A);
    EXPECT_EQ(m.A.G.DDISP(2, 1), large == 0 ? 0.4 : 0.2);
  }
}

// Three nodes of two degrees of freedom, two elements {1, 2} and {2, 3}.
// Internal nodes 3, 1, 2 carry the input numbers 1, 2, 3. Restrained:
// degree 1 (node 1), 4 (node 2) and 5, 6 (node 3).
struct Pair : MiniMesh {
  Array2<double> TREACM{"TREACM"}, TREACT{"TREACT"};
  ReactionArrays rx{TREACM, TREACT, 0};
  Pair(Family f, int ntype)
      : MiniMesh(f, {2, 2, 2}, {element({1, 2}, 2, ntype), element({2, 3}, 2, ntype)}) {
    A.M.LPNTN(1) = 3;
    A.M.LPNTN(2) = 1;
    A.M.LPNTN(3) = 2;
    fix({1, 0, 0, 1, 1, 1});
    for (int d = 1; d <= 6; ++d) A.G.FIXED(d) = A.G.IFFIX(d, 1) ? 10.0 * d : 0.0;
    TREACM.allocate(3, 2);
    TREACT.allocate(3, 2);
    TREACM.fill(1.0);
    TREACT.fill(1.0);
    A.C.NTYPE = ntype;
    A.C.NDOFN = 2;
    elements[1].tload = {0.5, 0.5, 0.5, 0.5};
  }
};

TEST(Update, ReactionsPerNodeAndIntoTheFirstElement) {
  Pair m(Family::Solid2D, 1);
  UPDAT(m.A, Family::Solid2D, m.R, 2, m.rx);
  // The reaction table is the reactions routine's: untouched here.
  for (int b = 1; b <= 3; ++b) EXPECT_EQ(m.TREACM(b, 1), 1.0);
  // Degrees 1 and 4 belong first to element 1; 5 and 6 only to element 2.
  EXPECT_EQ(m.elements[0].tload, (std::vector<double>{10.0, 0.0, 0.0, 40.0}));
  EXPECT_EQ(m.elements[1].tload, (std::vector<double>{0.5, 0.5, 50.5, 60.5}));
  EXPECT_EQ(m.last_loaded, 2);  // the holder of the last restrained degree
}

struct TargetCase {
  Family f;
  int ntype;
};

class ReactionTarget : public ::testing::TestWithParam<TargetCase> {};

// Whatever the family and element type, the element loads receive the
// reactions.
TEST_P(ReactionTarget, ByFamilyAndType) {
  const TargetCase c = GetParam();
  Pair m(c.f, c.ntype);
  UPDAT(m.A, c.f, m.R, 2, m.rx);
  EXPECT_EQ(m.elements[0].tload[0], 10.0);
  EXPECT_EQ(m.elements[1].tload[3], 60.5);
}

INSTANTIATE_TEST_SUITE_P(Table, ReactionTarget,
                         ::testing::Values(TargetCase{Family::Solid2D, 5}, TargetCase{Family::Solid2D, 6},
                                           TargetCase{Family::Shell, 7}, TargetCase{Family::Shell, 6},
                                           TargetCase{Family::Solid3D, 19},
                                           TargetCase{Family::Solid3D, 20},
                                           TargetCase{Family::Beam3D, 39},
                                           TargetCase{Family::Beam3D, 40}));

// With convection restraints the forces at free degrees of freedom go to
// the element loads too, from the family's type threshold on.
TEST(Update, ConvectionPass) {
  struct Case {
    Family f;
    int ntype, ncfix;
    bool moved;
  };
  for (const Case c : {Case{Family::Solid3D, 12, 1, true}, Case{Family::Solid3D, 11, 1, false},
                       Case{Family::Solid3D, 12, 0, false}, Case{Family::Solid2D, 30, 2, true},
                       Case{Family::Solid2D, 29, 2, false}, Case{Family::Beam3D, 40, 1, false}}) {
    Pair m(c.f, c.ntype);
    m.rx.NCFIX = c.ncfix;
    m.A.G.FIXED(3) = 0.75;  // node 2, free
    UPDAT(m.A, c.f, m.R, 2, m.rx);
    EXPECT_EQ(m.elements[0].tload[2], c.moved ? 0.75 : 0.0) << static_cast<int>(c.f) << " " << c.ntype;
    EXPECT_EQ(m.elements[1].tload[0], 0.5);
  }
}

// A node with fewer degrees of freedom than the element type last loaded:
// its reactions reach the elements that hold them.
TEST(Update, NodeWithFewerDegreesThanTheLastElement) {
  MiniMesh m(Family::Solid3D, {2, 2, 1}, {element({3}, 1), element({1, 2}, 2)});
  Array2<double> TREACM("TREACM"), TREACT("TREACT");
  TREACM.allocate(2, 2);
  TREACT.allocate(2, 2);
  m.fix({0, 1, 0, 0, 1});
  m.A.G.FIXED(2) = 3.0;
  m.A.G.FIXED(5) = 4.0;
  m.A.C.NDOFN = 2;
  m.A.C.NTYPE = 1;
  UPDAT(m.A, Family::Solid3D, m.R, 2, ReactionArrays{TREACM, TREACT, 0});
  EXPECT_EQ(m.elements[0].tload[0], 4.0);
  EXPECT_EQ(m.elements[1].tload[1], 3.0);
}

// Restrained degrees whose first holders alternate (3 elements, nodes of
// 2 degrees): every holder is loaded and stored once whatever the order of
// its degrees, each reaction lands once, and the holder of the last
// restrained degree is left loaded, as a search degree by degree leaves it.
TEST(Update, ReactionsLoadEachHolderOnce) {
  // Node n holds degrees 2n-1, 2n. Element 1: nodes 1, 3; element 2: nodes
  // 2, 4; element 3: nodes 5, 3, 1 (holds no degree first but node 5's).
  MiniMesh m(Family::Solid2D, {2, 2, 2, 2, 2},
             {element({1, 3}, 2), element({2, 4}, 2), element({5, 3, 1}, 2)});
  Array2<double> TREACM("TREACM"), TREACT("TREACT");
  TREACM.allocate(5, 2);
  TREACT.allocate(5, 2);
  // Restrained: 1 (e1), 3 (e2), 5 (e1), 8 (e2), 9 (e3): holders 1, 2, 1, 2, 3.
  m.fix({1, 0, 1, 0, 1, 0, 0, 1, 1, 0});
  for (int d = 1; d <= 10; ++d) m.A.G.FIXED(d) = m.A.G.IFFIX(d, 1) ? 100.0 + d : -1.0;
  m.elements[2].tload = {0.25, 0, 0, 0, 0, 0};
  UPDAT(m.A, Family::Solid2D, m.R, 2, ReactionArrays{TREACM, TREACT, 0});
  EXPECT_EQ(m.elements[0].tload, (std::vector<double>{101.0, 0.0, 105.0, 0.0}));
  EXPECT_EQ(m.elements[1].tload, (std::vector<double>{103.0, 0.0, 0.0, 108.0}));
  EXPECT_EQ(m.elements[2].tload, (std::vector<double>{109.25, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.stores, 3);
  EXPECT_EQ(m.loads, 3 + 3);  // the holder sweep, then one load per holder
  EXPECT_EQ(m.last_loaded, 3);

  // The last restrained degree held by element 1 of the two it shares with
  // element 2: element 1 ends loaded.
  MiniMesh k(Family::Solid2D, {2, 2, 2, 2}, {element({1, 3}, 2), element({2, 4}, 2)});
  TREACM.allocate(4, 2);
  TREACT.allocate(4, 2);
  k.fix({1, 0, 1, 0, 1, 0, 0, 0});
  for (int d = 1; d <= 8; ++d) k.A.G.FIXED(d) = 10.0 * d;
  UPDAT(k.A, Family::Solid2D, k.R, 2, ReactionArrays{TREACM, TREACT, 0});
  EXPECT_EQ(k.elements[0].tload, (std::vector<double>{10.0, 0.0, 50.0, 0.0}));
  EXPECT_EQ(k.elements[1].tload, (std::vector<double>{30.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(k.stores, 2);
  EXPECT_EQ(k.last_loaded, 1);
}

}  // namespace
}  // namespace tavro
