#include "setup/element_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "setup/beam_database.h"
#include "setup_fixture.h"
#include "stop_of.h"

namespace tavro {
namespace {

// The current element as an element card leaves it.
void set_card(Analysis& A, std::initializer_list<int> nodes, int ntype, int ngaus, int ninte,
              double fracl = 0.37) {
  Control& C = A.C;
  ElementWork& E = A.E;
  E.LNODS.fill(0);
  int k = 0;
  for (int n : nodes) E.LNODS(++k) = n;
  C.NTYPE = ntype;
  C.NNODE = k;
  C.NGAUS = ngaus;
  C.NINTE = ninte;
  E.VAREL(1) = fracl;
  E.VAREL(2) = ntype;
  E.VAREL(3) = k;
  E.VAREL(4) = ngaus;
  E.VAREL(5) = ninte;
  E.MATNO(1) = 2;
  E.MATNO(2) = 5;
  C.IFASE = 3;
  C.NDFRO = -4;
  C.CLENG = 1.25;
  C.NFISU = 2;
}

// Distinct load values in every load array of the element.
void set_loads(Analysis& A) {
  ElementWork& E = A.E;
  for (int l = 1; l <= A.C.MEVAB; ++l) {
    E.TLOAD(l) = 100 + l;
    for (int j = 1; j <= 3; ++j) {
      E.ELOAD(l, j) = 1000 * j + l;
      E.RLOAD(l, j) = -1000 * j - l;
    }
  }
}

std::vector<double> column(const CompactStore& a, long c) {
  std::vector<double> v;
  for (long r = 1; r <= a.length(); ++r) v.push_back(a.get(c, r));
  return v;
}

// Stores element 2 of three and loads it back: the fields return, column 3
// of RLOAD comes back zero, and no other record changes.
TEST(ElementRecords, RoundTripLeavesOtherRecordsAlone) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kMEC3D, test::kSHELL}) {
    SCOPED_TRACE(t.word);
    Analysis A;
    test::lay_out(A, t, 9, 3);
    for (int e : {1, 3})
      for (long w = 1; w <= A.L.LBAS5; ++w) A.DB.VBAS5.set(e, w, 7.0 * e + w);
    const int ntype = t.family == Family::Solid2D ? 4 : (t.family == Family::Solid3D ? 6 : 7);
    set_card(A, {5, -7, 0, 9}, ntype, 2, 1);
    if (t.family != Family::Solid2D) A.E.EAEULER(1) = 10, A.E.EAEULER(2) = 20, A.E.EAEULER(3) = 30;
    set_loads(A);
    A.C.IELEM = 9;  // neither operation reads or sets it
    const auto first = column(A.DB.VBAS5, 1), third = column(A.DB.VBAS5, 3);
    BASE5I(A, t.family, 2);
    EXPECT_EQ(column(A.DB.VBAS5, 1), first);
    EXPECT_EQ(column(A.DB.VBAS5, 3), third);

    // The work vector and the current element hold something else now.
    A.DB.VB5.fill(-1);
    set_card(A, {}, 0, 0, 0, 0);
    A.C.NDFRO = A.C.NFISU = A.C.IFASE = 0;
    A.C.CLENG = 0;
    const auto vbas5 = A.DB.VBAS5.expanded();
    BASE5O(A, t.family, 2);
    EXPECT_EQ(A.DB.VBAS5.expanded(), vbas5);  // a load changes no record

    const Control& C = A.C;
    const ElementWork& E = A.E;
    EXPECT_EQ(E.LNODS(1), 5);
    EXPECT_EQ(E.LNODS(2), -7);
    EXPECT_EQ(E.LNODS(3), 0);
    EXPECT_EQ(E.LNODS(4), 9);
    EXPECT_EQ(E.LNODS(5), 0);
    EXPECT_EQ(E.MATNO(1), 2);
    EXPECT_EQ(E.MATNO(2), 5);
    EXPECT_EQ(E.VAREL(1), 0.37);
    EXPECT_EQ(C.NTYPE, ntype);
    EXPECT_EQ(C.NNODE, 4);
    EXPECT_EQ(C.NGAUS, 2);
    EXPECT_EQ(C.NINTE, 1);
    EXPECT_EQ(C.IFASE, 3);
    EXPECT_EQ(C.NDFRO, -4);
    EXPECT_EQ(C.CLENG, 1.25);
    EXPECT_EQ(C.NFISU, 2);
    EXPECT_EQ(C.IELEM, 9);
    if (t.family != Family::Solid2D) {
      EXPECT_EQ(E.EAEULER(3), 30);
      EXPECT_EQ(A.DB.VBAS5.get(2, A.L.LBAS5), 30);  // the angles end the record
    }
    for (int l = 1; l <= C.MEVAB; ++l) {
      ASSERT_EQ(E.TLOAD(l), 100 + l);
      for (int j = 1; j <= 3; ++j) ASSERT_EQ(E.ELOAD(l, j), 1000 * j + l);
      ASSERT_EQ(E.RLOAD(l, 1), -1000 - l);
      ASSERT_EQ(E.RLOAD(l, 2), -2000 - l);
      ASSERT_EQ(E.RLOAD(l, 3), 0.0);
    }
    // The load sets the counts of the type and the rule of the element.
    EXPECT_EQ(C.NGAUL, 2);
    EXPECT_EQ(C.NEVAB, C.NDOFN * 4);
    EXPECT_EQ(E.POSGP(2), 0.5773502691896258);
  }
}

TEST(ElementRecords, NodeNumbersFollowTheNumbering) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 7, 1);
  set_card(A, {5, -7, 0}, 3, 1, 1);
  BASE5I_V2D(A, 1);
  EXPECT_EQ(A.DB.VBAS5.get(1, A.L.LENFISU + 1), 5);
  EXPECT_EQ(A.DB.VBAS5.get(1, A.L.LENFISU + 2), -7);
  // Renumbering: old 5 is new 2, old 7 is new 1.
  for (int i = 1; i <= 7; ++i) A.M.LPNTN(i) = A.M.LPNINV(i) = i;
  A.M.LPNTN(5) = 2, A.M.LPNINV(2) = 5;
  A.M.LPNTN(2) = 5, A.M.LPNINV(5) = 2;
  A.M.LPNTN(7) = 1, A.M.LPNINV(1) = 7;
  A.M.LPNTN(1) = 7, A.M.LPNINV(7) = 1;
  BASE5O_V2D(A, 1);
  EXPECT_EQ(A.E.LNODS(1), 2);
  EXPECT_EQ(A.E.LNODS(2), -1);
  EXPECT_EQ(A.E.LNODS(3), 0);
  BASE5I_V2D(A, 1);  // storing again writes the input's numbers
  EXPECT_EQ(A.DB.VBAS5.get(1, A.L.LENFISU + 1), 5);
  EXPECT_EQ(A.DB.VBAS5.get(1, A.L.LENFISU + 2), -7);
}

// A record never stored: no nodes, type 0; the type routine keeps the
// previous counts and gives NEVAB 0; rule kind 0 sets nothing.
TEST(ElementRecords, FreshRecordLoadsEmpty) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 3, 2);
  set_card(A, {1, 2, 3}, 3, 3, 1);
  BASE5I_V2D(A, 1);
  BASE5O_V2D(A, 1);
  const double pos3 = A.E.POSGP(3);
  BASE5O_V2D(A, 2);
  EXPECT_EQ(A.E.LNODS(1), 0);
  EXPECT_EQ(A.C.NTYPE, 0);
  EXPECT_EQ(A.C.NNODE, 0);
  EXPECT_EQ(A.C.NEVAB, 0);
  EXPECT_EQ(A.C.NDOFN, 2);
  EXPECT_EQ(A.C.NGAUL, 3);
  EXPECT_EQ(A.E.POSGP(3), pos3);
}

// 2D coupled field: an element switched to type 6 keeps its loads in the
// thermal words (three RLOAD columns) under "ACOP2D"; its mechanical words
// and the switch's VAREL(2) stay.
TEST(ElementRecords, CoupledFieldElementUsesTheThermalWords) {
  Analysis A;
  test::lay_out(A, test::kACOP2D, 4, 1);
  const RecordLayout& L = A.L;
  set_card(A, {1, 2, 3, 4}, 4, 2, 1);
  set_loads(A);
  BASE5I_V2D(A, 1);
  // The thermal staging copies were never set: the thermal words hold zeros.
  EXPECT_EQ(A.DB.VBAS5.get(1, L.LEIFASE + 1), 0.0);
  EXPECT_EQ(A.DB.VBAS5.get(1, L.LEMATNO + 1), 101);
  A.DB.VBAS5.set(1, L.LERLOAD + 2, 6);  // the field switch writes the type in place
  BASE5O_V2D(A, 1);
  EXPECT_EQ(A.C.NTYPE, 6);
  EXPECT_EQ(A.E.TLOAD(1), 0.0);  // loads from the (zero) thermal words
  set_loads(A);
  for (int l = 1; l <= A.C.MEVAB; ++l) A.E.RLOAD(l, 3) = 7;
  BASE5I_V2D(A, 1);
  EXPECT_EQ(A.E.TLOADT(2), 102);
  EXPECT_EQ(A.DB.VBAS5.get(1, L.LERLOAD + 2), 6);
  EXPECT_EQ(A.DB.VBAS5.get(1, L.LEMATNO + 1), 101);  // mechanical words unchanged
  A.E.RLOAD.fill(0);
  BASE5O_V2D(A, 1);
  EXPECT_EQ(A.E.RLOAD(5, 1), -1005);
  EXPECT_EQ(A.E.RLOAD(5, 3), 7);  // all three columns survive
  EXPECT_EQ(A.E.ELOAD(24, 3), 3024);
}

// Outside "ACOP2D" the thermal words are not packed: a type-6 element gets
// back what they held before.
TEST(ElementRecords, ThermalWordsOnlyUnderTheCoupledWord) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 4, 1);
  set_card(A, {1, 2, 3, 4}, 6, 2, 1);
  set_loads(A);
  BASE5I_V2D(A, 1);
  EXPECT_EQ(A.DB.VBAS5.get(1, A.L.LEIFASE + 1), 0.0);
  EXPECT_EQ(A.DB.VBAS5.get(1, A.L.LERLOAD + 2), 6);  // the card's VAREL reaches the record
  EXPECT_EQ(A.DB.VBAS5.get(1, A.L.LEMATNO + 1), 0.0);  // no mechanical words for type 6
  BASE5O_V2D(A, 1);
  EXPECT_EQ(A.E.TLOAD(1), 0.0);
  EXPECT_EQ(A.E.RLOAD(1, 3), 0.0);
}

// A record without loads keeps only the words it holds: the control words,
// the nodes, the composites, VAREL and the phase; the load and angle words
// cost nothing until some element holds a value in them.
TEST(ElementRecords, UnloadedRecordsKeepOnlyTheirWords) {
  Analysis A;
  test::lay_out(A, test::kMEC3D, 8, 2);
  const RecordLayout& L = A.L;
  for (int e : {1, 2}) {
    set_card(A, {1, 2, 3, 4, 5, 6, 7, 8}, 6, 2, 1);
    BASE5I_V3D(A, e);
  }
  std::vector<int> want{1, 2, 3};
  for (int k = 1; k <= 8; ++k) want.push_back(L.LENFISU + k);
  for (int k = 1; k <= 2; ++k) want.push_back(L.LELNODS + k);
  for (int k = 1; k <= 6; ++k) want.push_back(L.LERLOAD + k);  // VAREL, then the phase
  EXPECT_EQ(A.DB.VBAS5.present(), want);
  EXPECT_LT(A.DB.VBAS5.present_count() * 10, A.DB.VBAS5.length() * 3);

  set_loads(A);  // one loaded element brings the load words in for both
  BASE5I_V3D(A, 2);
  EXPECT_EQ(A.DB.VBAS5.get(2, L.LEMATNO + 1), 101);
  EXPECT_EQ(A.DB.VBAS5.get(1, L.LEMATNO + 1), 0.0);
  BASE5O_V3D(A, 1);
  EXPECT_EQ(A.E.TLOAD(1), 0.0);
  EXPECT_EQ(A.E.ELOAD(24, 3), 0.0);
}

// 3D: the store packs nodes 1..NNODE; the slots after it keep the record's
// own values instead of the nodes of an element stored before.
TEST(ElementRecords, SolidStorePacksTheElementsOwnNodes) {
  Analysis A;
  test::lay_out(A, test::kMEC3D, 8, 2);
  set_card(A, {1, 2, 3, 4, 5, 6, 7, 8}, 6, 2, 1);
  BASE5I_V3D(A, 1);
  set_card(A, {1, 2, 3, 4}, 6, 1, 1);
  A.E.LNODS(5) = 8;  // left over from a card read before
  BASE5I_V3D(A, 2);
  EXPECT_EQ(A.DB.VBAS5.get(2, A.L.LENFISU + 4), 4);
  EXPECT_EQ(A.DB.VBAS5.get(2, A.L.LENFISU + 5), 0);
  BASE5O_V3D(A, 2);
  EXPECT_EQ(A.E.LNODS(5), 0);
  EXPECT_EQ(A.C.NGAUE, 1);  // a tetrahedron
}

// Six elements of mixed types and rules (one unknown type, which keeps the
// counts of the element before), negative node numbers, a record with an
// inexact whole-number word and, in 2D, a coupled-field type; node numbers
// loaded and stored through maps that are not inverse to each other, so a
// record that skipped either map would show.
void mixed_model(Analysis& A, const test::TypeWord& t) {
  test::lay_out(A, t, 9, 6);
  const bool two_d = t.family == Family::Solid2D;
  const int base = two_d ? 4 : (t.family == Family::Solid3D ? 6 : 7);
  struct Card {
    std::initializer_list<int> nodes;
    int ntype, ngaus, ninte;
  };
  const Card cards[6] = {{{1, -2, 3, 4}, base, 2, 1},
                         {{5, 6, -7}, two_d ? 3 : base, 3, 2},
                         {{-8, 9, 1, 2}, 99, 1, 4},
                         {{2, 3, 4}, base, 3, 3},
                         {{-4, 5, 6, 7}, two_d ? 6 : base, 2, 1},
                         {{-9, 8, 7, 6}, base, 1, 5}};
  for (int e = 1; e <= 6; ++e) {
    const Card& c = cards[e - 1];
    set_card(A, c.nodes, c.ntype, c.ngaus, c.ninte);
    set_loads(A);
    for (int l = 1; l <= A.C.MEVAB; ++l) A.E.RLOAD(l, 1) += 0.5 * e;
    BASE5I(A, t.family, e);
  }
  A.DB.VBAS5.set(4, 1, 2.5);  // NDFRO not a whole number
  for (int i = 1; i <= 9; ++i) {
    A.M.LPNTN(i) = 10 - i;
    A.M.LPNINV(i) = i % 9 + 1;
  }
}

// Every state the passes may leave behind, as text.
std::string pass_state(const Analysis& A) {
  const Control& C = A.C;
  const ElementWork& E = A.E;
  std::string s;
  auto put = [&s](const auto& v) {
    for (const auto& x : v) s += std::to_string(x) + ' ';
    s += '|';
  };
  put(A.DB.VBAS5.expanded());
  put(std::vector<double>{C.CLENG});
  put(std::vector<int>{C.IELEM, C.NTYPE, C.NNODE, C.NGAUS, C.NINTE, C.NGAUL, C.NGAUE, C.NGAU3,
                       C.NDOFN, C.NSTRE, C.NSTR1, C.NEVAB, C.NDFRO, C.NFISU, C.IFASE});
  put(E.POSGP.storage());
  put(E.WEIGP.storage());
  put(E.LNODS.storage());
  put(E.MATNO.storage());
  put(E.VAREL.storage());
  put(E.TLOAD.storage());
  put(E.ELOAD.storage());
  put(E.RLOAD.storage());
  put(A.DB.VB5.storage());
  return s;
}

// The passes that change a few words of every record leave the records and
// the current element exactly as loading, changing and storing each would.
TEST(ElementRecords, WordEditsMatchTheWholeRoundTrip) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kACOP2D, test::kMEC3D, test::kSHELL}) {
    for (RecordEdit edit : {RecordEdit::PositiveNodes, RecordEdit::FirstIntervalLoads,
                            RecordEdit::ClearFrontMark, RecordEdit::ClearReferenceLoads,
                            RecordEdit::ClearLoads, RecordEdit::ClearLeadingLoads}) {
      SCOPED_TRACE(std::string(t.word) + " edit " + std::to_string(static_cast<int>(edit)));
      Analysis whole, words;
      mixed_model(whole, t);
      mixed_model(words, t);
      Control& C = whole.C;
      for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
        BASE5O(whole, t.family, C.IELEM);
        edit_current_element(whole, edit);
        BASE5I(whole, t.family, C.IELEM);
      }
      edit_element_records(words, t.family, edit);
      EXPECT_EQ(pass_state(words), pass_state(whole));

      // By hand on element 1 (nodes 1, -2, 3, 4): loaded as 10 - n (9, -8),
      // stored through n % 9 + 1 (1, -9); NDFRO -4; RLOAD(3, 1..2) -1002.5, -2003.
      const CompactStore& S = words.DB.VBAS5;
      const int mevab = words.C.MEVAB;
      const int sign = edit == RecordEdit::PositiveNodes ? 1 : -1;
      EXPECT_EQ(S.get(1, words.L.LENFISU + 1), 1);
      EXPECT_EQ(S.get(1, words.L.LENFISU + 2), sign * 9);
      EXPECT_EQ(S.get(1, 1), edit == RecordEdit::ClearFrontMark ? 0 : -4);
      const bool cleared = edit == RecordEdit::ClearLoads || edit == RecordEdit::ClearLeadingLoads;
      const double first = cleared || edit == RecordEdit::ClearReferenceLoads ? 0 : -1002.5;
      const double second = cleared ? 0 : (edit == RecordEdit::FirstIntervalLoads ? -1002.5 : -2003);
      EXPECT_EQ(S.get(1, 2), cleared ? 0 : 1.25);  // CLENG
      EXPECT_EQ(S.get(1, words.L.LEMATNO + 3), cleared ? 0 : 103);  // TLOAD(3)
      // Rows after NEVAB stay when only the leading rows are cleared.
      const int nevab = words.C.NDOFN * 4;  // the last element has the first one's type
      if (nevab < mevab) {
        EXPECT_EQ(S.get(1, words.L.LEMATNO + mevab),
                  edit == RecordEdit::ClearLoads ? 0 : 100 + mevab);
      }
      EXPECT_EQ(S.get(1, words.L.LEELOAD + 3), first);
      EXPECT_EQ(S.get(1, words.L.LEELOAD + mevab + 3), second);
    }
  }
}

// The store of an element whose length alone may have changed since its
// load leaves every record and the work vector as the whole store does:
// with a new length, with the same one, with another change too (material
// 7, or the last word of the element or reference loads), and on the
// records whose round trip is not exact (element 4's front mark 2.5, the
// coupled-field elements).
TEST(ElementRecords, LengthStoreMatchesTheWholeStore) {
  enum class Change { Length, Nothing, Material, LastElementLoad, LastReferenceLoad };
  for (const test::TypeWord& t : {test::kMEC2D, test::kACOP2D, test::kMEC3D, test::kSHELL}) {
    for (Change change : {Change::Length, Change::Nothing, Change::Material, Change::LastElementLoad,
                          Change::LastReferenceLoad})
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(std::string(t.word) + " change " + std::to_string(static_cast<int>(change)) +
                   (inverse ? " inverse maps" : ""));
      Analysis whole, length;
      mixed_model(whole, t);
      mixed_model(length, t);
      // With maps that undo each other the node words round-trip too, so
      // the records without an inexact word may take the short store.
      if (inverse)
        for (Analysis* A : {&whole, &length})
          for (int i = 1; i <= 9; ++i) A->M.LPNTN(i) = A->M.LPNINV(i) = 10 - i;
      for (int e = 1; e <= whole.C.NELEM; ++e) {
        for (Analysis* A : {&whole, &length}) {
          BASE5O(*A, t.family, e);
          if (change != Change::Nothing) A->C.CLENG = 2.0 + e;
          if (change == Change::Material) A->E.MATNO(1) = 7;
          // The last row of the last column the record keeps.
          if (change == Change::LastElementLoad) A->E.ELOAD(A->C.MEVAB, 3) += 0.25;
          if (change == Change::LastReferenceLoad) A->E.RLOAD(A->C.MEVAB, 2) += 0.25;
        }
        BASE5I(whole, t.family, e);
        store_element_length(length, t.family, e);
        ASSERT_EQ(length.DB.VBAS5.expanded(), whole.DB.VBAS5.expanded()) << e;
        ASSERT_EQ(length.DB.VB5.storage(), whole.DB.VB5.storage()) << e;
      }
      const CompactStore& S = length.DB.VBAS5;
      EXPECT_EQ(S.get(1, length.L.LENDFRO + 1), change == Change::Nothing ? 1.25 : 3.0);
      EXPECT_EQ(S.get(4, 1), 2.0);  // the front mark stored as the load read it
      EXPECT_EQ(S.get(2, length.L.LELNODS + 1), change == Change::Material ? 7 : 2);
    }
  }
}

// A reader hands out what the load would (nodes, material, counts and rule
// of each element in turn) and changes no record; it declines the record
// with an inexact word and the coupled-field elements.
TEST(ElementRecords, ReaderSeesWhatTheLoadSees) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kMEC3D, test::kSHELL}) {
    SCOPED_TRACE(t.word);
    Analysis loaded, read;
    mixed_model(loaded, t);
    mixed_model(read, t);
    const auto records = read.DB.VBAS5.expanded();
    RecordEditor reader(read, t.family, RecordEdit::Read);
    int declined = 0;
    for (int e = 1; e <= 6; ++e) {
      BASE5O(loaded, t.family, e);
      if (!reader.words(e)) {
        ++declined;
        BASE5O(read, t.family, e);
        continue;
      }
      const Control& C = read.C;
      EXPECT_EQ(reader.material(), loaded.E.MATNO(1));
      for (int k = 1; k <= C.MNODE; ++k) EXPECT_EQ(reader.node(k), loaded.E.LNODS(k)) << e << ' ' << k;
      EXPECT_EQ(C.NTYPE, loaded.C.NTYPE);
      EXPECT_EQ(C.NNODE, loaded.C.NNODE);
      EXPECT_EQ(C.NEVAB, loaded.C.NEVAB);
      EXPECT_EQ(C.NGAUL, loaded.C.NGAUL);
      EXPECT_EQ(read.E.POSGP.storage(), loaded.E.POSGP.storage());
      EXPECT_EQ(read.E.WEIGP.storage(), loaded.E.WEIGP.storage());
    }
    EXPECT_EQ(declined, t.family == Family::Solid2D ? 3 : 1);  // 2D types 99 and 6 are coupled-field
    EXPECT_EQ(read.DB.VBAS5.expanded(), records);
  }
}

// The reader takes a record only when each whole-number word survives a
// round trip through an int bit for bit: the ends of the int range do, a
// half, -0.0, the infinities and the first numbers outside the range do
// not (their round trip would give other bits, or none at all).
TEST(ElementRecords, ReaderTakesOnlyExactWholeNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double word;
    bool taken;
  } cases[] = {{7.0, true},           {-2147483648.0, true}, {2147483647.0, true},
               {0.5, false},          {-0.0, false},         {inf, false},
               {-inf, false},         {2147483648.0, false}, {-2147483649.0, false},
               {2147483647.5, false}, {-2147483648.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    Analysis A;
    mixed_model(A, test::kMEC3D);
    A.DB.VBAS5.set(1, 1, c.word);  // NDFRO of element 1
    RecordEditor reader(A, Family::Solid3D, RecordEdit::Read);
    EXPECT_EQ(reader.words(1), c.taken);
  }
}

// Load arrays with more rows than MEVAB (a state some passes leave) take
// and give rows 1..MEVAB of each field, the rows past it left alone, as the
// arrays of MEVAB rows do: the values set_loads writes, RLOAD's third
// column loading as zero.
TEST(ElementRecords, LoadFieldsOfWiderArraysMoveRowByRow) {
  for (const int extra : {0, 2}) {
    SCOPED_TRACE(extra);
    Analysis A;
    test::lay_out(A, test::kMEC3D, 9, 1);
    const int mevab = A.C.MEVAB;
    A.E.TLOAD.allocate(mevab + extra);
    A.E.ELOAD.allocate(mevab + extra, 3);
    A.E.RLOAD.allocate(mevab + extra, 3);
    A.E.TLOADM.allocate(mevab + extra);
    A.E.ELOADM.allocate(mevab + extra, 3);
    A.E.RLOADM.allocate(mevab + extra, 3);
    set_card(A, {1, 2, 3, 4}, 6, 2, 1);
    set_loads(A);
    BASE5I(A, Family::Solid3D, 1);
    A.E.TLOAD.fill(-1), A.E.ELOAD.fill(-1), A.E.RLOAD.fill(-1);
    BASE5O(A, Family::Solid3D, 1);
    for (int l = 1; l <= mevab + extra; ++l) {
      const bool row = l <= mevab;
      EXPECT_EQ(A.E.TLOAD(l), row ? 100 + l : -1) << l;
      for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(A.E.ELOAD(l, j), row ? 1000 * j + l : -1) << l << ' ' << j;
        EXPECT_EQ(A.E.RLOAD(l, j), row ? (j == 3 ? 0 : -1000 * j - l) : -1) << l << ' ' << j;
      }
    }
  }
}

// Node words at the ends of the renumbering table (9 nodes, LPNTN(i) =
// 10 - i) load as the table says, sign kept, through the load and the
// reader alike; a node word past either end stops both with the table's
// subscript fault, not a read outside it.
TEST(ElementRecords, NodeWordsAtAndPastTheTableEnds) {
  const struct {
    double word;
    int node;           // as loaded; 0: the run stops
    const char* fault;  // the stop's text
  } cases[] = {{1.0, 9, ""},
               {9.0, 1, ""},
               {-9.0, -1, ""},
               {-1.0, -9, ""},
               {10.0, 0, "SUBSCRIPT OUT OF RANGE: LPNTN(10) BOUNDS (1:9)"},
               {-10.0, 0, "SUBSCRIPT OUT OF RANGE: LPNTN(10) BOUNDS (1:9)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    for (const bool reader : {false, true}) {
      Analysis A;
      mixed_model(A, test::kMEC3D);
      A.DB.VBAS5.set(1, A.L.LENFISU + 2, c.word);  // node 2 of element 1
      RecordEditor editor(A, Family::Solid3D, RecordEdit::Read);
      auto node2 = [&] {
        if (!reader) return BASE5O(A, Family::Solid3D, 1), A.E.LNODS(2);
        EXPECT_TRUE(editor.words(1));
        return editor.node(2);
      };
      if (c.node != 0) {
        EXPECT_EQ(node2(), c.node);
      } else {
        EXPECT_EQ(test::stop_of([&] { node2(); }).message, c.fault);
      }
    }
  }
}

// A pass that changes load rows through get_loads/put_loads (here: ELOAD
// column 1 and TLOAD take twice RLOAD column 1, the increment's step) leaves
// the records and the current element as the whole round trip would.
TEST(ElementRecords, LoadRowsThroughTheWordsMatchTheWholeRoundTrip) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kACOP2D, test::kMEC3D, test::kSHELL}) {
    SCOPED_TRACE(t.word);
    Analysis whole, words;
    mixed_model(whole, t);
    mixed_model(words, t);
    auto step = [](double& to, double reference) { to = to + 2.0 * reference; };
    Control& C = whole.C;
    for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
      BASE5O(whole, t.family, C.IELEM);
      for (int i = 1; i <= C.NEVAB; ++i) {
        step(whole.E.ELOAD(i, 1), whole.E.RLOAD(i, 1));
        step(whole.E.TLOAD(i), whole.E.RLOAD(i, 1));
      }
      BASE5I(whole, t.family, C.IELEM);
    }
    RecordEditor editor(words, t.family, RecordEdit::Loads);
    Control& W = words.C;
    std::vector<double> r, el, tl;
    int by_words = 0;
    for (W.IELEM = 1; W.IELEM <= W.NELEM; ++W.IELEM) {
      if (editor.words_unless_last(W.IELEM)) {
        ++by_words;
        // ELOAD column 1 by its rows; TLOAD through the whole first column.
        const auto n = static_cast<std::size_t>(W.NEVAB), mevab = static_cast<std::size_t>(W.MEVAB);
        r.resize(n), el.resize(n), tl.resize(mevab);
        editor.get_loads(4, r.data());
        editor.get_loads(1, el.data());
        editor.get_load_columns(0, 1, tl.data());
        for (std::size_t i = 0; i < n; ++i) step(el[i], r[i]), step(tl[i], r[i]);
        editor.put_loads(1, el.data());
        editor.put_load_columns(0, 1, tl.data());
        continue;
      }
      BASE5O(words, t.family, W.IELEM);
      for (int i = 1; i <= W.NEVAB; ++i) {
        step(words.E.ELOAD(i, 1), words.E.RLOAD(i, 1));
        step(words.E.TLOAD(i), words.E.RLOAD(i, 1));
      }
      BASE5I(words, t.family, W.IELEM);
    }
    EXPECT_EQ(pass_state(words), pass_state(whole));
    // Declined: the coupled word's records, the inexact record 4, 2D types 99 and 6.
    const bool acop = std::string(t.word) == test::kACOP2D.word;
    EXPECT_EQ(by_words, acop ? 0 : (t.family == Family::Solid2D ? 2 : 4));
    // Element 1 by hand: TLOAD(3) 103 + 2 (-1002.5), ELOAD(3, 1) 1003 + 2 (-1002.5).
    EXPECT_EQ(words.DB.VBAS5.get(1, words.L.LEMATNO + 3), -1902);
    EXPECT_EQ(words.DB.VBAS5.get(1, words.L.LETLOAD + 3), -1002);
  }
}

// Only a family's own load and store stand for its records.
TEST(ElementRecords, FamilyRecordRoutines) {
  using Routine = std::function<void(Analysis&, int)>;
  const Routine none, lambda = [](Analysis&, int) {};
  EXPECT_TRUE(family_record_routines(Family::Solid2D, BASE5O_V2D, BASE5I_V2D));
  EXPECT_TRUE(family_record_routines(Family::Solid3D, BASE5O_V3D, BASE5I_V3D));
  EXPECT_TRUE(family_record_routines(Family::Shell, BASE5O_SH, BASE5I_SH));
  EXPECT_FALSE(family_record_routines(Family::Solid3D, BASE5O_V2D, BASE5I_V3D));
  EXPECT_FALSE(family_record_routines(Family::Solid3D, BASE5O_V3D, BASE5I_SH));
  EXPECT_FALSE(family_record_routines(Family::Beam3D, BASE5O_B3D, BASE5I_B3D));
  EXPECT_FALSE(family_record_routines(Family::Solid2D, lambda, BASE5I_V2D));
  EXPECT_FALSE(family_record_routines(Family::Solid2D, BASE5O_V2D, none));
}

TEST(ElementRecords, LoaderOfEachFamily) {
  Analysis A;
  test::lay_out(A, test::kSHELL, 3, 1);
  set_card(A, {1, 2, 3}, 7, 1, 4);
  BASE5I_SH(A, 1);
  A.C.NTYPE = 0;
  element_loader(Family::Shell)(A, 1);
  EXPECT_EQ(A.C.NTYPE, 7);
  EXPECT_EQ(A.C.NDOFN, 6);
  EXPECT_EQ(A.E.POSGP(1), 0.3333333333333333);
  EXPECT_EQ(element_loader(Family::Beam3D), &BASE5O_B3D);
}

}  // namespace
}  // namespace tavro
