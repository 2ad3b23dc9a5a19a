#include "setup/node_records.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "setup_fixture.h"
#include "stop_of.h"
#include "solvers/solve_request.h"

namespace tavro {
namespace {

void store_card(Analysis& A, Family f, int e, std::initializer_list<int> nodes, int ntype) {
  A.E.LNODS.fill(0);
  int k = 0;
  for (int n : nodes) A.E.LNODS(++k) = n;
  A.E.VAREL(2) = ntype;
  A.E.VAREL(3) = k;
  A.E.VAREL(4) = 1;
  A.E.VAREL(5) = 1;
  A.E.MATNO(1) = 1;
  BASE5I(A, f, e);
}

TEST(NodeRecords, StoreAndLoadMoveOnlyTheirRecord) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 3, 1);
  A.DB.VBAS6(1, 1) = 9, A.DB.VBAS6(2, 1) = 8;
  A.DB.VBAS6(1, 3) = 7, A.DB.VBAS6(2, 3) = 6;
  A.C.NGLIB = 2;
  A.C.IPOSN = 5;
  BASE6I_V2D(A, 2);
  EXPECT_EQ(A.DB.VB6(1), 2);
  EXPECT_EQ(A.DB.VB6(2), 5);
  EXPECT_EQ(A.DB.VBAS6(1, 1), 9);
  EXPECT_EQ(A.DB.VBAS6(2, 3), 6);
  A.C.NGLIB = A.C.IPOSN = 0;
  const auto store = A.DB.VBAS6.storage();
  BASE6O_SH(A, -2);  // the sign of the last-element mark is ignored
  EXPECT_EQ(A.C.NGLIB, 2);
  EXPECT_EQ(A.C.IPOSN, 5);
  EXPECT_EQ(A.DB.VBAS6.storage(), store);
  BASE6O_V3D(A, 3);
  EXPECT_EQ(A.DB.VB6(1), 7);
  EXPECT_THROW(BASE6O_V2D(A, 4), RunStop);
}

// The first and last records load their counts, either sign; a node
// outside the records (0, or past the last) stops with the records' own
// subscript fault rather than a read beside them.
TEST(NodeRecords, LoadAtAndPastTheEnds) {
  const struct {
    int node, nglib, iposn;
    const char* fault;
  } cases[] = {{1, 3, 3, ""},
               {-1, 3, 3, ""},
               {3, 2, 7, ""},
               {-3, 2, 7, ""},
               {0, 0, 0, "SUBSCRIPT OUT OF RANGE: VBAS6(1,0) BOUNDS (1:2,1:3)"},
               {4, 0, 0, "SUBSCRIPT OUT OF RANGE: VBAS6(1,4) BOUNDS (1:2,1:3)"},
               {-4, 0, 0, "SUBSCRIPT OUT OF RANGE: VBAS6(1,4) BOUNDS (1:2,1:3)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    Analysis A;
    test::lay_out(A, test::kMEC3D, 3, 1);
    A.DB.VBAS6(1, 1) = 3, A.DB.VBAS6(2, 1) = 3;  // NGLIB, IPOSN
    A.DB.VBAS6(1, 2) = 2, A.DB.VBAS6(2, 2) = 5;
    A.DB.VBAS6(1, 3) = 2, A.DB.VBAS6(2, 3) = 7;
    if (*c.fault) {
      EXPECT_EQ(test::stop_of([&] { BASE6O(A, c.node); }).message, c.fault);
      continue;
    }
    BASE6O(A, c.node);
    EXPECT_EQ(A.C.NGLIB, c.nglib);
    EXPECT_EQ(A.C.IPOSN, c.iposn);
    EXPECT_EQ(A.DB.VB6(1), c.nglib);
    EXPECT_EQ(A.DB.VB6(2), c.iposn);
  }
}

// A frame element (3 dofs) and a plane element (2 dofs) share node 2; node
// 4 belongs to no element.
TEST(NodeRecords, FreedomsOfANode) {
  Analysis A;
  test::lay_out(A, test::kVIGAS2D, 5, 2);
  store_card(A, Family::Solid2D, 1, {1, 2}, 1);
  store_card(A, Family::Solid2D, 2, {2, -3, 5}, 3);
  const int want[] = {3, 3, 2, 0, 2};
  for (int n = 1; n <= 5; ++n) {
    NGLIB1_V2D(A, n);
    EXPECT_EQ(A.C.NGLIB, want[n - 1]) << n;
    EXPECT_EQ(A.C.IELEM, 3);
  }
  // Under the uniform-type switch every node takes element 1's count.
  A.C.IUNIF = 1;
  A.C.IELEM = 7;
  NGLIB1_V2D(A, 4);
  EXPECT_EQ(A.C.NGLIB, 3);
  EXPECT_EQ(A.C.IELEM, 7);
}

TEST(NodeRecords, ModelInputRecordsMatchTheNodeByNodeCount) {
  Analysis A;
  test::lay_out(A, test::kVIGAS2D, 5, 2);
  store_card(A, Family::Solid2D, 1, {1, 2}, 1);
  store_card(A, Family::Solid2D, 2, {2, -3, 5}, 3);
  store_node_records(A, BASE5O_V2D, BASE6I_V2D);
  const int nglib[] = {3, 3, 2, 0, 2};
  const int iposn[] = {3, 6, 8, 8, 10};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(A.DB.VBAS6(1, n), nglib[n - 1]) << n;
    EXPECT_EQ(A.DB.VBAS6(2, n), iposn[n - 1]) << n;
  }
  EXPECT_EQ(A.C.NTOTV, 10);
  EXPECT_EQ(A.C.IELEM, 3);
  EXPECT_EQ(A.C.NTYPE, 3);  // the last element stays current
}

// Renumbering old (1..4) -> new (4, 3, 1, 2): record m afterwards carries
// the freedoms of the node now numbered m, with positions in the new order.
TEST(NodeRecords, RewriteCarriesTheNewNodesOwnCount) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kMEC3D}) {
    SCOPED_TRACE(t.word);
    Analysis A;
    test::lay_out(A, t, 4, 1);
    const int dofs[] = {3, 0, 2, 1};  // by old number
    int pos = 0;
    for (int n = 1; n <= 4; ++n) {
      A.C.NGLIB = dofs[n - 1];
      A.C.IPOSN = pos += dofs[n - 1];
      BASE6I(A, n);
    }
    const int lpntn[] = {4, 3, 1, 2};
    for (int n = 1; n <= 4; ++n) A.M.LPNTN(n) = lpntn[n - 1], A.M.LPNINV(lpntn[n - 1]) = n;
    const bool had_table = A.M.NGLIBER.allocated();
    rewrite_node_records(A, BASE6O_V2D, BASE6I_V2D);
    // New 1 = old 3 (2 dofs), new 2 = old 4 (1), new 3 = old 2 (0), new 4 = old 1 (3).
    const int nglib[] = {2, 1, 0, 3};
    const int iposn[] = {2, 3, 3, 6};
    for (int m = 1; m <= 4; ++m) {
      EXPECT_EQ(A.DB.VBAS6(1, m), nglib[m - 1]) << m;
      EXPECT_EQ(A.DB.VBAS6(2, m), iposn[m - 1]) << m;
    }
    EXPECT_EQ(A.M.NGLIBER.allocated(), had_table);  // 3D creates and releases its own
  }
}

TEST(NodeRecords, RewriteUnderTheIdentityChangesNothing) {
  Analysis A;
  test::lay_out(A, test::kSHELL, 1, 1);
  A.C.NGLIB = 6;
  A.C.IPOSN = 6;
  BASE6I_SH(A, 1);
  rewrite_node_records(A, BASE6O_SH, BASE6I_SH);
  EXPECT_EQ(A.DB.VBAS6(1, 1), 6);
  EXPECT_EQ(A.DB.VBAS6(2, 1), 6);
}

// The element freedoms read past the node loader give what the node-by-node
// loads give, and leave behind what the last load leaves: VB6, NGLIB and
// IPOSN of the element's last node. Nodes 1..4 carry 3, 2, 0 and 2 freedoms
// ending at positions 3, 5, 5 and 7; the element holds nodes 4, -1, 2
// (the mark of the last element on node 1), so with NDOFN = 2 its freedoms
// are 6 7 | 1 2 | 4 5 (IPOSN - NGLIB + k).
TEST(NodeRecords, ElementFreedomsMatchTheNodeByNodeLoads) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 4, 1);
  const int nglib[] = {3, 2, 0, 2}, iposn[] = {3, 5, 5, 7};
  for (int n = 1; n <= 4; ++n) {
    A.C.NGLIB = nglib[n - 1];
    A.C.IPOSN = iposn[n - 1];
    BASE6I(A, n);
  }
  A.C.NNODE = 3;
  A.C.NDOFN = 2;
  A.E.LNODS(1) = 4, A.E.LNODS(2) = -1, A.E.LNODS(3) = 2;

  ElementRoutines direct;
  direct.load_node = BASE6O_V2D;
  ElementRoutines whole;  // not a plain loader: every node is loaded
  whole.load_node = [](Analysis& B, int n) { BASE6O(B, n); };
  ASSERT_TRUE(NodeCounts(A, BASE6O_V2D).direct());
  ASSERT_FALSE(NodeCounts(A, nullptr).direct());

  const std::vector<int> want{6, 7, 1, 2, 4, 5};
  for (const ElementRoutines* R : {&direct, &whole}) {
    A.C.NGLIB = A.C.IPOSN = -9;
    A.DB.VB6.fill(-9.0);
    const ElementDofs dof(A, *R);
    EXPECT_EQ(std::vector<int>(dof.all().begin(), dof.all().end()), want);
    EXPECT_EQ(A.C.NGLIB, 2);
    EXPECT_EQ(A.C.IPOSN, 5);
    EXPECT_EQ(A.DB.VB6(1), 2.0);
    EXPECT_EQ(A.DB.VB6(2), 5.0);
  }

  // A node outside the records stops the run on either road, first node or last.
  for (int at : {1, 3}) {
    A.E.LNODS(at) = 5;
    EXPECT_THROW(ElementDofs(A, direct), RunStop) << at;
    EXPECT_THROW(ElementDofs(A, whole), RunStop) << at;
    A.E.LNODS(at) = at == 1 ? 4 : 2;
  }
}

}  // namespace
}  // namespace tavro
