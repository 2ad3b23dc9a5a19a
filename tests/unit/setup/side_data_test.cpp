#include "setup/side_data.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(SideCounts, TableOfElementShapes) {
  struct Case {
    int ntype, nnode, ngaul;
    bool beam;
    int nnods, ngaus, nnodb;
  };
  const int keep = -7;  // the caller's NNODS, left unchanged
  const Case cases[] = {
      {1, 2, 3, false, 2, 3, 2},      // bar of 2 nodes: the side is the bar
      {2, 3, 2, false, 3, 2, 3},      // frame of 3 nodes
      {1, 4, 2, false, keep, 2, 4},   // other line element
      {3, 3, 1, false, 2, 2, 3},      // triangle: 2 points whatever its rule
      {4, 4, 3, false, 2, 3, 4},      // quadrilateral
      {5, 6, 3, false, 3, 2, 6},      // quadratic triangle
      {3, 8, 3, false, 3, 3, 8},      // 8-node quadrilateral
      {4, 9, 3, false, 3, 3, 8},      // 9-node: centre node not on the boundary
      {3, 5, 2, false, keep, 2, 5},   // other node count
      {6, 4, 2, true, 3, 2, 4},       // beam family: type 6, 3 nodes per side
      {6, 4, 2, false, 2, 2, 4},      // the same type elsewhere: a quadrilateral
      {1, 2, 2, true, 2, 2, 2},       // beam family otherwise as the table
  };
  for (const Case& c : cases) {
    int nnods = keep, ngaus = -1, nnodb = -1;
    side_counts(c.ntype, c.nnode, c.ngaul, c.beam, nnods, ngaus, nnodb);
    EXPECT_EQ(nnods, c.nnods) << c.ntype << " " << c.nnode;
    EXPECT_EQ(ngaus, c.ngaus) << c.ntype << " " << c.nnode;
    EXPECT_EQ(nnodb, c.nnodb) << c.ntype << " " << c.nnode;
  }
}

}  // namespace
}  // namespace tavro

#include "../material/elastic_model_fixture.h"

namespace tavro::test {
namespace {

// The side data of stored elements: the routine loads the element first,
// so the element's variables are current afterwards.
class SideData : public ElasticTest {
 protected:
  SideData() {
    lay_out_model(A, {Family::Solid2D, 9, 3, 4, 12, 2, 1, 1, 1});
    put_consecutive_element(A, 1, 1, 3, 6, 3);      // quadratic triangle, plane stress
    put_consecutive_element(A, 2, 1, 4, 9, 3, 4);   // 9-node quadrilateral, plane strain
  }
};

TEST_F(SideData, LoadsTheElementAndSetsItsSideCounts) {
  int nnods = 0, ngaus = 0;
  NODEG1_V2D(A, 2, nnods, ngaus);
  EXPECT_EQ(A.C.NTYPE, 4);
  EXPECT_EQ(A.C.NNODE, 9);
  EXPECT_EQ(nnods, 3);
  EXPECT_EQ(ngaus, A.C.NGAUL);
  EXPECT_EQ(A.C.NNODB, 8);
  NODEG1_V2D(A, 1, nnods, ngaus);
  EXPECT_EQ(A.C.NNODE, 6);
  EXPECT_EQ(nnods, 3);
  EXPECT_EQ(ngaus, 2);
  EXPECT_EQ(A.C.NNODB, 6);
  EXPECT_EQ(A.E.LNODS(1), 1);
}

TEST_F(ElasticTest, ShellTriangleSidesIntegrateWithTwoPoints) {
  lay_out_model(A, {Family::Shell, 6, 6, 0, 3, 1, 1, 1, 1});
  put_consecutive_element(A, 1, 1, 7, 3, 3);
  int nnods = 0, ngaus = 0;
  NODEG1_SH(A, 1, nnods, ngaus);
  EXPECT_EQ(A.C.NTYPE, 7);
  EXPECT_EQ(nnods, 2);
  EXPECT_EQ(ngaus, 2);
  EXPECT_EQ(A.C.NNODB, 3);
}

}  // namespace
}  // namespace tavro::test
