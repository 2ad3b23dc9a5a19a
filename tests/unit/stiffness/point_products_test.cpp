#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "stiffness/point_matrices.h"

namespace tavro {
namespace {

// One point's B^T D B dV, term by term as the definition reads: DB(k, c)
// summed from zero over l in order, then each entry of M takes the products
// (DV B(k, r)) DB(k, c) for k in order on top of what it held.
std::vector<double> reference(const std::vector<double>& M0, int ld, const std::vector<double>& B,
                              const std::vector<double>& D, double dv, int nevab) {
  std::vector<double> DB(6 * nevab);
  for (int c = 0; c < nevab; ++c)
    for (int k = 0; k < 6; ++k) {
      double s = 0.0;
      for (int l = 0; l < 6; ++l) s = s + D[k + 6 * l] * B[l + 6 * c];
      DB[k + 6 * c] = s;
    }
  std::vector<double> M = M0;
  for (int c = 0; c < nevab; ++c)
    for (int r = 0; r < nevab; ++r) {
      double s = M[r + ld * c];
      for (int k = 0; k < 6; ++k) s = s + (dv * B[k + 6 * r]) * DB[k + 6 * c];
      M[r + ld * c] = s;
    }
  return M;
}

// The control of a small-strain solid element of nnode nodes (the
// structured sum applies) and its block ESTIF (kmax square) filled with v.
void small_strain_solid(Analysis& A, int nnode, int kmax, double v) {
  Control& C = A.C;
  C.NTYPE = 6, C.NTENS = 6, C.NSTRE = 6, C.MDOFN = 3, C.MNODE = 32, C.NNODE = nnode;
  C.NEVAB = 3 * nnode, C.LARGE = 0;
  ASSERT_TRUE(SolidStiffnessSum::applies(C));
  A.E.ESTIF.allocate(kmax, kmax);
  A.E.ESTIF.fill(v);
}

// The stiffness and damping products of the solid give the bits of the
// products summed term by term, for element sizes that fill the blocks of
// the products and sizes that leave remainders, with signed zeros in B;
// entries beyond NEVAB are left alone.
TEST(PointProducts, SolidProductsKeepTheOrderOfEveryTerm) {
  constexpr int kMax = 60;
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  for (int nevab : {3, 9, 12, 15, 18, 24, 30, 60}) {
    SCOPED_TRACE(nevab);
    Analysis A;
    Control& C = A.C;
    C.NTYPE = 6, C.NTENS = 6, C.NSTRE = 6, C.MDOFN = 3, C.MNODE = 20, C.NEVAB = nevab;
    C.LARGE = 0;
    A.E.ESTIF.allocate(kMax, kMax);
    A.E.EDAMP.allocate(kMax, kMax);
    std::vector<double> B(6 * kMax, 0.0), D(36), S(6, 0.0);
    for (int c = 0; c < nevab; ++c)
      for (int k = 0; k < 6; ++k) {
        const int kind = (c + 2 * k) % 4;  // half of B zero, as a small-strain B
        B[k + 6 * c] = kind == 0 ? u(gen) : (kind == 1 ? -0.0 : (kind == 2 ? 0.0 : u(gen) * 1e-3));
      }
    for (double& d : D) d = u(gen);
    for (double& v : A.E.ESTIF.storage()) v = u(gen);
    for (double& v : A.E.EDAMP.storage()) v = u(gen);
    const std::vector<double> K0 = A.E.ESTIF.storage(), C0 = A.E.EDAMP.storage();
    const double dv = 0.37;
    const CMat Bm(B.data(), 6, 3 * 20, "BMATX"), Dm(D.data(), 6, 6, "AUX1");
    KMATRI_V3D(A, Bm, dv, Dm, CVec(S.data(), 6, "STRSG"));
    DMATRI_V3D(A, Bm, dv, Dm);
    const std::vector<double> K = reference(K0, kMax, B, D, dv, nevab);
    const std::vector<double> Cv = reference(C0, kMax, B, D, dv, nevab);
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (std::size_t i = 0; i < K.size(); ++i) {
      ASSERT_EQ(bits(A.E.ESTIF.storage()[i]), bits(K[i])) << "ESTIF entry " << i;
      ASSERT_EQ(bits(A.E.EDAMP.storage()[i]), bits(Cv[i])) << "EDAMP entry " << i;
    }
  }
}

// The small-strain solid sum over several points gives the bits of
// KMATRI_V3D point after point, for B matrices as BMAT3D writes them (three
// entries per column, released columns left zero, signed zeros among the
// derivatives) and a tangent that is not symmetric; for the eight-node brick
// (its own unrolled path, in the processor's widest lanes and in pairs), an
// odd and a larger node count.
TEST(PointProducts, SmallStrainSolidSumKeepsTheBitsOfTheGeneralProduct) {
  constexpr int kMax = 96;
  constexpr int rows[3][3] = {{0, 2, 4}, {1, 2, 5}, {3, 4, 5}};
  using Lanes = SolidStiffnessSum::Lanes;
  struct Case {
    int nnode;
    Lanes lanes;
  };
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const Case& c : {Case{8, Lanes::Widest}, Case{8, Lanes::Pairs}, Case{5, Lanes::Widest},
                        Case{20, Lanes::Widest}}) {
    const int nnode = c.nnode;
    SCOPED_TRACE(nnode);
    SCOPED_TRACE(c.lanes == Lanes::Pairs ? "pairs" : "widest");
    std::mt19937_64 gen(11 + nnode);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    Analysis A;
    small_strain_solid(A, nnode, kMax, 0.0);
    std::vector<double> K(static_cast<std::size_t>(kMax) * kMax, 0.0);  // the general product's
    SolidStiffnessSum sum(A);
    for (int point = 0; point < 4; ++point) {
      std::vector<double> B(6 * kMax, 0.0), D(36), S(6, 0.0);
      for (int a = 0; a < nnode; ++a) {
        const double cart[3] = {u(gen), a % 3 == 1 ? -0.0 : u(gen), u(gen) * 1e-3};
        // the derivatives by x, y, z in the entries of each direction's column
        const int order[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
        for (int d = 0; d < 3; ++d) {
          if ((a + d + point) % 7 == 3) continue;  // a released freedom
          for (int k = 0; k < 3; ++k) B[rows[d][k] + 6 * (3 * a + d)] = cart[order[d][k]];
        }
      }
      for (double& v : D) v = u(gen);
      const double dv = 0.1 + 0.2 * point;
      const CMat Bm(B.data(), 6, kMax, "BMATX"), Dm(D.data(), 6, 6, "AUX1");
      sum.add(Bm, Dm, dv, c.lanes);
      K = reference(K, kMax, B, D, dv, 3 * nnode);
    }
    sum.finish();
    for (std::size_t i = 0; i < K.size(); ++i) ASSERT_EQ(bits(A.E.ESTIF.storage()[i]), bits(K[i])) << i;
  }
}

// Read from the Cartesian derivatives themselves (no released freedom), a
// point gives the bits of the general product of the B those derivatives
// fill; a signed zero among them keeps its sign through the terms. Bricks
// in both lane widths, a tetrahedron and a 20-node element; the
// derivatives held with a leading extent larger than 3.
TEST(PointProducts, SolidSumFromCartesianDerivativesKeepsTheBitsOfTheGeneralProduct) {
  constexpr int kMax = 96, kLd = 4;
  constexpr int rows[3][3] = {{0, 2, 4}, {1, 2, 5}, {3, 4, 5}};
  constexpr int order[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
  using Lanes = SolidStiffnessSum::Lanes;
  struct Case {
    int nnode;
    Lanes lanes;
  };
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const Case& c : {Case{8, Lanes::Widest}, Case{8, Lanes::Pairs}, Case{4, Lanes::Widest},
                        Case{20, Lanes::Pairs}}) {
    const int nnode = c.nnode;
    SCOPED_TRACE(nnode);
    SCOPED_TRACE(c.lanes == Lanes::Pairs ? "pairs" : "widest");
    std::mt19937_64 gen(29 + nnode);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    Analysis A;
    small_strain_solid(A, nnode, kMax, -5.0);  // the sum replaces what the block held
    std::vector<double> K(static_cast<std::size_t>(kMax) * kMax, 0.0);
    SolidStiffnessSum sum(A);
    for (int point = 0; point < 3; ++point) {
      std::vector<double> B(6 * kMax, 0.0), D(36), cart(static_cast<std::size_t>(kLd) * nnode, 9.0);
      for (int a = 0; a < nnode; ++a) {
        double* ck = &cart[static_cast<std::size_t>(kLd) * a];
        ck[0] = u(gen), ck[1] = a % 3 == 1 ? -0.0 : u(gen), ck[2] = u(gen) * 1e-3;
        for (int d = 0; d < 3; ++d)
          for (int k = 0; k < 3; ++k) B[rows[d][k] + 6 * (3 * a + d)] = ck[order[d][k]];
      }
      for (double& v : D) v = u(gen);
      const double dv = 0.3 + 0.1 * point;
      sum.add_cartesian(CMat(cart.data(), kLd, nnode, "CARTD"), CMat(D.data(), 6, 6, "AUX1"), dv, c.lanes);
      K = reference(K, kMax, B, D, dv, 3 * nnode);
    }
    sum.finish();
    for (int j = 0; j < 3 * nnode; ++j)
      for (int i = 0; i < 3 * nnode; ++i)
        ASSERT_EQ(bits(A.E.ESTIF(i + 1, j + 1)), bits(K[static_cast<std::size_t>(i + kMax * j)])) << i << " " << j;
  }
}

// The structure holds for the small-strain solid of three freedoms per node
// only: a finite strain, another type or another freedom count takes the
// general product.
TEST(PointProducts, SmallStrainSolidSumAppliesToItsStructureOnly) {
  struct Case {
    int ntype, large, nnode, nevab, nstre;
    bool applies;
  };
  for (const Case& c : {Case{6, 0, 8, 24, 6, true}, Case{6, 0, 27, 81, 6, true},
                        Case{6, 1, 8, 24, 6, false}, Case{4, 0, 8, 24, 6, false},
                        Case{6, 0, 8, 32, 6, false}, Case{6, 0, 8, 24, 4, false},
                        Case{6, 0, 33, 99, 6, false}}) {
    Control C;
    C.NTYPE = c.ntype, C.LARGE = c.large, C.NNODE = c.nnode, C.NEVAB = c.nevab;
    C.NSTRE = c.nstre, C.NTENS = 6;
    EXPECT_EQ(SolidStiffnessSum::applies(C), c.applies) << c.ntype << " " << c.large << " " << c.nnode;
  }
}

}  // namespace
}  // namespace tavro
