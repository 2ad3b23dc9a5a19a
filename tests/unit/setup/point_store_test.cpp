/*
 * Checks how the second set-up step numbers integration-point records and sizes the stores behind
 * them, for planar, solid and shell models. Each test lays the model out, which allocates the
 * tables, then fills in layers and components where it needs them, stores its elements and runs
 * the family's OTABR02 routine. That routine reads all of these, so they must be in place before
 * the call. The results are read back from the position table POS_12, the layout words, the
 * material slots LOCMA and the store extents. The last two tests expect the routine to stop the
 * run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "setup/point_store.h"
#include "setup_fixture.h"

namespace tavro {
namespace {

// Gathers the first count of the sixteen matrix layout words, in order, for comparison as one
// list. The families use different numbers of them: 16 in the planar test, 13 in the solid one, 14
// in the shell one. count must lie in 0..16, because the copy reads straight from a sixteen-entry
// array.
std::vector<int> matrix_words(const RecordLayout& L, int count) {
  const int all[] = {L.LB4W01, L.LB4W02, L.LB4W03, L.LB4W04, L.LB4W05, L.LB4W06,
                     L.LB4W07, L.LB4W08, L.LB4W09, L.LB4W10, L.LB4W11, L.LB4W12,
                     L.LB4W13, L.LB4W14, L.LB4W15, L.LB4W16};
  return std::vector<int>(all, all + count);
}

// Two 2D elements of a composite with one layer of two components (S = 2).
TEST(PointStore, PlanarNumberingAndSlots) {
  Analysis A;
  // The sizes after the type word are 4 nodes, 2 elements, 3 materials, 1 composite and MCOMP 2.
  test::lay_out(A, test::kMEC2D, 4, 2, 3, 1, 2);
  A.M.NULAY(1) = 1;
  A.M.NUCOM(1) = 2;
  A.M.LCPRO(1, 1, 1) = A.M.LCPRO(1, 1, 2) = 3;  // both components of material 3
  test::put_element(A, 1, 1, 3, 1, {1, 2, 3});
  test::put_element(A, 2, 1, 3, 1, {2, 3, 4});
  OTABR02_V2D(A);
  const Database& D = A.DB;
  // Slots by component index: two components of one material keep two slots.
  EXPECT_EQ(A.M.LOCMA(1, 1, 1), 1);
  EXPECT_EQ(A.M.LOCMA(1, 1, 2), 2);
  EXPECT_EQ(A.M.LOCMA(1, 1, 3), 0);
  int expect = 0;
  // The slot index is one above the slot number, so index 1 is slot 0 and S = 2 gives three
  // indices. State runs fastest, then slot, then element: record = 6(e-1) + 2(slot-1) + state, and
  // element 2, index 3, state 2 gives 6 + 4 + 2 = 12.
  for (int e = 1; e <= 2; ++e)
    for (int slot = 1; slot <= 3; ++slot)
      for (int state = 1; state <= 2; ++state) EXPECT_EQ(D.POS_12(e, 1, 1, 1, slot, state), ++expect);
  EXPECT_EQ(A.L.point_records, 12);
  EXPECT_EQ(D.POS_4(1, 1), 1);
  EXPECT_EQ(D.POS_4(1, 3), 3);
  EXPECT_EQ(A.L.matrix_records, 3);
  EXPECT_EQ(D.BAS1_V2D.records(), 12);
  EXPECT_EQ(D.BAS1_V2D.length(), 47);
  EXPECT_EQ(D.BAS2_V2D.length(), 33);
  // The planar matrix store has the record first and the word second; the solid and shell tests
  // find the word first.
  EXPECT_EQ(D.VBAS4.extent(1), 3);
  EXPECT_EQ(D.VBAS4.extent(2), 151);
  // The VB arrays hold a single record, so their sizes must equal the record lengths checked
  // above.
  EXPECT_EQ(D.VB1_V2D.size(), 47u);
  EXPECT_EQ(D.VB2_V2D.size(), 33u);
  EXPECT_EQ(D.VB4.size(), 151u);
  EXPECT_EQ(A.C.IIFLAG.size(), 17u);
}

TEST(PointStore, FreshRecordsHoldZeroAndTangentFlag) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 4, 2, 3, 1, 2);
  A.M.NULAY(1) = 1;
  A.M.NUCOM(1) = 2;
  test::put_element(A, 1, 1, 3, 1, {1, 2, 3});
  test::put_element(A, 2, 1, 3, 1, {2, 3, 4});
  OTABR02_V2D(A);
  const Database& D = A.DB;
  for (int r = 1; r <= 12; ++r)
    for (int w = 1; w <= 33; ++w) ASSERT_EQ(D.BAS2_V2D.get(r, w), w == 9 ? 1.0 : 0.0) << r << " " << w;
  for (double v : D.BAS1_V2D.expanded()) ASSERT_EQ(v, 0.0);
  // Only word 9 of the internal variables is held: the rest costs nothing.
  EXPECT_EQ(D.BAS1_V2D.present_count(), 0);
  EXPECT_EQ(D.BAS2_V2D.present(), std::vector<int>{9});
  // One held word in each of 12 records gives 12 values, where a full store would need 12 * 33 =
  // 396. get() must still answer 0 for the words that are not held, as the loop above checks.
  EXPECT_EQ(D.BAS2_V2D.compact().size(), 12u);
  for (double v : D.VB2_V2D.storage()) ASSERT_EQ(v, 0.0);
  for (double v : D.VBAS4.storage()) ASSERT_EQ(v, 0.0);
}

// A 2x2 quadrilateral beside a one-point element: every point of the card
// has its records, points before slots before states.
TEST(PointStore, PlanarStoreHoldsTheLargestRule) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 6, 2, 1, 1, 1);
  test::put_element(A, 1, 1, 3, 2, {1, 2, 3, 4});
  test::put_element(A, 2, 1, 3, 1, {3, 4, 5, 6});
  OTABR02_V2D(A);  // composite 1 has no layers: slot 0 only
  const Database& D = A.DB;
  EXPECT_EQ(A.L.gauss_extent, 2);
  EXPECT_EQ(D.POS_12.extent(2), 2);
  EXPECT_EQ(D.POS_12.extent(3), 2);
  // With one slot and two states, record = 2 * (2(i-1) + (j-1)) + state within element 1. Point
  // (2,2) in state 2 gives 2 * 3 + 2 = 8, so element 2 starts at 9.
  EXPECT_EQ(D.POS_12(1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(D.POS_12(1, 1, 1, 1, 1, 2), 2);
  EXPECT_EQ(D.POS_12(1, 1, 2, 1, 1, 1), 3);
  EXPECT_EQ(D.POS_12(1, 2, 1, 1, 1, 1), 5);
  EXPECT_EQ(D.POS_12(1, 2, 2, 1, 1, 2), 8);
  EXPECT_EQ(D.POS_12(2, 1, 1, 1, 1, 1), 9);
  EXPECT_EQ(D.POS_12(2, 2, 2, 1, 1, 1), 0);  // a one-point element owns one point
  EXPECT_EQ(A.L.point_records, 10);
  EXPECT_EQ(D.BAS2_V2D.records(), 10);
}

TEST(PointStore, ShellStoreHoldsTheLargestRule) {
  Analysis A;
  test::lay_out(A, test::kSHELL, 3, 1, 1, 1, 1);
  test::put_element(A, 1, 1, 7, 3, {1, 2, 3});
  OTABR02_SH(A);
  const Database& D = A.DB;
  // The triangle's three points along the first index, the second one 1.
  EXPECT_EQ(D.POS_12.extent(4), 1);
  EXPECT_EQ(D.POS_12.extent(5), 3);
  // Shell and solid tables reverse the planar index order: state comes first, then slot, with the
  // element last. The first index still runs fastest, so state 2 of the third point is 2 * 2 + 2 =
  // 6.
  EXPECT_EQ(D.POS_12(1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(D.POS_12(2, 1, 1, 1, 1, 1), 2);
  EXPECT_EQ(D.POS_12(1, 1, 1, 1, 2, 1), 3);
  EXPECT_EQ(D.POS_12(2, 1, 1, 1, 3, 1), 6);
  EXPECT_EQ(A.L.point_records, 6);
}

TEST(PointStore, PlanarLayoutWords) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 2, 1);
  test::put_element(A, 1, 1, 3, 1, {1, 2});
  OTABR02_V2D(A);
  const RecordLayout& L = A.L;
  // The words are running positions, so the difference between neighbours is the width of a block:
  // 4, 8, 12 step by the four tensor components, and 12 to 13 is a single scalar. The last one
  // equals the record length LBAS1.
  EXPECT_EQ(L.LESTRSG, 4);
  EXPECT_EQ(L.LESTRAT, 8);
  EXPECT_EQ(L.LESTRAP, 12);
  EXPECT_EQ(L.LESCAL1, 13);
  EXPECT_EQ(L.LESCAL2, 14);
  EXPECT_EQ(L.LESCAL3, 16);
  EXPECT_EQ(L.LEVSTRAT, 20);
  EXPECT_EQ(L.LESTRSGT, 24);
  EXPECT_EQ(L.LESTRATT, 28);
  EXPECT_EQ(L.LEVSTRATT, 32);
  EXPECT_EQ(L.LESCAL4, 33);
  EXPECT_EQ(L.LESCAL10, 39);
  EXPECT_EQ(L.LESTRFAS, 43);
  EXPECT_EQ(L.LEVSTRFAS, 47);
  EXPECT_EQ(L.LBAS1, 47);
  EXPECT_EQ(L.NVARI, 17);
  EXPECT_EQ(L.LESECAN, 33);
  // LBAS2 is NVARI plus a square matrix: 17 + 4 * 4 = 33 here, 16 + 6 * 6 = 52 for solids and 17 +
  // 6 * 6 = 53 for shells.
  EXPECT_EQ(L.LBAS2, 33);
  // A repeated value marks a block of zero width in this family, and the last entry must equal
  // LBAS4.
  EXPECT_EQ(matrix_words(L, 16), (std::vector<int>{10, 10, 26, 26, 42, 42, 51, 67, 83, 83, 99,
                                                   115, 115, 131, 141, 151}));
  EXPECT_EQ(L.LBAS4, 151);
}

// A hexahedron with 2 points per direction of a composite with two layers of
// one component each (FER = 3) owns 2*2*2*3*2 = 48 consecutive records.
TEST(PointStore, SolidNumbering) {
  Analysis A;
  test::lay_out(A, test::kMEC3D, 9, 2, 2, 2, 2);
  A.M.NULAY(1) = 2;
  A.M.NUCOMF(1, 1) = A.M.NUCOMF(1, 2) = 1;
  A.M.NGAUSF(1) = 2;
  A.M.NGAUSF(2) = 1;
  test::put_element(A, 1, 1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  test::put_element(A, 2, 2, 6, 1, {2, 3, 4, 5, 6, 7, 8, 9});
  OTABR02_V3D(A);
  const Database& D = A.DB;
  EXPECT_EQ(A.M.FER(1), 3);
  EXPECT_EQ(A.M.FER(2), 1);  // no layers
  EXPECT_EQ(A.M.LOCMA(1, 1, 1), 1);
  EXPECT_EQ(A.M.LOCMA(1, 2, 1), 2);
  EXPECT_EQ(D.POS_12.extent(1), 2);
  EXPECT_EQ(D.POS_12.extent(2), 3);
  EXPECT_EQ(D.POS_12(1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(D.POS_12(2, 1, 1, 1, 1, 1), 2);
  EXPECT_EQ(D.POS_12(1, 1, 2, 1, 1, 1), 7);  // point (1,1,2), slot 0, state 1
  // The last record of element 1: seven points before it, two slots before it and state 2 give (7
  // * 3 + 2) * 2 + 2 = 48.
  EXPECT_EQ(D.POS_12(2, 3, 2, 2, 2, 1), 48);
  EXPECT_EQ(D.POS_12(1, 1, 1, 1, 1, 2), 49);
  EXPECT_EQ(D.POS_12(2, 1, 1, 1, 1, 2), 50);  // one point, FER 1: 2 records
  EXPECT_EQ(A.L.point_records, 50);
  EXPECT_EQ(D.BAS1_V3D.length(), 65);
  EXPECT_EQ(D.BAS1_V3D.records(), 50);
  EXPECT_EQ(D.BAS2_V3D.length(), 52);
  for (int r = 1; r <= 50; ++r) ASSERT_EQ(D.BAS2_V3D.get(r, 9), 1.0);
  EXPECT_EQ(A.L.NVARI, 16);
  EXPECT_EQ(A.C.IIFLAG.size(), 16u);
  EXPECT_EQ(A.C.IPOST3D.size(), 4u);
  EXPECT_EQ(matrix_words(A.L, 13),
            (std::vector<int>{21, 21, 57, 57, 93, 93, 99, 135, 135, 141, 177, 177, 213}));
  EXPECT_EQ(A.L.LB4W14, 0);
  EXPECT_EQ(A.L.LBAS4, 213);
  EXPECT_EQ(D.BAS4_V3D.extent(1), 213);
  EXPECT_EQ(D.BAS4_V3D.extent(2), 4);
  EXPECT_EQ(D.VB4_V3D.size(), 213u);
}

// Shell: 3 layers in a model of 4 materials reserve 3*4+1 = 13 slots.
TEST(PointStore, ShellSlotsAndLayerTensors) {
  Analysis A;
  test::lay_out(A, test::kSHELL, 4, 2, 4, 1, 3);
  A.M.NULAY(1) = 3;
  A.M.NUCOM(1) = 4;
  A.M.NUCOMF(1, 1) = 2;
  A.M.NUCOMF(1, 2) = 1;
  A.M.NUCOMF(1, 3) = 1;
  test::put_element(A, 1, 1, 7, 1, {1, 2, 3});
  test::put_element(A, 2, 1, 7, 1, {2, 3, 4});
  OTABR02_SH(A);
  const Database& D = A.DB;
  // Slots are counted on through the layers: layer 1 takes 1 and 2 for its two components, layer 2
  // takes 3 and layer 3 takes 4.
  EXPECT_EQ(A.M.LOCMA(1, 1, 1), 1);
  EXPECT_EQ(A.M.LOCMA(1, 1, 2), 2);
  EXPECT_EQ(A.M.LOCMA(1, 2, 1), 3);
  EXPECT_EQ(A.M.LOCMA(1, 3, 1), 4);
  EXPECT_EQ(D.POS_12.extent(2), 13);
  // All 13 reserved slots are numbered although only four components exist, so each element takes
  // 13 * 2 = 26 records.
  EXPECT_EQ(D.POS_12(2, 13, 1, 1, 1, 1), 26);
  EXPECT_EQ(D.POS_12(1, 1, 1, 1, 1, 2), 27);
  EXPECT_EQ(A.L.point_records, 52);
  EXPECT_EQ(D.POINTVBAS7(1), 0);
  // An offset, not a position: element 2 starts after the three layers of element 1, and two
  // elements of three layers make the 6 columns checked below.
  EXPECT_EQ(D.POINTVBAS7(2), 3);
  EXPECT_EQ(D.VBAS7.extent(1), 36);
  EXPECT_EQ(D.VBAS7.extent(2), 6);
  EXPECT_EQ(D.BAS1_SH.length(), 65);
  EXPECT_EQ(D.BAS2_SH.length(), 53);
  EXPECT_EQ(D.VB1_SH.size(), 65u);
  EXPECT_EQ(D.VB2_SH.size(), 53u);
  const RecordLayout& L = A.L;
  EXPECT_EQ((std::vector<int>{L.LESTRSG, L.LESTRAT, L.LESTRAP, L.LESCAL1, L.LESCAL2, L.LESCAL3,
                              L.LEVSTRAT, L.LESTRSGT, L.LESTRATT, L.LEVSTRATT, L.LESCAL4,
                              L.LESCAL10, L.LESTRFAS, L.LEVSTRFAS, L.LBAS1, L.NVARI, L.LBAS2}),
            (std::vector<int>{6, 12, 18, 19, 20, 22, 28, 34, 40, 46, 47, 53, 59, 65, 65, 17, 53}));
  EXPECT_EQ(matrix_words(L, 14), (std::vector<int>{6, 15, 21, 30, 39, 48, 57, 66, 75, 84, 93,
                                                   99, 108, 117}));
  EXPECT_EQ(L.LBAS4, 117);
  EXPECT_EQ(D.VBAS4.extent(1), 117);
  EXPECT_EQ(D.VBAS4.extent(2), 5);
}

TEST(PointStore, CompositeWithoutLayersHasSlotZeroOnly) {
  Analysis A;
  test::lay_out(A, test::kSHELL, 3, 1, 2, 1, 2);
  test::put_element(A, 1, 1, 7, 1, {1, 2, 3});
  OTABR02_SH(A);
  EXPECT_EQ(A.L.smax, 0);
  // Slot 0 alone in two states, for one point of one element.
  EXPECT_EQ(A.L.point_records, 2);
  EXPECT_EQ(A.DB.VBAS7.extent(2), 0);
  for (int v : A.M.LOCMA.storage()) EXPECT_EQ(v, 0);
}

TEST(PointStore, ElementOfUnknownCompositeStops) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 3, 1, 1, 1, 1);
  // The element names composite 2 while the model has only one.
  test::put_element(A, 1, 2, 3, 1, {1, 2, 3});
  EXPECT_THROW(OTABR02_V2D(A), RunStop);
}

TEST(PointStore, SolidOrderBeyondTheStoreStops) {
  Analysis A;
  test::lay_out(A, test::kMEC3D, 8, 1, 1, 1, 1);
  // Order 2 is accepted in SolidNumbering; here composite and element both ask for 3.
  A.M.NGAUSF(1) = 3;
  test::put_element(A, 1, 1, 6, 3, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_THROW(OTABR02_V3D(A), RunStop);
}

}  // namespace
}  // namespace tavro
