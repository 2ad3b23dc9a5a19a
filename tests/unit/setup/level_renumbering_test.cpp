#include "setup/level_renumbering.h"

#include <gtest/gtest.h>

#include <vector>

#include "renumber_fixture.h"
#include "setup/renumbering.h"

namespace tavro {
namespace {

using test::chain;
using test::Mesh;

TEST(LevelRenumbering, ChainInChainOrder) {
  Mesh m(test::kMEC2D, 5, chain({1, 3, 5, 4, 2}), 2);
  m.A.C.IRENUM = 2;
  RENUMN_V2D(m.A);
  EXPECT_EQ(m.lpntn(), (std::vector<int>{1, 5, 2, 4, 3}));
  EXPECT_EQ(m.lpninv(), (std::vector<int>{1, 3, 5, 4, 2}));
  EXPECT_EQ(m.listing(), "");  // option 2 writes no listing
}

// Node 1 in the middle of a chain: its level structure has depth 3 and
// last level (2, 5); candidate 2 (depth 5) becomes the start node, 5 ties
// with it and does not; the numbering follows the chain from node 2.
TEST(LevelRenumbering, StartNodeAtAnEndOfTheMesh) {
  Mesh m(test::kMEC2D, 5, {{2, 3}, {3, 1}, {1, 4}, {4, 5}}, 2);
  m.A.M.IWORK.fill(0);
  const int L = RENUM1_V2D(m.A);
  EXPECT_EQ(L, 5 + 1 + 2 * 8);  // eight (node, neighbour) pairs
  const LevelStructure s = RENUM4_V2D(m.A, L, L, 1);
  EXPECT_EQ(s.depth, 3);
  EXPECT_EQ(s.width, 2);
  EXPECT_EQ(s.last, 2);
  EXPECT_EQ(m.A.M.IWORK(L + 1), 2);
  EXPECT_EQ(m.A.M.IWORK(L + 2), 5);
  const LevelStructure from2 = RENUM4_V2D(m.A, L, L, 2);
  EXPECT_EQ(from2.depth, 5);
  EXPECT_EQ(from2.width, 1);
  EXPECT_EQ(RENUM2_V2D(m.A, L, 1), 2);

  m.A.C.IRENUM = 2;
  RENUMN_V2D(m.A);
  EXPECT_EQ(m.lpntn(), (std::vector<int>{3, 1, 2, 4, 5}));
  EXPECT_EQ(m.lpninv(), (std::vector<int>{2, 3, 1, 4, 5}));
}

// A star 1-{2,3,4} with 2 and 3 each extended by one node: from node 1 the
// last level is (5, 6); both candidates beat it with the same depth and
// width, and the first met wins.
TEST(LevelRenumbering, FirstOfEqualCandidatesWins) {
  Mesh m(test::kMEC2D, 6, {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 6}}, 2);
  m.A.M.IWORK.fill(0);
  const int L = RENUM1_V2D(m.A);
  const LevelStructure s = RENUM4_V2D(m.A, L, L, 1);
  EXPECT_EQ(s.depth, 3);
  EXPECT_EQ(m.A.M.IWORK(L + 1), 5);
  EXPECT_EQ(m.A.M.IWORK(L + 2), 6);
  EXPECT_EQ(RENUM4_V2D(m.A, L, L, 5).depth, RENUM4_V2D(m.A, L, L, 6).depth);
  EXPECT_EQ(RENUM2_V2D(m.A, L, 1), 5);
}

TEST(LevelRenumbering, SingleNode) {
  Mesh m(test::kMEC2D, 1, {{1}}, 2);
  m.A.M.IWORK.fill(0);
  const int L = RENUM1_V2D(m.A);
  const LevelStructure s = RENUM4_V2D(m.A, L, L, 1);
  EXPECT_EQ(s.depth, 1);
  EXPECT_EQ(s.width, 1);
  m.A.C.IRENUM = 2;
  RENUMN_V2D(m.A);
  EXPECT_EQ(m.lpntn(), std::vector<int>{1});
}

// The front rule: from the start node the node that lets the front grow
// least is numbered first. A fan 1-3, 1-2, 2-3, 3-4, 3-5 from start 1:
// the front is (3, 2); numbering 3 would add 4 and 5, numbering 2 adds
// nothing (J = -1), so 2 comes first although 3 leads the front.
TEST(LevelRenumbering, FrontGrowsLeast) {
  Mesh m(test::kMEC2D, 5, {{1, 3}, {1, 2}, {2, 3}, {3, 4}, {3, 5}}, 2);
  m.A.M.IWORK.fill(0);
  const int L = RENUM1_V2D(m.A);
  m.A.M.LPNTN.fill(0);
  EXPECT_EQ(RENUM3_V2D(m.A, L, 1, 1), 6);
  EXPECT_EQ(m.lpntn(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Eight-node elements: the adjacency lists need more words than MWORK
// grants (112 for one element against 56); the work array is enlarged and
// the numbering completes.
TEST(LevelRenumbering, EightNodeElementsFit) {
  test::Elements quads = test::block(2, 1, [](int i, int j) { return 1 + i * 2 + j; });
  // Midside nodes 7..13 make them 8-node quadrilaterals.
  quads[0].insert(quads[0].end(), {7, 8, 9, 10});
  quads[1].insert(quads[1].end(), {11, 12, 13, 8});
  Mesh m(test::kMEC2D, 13, quads, 4);
  const int mwork = m.A.L.MWORK;
  m.A.C.IRENUM = 2;
  RENUMN_V2D(m.A);
  EXPECT_GT(m.A.L.MWORK, mwork);
  std::vector<int> seen(14, 0);
  for (int n : m.lpntn()) ++seen.at(n);
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(seen[n], 1) << n;
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(m.A.M.LPNINV(m.A.M.LPNTN(n)), n);
}

}  // namespace
}  // namespace tavro
