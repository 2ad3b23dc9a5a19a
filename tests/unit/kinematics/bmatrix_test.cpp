#include "kinematics/bmatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/stop.h"
#include "setup/node_records.h"
#include "solid_point.h"

namespace tavro {
namespace {


const std::vector<std::vector<double>> kQuad = {{0.2, 0.1}, {2, 0.3}, {2.5, 2}, {-0.2, 1.4}};
const std::vector<std::vector<double>> kRing = {{1, 0}, {2, 0.1}, {2.2, 1}, {0.9, 1.1}};
const std::vector<std::vector<double>> kHex = {
    {0, 0, 0},        {2, 0.2, 0.1},   {2.3, 1.8, -0.1}, {-0.1, 1.5, 0.2},
    {0.1, -0.2, 1.2}, {2.1, 0.1, 1.5}, {2.2, 2.0, 1.4},  {0.2, 1.7, 1.1}};

struct BFixture : test::SolidPoint {
  Array2<double> BMATX{"BMATX"};
  Array1<int> IFLIB{"IFLIB"};

  BFixture(bool three_d, int ntype, int large, const std::vector<std::vector<double>>& nodes)
      : SolidPoint(three_d, ntype, large) {
    A.C.MDOFN = 3;
    node_records(three_d ? 3 : 2);
    BMATX.allocate(three_d ? 6 : 4, three_d ? 24 : 18);
    set_nodes(nodes);
    IFLIB.allocate(8 * 3);
  }
  // Node records of eight nodes with `dofs` degrees of freedom each,
  // numbered node after node.
  void node_records(int dofs) {
    A.L.LENGLIB = 1;
    A.L.LBAS6 = 2;
    A.DB.VB6.deallocate();
    A.DB.VB6.allocate(2);
    A.DB.VBAS6.deallocate();
    A.DB.VBAS6.allocate(2, 8);
    for (int n = 1; n <= 8; ++n) {
      A.C.NGLIB = dofs;
      A.C.IPOSN = n * dofs;
      BASE6I(A, n);
    }
  }
  void bmatrix() {
    if (solid) {
      BMATSOL_V3D(A, BMATX, GPCOD, FGRAD, IFLIB);
    } else {
      BMAT2D(A, BMATX, GPCOD, FGRAD, IFLIB);
    }
  }
  // Strain vector of the nodal values ELDIS (state 1), from a zero total.
  std::vector<double> strain() {
    gradient();
    STRAT.fill(0.0);
    defo(0.0, 0.0);
    return std::vector<double>(STRAN.storage().begin(), STRAN.storage().end());
  }
  // B times a nodal vector u(c, k).
  std::vector<double> apply(const std::vector<std::vector<double>>& u) {
    std::vector<double> r(A.C.NTENS, 0.0);
    for (int i = 1; i <= A.C.NTENS; ++i)
      for (int k = 1; k <= A.C.NNODE; ++k)
        for (int c = 1; c <= nd(); ++c) r[i - 1] += BMATX(i, nd() * (k - 1) + c) * u[k - 1][c - 1];
    return r;
  }
};

const double kA[3][3] = {{0.011, -0.004, 0.007}, {0.003, -0.009, 0.002}, {-0.006, 0.005, 0.013}};

std::vector<std::vector<double>> linear_field(const BFixture& f) {
  std::vector<std::vector<double>> u(f.A.C.NNODE, std::vector<double>(3, 0.0));
  for (int k = 1; k <= f.A.C.NNODE; ++k)
    for (int i = 0; i < f.nd(); ++i)
      for (int j = 0; j < f.nd(); ++j) u[k - 1][i] += kA[i][j] * f.ELCOD(j + 1, k);
  return u;
}

// Patch test of the small-strain matrices: u = A X gives the strain of A.
TEST(BMatrix, LinearFieldGivesTheStrainOfItsGradient) {
  for (int ntype : {3, 4, 5}) {
    BFixture f(false, ntype, 0, ntype == 5 ? kRing : kQuad);
    f.point(0.35, -0.6);
    f.bmatrix();
    const auto u = linear_field(f);
    const auto e = f.apply(u);
    EXPECT_NEAR(e[0], kA[0][0], 1e-15);
    EXPECT_NEAR(e[1], kA[1][1], 1e-15);
    EXPECT_NEAR(e[2], kA[0][1] + kA[1][0], 1e-15);
    if (ntype == 5) {
      double ur = 0;
      for (int k = 1; k <= 4; ++k) ur += f.SHAPEN(k) * u[k - 1][0];
      EXPECT_NEAR(e[3], ur / f.GPCOD(1, 1), 1e-15);
    } else {
      EXPECT_EQ(e[3], 0.0);
    }
  }
  BFixture h(true, 6, 0, kHex);
  h.point(0.3, -0.5, 0.6);
  h.bmatrix();
  const auto e = h.apply(linear_field(h));
  const double want[6] = {kA[0][0], kA[1][1], kA[0][1] + kA[1][0], kA[2][2],
                          kA[0][2] + kA[2][0], kA[1][2] + kA[2][1]};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], want[i], 1e-15) << i;
}

// Under finite strain B is the variation of the Green-Lagrange strain:
// B du = d/dh E(x + h du) at h = 0.
TEST(BMatrix, FiniteStrainMatrixIsTheVariationOfGreenLagrange) {
  struct Case {
    bool solid;
    int ntype;
  };
  for (Case c : {Case{true, 6}, Case{false, 4}, Case{false, 5}}) {
    BFixture f(c.solid, c.ntype, 1, c.solid ? kHex : (c.ntype == 5 ? kRing : kQuad));
    const int nn = f.A.C.NNODE, nd = f.nd();
    std::vector<std::vector<double>> x(nn, std::vector<double>(3)), du = x;
    for (int k = 1; k <= nn; ++k)
      for (int i = 1; i <= nd; ++i) {
        x[k - 1][i - 1] = f.ELCOD(i, k) + 0.2 * std::sin(1.7 * k + i) + 0.1 * f.ELCOD(1, k) * i;
        du[k - 1][i - 1] = std::cos(0.9 * k - 2.0 * i);
      }
    f.point(0.2, -0.3, 0.4);
    auto set = [&](double h) {
      for (int k = 1; k <= nn; ++k)
        for (int i = 1; i <= nd; ++i) f.ELDIS(i, k, 1) = x[k - 1][i - 1] + h * du[k - 1][i - 1];
    };
    set(0.0);
    f.gradient();
    f.bmatrix();
    const auto bdu = f.apply(du);
    const double h = 1e-6;
    set(h);
    const auto ep = f.strain();
    set(-h);
    const auto em = f.strain();
    for (int i = 0; i < f.A.C.NTENS; ++i)
      EXPECT_NEAR(bdu[i], (ep[i] - em[i]) / (2 * h), 1e-8) << "type " << c.ntype << " row " << i + 1;
  }
}

TEST(BMatrix, FiniteStrainWithIdentityGradientIsTheSmallStrainMatrix) {
  for (int ntype : {4, 5, 6}) {
    const bool solid = ntype == 6;
    BFixture small(solid, ntype, 0, solid ? kHex : kRing);
    BFixture finite(solid, ntype, 1, solid ? kHex : kRing);
    for (BFixture* f : {&small, &finite}) {
      f->point(-0.4, 0.1, 0.7);
      f->FGRAD.fill(0.0);
      for (int i = 1; i <= 3; ++i) f->FGRAD(i, i) = 1.0;
      f->bmatrix();
    }
    EXPECT_EQ(small.BMATX.storage(), finite.BMATX.storage()) << ntype;
  }
}

// Whether the free flags are read or not, small or finite strain, the
// matrices leave the last node's record and control words behind, and a
// node outside the node store stops the run.
TEST(BMatrix, NodeRecordsLeftAsTheLastNodes) {
  for (bool solid : {true, false})
    for (int large : {0, 1})
      for (int matno2 : {0, 1}) {
        BFixture f(solid, solid ? 6 : 4, large, solid ? kHex : kQuad);
        const int nd = solid ? 3 : 2;
        f.A.C.MATNO2 = matno2;
        f.point(0.1, 0.2, 0.3);
        f.A.C.NGLIB = f.A.C.IPOSN = -1;
        f.bmatrix();
        const int last = f.A.C.NNODE;
        EXPECT_EQ(f.A.C.NGLIB, nd) << solid << large << matno2;
        EXPECT_EQ(f.A.C.IPOSN, last * nd) << solid << large << matno2;
        EXPECT_EQ(f.A.DB.VB6(2), last * nd) << solid << large << matno2;
        f.LNODS(2) = 9;
        EXPECT_THROW(f.bmatrix(), RunStop) << solid << large << matno2;
      }
}

// Free flags: only with MATNO2 not 0, column by column; node numbers are
// taken by absolute value.
TEST(BMatrix, ReleasedDegreesOfFreedomLeaveTheirColumnZero) {
  for (bool solid : {true, false}) {
    BFixture f(solid, solid ? 6 : 4, 0, solid ? kHex : kQuad);
    const int nd = f.nd();
    f.IFLIB(1 * nd + 2) = 1;  // node 2, second direction
    f.LNODS(3) = -3;
    f.point(0.1, 0.2, 0.3);
    f.bmatrix();
    const auto all = f.BMATX.storage();
    f.A.C.MATNO2 = 1;
    f.bmatrix();
    const int col = nd + 2;
    for (int j = 1; j <= f.BMATX.extent(2); ++j)
      for (int i = 1; i <= f.A.C.NTENS; ++i) {
        const double before = all[(j - 1) * f.A.C.NTENS + (i - 1)];
        EXPECT_EQ(f.BMATX(i, j), j == col ? 0.0 : before) << i << "," << j;
      }
    double filled = 0;
    for (int i = 1; i <= f.A.C.NTENS; ++i)
      filled += std::fabs(f.BMATX(i, col - 1)) + std::fabs(f.BMATX(i, col + 1));
    EXPECT_GT(filled, 0.0);
    // Node 3 listed with a negative number has its normal columns.
    double node3 = 0;
    for (int i = 1; i <= f.A.C.NTENS; ++i) node3 += std::fabs(f.BMATX(i, 2 * nd + 1));
    EXPECT_GT(node3, 0.0);
  }
}

TEST(BMatrix, PlaneEntryLeavesNothingOfThePreviousPoint) {
  BFixture f(false, 5, 0, kRing);
  f.point(0.3, 0.3);
  f.BMATX.fill(8.0);
  f.A.C.NTYPE = 4;
  f.bmatrix();
  for (int j = 1; j <= 18; ++j) EXPECT_EQ(f.BMATX(4, j), 0.0);
  for (int j = 9; j <= 18; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.BMATX(i, j), 0.0);
  f.A.C.NNODE = 0;
  f.BMATX.fill(8.0);
  f.bmatrix();
  for (double v : f.BMATX.storage()) EXPECT_EQ(v, 0.0);
}

TEST(BMatrix, ScalarFieldGradientAppliesTheFlagAlways) {
  BFixture f(false, 30, 0, kQuad);
  f.node_records(1);
  f.point(0.2, -0.1);
  f.BMATX.fill(5.0);
  f.IFLIB(3) = 1;  // node 3, its only degree of freedom
  BMATT(f.A, f.BMATX, f.IFLIB);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(f.BMATX(1, k), k == 3 ? 0.0 : f.CARTD(1, k));
    EXPECT_EQ(f.BMATX(2, k), k == 3 ? 0.0 : f.CARTD(2, k));
    EXPECT_EQ(f.BMATX(3, k), 0.0);
  }
  for (int j = 5; j <= 18; ++j) EXPECT_EQ(f.BMATX(1, j), 0.0);
}

TEST(BMatrix, SolidEntryDispatchesByStrainAndType) {
  BFixture f(true, 7, 0, kHex);
  f.point(0.1, 0.1, 0.1);
  f.bmatrix();  // small strain: any other type takes the solid matrix
  EXPECT_EQ(f.BMATX(1, 1), f.CARTD(1, 1));
  EXPECT_EQ(f.BMATX(6, 3 * 7 + 3), f.CARTD(2, 8));
  f.A.C.LARGE = 1;
  EXPECT_THROW(f.bmatrix(), RunStop);
  EXPECT_NE(f.listing().find(" -->       >>>>EVALUATION IN BMATSOL_V3D  NOT IMPLEMENTED   "
                             "\t\t\t   FOR THIS\n"
                             "               0.7000E+01     0.0000E+00\n"),
            std::string::npos);
}

// The 3D entry clears the rows 1..NTENS of columns 1..MDOFN * MNODE of
// the previous point's values and nothing beyond them, whether the array
// has just NTENS rows (its columns lie together) or one more.
TEST(BMatrix, SolidEntryClearsItsBlockOnly) {
  for (int rows : {6, 7}) {
    BFixture f(true, 6, 0, kHex);
    f.BMATX.allocate(rows, 25);
    f.BMATX.fill(8.0);
    f.point(0.1, -0.2, 0.3);
    f.bmatrix();
    for (int j = 1; j <= 24; ++j) {
      const int d = (j - 1) % 3 + 1, k = (j - 1) / 3 + 1;
      // Column j of node k, direction d: rows (1, 3, 5), (2, 3, 6), (4, 5, 6).
      const int on[3][3] = {{1, 3, 5}, {2, 3, 6}, {4, 5, 6}};
      for (int i = 1; i <= 6; ++i) {
        const bool filled = i == on[d - 1][0] || i == on[d - 1][1] || i == on[d - 1][2];
        if (!filled) {
          EXPECT_EQ(f.BMATX(i, j), 0.0) << rows << " " << i << " " << j;
        }
      }
      EXPECT_EQ(f.BMATX(on[d - 1][0], j), f.CARTD(d, k)) << rows << " " << j;
      if (rows == 7) {
        EXPECT_EQ(f.BMATX(7, j), 8.0) << j;
      }
    }
    for (int i = 1; i <= rows; ++i) EXPECT_EQ(f.BMATX(i, 25), 8.0) << rows << " " << i;
  }
}

// A plane type asked of the 3D entry fills the plane layout in the same rows
// and columns of the 3D array.
TEST(BMatrix, SolidEntryWithAPlaneType) {
  BFixture f(true, 4, 0, kHex);
  f.point(0.1, 0.1, 0.1);
  f.node_records(2);
  f.bmatrix();
  EXPECT_EQ(f.BMATX(1, 1), f.CARTD(1, 1));
  EXPECT_EQ(f.BMATX(3, 1), f.CARTD(2, 1));
  EXPECT_EQ(f.BMATX(2, 2), f.CARTD(2, 1));
  EXPECT_EQ(f.BMATX(1, 3), f.CARTD(1, 2));
  for (int j = 1; j <= 24; ++j) EXPECT_EQ(f.BMATX(5, j), 0.0);
}

}  // namespace
}  // namespace tavro
