#include "setup/renumbering.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "renumber_fixture.h"

namespace tavro {
namespace {

using test::chain;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') out.push_back(text.substr(start, i - start)), start = i + 1;
  return out;
}
using test::Mesh;

std::string table_line(int i, int lpntn, int lpninv) {
  auto i5 = [](int v) {
    std::string s = std::to_string(v);
    return std::string(5 - s.size(), ' ') + s;
  };
  return std::string(5, ' ') + i5(i) + std::string(5, ' ') + i5(lpntn) + std::string(15, ' ') +
         i5(i) + std::string(5, ' ') + i5(lpninv);
}

std::vector<std::string> listing_of(const std::vector<std::vector<int>>& rows) {
  std::vector<std::string> l = {"", "", "          RENUMBERED NODES :", "          ----------------",
                                "       OLD       NEW                 NEW       OLD", ""};
  for (const auto& r : rows) l.push_back(table_line(r[0], r[1], r[3]));
  return l;
}

// The chain 1-3-5-4-2 has band 2; the trial from node 1 numbers it along
// the chain with band 1, and no later trial beats it.
TEST(Renumbering, ScrambledChainIsNumberedAlongIt) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kMEC3D}) {
    SCOPED_TRACE(t.word);
    Mesh m(t, 5, chain({1, 3, 5, 4, 2}), t.family == Family::Solid2D ? 2 : 6);
    m.A.C.IRENUM = 1;
    RENUMN(m.A, t.family);
    EXPECT_EQ(m.lpninv(), (std::vector<int>{1, 3, 5, 4, 2}));
    EXPECT_EQ(m.lpntn(), (std::vector<int>{1, 5, 2, 4, 3}));
    EXPECT_EQ(m.band(), 1);
    EXPECT_EQ(lines_of(m.listing()),
              listing_of({{1, 1, 1, 1}, {2, 5, 2, 3}, {3, 2, 3, 5}, {4, 4, 4, 4}, {5, 3, 5, 2}}));
  }
}

TEST(Renumbering, WellNumberedChainAndSingleNodeStay) {
  Mesh m(test::kMEC2D, 4, chain({1, 2, 3, 4}), 2);
  m.A.C.IRENUM = 1;
  RENUMN_V2D(m.A);
  EXPECT_EQ(m.lpntn(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(lines_of(m.listing()),
            listing_of({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}));

  Mesh one(test::kMEC3D, 1, {{1}}, 6);
  one.A.C.IRENUM = 1;
  RENUMN_V3D(one.A);
  EXPECT_EQ(one.lpntn(), std::vector<int>{1});
  EXPECT_EQ(lines_of(one.listing()), listing_of({{1, 1, 1, 1}}));
}

// A node met twice in one element is not its own neighbour; zero entries
// are no nodes. Neighbour lists come out in ascending degree.
TEST(Renumbering, ConnectionLists) {
  Mesh m(test::kMEC2D, 4, {{1, 0, 2, 1}, {2, 3, 4, 0}}, 3);
  SETCON_V2D(m.A);
  const ModelArrays& M = m.A.M;
  EXPECT_EQ(M.NUMCO(1), 1);
  EXPECT_EQ(M.NUMCO(2), 3);
  EXPECT_EQ(M.NUMCO(3), 2);
  // Node 2 met 1 (degree 1), 3 and 4 (degree 2) in that order.
  EXPECT_EQ(M.LCONE(2, 1), 1);
  EXPECT_EQ(M.LCONE(2, 2), 3);
  EXPECT_EQ(M.LCONE(2, 3), 4);
  // Node 3 met 2 (degree 3), then 4 (degree 2): exchanged.
  EXPECT_EQ(M.LCONE(3, 1), 4);
  EXPECT_EQ(M.LCONE(3, 2), 2);
}

// Fifty distinct neighbours of one node are accepted; the fifty-first stops
// the run with the message and the numbers 50 and 51.
TEST(Renumbering, FiftyOneNeighboursStop) {
  std::vector<std::vector<int>> star;
  for (int n = 2; n <= 51; ++n) star.push_back({1, n});
  {
    Mesh m(test::kMEC2D, 51, star, 2);
    m.A.C.IRENUM = 1;
    RENUMN_V2D(m.A);
    EXPECT_EQ(m.A.M.NUMCO(1), 50);
  }
  star.push_back({1, 52});
  Mesh m(test::kMEC3D, 52, star, 6);
  m.A.C.family = Family::Solid3D;
  m.A.C.IRENUM = 1;
  try {
    RENUMN_V3D(m.A);
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_TRUE(s.reported);
  }
  const auto lines = lines_of(m.listing());
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[6], " -->      MAX.NUM. CONECTIVITIES PER NODE EXCEEDED" + std::string(24, ' '));
  EXPECT_EQ(lines[7], "               0.5000E+02     0.5100E+02");
}

// Option 1 in shells and option 2 outside the 2D family keep the identity
// and write no listing; options 0 and other values keep it too.
TEST(Renumbering, OptionsByFamily) {
  struct Case {
    test::TypeWord t;
    int option;
    bool renumbers;
    bool listing;
  };
  const Case cases[] = {
      {test::kSHELL, 1, false, false}, {test::kSHELL, 2, false, false},
      {test::kMEC3D, 2, false, false}, {test::kMEC2D, 2, true, false},
      {test::kMEC2D, 0, false, false}, {test::kMEC2D, 3, false, false},
      {test::kMEC3D, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.t.word) + " " + std::to_string(c.option));
    const int ntype = c.t.family == Family::Solid2D ? 2 : (c.t.family == Family::Solid3D ? 6 : 7);
    Mesh m(c.t, 5, chain({1, 3, 5, 4, 2}), ntype);
    m.A.C.IRENUM = c.option;
    RENUMN(m.A, c.t.family);
    EXPECT_EQ(m.lpntn() != std::vector<int>({1, 2, 3, 4, 5}), c.renumbers);
    EXPECT_EQ(m.listing().empty(), !c.listing);
  }
}

// Node records after a renumbering: record m carries the freedoms of the
// node now numbered m, positions in the new order. Frame elements (3
// degrees of freedom) on nodes 1, 3; a bar (2) on nodes 3, 2.
TEST(Renumbering, NodeRecordsFollowTheNewNumbers) {
  Mesh two(test::kVIGAS2D, 3, {{1, 3}, {3, 2}}, 1);
  two.A.DB.VBAS5.set(2, two.A.L.LERLOAD + 2, 2);  // the second element is a bar
  store_node_records(two.A, BASE5O_V2D, BASE6I_V2D);
  EXPECT_EQ(two.A.DB.VBAS6(1, 2), 2);  // node 2 of the bar only
  EXPECT_EQ(two.A.C.NTOTV, 8);
  two.A.C.IRENUM = 1;
  RENUMN_V2D(two.A);
  EXPECT_EQ(two.lpntn(), (std::vector<int>{1, 3, 2}));
  const int nglib[] = {3, 3, 2}, iposn[] = {3, 6, 8};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(two.A.DB.VBAS6(1, k), nglib[k - 1]) << k;
    EXPECT_EQ(two.A.DB.VBAS6(2, k), iposn[k - 1]) << k;
  }
}

// The methods that renumber: option 1 of the 2D and 3D families, option 2
// of the 2D family.
struct Method {
  test::TypeWord t;
  int option;
  int chain_type;
};
const Method kMethods[] = {{test::kMEC2D, 1, 2}, {test::kMEC3D, 1, 6}, {test::kMEC2D, 2, 2}};

bool is_permutation(const Mesh& m) {
  const int n = m.A.C.NPOIN;
  for (int i = 1; i <= n; ++i) {
    const int k = m.A.M.LPNTN(i);
    if (k < 1 || k > n || m.A.M.LPNINV(k) != i) return false;
  }
  return true;
}

// Two chains that share no node, each numbered out of order: every part is
// numbered along itself.
TEST(Renumbering, MeshInTwoParts) {
  for (const Method& me : kMethods) {
    SCOPED_TRACE(std::string(me.t.word) + " option " + std::to_string(me.option));
    test::Elements e = chain({1, 5, 3, 7});
    for (const auto& el : chain({2, 8, 4, 6})) e.push_back(el);
    Mesh m(me.t, 8, e, me.chain_type);
    m.A.C.IRENUM = me.option;
    RENUMN(m.A, me.t.family);
    EXPECT_TRUE(is_permutation(m));
    EXPECT_EQ(m.band(), 1);
  }
}

// Node 3 belongs to no element: it gets a number of its own and the chain
// through the others is numbered along itself.
TEST(Renumbering, MeshWithAnUnusedNode) {
  for (const Method& me : kMethods) {
    SCOPED_TRACE(std::string(me.t.word) + " option " + std::to_string(me.option));
    Mesh m(me.t, 5, chain({1, 4, 2, 5}), me.chain_type);
    m.A.C.IRENUM = me.option;
    RENUMN(m.A, me.t.family);
    EXPECT_TRUE(is_permutation(m));
    EXPECT_EQ(m.band(), 1);
    // The unused node keeps no degrees of freedom under its new number.
    EXPECT_EQ(m.A.DB.VBAS6(1, m.A.M.LPNTN(3)), 0);
    EXPECT_EQ(m.A.DB.VBAS6(2, 5), m.A.C.NTOTV);
  }
}

// Structured blocks of quadrilaterals, well numbered (a strip of 10 x 1
// across its short side: band 3; a block of 8 x 2 row by row along its long
// side: band 10) and numbered in a scrambled order (node k gets 1 + 7(k-1)
// mod the node count). Renumbered, the scrambled block gets a band no wider
// than the well-numbered one. (Across its short side the 8 x 2 block has
// band 4, which breadth-first numberings do not reach: a quadrilateral mesh
// links diagonal nodes, so the levels from a corner grow as L-shapes; both
// methods give 5 and 6 there, as an independent implementation also gives.)
TEST(Renumbering, ScrambledBlockGetsTheBandOfAWellNumberedOne) {
  struct Block {
    int nx, ny;
    bool across;  // numbered across the short side, else along the long side
    int band;
  };
  const Block blocks[] = {{10, 1, true, 3}, {8, 2, false, 10}};
  const Method methods[] = {{test::kMEC2D, 1, 3}, {test::kMEC3D, 1, 6}, {test::kMEC2D, 2, 3}};
  for (const Block& b : blocks) {
    const int nodes = (b.nx + 1) * (b.ny + 1);
    const auto well = [&](int i, int j) {
      return b.across ? 1 + i * (b.ny + 1) + j : 1 + j * (b.nx + 1) + i;
    };
    const auto scrambled = [&](int i, int j) { return 1 + (7 * (i * (b.ny + 1) + j)) % nodes; };
    for (const Method& me : methods) {
      SCOPED_TRACE(std::to_string(b.nx) + "x" + std::to_string(b.ny) + " " + me.t.word +
                   " option " + std::to_string(me.option));
      Mesh good(me.t, nodes, test::block(b.nx, b.ny, well), me.chain_type);
      EXPECT_EQ(good.band(), b.band);
      Mesh m(me.t, nodes, test::block(b.nx, b.ny, scrambled), me.chain_type);
      EXPECT_GT(m.band(), b.band);
      m.A.C.IRENUM = me.option;
      RENUMN(m.A, me.t.family);
      EXPECT_TRUE(is_permutation(m));
      EXPECT_LE(m.band(), b.band);
    }
  }
}

}  // namespace
}  // namespace tavro
