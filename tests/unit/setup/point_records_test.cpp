#include "setup/point_records.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "setup/point_store.h"
#include "setup_fixture.h"

namespace tavro {
namespace {

// Two elements of a composite with one layer of two components (three
// slots); element 1 has a 2x2 rule, element 2 one point (2D and shell), or
// NGAUSF 2 and 1 (3D).
struct PointModel {
  Analysis A;
  Family f;
  explicit PointModel(const test::TypeWord& t) : f(t.family) {
    test::lay_out(A, t, 8, 2, 2, 1, 1);
    ModelArrays& M = A.M;
    M.NULAY(1) = 1;
    M.NUCOM(1) = 2;
    if (f != Family::Solid2D) M.NUCOMF(1, 1) = 2;
    const int ntype = f == Family::Solid2D ? 3 : (f == Family::Solid3D ? 6 : 7);
    if (f == Family::Solid3D) {
      M.NGAUSF(1) = 2;
      M.NGAUSF(2) = 1;
      test::put_element(A, 1, 1, ntype, 2, {1, 2, 3, 4, 5, 6, 7, 8});
      test::put_element(A, 2, 1, ntype, 1, {1, 2, 3, 4, 5, 6, 7, 8});
      OTABR02_V3D(A);
    } else {
      test::put_element(A, 1, 1, ntype, 2, {1, 2, 3, 4});
      test::put_element(A, 2, 1, ntype, 1, {5, 6, 7, 8});
      f == Family::Solid2D ? OTABR02_V2D(A) : OTABR02_SH(A);
    }
  }
  Array1<double>& work(PointRecord w) { return point_arrays(A, f, w).work; }
  CompactStore& store(PointRecord w) { return point_arrays(A, f, w).store; }
};

const test::TypeWord kFamilies[] = {test::kMEC2D, test::kMEC3D, test::kSHELL};

// Store a work vector at point (2,1), slot 2, state 2 of element 1 and load
// it back: every word returns, and no other word of either store changes.
TEST(PointRecords, RoundTripTouchesOneRecord) {
  for (const test::TypeWord& t : kFamilies) {
    for (PointRecord which : {PointRecord::Results, PointRecord::Variables}) {
      SCOPED_TRACE(std::string(t.word) + (which == PointRecord::Results ? " BAS1" : " BAS2"));
      PointModel m(t);
      Array1<double>& vb = m.work(which);
      for (std::size_t w = 1; w <= vb.size(); ++w) vb(w) = 0.5 + w;
      const auto results = m.store(PointRecord::Results).expanded();
      const auto variables = m.store(PointRecord::Variables).expanded();
      point_transfer(m.A, m.f, which, 1, 2, 1, 2, 2, 2, 1);

      const int r = point_record(m.A, m.f, 1, 2, 1, 2, 2, 2);
      CompactStore& s = m.store(which);
      std::size_t changed = 0;
      const auto& before = which == PointRecord::Results ? results : variables;
      const auto after = s.expanded();
      for (std::size_t i = 0; i < before.size(); ++i) changed += after[i] != before[i];
      EXPECT_EQ(changed, vb.size());
      const auto& other = which == PointRecord::Results ? variables : results;
      EXPECT_EQ(m.store(which == PointRecord::Results ? PointRecord::Variables : PointRecord::Results)
                    .expanded(),
                other);

      const auto stored = s.expanded();
      for (int flag : {0, 2}) {  // both load
        vb.fill(0);
        point_transfer(m.A, m.f, which, 1, 2, 1, 2, 2, 2, flag);
        for (std::size_t w = 1; w <= vb.size(); ++w) ASSERT_EQ(vb(w), 0.5 + w) << w;
        ASSERT_EQ(s.get(r, 3), 3.5);
      }
      EXPECT_EQ(s.expanded(), stored);  // a load changes no record
      // The converged state of the same slot is the neighbouring record, untouched.
      EXPECT_EQ(point_record(m.A, m.f, 1, 2, 1, 2, 2, 1), r - 1);
      point_transfer(m.A, m.f, which, 1, 2, 1, 2, 2, 1, 2);
      EXPECT_EQ(vb(1), 0.0);
    }
  }
}

// Copying the current state onto the converged one gives the stores and the
// work vector a load and a store give, in every family and store, also when
// the current record holds words the converged one never held.
TEST(PointRecords, StateCopyEqualsLoadThenStore) {
  for (const test::TypeWord& t : kFamilies) {
    for (PointRecord which : {PointRecord::Results, PointRecord::Variables}) {
      SCOPED_TRACE(std::string(t.word) + (which == PointRecord::Results ? " BAS1" : " BAS2"));
      PointModel a(t), b(t);
      for (PointModel* m : {&a, &b}) {
        Array1<double>& vb = m->work(which);
        for (std::size_t w = 1; w <= vb.size(); ++w) vb(w) = w % 3 == 0 ? 0.0 : 0.25 * w;
        point_transfer(m->A, m->f, which, 1, 2, 1, 2, 1, 2, 1);  // state 2 of one record
        vb.fill(0.0);
        vb(1) = -0.0;  // a bit pattern the store keeps
        vb(2) = 9.0;
        point_transfer(m->A, m->f, which, 1, 1, 1, 1, 0, 2, 1);  // and of another
        vb.fill(-3.0);
      }
      const int to[] = {1, 2};  // a copy onto itself changes nothing either
      for (int state : to) {
        point_transfer(a.A, a.f, which, 1, 2, 1, 2, 1, 2, 2);
        point_transfer(a.A, a.f, which, 1, 2, 1, 2, 1, state, 1);
        copy_point_state(b.A, b.f, which, 1, 2, 1, 2, 1, 2, state);
        EXPECT_EQ(b.store(which).expanded(), a.store(which).expanded());
        EXPECT_EQ(b.store(which).present(), a.store(which).present());
        EXPECT_EQ(b.work(which).storage(), a.work(which).storage());
      }
      const int r1 = point_record(b.A, b.f, 1, 2, 1, 2, 1, 1);
      EXPECT_EQ(b.store(which).get(r1, 2), 0.5);
      EXPECT_EQ(b.store(which).get(r1, 3), 0.0);
    }
  }
  // A key the element does not own stops as a transfer does.
  PointModel m(test::kMEC3D);
  EXPECT_THROW(copy_point_state(m.A, m.f, PointRecord::Variables, 2, 2, 2, 1, 0, 2, 1), RunStop);
}

// A word range of a record equals the same words of a whole load, in every
// family and store, for ranges over present and absent words; the work
// vector keeps what it held; a range past the record's end or a key the
// element does not own stops.
TEST(PointRecords, WordRangeEqualsTheSameWordsOfALoad) {
  for (const test::TypeWord& t : kFamilies) {
    for (PointRecord which : {PointRecord::Results, PointRecord::Variables}) {
      SCOPED_TRACE(std::string(t.word) + (which == PointRecord::Results ? " BAS1" : " BAS2"));
      PointModel m(t);
      Array1<double>& vb = m.work(which);
      const long length = static_cast<long>(vb.size());
      for (long w = 1; w <= length; ++w) vb(w) = w % 4 == 0 ? 0.0 : 1.0 / w;
      point_transfer(m.A, m.f, which, 1, 2, 1, 2, 1, 2, 1);
      vb.fill(-7.0);
      const std::vector<std::array<long, 2>> ranges = {
          {1, 6}, {1, 1}, {4, 1}, {3, 9}, {length, 1}, {1, length}, {length - 5, 6}};
      for (const auto& [first, n] : ranges) {
        std::vector<double> got(static_cast<std::size_t>(n), -1.0);
        load_point_words(m.A, m.f, which, 1, 2, 1, 2, 1, 2, first, n, got.data());
        for (long k = 0; k < n; ++k) {
          const long w = first + k;
          ASSERT_EQ(got[static_cast<std::size_t>(k)], w % 4 == 0 ? 0.0 : 1.0 / w) << w;
        }
      }
      for (long w = 1; w <= length; ++w) ASSERT_EQ(vb(w), -7.0);
      double sink[2] = {};
      EXPECT_THROW(load_point_words(m.A, m.f, which, 1, 2, 1, 2, 1, 2, length, 2, sink), RunStop);
    }
  }
  PointModel m(test::kMEC3D);
  double sink = 0.0;
  EXPECT_THROW(load_point_words(m.A, m.f, PointRecord::Results, 2, 2, 2, 1, 0, 2, 1, 1, &sink),
               RunStop);
}

// Asking ahead for words changes no store and stops on nothing, also for
// ranges whose load stops: a range past the record's end, records outside
// the store.
TEST(PointRecords, PrefetchChangesNothingAndNeverStops) {
  for (const test::TypeWord& t : kFamilies) {
    for (PointRecord which : {PointRecord::Results, PointRecord::Variables}) {
      SCOPED_TRACE(std::string(t.word) + (which == PointRecord::Results ? " BAS1" : " BAS2"));
      PointModel m(t);
      const long length = static_cast<long>(m.work(which).size());
      const auto before = m.store(which).expanded();
      const std::vector<std::array<long, 2>> ranges = {{1, 6}, {length, 1}, {length, 2}, {0, 3}, {2, 0}, {1, length}};
      const CompactStore& s = m.store(which);
      for (const auto& [first, n] : ranges) {
        const WordsAhead words(s, first, n);
        for (long record : {-1L, 0L, 1L, s.records(), s.records() + 1}) EXPECT_NO_THROW(words.fetch(record));
      }
      EXPECT_EQ(m.store(which).expanded(), before);
    }
  }
}

// The accessors of each family reach the record POS_12 numbers, in the
// family's subscript order.
TEST(PointRecords, FamilyEntriesFollowTheirSubscriptOrder) {
  PointModel p2(test::kMEC2D);
  EXPECT_EQ(point_record(p2.A, Family::Solid2D, 1, 1, 2, 1, 0, 2), p2.A.DB.POS_12(1, 1, 2, 1, 1, 2));
  p2.A.DB.VB2_V2D(9) = 4;
  BASE2_V2D(p2.A, 2, 1, 1, 1, 1, 1);
  EXPECT_EQ(p2.A.DB.BAS2_V2D.get(p2.A.DB.POS_12(2, 1, 1, 1, 2, 1), 9), 4);

  PointModel p3(test::kMEC3D);
  p3.A.DB.VB1_V3D(1) = 7;
  BASE1_V3D(p3.A, 1, 1, 2, 2, 0, 1, 1);
  EXPECT_EQ(p3.A.DB.BAS1_V3D.get(p3.A.DB.POS_12(1, 1, 2, 2, 1, 1), 1), 7);
  // Point (1,1,2) slot 0 state 1 is the seventh record of the element.
  EXPECT_EQ(point_record(p3.A, Family::Solid3D, 1, 1, 1, 2, 0, 1), 7);

  PointModel ps(test::kSHELL);
  ps.A.DB.VB1_SH(65) = 3;
  BASE1_SH(ps.A, 1, 2, 1, 1, 2, 1);
  EXPECT_EQ(ps.A.DB.BAS1_SH.get(ps.A.DB.POS_12(2, 2, 1, 1, 2, 1), 65), 3);
  ps.A.DB.VB1_SH.fill(0);
  BASE1_SH(ps.A, 1, 2, 1, 1, 2, 2);
  EXPECT_EQ(ps.A.DB.VB1_SH(65), 3);
}

// A point or slot the element does not own stops with a diagnostic naming
// POS_12; a key outside its extents stops through the subscript check.
TEST(PointRecords, KeyOutsideTheElementsPointsStops) {
  for (const test::TypeWord& t : kFamilies) {
    SCOPED_TRACE(t.word);
    PointModel m(t);
    try {
      point_transfer(m.A, m.f, PointRecord::Variables, 2, 2, 2, 1, 0, 1, 2);  // element 2 has one point
      FAIL();
    } catch (const RunStop& s) {
      EXPECT_NE(s.message.find("POS_12("), std::string::npos) << s.message;
    }
    try {
      point_transfer(m.A, m.f, PointRecord::Results, 1, 1, 1, 1, 3, 1, 1);  // slot 3 of three
      FAIL();
    } catch (const RunStop& s) {
      EXPECT_NE(s.message.find("POS_12("), std::string::npos) << s.message;
    }
  }
}

// The POS_12 entry of (element, I1, I2, I3, slot, state), written out in
// each family's subscript order.
int entry(const PointModel& m, int e, int i1, int i2, int i3, int slot, int st) {
  const ArrayN<int, 6>& pos = m.A.DB.POS_12;
  switch (m.f) {
    case Family::Solid2D: return pos(e, i1, i2, 1, slot + 1, st);
    case Family::Solid3D: return pos(st, slot + 1, i3, i2, i1, e);
    default: return pos(st, slot + 1, 1, i2, i1, e);
  }
}

// An element's walk finds every record of its points and slots that POS_12
// holds, also for walks wider than the element's points (2x2(x2) over
// element 2's one point) or than POS_12's extents (3 points): there a key
// that names no record stops as point_record does, and find gives 0.
TEST(PointRecords, ElementWalkFindsThePos12Entries) {
  for (const test::TypeWord& t : kFamilies) {
    SCOPED_TRACE(t.word);
    const PointModel m(t);
    const bool solid = m.f == Family::Solid3D;
    for (int wide : {2, 3})
      for (int e : {1, 2}) {
        const ElementPoints walk(m.A, m.f, e, wide, m.f == Family::Shell ? 1 : wide, solid ? wide : 1);
        int owned = 0;
        for (int i = 1; i <= 2; ++i)
          for (int j = 1; j <= (m.f == Family::Shell ? 1 : 2); ++j)
            for (int k = 1; k <= (solid ? 2 : 1); ++k)
              for (int slot = 0; slot <= 2; ++slot) {
                const int r1 = entry(m, e, i, j, k, slot, 1), r2 = entry(m, e, i, j, k, slot, 2);
                EXPECT_EQ(walk.find(i, j, k, slot, 1), r1);
                EXPECT_EQ(walk.find(i, j, k, slot, 2), r2);
                if (r1 == 0) {
                  EXPECT_THROW((void)walk.record(i, j, k, slot, 1), RunStop);
                  EXPECT_THROW((void)walk.states(i, j, k, slot), RunStop);
                  continue;
                }
                ++owned;
                EXPECT_EQ(walk.record(i, j, k, slot, 1), r1);
                EXPECT_EQ(walk.record(i, j, k, slot, 2), r2);
                EXPECT_EQ(walk.states(i, j, k, slot), (std::array<int, 2>{r1, r2}));
              }
        // Element 1 owns 2x2 points (2x2x2 in 3D; 2x1 on the shell), element 2 one; three slots each.
        const int points = e == 2 ? 1 : solid ? 8 : m.f == Family::Shell ? 2 : 4;
        EXPECT_EQ(owned, 3 * points);
        EXPECT_EQ(walk.find(1, 1, 1, 3, 1), 0);  // slot 3 of three
        EXPECT_THROW((void)walk.record(1, 1, 1, 3, 1), RunStop);
      }
  }
}

TEST(PointRecords, NoRecordDiagnosticNamesTheKey) {
  PointModel m(test::kMEC2D);
  try {
    BASE1_V2D(m.A, 2, 1, 2, 0, 1, 2);
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_EQ(s.message, "NO RECORD OF THIS KEY: POS_12(2,1,2,1,1,1) = 0");
  }
}

}  // namespace
}  // namespace tavro
