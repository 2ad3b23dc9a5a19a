// Equation numbering over the fixity of a load interval.
#include <gtest/gtest.h>

#include "mini_mesh.h"
#include "solution/equation_numbering.h"

namespace tavro {
namespace {

using test::MiniMesh;

std::vector<int> iperm(const Analysis& A) {
  std::vector<int> v;
  for (int d = 1; d <= A.C.NTOTV; ++d) v.push_back(A.G.IPERM(d));
  return v;
}

TEST(EquationNumbering, FreeDegreesOfFreedomInIndexOrder) {
  MiniMesh m(Family::Solid3D, {1, 1, 1, 1, 1}, {test::element({1, 2, 3, 4, 5})});
  m.fix({1, 0, 0, 1, 0});
  PERMUT(m.A);
  EXPECT_EQ(iperm(m.A), (std::vector<int>{0, 1, 2, 0, 3}));
  EXPECT_EQ(m.A.C.NEQ, 3);

  // Next interval: degree 2 restrained (a zero prescribed value restrains
  // like any other code), degree 4 freed; nothing of the old numbers stays.
  m.fix({1, 7, 0, 0, 0});
  PERMUTV3D(m.A);
  EXPECT_EQ(iperm(m.A), (std::vector<int>{0, 0, 1, 2, 3}));
  EXPECT_EQ(m.A.C.NEQ, 3);
}

TEST(EquationNumbering, AllRestrainedAllFreeAndEmpty) {
  MiniMesh m(Family::Solid2D, {2, 2}, {test::element({1, 2}, 2)});
  m.fix({1, 1, 1, 1});
  PERMUT_V2D(m.A);
  EXPECT_EQ(iperm(m.A), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(m.A.C.NEQ, 0);
  m.fix({0, 0, 0, 0});
  PERMUT_SH(m.A);
  EXPECT_EQ(iperm(m.A), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m.A.C.NEQ, 4);

  m.A.C.NTOTV = 0;
  m.A.C.NEQ = 9;
  PERMUT_B3D(m.A);
  EXPECT_EQ(m.A.C.NEQ, 0);
  EXPECT_EQ(m.A.G.IPERM(1), 1);  // nothing written beyond NTOTV
}

}  // namespace
}  // namespace tavro
