/*
 * Tests the checks of the restrained-node lists, CHECK3 on NOFIXM and NOINT and CHECKT on NOFIXT,
 * by the stop they raise and the listing they leave. A case builds a small mesh in a fresh
 * IntervalRun, fills the list and its count, then runs the check. A faulty list must give one
 * diagnostic line per fault number with its count, then an echo of the data cards not yet read,
 * then the stop. A sound list must return without writing to the listing.
 */
#include "input/interval/fixity_checks.h"

#include <gtest/gtest.h>

#include "interval_fixture.h"

namespace tavro {
namespace {

using namespace test;

// Both numbers are right-justified in fixed widths, 3 and 5, so fault 25 with count 3 ends in
// "ERROR 25" and "NUMERO    3".
std::string fault_line(const char* routine, int fault, long long count) {
  return std::string(" *** DIAGNOSTIGO DE ") + routine + ", ERROR" + fx::I(3, fault) +
         "      ASOCIADO CON EL NUMERO" + fx::I(5, count);
}

// Two 8-node bricks over 12 nodes; the last element's type is 6.
void bricks(Analysis& A) {
  build_mesh(A, test::kSolid3D, 12,
             {Elem{6, {1, 2, 3, 4, 5, 6, 7, 8}}, Elem{6, {5, 6, 7, 8, 9, 10, 11, 12}}});
}

// NOFIXM is numbered from 1 and the vector from 0, hence the shift. NVFIX is set here too, so a
// case that wants another count must overwrite it afterwards.
void set_list(Analysis& A, const std::vector<int>& nodes) {
  A.C.NVFIX = static_cast<int>(nodes.size());
  A.B.NOFIXM.allocate(A.C.NVFIX);
  for (int i = 1; i <= A.C.NVFIX; ++i) A.B.NOFIXM(i) = nodes[static_cast<std::size_t>(i - 1)];
}

TEST(LineFormat, DiagnosticColumns) {
  const std::string l = fault_line("CHECK3", 25, 3);
  EXPECT_EQ(l, " *** DIAGNOSTIGO DE CHECK3, ERROR 25      ASOCIADO CON EL NUMERO    3");
  EXPECT_EQ(l.size(), 69u);
}

struct ListCase {
  const char* what;
  std::vector<int> nodes;
  int nvfix;  // count as read (-1: as many as listed)
  std::vector<std::pair<int, int>> faults;  // (number, count) in the listing
};

TEST(FixityCheck, FaultsOfTheRestrainedNodeList) {
  // Fault 25 counts equal pairs, so a node listed n times adds n(n-1)/2. In the last case node 2
  // stands four times (6 pairs) and node 13 twice (1 pair), giving 7; the two 13s also count as 23
  // twice, and 13 entries against 12 nodes raise 21.
  const ListCase cases[] = {
      {"no node, element type 6 below the threshold", {}, -1, {{21, 1}}},
      {"a node three times: three pairs", {4, 4, 7, 4}, -1, {{25, 3}}},
      {"two nodes twice each", {4, 9, 4, 9}, -1, {{25, 2}}},
      {"node 0, a negative node, NPOIN + 1", {0, -3, 13, 5}, -1, {{23, 3}}},
      {"count beyond NPOIN: the list is still tested",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}, -1, {{21, 1}, {25, 1}}},
      {"a negative count is fault 21 once", {}, -4, {{21, 1}}},
      {"21, 23 and 25 together, a repeated out-of-range number counted twice",
       {13, 2, 13, 2, 2, 1, 2, 3, 4, 5, 6, 7, 8}, -1, {{21, 1}, {23, 2}, {25, 7}}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The check reads no card, so both lines are still unread at the stop and must appear in the
    // echo, the second with its leading blanks.
    IntervalRun r("REST 1\n  REST 2\n");
    bricks(r.A);
    set_list(r.A, c.nodes);
    if (c.nvfix != -1) r.A.C.NVFIX = c.nvfix;
    const std::string text = stop_text([&] { CHECK3_V3D(r.A); });
    EXPECT_EQ(text, pad("  >>>> DETENIDO EN LA RUTINA CHECK3", 64));
    std::vector<std::string> want;
    for (const auto& [fault, count] : c.faults) {
      want.push_back("");
      want.push_back("");
      want.push_back(fault_line("CHECK3", fault, count));
    }
    for (const char* l : {"", "", " SIGUE LA LISTA DE TARJETAS POST-ERROR ", ""}) want.push_back(l);
    want.push_back(std::string(20, ' ') + pad("REST 1", 80));
    want.push_back(std::string(20, ' ') + pad("  REST 2", 80));
    EXPECT_EQ(r.listing_before_stop(), want);
    // This line comes after the error block, outside what listing_before_stop returns.
    EXPECT_EQ(r.listing().back(), " TAVRO: * * * END OF ANALYSIS * * *");
  }
}

TEST(FixityCheck, ThresholdOfTheElementTypePerFamily) {
  struct Case {
    test::FamilySizes sizes;
    int last_type;
    bool stops;
  };
  // The restrained list is empty in all three cases, so the element type alone decides whether
  // fault 21 is raised.
  const Case cases[] = {
      {test::kSolid2D, 5, true},    // below 6
      {test::kSolid2D, 30, false},  // the scalar-field type is at or above 6
      {test::kShell, 7, false},
  };
  for (const Case& c : cases) {
    IntervalRun r("", c.sizes.family);
    build_mesh(r.A, c.sizes, 4, {Elem{c.last_type, {1, 2, 3, 4}}});
    set_list(r.A, {});
    if (c.stops)
      EXPECT_EQ(stop_text([&] { CHECK3(r.A, c.sizes.family); }), pad("  >>>> DETENIDO EN LA RUTINA CHECK3", 64));
    else
      EXPECT_NO_THROW(CHECK3(r.A, c.sizes.family));
  }
}

TEST(FixityCheck, SoundListReturnsSilentlyWithPositiveNodeNumbers) {
  IntervalRun r;
  bricks(r.A);
  // The frontal solver's marks: node 8 last held by element 2, node 1 by element 1.
  BASE5O(r.A, Family::Solid3D, 1);
  r.A.E.LNODS(1) = -1;
  // The mark has to be stored back into the record, since the next BASE5O loads another element
  // over LNODS.
  BASE5I(r.A, Family::Solid3D, 1);
  BASE5O(r.A, Family::Solid3D, 2);
  r.A.E.LNODS(4) = -8;
  BASE5I(r.A, Family::Solid3D, 2);
  set_list(r.A, {1, 12, 6});
  // The second pass runs on records the first has already turned positive, so the check must be
  // repeatable.
  for (int pass = 0; pass < 2; ++pass) {
    CHECK3_V3D(r.A);
    for (int e = 1; e <= 2; ++e) {
      BASE5O(r.A, Family::Solid3D, e);
      for (int k = 1; k <= 8; ++k) EXPECT_GT(r.A.E.LNODS(k), 0);
    }
    // The element loop leaves its counter one past NELEM, here 2 + 1.
    EXPECT_EQ(r.A.C.IELEM, 3);
  }
  EXPECT_EQ(r.file("p.mec.sal"), "");
}

TEST(FixityCheck, FreeCodeNodesAndElementsOutOfRangeAreFault23) {
  IntervalRun r;
  bricks(r.A);
  set_list(r.A, {1, 2});
  r.A.C.NNOINT = 4;
  r.A.B.NOINT.allocate(4);
  // 12.9 is node 12 and 0.5 is node 0 once truncated; -1 and 13 lie outside.
  r.A.B.NOINT(1) = 12.9, r.A.B.NOINT(2) = 0.5, r.A.B.NOINT(3) = -1, r.A.B.NOINT(4) = 13;
  // NOINT gives three faults (0, -1 and 13) and the third argument adds its 2, which makes the 5
  // expected below.
  stop_text([&] { CHECK3(r.A, Family::Solid3D, 2); });
  const auto l = r.listing_before_stop();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[2], fault_line("CHECK3", 23, 5));
}

TEST(ThermalCheck, FaultsAndTheSilentUnreachedMember) {
  struct Case {
    Family f;
    std::vector<int> nodes;
    int ntfix;
    std::vector<std::pair<int, int>> faults;
  };
  // Here -1 is the count itself, a negative one that raises fault 21, not the "as many as listed"
  // of ListCase.
  const Case cases[] = {
      {Family::Solid3D, {}, -1, {{21, 1}}},
      {Family::Solid3D, {3, 3, 3}, 3, {{25, 3}}},
      {Family::Solid3D, {0, 13, 5, 5}, 4, {{23, 2}, {25, 1}}},
  };
  for (const Case& c : cases) {
    IntervalRun r("X\n", c.f);
    bricks(r.A);
    r.A.C.NTFIX = c.ntfix;
    r.A.B.NOFIXT.allocate(static_cast<int>(c.nodes.size()));
    for (std::size_t i = 0; i < c.nodes.size(); ++i) r.A.B.NOFIXT(static_cast<int>(i) + 1) = c.nodes[i];
    EXPECT_EQ(stop_text([&] { CHECKTV3D(r.A); }), pad("  >>>> DETENIDO EN LA RUTINA CHECKT", 64));
    std::vector<std::string> want;
    for (const auto& [fault, count] : c.faults) {
      want.push_back("");
      want.push_back("");
      want.push_back(fault_line("CHECKT", fault, count));
    }
    for (const char* l : {"", "", " SIGUE LA LISTA DE TARJETAS POST-ERROR ", ""}) want.push_back(l);
    want.push_back(std::string(20, ' ') + pad("X", 80));
    EXPECT_EQ(r.listing_before_stop(), want);
  }
  // The 2D member, which no step calls, echoes and stops without a diagnostic line.
  IntervalRun r("X\n", Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 4, {Elem{4, {1, 2, 3, 4}}});
  r.A.C.NTFIX = 5;
  r.A.B.NOFIXT.allocate(5);
  EXPECT_EQ(stop_text([&] { CHECKT_V2D(r.A); }), pad("  >>>> DETENIDO EN LA RUTINA CHECKT", 64));
  // Two blank lines come first, so index 2 is where a diagnostic line would stand; finding the
  // echo's heading there shows that none was written.
  EXPECT_EQ(r.listing_before_stop()[2], " SIGUE LA LISTA DE TARJETAS POST-ERROR ");
}

}  // namespace
}  // namespace tavro
