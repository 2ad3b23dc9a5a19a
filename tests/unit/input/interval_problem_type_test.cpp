#include "input/interval/problem_type.h"

#include <gtest/gtest.h>

#include "interval_fixture.h"

namespace tavro {
namespace {

using namespace test;

int record_type(Analysis& A, int e) {
  BASE5O(A, Family::Solid2D, e);
  return A.C.NTYPE;
}

TEST(ProblemType, SwitchesToTheFieldTypeAndBack) {
  IntervalRun r("", Family::Solid2D);
  // A frame element (3 freedoms per node) and a plane quadrilateral (2)
  // sharing node 2; node 6 belongs to no element.
  build_mesh(r.A, test::kSolid2D, 6, {Elem{1, {1, 2}}, Elem{4, {2, 3, 4, 5}}});
  Control& C = r.A.C;
  EXPECT_EQ(C.NTOTV, 3 + 3 + 2 + 2 + 2);

  C.IFIELD = 1;
  PROBLEM_V2D(r.A);
  EXPECT_EQ(r.A.H.IPRTYP(1), 1.0);
  EXPECT_EQ(r.A.H.IPRTYP(2), 4.0);
  EXPECT_EQ(record_type(r.A, 1), 6);
  EXPECT_EQ(record_type(r.A, 2), 6);
  EXPECT_EQ(C.IELEM, 3);
  // Type 6 has no entry of its own in the 2D table: every element keeps the
  // freedoms of the element loaded before, here the quadrilateral (2).
  EXPECT_EQ(C.NTOTV, 5 * 2);

  C.IFIELD = 2;
  PROBLEM_V2D(r.A);
  EXPECT_EQ(record_type(r.A, 1), 1);
  EXPECT_EQ(record_type(r.A, 2), 4);
  EXPECT_EQ(C.NTOTV, 12);
  const int nglib[] = {3, 3, 2, 2, 2, 0};
  int iposn = 0;
  for (int n = 1; n <= 6; ++n) {
    BASE6O(r.A, n);
    iposn += nglib[n - 1];
    EXPECT_EQ(C.NGLIB, nglib[n - 1]) << n;
    EXPECT_EQ(C.IPOSN, iposn) << n;
  }
}

TEST(ProblemType, UniformTypeGivesEveryNodeTheFirstElementsCount) {
  IntervalRun r("", Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 5, {Elem{4, {1, 2, 3, 4}}});
  r.A.C.IUNIF = 1;
  r.A.C.IFIELD = 2;
  PROBLEM_V2D(r.A);
  EXPECT_EQ(r.A.C.NTOTV, 10);  // node 5 too
}

TEST(ProblemType, NoElementsOnlyRenumbersTheNodes) {
  IntervalRun r("", Family::Shell);
  build_mesh(r.A, test::kShell, 3, {});
  r.A.C.IFIELD = 1;
  r.A.C.NTOTV = 99;
  PROBLEM_SH(r.A);
  EXPECT_EQ(r.A.C.NTOTV, 0);
  EXPECT_EQ(r.A.C.IELEM, 1);
}

}  // namespace
}  // namespace tavro
