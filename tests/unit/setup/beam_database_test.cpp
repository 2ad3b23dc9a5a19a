/*
 * Checks the in-memory beam database from its record layout to its use by the set-up steps. The
 * tests build a BeamModel, fill work arrays or VB buffers, store them with a BASE routine,
 * overwrite the buffer, and load the record back, so that a value seen afterwards must come from
 * the store. Later tests run the second allocation, the initial state and the renumbering on such
 * records, which therefore have to be stored before those steps are called. Keys beyond a store's
 * bounds are expected to end in a RunStop with a message and two numbers in the listing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/stops.h"
#include "beam_model.h"
#include "core/fixed.h"
#include "setup/band_arrays.h"
#include "setup/beam_database.h"
#include "setup/first_allocation.h"
#include "setup/initial_state.h"
#include "setup/renumbering.h"
#include "stop_of.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::BeamModel;

// Each layout word is the last word of its block, so a block's length is the difference from the
// word before. With 18 element degrees of freedom, 9 to 27 holds 18 total loads, 27 to 81 holds 18
// x 3, 81 to 117 holds 18 x 2, and the last 5 are VAREL. For SUBPROG the 36 degrees of freedom
// take 36 + 108 + 72 = 216 of the 233 words.
TEST(BeamLayout, RecordWordsOfVigas3dAndSubprog) {
  BeamModel v("VIGAS3D", 3, 2);
  const BeamLayout& L = v.A.BM.L;
  EXPECT_EQ(v.A.C.MEVAB, 18);
  const std::vector<int> words{L.LENDFROB, L.LECLENGB, L.LENFISUB, L.LELNODSB, L.LEMATNOB,
                               L.LETLOADB, L.LEELOADB, L.LERLOADB, L.LEVARELB};
  EXPECT_EQ(words, (std::vector<int>{1, 2, 3, 6, 9, 27, 81, 117, 122}));
  EXPECT_EQ(L.LBASE5, 122);
  EXPECT_EQ(L.LBASE6, 2);
  EXPECT_EQ(v.A.C.MBAND, 500);
  EXPECT_EQ(v.A.C.NSTR1, 6);

  BeamModel s("SUBPROG", 3, 2);
  EXPECT_EQ(s.A.C.MEVAB, 36);
  EXPECT_EQ(s.A.BM.L.LBASE5, 233);
}

// The section record is a chain of blocks: 21 words for the triangle of a symmetric 6 x 6 matrix
// (6 x 7 / 2), 36 for a full one, and a single block of 9 ending at 165. Six blocks of 21, one of
// 9 and seven of 36 add up to 387, so a change to one block moves every offset after it.
TEST(BeamLayout, CellAndSectionRecordsOfSixComponents) {
  BeamModel m("VIGAS3D", 2, 1);
  const BeamLayout& L = m.A.BM.L;
  EXPECT_EQ(L.LBASE1, 53);
  EXPECT_EQ(L.LESCAL3B, 22);
  EXPECT_EQ(L.LESCAL10B, 53);
  EXPECT_EQ(L.LBASE2, 48);
  EXPECT_EQ(L.LBASE3, 36);
  const std::vector<int> words{L.NSYMMB,   L.LEVDMATX,  L.LEVDMATB,  L.LEAEMX,  L.LEAEMB,
                               L.LEVDMANX, L.LEVDMANB,  L.LEROTMA,   L.LEASMT,  L.LEVDMANXI,
                               L.LEVDMANBI, L.LEASMTI,  L.LEAEMXI,   L.LEAEMBI, L.LEVCVISC};
  EXPECT_EQ(words,
            (std::vector<int>{21, 21, 42, 78, 114, 135, 156, 165, 201, 222, 243, 279, 315, 351, 387}));
  EXPECT_EQ(L.LBASE4, 387);
  // Stores: Gauss points 2, slots 0..NMATS, cells 0..MTRAP, record last.
  const BeamData& B = m.A.BM;
  // Cells count from 0, so MTRAP 2 needs an extent of 3.
  EXPECT_EQ(B.BASE1.extent(3), 3);
  EXPECT_EQ(B.BASE1.extent(5), 53);
  EXPECT_EQ(B.BASE2.extent(3), 3);
  EXPECT_EQ(B.BASE4.extent(4), 387);
  EXPECT_EQ(m.A.S.EQUAT.extent(1), 100);
  EXPECT_EQ(m.A.S.LOCEL.size(), 18u);
}

// The record keeps node numbers as they were input, sign included, and the translation through
// LPNTN happens on loading. That is why -7 comes back unchanged at first and as -3 once LPNTN(7)
// is 3, with no second store.
TEST(BeamRecords, ElementRecordKeepsInputNumbersAndLoads) {
  BeamModel m("VIGAS3D", 7, 2);
  ElementWork& E = m.A.E;
  Control& C = m.A.C;
  E.LNODS(1) = 1, E.LNODS(2) = -7, E.LNODS(3) = 0;
  E.MATNO(1) = 1, E.MATNO(2) = 0, E.MATNO(3) = 4;
  E.VAREL(1) = 0.37, E.VAREL(2) = 30, E.VAREL(3) = 2, E.VAREL(4) = 2, E.VAREL(5) = 1;
  E.TLOAD(18) = 5.0;
  E.ELOAD(3, 3) = 6.0;
  E.RLOAD(2, 2) = 7.0;
  E.RLOAD(1, 3) = 8.0;
  C.CLENG = 1.5;
  BASE5I_B3D(m.A, 2);
  EXPECT_EQ(E.RLOADM(2, 2), 7.0);  // the staging copy

  // Wiping the work arrays first proves that the values below come from the record and are not
  // leftovers of the store.
  E.LNODS.fill(9), E.TLOAD.fill(0), E.ELOAD.fill(0), E.RLOAD.fill(0), C.CLENG = 0;
  BASE5O_B3D(m.A, 2);
  EXPECT_EQ(E.LNODS(2), -7);
  EXPECT_EQ(E.LNODS(3), 0);
  EXPECT_EQ(E.MATNO(3), 4);
  EXPECT_EQ(E.VAREL(1), 0.37);
  // The type, Gauss count and sizes are derived from VAREL on loading: two nodes of 6 degrees of
  // freedom give NEVAB 12, although the arrays have room for 18.
  EXPECT_EQ(C.NTYPE, 30);
  EXPECT_EQ(C.NGAUS, 2);
  EXPECT_EQ(C.NDOFN, 6);
  EXPECT_EQ(C.NEVAB, 12);
  EXPECT_EQ(E.POSGP(2), 0.5773502691896258);  // the rule is formed after the load
  EXPECT_EQ(E.TLOAD(18), 5.0);
  EXPECT_EQ(E.ELOAD(3, 3), 6.0);
  EXPECT_EQ(E.RLOAD(2, 2), 7.0);
  EXPECT_EQ(E.RLOAD(1, 3), 0.0);  // column 3 is not kept
  EXPECT_EQ(C.CLENG, 1.5);

  // After a renumbering with LPNTN(7) = 3 the record loads the new number.
  m.A.M.LPNTN(7) = 3;
  BASE5O_B3D(m.A, 2);
  EXPECT_EQ(E.LNODS(2), -3);
}

// The load is asked with -4 because node numbers can carry a sign; the record of node 4 must
// answer.
TEST(BeamRecords, NodeRecordLoadsTheAbsoluteNumber) {
  BeamModel m("VIGAS3D", 4, 1);
  m.A.C.NGLIB = 6, m.A.C.IPOSN = 24;
  BASE6I_B3D(m.A, 4);
  m.A.C.NGLIB = m.A.C.IPOSN = 0;
  BASE6O_B3D(m.A, -4);
  EXPECT_EQ(m.A.C.NGLIB, 6);
  EXPECT_EQ(m.A.C.IPOSN, 24);
}

// For stores 1 to 3 the last argument picks the direction: 1 writes the buffer to the store, 0
// reads it back. BASE4_B3D reads with 2.
TEST(BeamRecords, StatesAndSectionSlot) {
  BeamModel m("VIGAS3D", 2, 1);
  BeamData& B = m.A.BM;
  B.VB1(53) = 1.0;
  BASE1_B3D(m.A, 1, 2, 0, 1, 1);
  B.VB1(53) = 2.0;
  BASE1_B3D(m.A, 1, 2, 0, 2, 1);
  BASE1_B3D(m.A, 1, 2, 0, 1, 0);
  EXPECT_EQ(B.VB1(53), 1.0);  // state 1 stays until the commit

  B.VB2(48) = 3.0;
  // Cell 2 and slot 1 are counted from 0 in the call, so they land at indices 3 and 2 of the
  // array.
  BASE2_B3D(m.A, 1, 1, 2, 1, 2, 1);
  EXPECT_EQ(B.BASE2(1, 1, 3, 2, 2, 48), 3.0);
  B.VB3(36) = 4.0;
  BASE3_B3D(m.A, 1, 1, 0, 0, 1, 1);
  EXPECT_EQ(B.BASE3(1, 1, 1, 1, 1, 36), 4.0);

  // The section record is slot 0 whatever the caller asks.
  for (int w = 1; w <= 387; ++w) B.VB4(w) = w;
  // BASE4_B3D sets the slot through this argument, so it has to be a variable; below, a request
  // for slot 2 comes back as 0.
  int zero = 0;
  BASE4_B3D(m.A, 1, 0, zero, 1);
  B.VB4.fill(0.0);
  int k = 2;
  BASE4_B3D(m.A, 1, 0, k, 2);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(B.VB4(387), 387.0);
}

// One out-of-range call with the start of its message and the two numbers it must report. For
// stores 1 to 4 these are keys from the call, such as element 1 and Gauss point 3; for stores 5
// and 6 they are the key and the store's size, such as 3 of 2 elements. A node key of -4 is
// reported as 4.
struct KeyFault {
  const char* what;
  void (*call)(Analysis&);
  const char* text;
  double v1, v2;
};

// Model: NELEM 2, NPOIN 3, NSECC 1, MTRAP 2.
const KeyFault kKeyFaults[] = {
    {"point element", [](Analysis& A) { BASE1_B3D(A, 3, 1, 0, 1, 1); },
     "  >>>>ERROR DE LECTURA EN BASE DE DATOS -1-", 3, 1},
    {"point Gauss", [](Analysis& A) { BASE1_B3D(A, 1, 3, 0, 1, 1); },
     "  >>>>ERROR DE LECTURA EN BASE DE DATOS -1-", 1, 3},
    {"variables cell", [](Analysis& A) { BASE2_B3D(A, 1, 1, 3, 0, 1, 1); },
     "  >>>>ERROR DE LECTURA EN BASE DE DATOS -2-", 1, 3},
    {"strains element", [](Analysis& A) { BASE3_B3D(A, 3, 1, 0, 0, 1, 1); },
     "  >>>>ERROR DE LECTURA ENBASE DE DATOS -3-", 3, 0},
    {"section cell", [](Analysis& A) { int s = 0; BASE4_B3D(A, 1, 3, s, 2); },
     "  >>>>ERROR DE LECTURA ENBASE DE DATOS -4-", 1, 3},
    {"section", [](Analysis& A) { int s = 0; BASE4_B3D(A, 2, 0, s, 2); },
     "  >>>>ERROR DE LECTURA ENBASE DE DATOS -4-", 2, 0},
    {"element store", [](Analysis& A) { BASE5I_B3D(A, 3); },
     "  >>>>ERROR DE LECTURA ENBASE DE DATOS -5I-", 3, 2},
    {"element load", [](Analysis& A) { BASE5O_B3D(A, 3); },
     "  >>>>ERROR DE LECTURA ENBASE DE DATOS -5O-", 3, 2},
    {"node store", [](Analysis& A) { BASE6I_B3D(A, 4); },
     "  >>>>ERROR DE LECTURA EN BASE DE DATOS -6I-", 4, 3},
    {"node load", [](Analysis& A) { BASE6O_B3D(A, -4); },
     "  >>>>ERROR DE LECTURA EN BASE DE DATOS -6O-", 4, 3},
};

TEST(BeamRecords, KeyAboveItsStoreStopsWithTheStoresMessage) {
  for (const KeyFault& f : kKeyFaults) {
    SCOPED_TRACE(f.what);
    // A new model for each fault keeps one row's message and listing from satisfying the next.
    BeamModel m("VIGAS3D", 3, 2);
    const RunStop s = test::stop_of([&] { f.call(m.A); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(m.A.C.ERRMSG.substr(0, std::string(f.text).size()), f.text);
    // The listing unit is still open, so its buffered text must reach the file before it is read.
    m.A.U.flush_all();
    const std::string listing = test::read_file(m.dir.file("b.mec.sal"));
    EXPECT_NE(listing.find(std::string(f.text).substr(2)), std::string::npos);
    EXPECT_NE(listing.find(test::error_numbers(f.v1, f.v2)), std::string::npos) << listing;
  }
}

TEST(BeamAllocation, TriadsAlwaysLargeRotationArraysForLarge1) {
  BeamModel small("VIGAS3D", 3, 2, 1, 2, 0);
  EXPECT_EQ(small.A.BM.LOCGLOB.extent(5), 3);
  EXPECT_EQ(small.A.BM.LOCGLOB.extent(1), 2);
  EXPECT_FALSE(small.A.BM.LOCUR.allocated());
  EXPECT_EQ(small.A.M.LCPRO.extent(2), 10);
  EXPECT_FALSE(small.A.M.FELEM.allocated());
  EXPECT_EQ(small.A.M.COORD.extent(1), 4);
  EXPECT_EQ(small.A.M.COORD.extent(2), 3);
  EXPECT_EQ(small.A.E.DERIV.extent(1), 2);
  EXPECT_EQ(small.A.E.MATNO.size(), 3u);

  // Both type words get the large-rotation state; the nodal rotations start
  // as the identity.
  for (const char* word : {"VIGAS3D", "SUBPROG"}) {
    BeamModel large(word, 3, 2, 1, 2, 1);
    const BeamData& B = large.A.BM;
    EXPECT_EQ(B.CURVAT.extent(4), 3);
    EXPECT_EQ(B.DINLAR.extent(3), 12);
    EXPECT_EQ(B.GIRO.extent(4), 2);
    EXPECT_EQ(B.CSELE.extent(3), 3);
    EXPECT_EQ(B.LOCUR(3, 2, 2, 2), 1.0);
    EXPECT_EQ(B.LOCUR(3, 1, 2, 1), 0.0);
  }
}

// The width stays at the 500 set by the first allocation instead of being measured from the
// elements. With 18 equations, ELOADG has 10 x 18 words and the GMRES work vector 2 x 18 + 7 = 43.
TEST(BeamAllocation, SecondAllocationKeepsTheBandPreset) {
  BeamModel m("VIGAS3D", 3, 2);
  m.A.C.NTOTV = 18;
  ALOKA2_B3D(m.A);
  EXPECT_EQ(m.A.G.STIFFG.extent(1), 18);
  EXPECT_EQ(m.A.G.STIFFG.extent(2), 500);
  EXPECT_EQ(m.A.G.ELOADG.size(), 180u);
  EXPECT_EQ(m.A.G.IFFIX.extent(2), 2);
  EXPECT_EQ(m.A.S.WORK.size(), 43u);
}

// Two 2-node elements on one section of two cells: cell 1 of one material
// of two components, cell 2 of a one-component material.
struct CellModel : BeamModel {
  CellModel() : BeamModel("VIGAS3D", 3, 2, 1, 2, 0, 3) {
    Control& C = A.C;
    C.NMATC = 2;
    // The base model has already allocated these two tables, so they are released and made again
    // for two materials with up to three components.
    A.M.LCPRO.deallocate();
    A.M.NUCOM.deallocate();
    A.M.NUCOM.allocate(2);
    A.M.LCPRO.allocate(2, 10, 3);
    A.M.NUCOM(1) = 2, A.M.LCPRO(1, 1, 1) = 1, A.M.LCPRO(1, 1, 2) = 2;
    A.M.NUCOM(2) = 1, A.M.LCPRO(2, 1, 1) = 3;
    for (int m = 1; m <= 3; ++m) {
      A.M.PROPS(m, 5) = 0.1 * m;   // dilatancy
      A.M.PROPS(m, 6) = 0.2 * m;   // friction
      A.M.PROPS(m, 7) = 10.0 * m;  // compressive yield
      A.M.PROPS(m, 30) = 100.0 * m;
      A.M.PROPS(m, 33) = 7.0;
    }
    // Law 5 on material 3 makes its variable 8 come from property 7 (30) and not from property 30
    // (300).
    A.M.NTINT(3) = 5;
    BeamData& B = A.BM;
    B.NTRAP.allocate(1);
    B.NTPMAT.allocate(1, 2);
    B.NTRAP(1) = 2;
    B.NTPMAT(1, 1) = 1, B.NTPMAT(1, 2) = 2;
    ElementWork& E = A.E;
    for (int e = 1; e <= 2; ++e) {
      E.LNODS(1) = e, E.LNODS(2) = e + 1, E.LNODS(3) = 0;
      E.MATNO(1) = 1;
      // VAREL(4) is the Gauss count, so element 1 gets one point and element 2 gets two.
      E.VAREL(1) = 0, E.VAREL(2) = 1, E.VAREL(3) = 2, E.VAREL(4) = e, E.VAREL(5) = 1;
      // Nonzero load and length give ZERO_B3D something to clear in the stored records.
      E.TLOAD(1) = 9.0;
      C.CLENG = 3.0;
      BASE5I_B3D(A, e);
    }
    C.NTOTV = 18;
    ALOKA2_B3D(A);
  }
};

TEST(BeamInitialState, CellRecordsOfEveryPointCellAndComponent) {
  CellModel m;
  BeamData& B = m.A.BM;
  B.BASE1(1, 1, 1, 1, 1) = 5.0;
  m.A.G.STIFFG(1, 1) = 4.0;
  ZERO_B3D(m.A);
  EXPECT_EQ(B.BASE1(1, 1, 1, 1, 1), 0.0);
  EXPECT_EQ(m.A.G.STIFFG(1, 1), 4.0);  // the beam band matrix is not cleared
  EXPECT_EQ(m.A.G.IFFIX(18, 2), 1);
  EXPECT_EQ(m.A.C.IELEM, 3);

  // Element 2 has two Gauss points; cell 1, component 2 is material 2.
  for (int state = 1; state <= 2; ++state) {
    BASE2_B3D(m.A, 2, 2, 1, 2, state, 0);
    // Variables 2 and 3 take properties 6 and 5, in that crossed order: for material 2, 0.2 x 2 =
    // 0.4 and 0.1 x 2 = 0.2.
    EXPECT_EQ(B.VB2(2), 0.4);
    EXPECT_EQ(B.VB2(3), 0.2);
    EXPECT_EQ(B.VB2(4), 20.0);
    EXPECT_EQ(B.VB2(5), 7.0);
    EXPECT_EQ(B.VB2(8), 200.0);
    EXPECT_EQ(B.VB2(9), 1.0);
    EXPECT_EQ(B.VB2(11), 1.0);
    EXPECT_EQ(B.VB2(12), 20.0);
    // Cell 0 holds the records of cell 1.
    BASE2_B3D(m.A, 2, 2, 0, 2, state, 0);
    EXPECT_EQ(B.VB2(4), 20.0);
  }
  // Cell 2 is material 3, law 5: variable 8 is the compressive yield stress.
  BASE2_B3D(m.A, 1, 1, 2, 1, 1, 0);
  EXPECT_EQ(B.VB2(8), 30.0);
  // Element 1 has one Gauss point: nothing at point 2.
  BASE2_B3D(m.A, 1, 2, 2, 1, 1, 0);
  // The store has room for two points in each element, so the unused one can be read and must have
  // stayed zero.
  EXPECT_EQ(B.VB2(8), 0.0);

  // Element records hold cleared loads and length.
  BASE5O_B3D(m.A, 1);
  EXPECT_EQ(m.A.E.TLOAD(1), 0.0);
  EXPECT_EQ(m.A.C.CLENG, 0.0);
  // The last cell visited is cell 2 of element 2, whose material has the single component 3.
  EXPECT_EQ(m.A.C.ICOMP, 1);  // the last component processed
  EXPECT_EQ(m.A.C.NUMAT, 3);
}

TEST(BeamRenumbering, TrialsOverTheBeamElements) {
  // A chain 1-3-2 numbered badly; option 1 gives a band of 1.
  BeamModel m("VIGAS3D", 3, 2);
  m.A.C.IRENUM = 1;
  ElementWork& E = m.A.E;
  const int nodes[2][2] = {{1, 3}, {3, 2}};
  for (int e = 1; e <= 2; ++e) {
    E.LNODS(1) = nodes[e - 1][0], E.LNODS(2) = nodes[e - 1][1], E.LNODS(3) = 0;
    E.VAREL(2) = 1, E.VAREL(3) = 2, E.VAREL(4) = 1, E.VAREL(5) = 1;
    BASE5I_B3D(m.A, e);
  }
  for (int n = 1; n <= 3; ++n) {
    // IPOSN is the node's last degree of freedom, 6n, so node 3 starts with 18.
    m.A.C.NGLIB = 6, m.A.C.IPOSN = 6 * n;
    BASE6I_B3D(m.A, n);
  }
  RENUMN_B3D(m.A);
  const Array1<int>& P = m.A.M.LPNTN;
  // Differences are checked because the chain may be numbered from either end; both ways the
  // middle node becomes 2, whereas input nodes 1 and 3 were 2 apart.
  EXPECT_LE(std::abs(P(1) - P(3)), 1);
  EXPECT_LE(std::abs(P(3) - P(2)), 1);
  // Node records are rewritten in the new numbering: the middle node holds
  // degrees of freedom 7..12.
  BASE6O_B3D(m.A, P(3));
  EXPECT_EQ(m.A.C.IPOSN, 12);
}

}  // namespace
}  // namespace tavro
