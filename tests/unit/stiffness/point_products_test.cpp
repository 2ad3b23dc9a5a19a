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

}  // namespace
}  // namespace tavro
