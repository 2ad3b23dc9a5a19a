#include "core/compact_store.h"
#include "core/sanitizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace tavro {
namespace {

// The value every test writes into (record r, word w): unique per word.
double tag(long r, long w) { return 1000.0 * static_cast<double>(r) + static_cast<double>(w); }

Array1<double> work_of(long n) {
  Array1<double> w("VB");
  w.allocate(n);
  return w;
}

// Runs of words that cross rows of present words and the absent words
// between them, checked against plain records of every word: loads give
// the stored values and zeros, a run saved with values only in present
// words leaves the layout alone, and one with a value in an absent word
// between two rows adds exactly that word.
TEST(CompactStore, RunsAcrossRowsOfPresentWordsMatchPlainRecords) {
  constexpr long kLength = 12, kRecords = 3;
  CompactStore s("BAS2");
  s.allocate(kLength, kRecords);
  std::vector<std::vector<double>> plain(kRecords + 1, std::vector<double>(kLength + 1, 0.0));
  const auto save = [&](long r, long first, const std::vector<double>& v) {
    s.save_words(r, first, static_cast<long>(v.size()), v.data());
    std::copy(v.begin(), v.end(), plain[r].begin() + first);
  };
  // Present rows: words 2-4, 7, 9-10.
  for (long r = 1; r <= kRecords; ++r) {
    save(r, 2, {tag(r, 2), tag(r, 3), tag(r, 4)});
    save(r, 7, {tag(r, 7)});
    save(r, 9, {tag(r, 9), tag(r, 10)});
  }
  ASSERT_EQ(s.present(), (std::vector<int>{2, 3, 4, 7, 9, 10}));
  const auto check_loads = [&](const char* when) {
    for (long r = 1; r <= kRecords; ++r)
      for (long first = 1; first <= kLength; ++first)
        for (long n = 1; first + n - 1 <= kLength; ++n) {
          std::vector<double> got(static_cast<std::size_t>(n), -1.0);
          s.load_words(r, first, n, got.data());
          for (long k = 0; k < n; ++k)
            EXPECT_EQ(got[k], plain[r][first + k]) << when << " record " << r << " words " << first
                                                   << "+" << n << " at " << k;
        }
  };
  check_loads("three rows");
  // Over words 3..10 of record 2 with zeros in the absent words 5, 6, 8.
  save(2, 3, {-3.0, -4.0, 0.0, 0.0, -7.0, 0.0, -9.0, -10.0});
  EXPECT_EQ(s.present_count(), 6);
  check_loads("rewritten");
  // A value in word 8, between the rows 7 and 9-10: only it joins them.
  save(3, 6, {0.0, 5.5, 8.5, 9.5});
  EXPECT_EQ(s.present(), (std::vector<int>{2, 3, 4, 7, 8, 9, 10}));
  check_loads("grown");
}

// Every run length from none to past the longest short block: exactly the
// run's words are copied or cleared, the words around it stay as they were.
TEST(CompactStore, ShortRunsMoveExactlyTheirWords) {
  constexpr long kEdge = 3;
  for (long n = 0; n <= 40; ++n) {
    std::vector<double> from(static_cast<std::size_t>(n + 2 * kEdge)), to(from.size(), -1.0);
    for (std::size_t k = 0; k < from.size(); ++k) from[k] = 0.5 + static_cast<double>(k);
    copy_words(from.data() + kEdge, n, to.data() + kEdge);
    for (long k = 0; k < n + 2 * kEdge; ++k) {
      const bool inside = k >= kEdge && k < n + kEdge;
      EXPECT_EQ(to[k], inside ? 0.5 + static_cast<double>(k) : -1.0) << "copy of " << n << " at " << k;
    }
    zero_words(to.data() + kEdge, n);
    for (long k = 0; k < n + 2 * kEdge; ++k)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(to[k]),
                std::bit_cast<std::uint64_t>(k >= kEdge && k < n + kEdge ? 0.0 : -1.0))
          << "clear of " << n << " at " << k;
  }
}

// Rows of present words and gaps of absent words of every length class a
// run moves in (1, 2-3, 4-7, 8-15, 16 and more): every run's load gives
// the plain record's words (zeros in the gaps), and a save of values in the
// present words alone changes those words and the layout not at all.
TEST(CompactStore, LongAndShortRowsAndGapsMatchPlainRecords) {
  const std::vector<long> rows = {1, 2, 3, 4, 7, 8, 15, 16, 21}, gaps = {1, 3, 2, 5, 9, 8, 17, 4};
  std::vector<int> present;
  long w = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (long k = 0; k < rows[i]; ++k) present.push_back(static_cast<int>(w++));
    if (i < gaps.size()) w += gaps[i];
  }
  const long length = w + 2, records = 2;  // two absent words at the end
  CompactStore s("BAS1");
  s.allocate(length, records);
  std::vector<std::vector<double>> plain(records + 1, std::vector<double>(length + 1, 0.0));
  for (long r = 1; r <= records; ++r)
    for (int p : present) {
      s.set(r, p, tag(r, p));
      plain[r][p] = tag(r, p);
    }
  ASSERT_EQ(s.present(), present);
  for (long r = 1; r <= records; ++r)
    for (long first = 1; first <= length; first += 3)
      for (long n = 1; first + n - 1 <= length; ++n) {
        std::vector<double> got(static_cast<std::size_t>(n), -1.0);
        s.load_words(r, first, n, got.data());
        for (long k = 0; k < n; ++k)
          ASSERT_EQ(got[k], plain[r][first + k]) << r << " " << first << "+" << n << " at " << k;
      }
  // The whole of record 1 saved with every present word changed.
  std::vector<double> all(static_cast<std::size_t>(length));
  for (long k = 1; k <= length; ++k) all[k - 1] = plain[1][k] == 0.0 ? 0.0 : -plain[1][k];
  s.save_words(1, 1, length, all.data());
  EXPECT_EQ(s.present(), present);
  const std::vector<double> full = s.expanded();
  for (long k = 1; k <= length; ++k) {
    EXPECT_EQ(full[k - 1], all[k - 1]) << "record 1 word " << k;
    EXPECT_EQ(full[length + k - 1], plain[2][k]) << "record 2 word " << k;
  }
}

TEST(CompactStore, StartsAllZeroWithNoWordPresent) {
  CompactStore s("BAS1");
  s.allocate(7, 4);
  EXPECT_EQ(s.length(), 7);
  EXPECT_EQ(s.records(), 4);
  EXPECT_EQ(s.present_count(), 0);
  EXPECT_EQ(s.compact().size(), 0u);
  Array1<double> w = work_of(7);
  w.fill(3.0);
  s.load(4, w);
  for (long k = 1; k <= 7; ++k) EXPECT_EQ(w(k), 0.0) << k;
  // Storing zeros adds nothing.
  w.fill(0.0);
  s.save(2, w);
  EXPECT_EQ(s.present_count(), 0);
}

TEST(CompactStore, FillWordMakesItPresentInEveryRecord) {
  CompactStore s("BAS2");
  s.allocate(12, 5);
  s.fill_word(9, 1.0);
  EXPECT_EQ(s.present(), std::vector<int>{9});
  for (long r = 1; r <= 5; ++r) {
    for (long k = 1; k <= 12; ++k) ASSERT_EQ(s.get(r, k), k == 9 ? 1.0 : 0.0) << r << " " << k;
  }
  EXPECT_EQ(s.compact().size(), 5u);
  s.fill_word(3, 0.0);  // +0.0 into an absent word: nothing to keep
  EXPECT_EQ(s.present_count(), 1);
}

// A word first holding a value after many records were stored keeps every
// earlier record's values, and is 0 in the records that never held it;
// the present words stay ascending whatever order they turn up in.
TEST(CompactStore, GrowthKeepsEveryEarlierRecord) {
  const long L = 9, R = 40;
  CompactStore s("BAS1");
  s.allocate(L, R);
  Array1<double> w = work_of(L);
  // Records 1..30 hold words 2 and 7 only.
  for (long r = 1; r <= 30; ++r) {
    w.fill(0.0);
    w(2) = tag(r, 2);
    w(7) = tag(r, 7);
    s.save(r, w);
  }
  ASSERT_EQ(s.present(), (std::vector<int>{2, 7}));
  // Record 31 brings words 9 and 1 (in one store), record 32 word 5.
  w.fill(0.0);
  w(9) = tag(31, 9);
  w(1) = tag(31, 1);
  s.save(31, w);
  s.set(32, 5, tag(32, 5));
  EXPECT_EQ(s.present(), (std::vector<int>{1, 2, 5, 7, 9}));
  EXPECT_EQ(s.compact().size(), static_cast<std::size_t>(5 * R));

  for (long r = 1; r <= R; ++r) {
    s.load(r, w);
    for (long k = 1; k <= L; ++k) {
      double want = 0.0;
      if (r <= 30 && (k == 2 || k == 7)) want = tag(r, k);
      if (r == 31 && (k == 1 || k == 9)) want = tag(r, k);
      if (r == 32 && k == 5) want = tag(r, k);
      ASSERT_EQ(w(k), want) << r << " " << k;
    }
  }
  // A present word can go back to 0 and stays present.
  s.set(3, 2, 0.0);
  EXPECT_EQ(s.get(3, 2), 0.0);
  EXPECT_EQ(s.present_count(), 5);
}

// A run saved with a value (-0.0 among them) in one absent word, before
// the run's first present word, between two rows or after the last: exactly
// that word joins the present ones, and every word of every record reads
// back as plain records would hold it.
TEST(CompactStore, AValueInAnyAbsentWordOfARunJoinsThatWordAlone) {
  constexpr long kLength = 10, kRecords = 2;
  const std::vector<int> rows = {3, 4, 7};
  for (long absent : {1, 2, 5, 6, 8, 10})
    for (long first = 1; first <= absent; ++first)
      for (long last = absent; last <= kLength; ++last) {
        CompactStore s("BAS1");
        s.allocate(kLength, kRecords);
        std::vector<double> plain(kRecords * kLength, 0.0);
        for (long r = 1; r <= kRecords; ++r)
          for (int w : rows) s.set(r, w, tag(r, w)), plain[(r - 1) * kLength + w - 1] = tag(r, w);
        std::vector<double> run(static_cast<std::size_t>(last - first + 1), 0.0);
        for (long w = first; w <= last; ++w) {
          double& v = run[static_cast<std::size_t>(w - first)];
          v = w == absent ? (absent % 2 ? -0.0 : -2.5) : plain[kLength + w - 1] + 0.25;
          if (w != absent && v == 0.25) v = 0.0;  // the other absent words stay +0.0
          plain[kLength + w - 1] = v;
        }
        s.save_words(2, first, last - first + 1, run.data());
        std::vector<int> want = rows;
        want.insert(std::upper_bound(want.begin(), want.end(), static_cast<int>(absent)),
                    static_cast<int>(absent));
        ASSERT_EQ(s.present(), want) << absent << " in " << first << ".." << last;
        const std::vector<double> all = s.expanded();
        for (std::size_t k = 0; k < all.size(); ++k)
          ASSERT_EQ(std::bit_cast<std::uint64_t>(all[k]), std::bit_cast<std::uint64_t>(plain[k]))
              << absent << " in " << first << ".." << last << " at " << k;
      }
}

// A whole record saved with a value (-0.0 or a number) in one absent word,
// the present words one row, two rows or every word below a tail, so that
// the absent ones form no, one or two runs (their first, inner and last
// words): exactly that word joins the present ones, every word of every
// record reads back as plain records would hold it, and a record whose
// absent words are all +0.0 adds none.
TEST(CompactStore, AValueInAFewAbsentRunsOfAWholeRecordJoinsThatWordAlone) {
  constexpr long kLength = 12, kRecords = 3;
  struct Case {
    std::vector<int> rows;
    long tail;  // first tail word (beyond the length: none)
  };
  const Case cases[] = {{{1, 2, 3, 4}, 13}, {{4, 5, 6}, 13}, {{4, 5, 6}, 10}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
                        {{2, 5, 8}, 13}};
  for (const Case& c : cases) {
    const long main = std::min(kLength, c.tail - 1);
    for (long absent = 0; absent <= main; ++absent) {
      if (absent > 0 && std::find(c.rows.begin(), c.rows.end(), absent) != c.rows.end()) continue;
      CompactStore s("BAS2");
      s.allocate(kLength, kRecords);
      if (c.tail <= kLength) s.hold_tail(c.tail, {2});
      std::vector<double> plain(kRecords * kLength, 0.0);
      for (long r = 1; r <= kRecords; ++r)
        for (int w : c.rows) s.set(r, w, tag(r, w)), plain[(r - 1) * kLength + w - 1] = tag(r, w);
      std::vector<double> whole(kLength, 0.0);
      for (int w : c.rows) whole[w - 1] = 0.5 * w;
      for (long w = c.tail; w <= kLength; ++w) whole[w - 1] = 0.25 * w;
      if (absent > 0) whole[absent - 1] = absent % 2 ? -0.0 : -2.5;
      for (long w = 1; w <= kLength; ++w) plain[kLength + w - 1] = whole[w - 1];
      s.save_words(2, 1, kLength, whole.data());
      std::vector<int> want = c.rows;
      if (absent > 0)
        want.insert(std::upper_bound(want.begin(), want.end(), static_cast<int>(absent)),
                    static_cast<int>(absent));
      ASSERT_EQ(s.present(), want) << c.rows.size() << " rows, tail " << c.tail << ", absent " << absent;
      const std::vector<double> all = s.expanded();
      for (std::size_t k = 0; k < all.size(); ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(all[k]), std::bit_cast<std::uint64_t>(plain[k]))
            << c.rows.size() << " rows, tail " << c.tail << ", absent " << absent << " at " << k;
    }
  }
}

// -0.0 and NaN are values: they are kept bit for bit.
TEST(CompactStore, NegativeZeroAndNanAreKept) {
  CompactStore s("BAS2");
  s.allocate(4, 3);
  Array1<double> w = work_of(4);
  w(3) = -0.0;
  w(4) = std::numeric_limits<double>::quiet_NaN();
  s.save(2, w);
  EXPECT_EQ(s.present(), (std::vector<int>{3, 4}));
  Array1<double> back = work_of(4);
  s.load(2, back);
  EXPECT_TRUE(std::signbit(back(3)));
  EXPECT_EQ(back(3), 0.0);
  EXPECT_TRUE(std::isnan(back(4)));
  s.load(1, back);
  EXPECT_FALSE(std::signbit(back(3)));
}

// Ranges of words move to and from contiguous values, present or not.
TEST(CompactStore, RangeAccess) {
  CompactStore s("BAS1");
  s.allocate(10, 2);
  const double in[4] = {1.5, 0.0, -2.5, 4.0};
  s.save_words(2, 5, 4, in);  // words 5..8; word 6 stays absent
  EXPECT_EQ(s.present(), (std::vector<int>{5, 7, 8}));
  double out[6] = {9, 9, 9, 9, 9, 9};
  s.load_words(2, 4, 6, out);  // words 4..9
  const double want[6] = {0.0, 1.5, 0.0, -2.5, 4.0, 0.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], want[k]) << k;
  s.load_words(1, 5, 4, out);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], 0.0) << k;
  s.save_words(1, 1, 0, in);  // nothing moves
  EXPECT_EQ(s.present_count(), 3);
  // The whole record as a range: every absent word cleared, whatever the
  // values held before.
  double all[10];
  std::fill_n(all, 10, 9.0);
  s.load_words(2, 1, 10, all);
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(all[k], k == 4 ? 1.5 : k == 6 ? -2.5 : k == 7 ? 4.0 : 0.0) << k;
}

// Every range of every record of a store with present words scattered over
// it (at both ends, in runs, alone) loads as that slice of the full
// records, over whatever the destination held; storing each slice back with
// one word changed changes that word alone.
TEST(CompactStore, EveryRangeMovesItsSlice) {
  const long L = 9, R = 3;
  CompactStore s("BAS2");
  s.allocate(L, R);
  for (long r = 1; r <= R; ++r)
    for (long w : {1, 3, 4, 5, 9}) s.set(r, w, 10.0 * r + w);
  for (long r = 1; r <= R; ++r)
    for (long first = 1; first <= L; ++first)
      for (long n = 1; first + n - 1 <= L; ++n) {
        const std::vector<double> full = s.expanded();
        std::vector<double> got(static_cast<std::size_t>(n), -7.0);
        s.load_words(r, first, n, got.data());
        const auto at = full.begin() + (r - 1) * L + first - 1;
        ASSERT_EQ(got, std::vector<double>(at, at + n)) << r << " " << first << " " << n;
        got.back() = got.back() + 0.5;
        s.save_words(r, first, n, got.data());
        std::vector<double> want = full;
        want[static_cast<std::size_t>((r - 1) * L + first + n - 2)] = got.back();
        ASSERT_EQ(s.expanded(), want) << r << " " << first << " " << n;
      }
}

// A record or word outside the store, a range running past the last word or
// a short work vector stops the run naming the store.
TEST(CompactStore, OutOfBoundsStops) {
  CompactStore s("BAS1_V3D");
  s.allocate(5, 3);
  Array1<double> w = work_of(5), short_work = work_of(4);
  double v[3] = {};
  const auto stops = [](auto&& f, const std::string& text) {
    try {
      f();
      ADD_FAILURE() << "no stop: " << text;
    } catch (const RunStop& e) {
      EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  };
  stops([&] { (void)s.get(4, 1); }, "SUBSCRIPT OUT OF RANGE: BAS1_V3D(4,1) BOUNDS (1:3,1:5)");
  stops([&] { (void)s.get(0, 1); }, "BAS1_V3D(0,1)");
  stops([&] { (void)s.get(1, 6); }, "BAS1_V3D(1,6)");
  stops([&] { s.set(1, 0, 1.0); }, "BAS1_V3D(1,0)");
  stops([&] { s.load(4, w); }, "BAS1_V3D(4,1)");
  stops([&] { s.save(0, w); }, "BAS1_V3D(0,1)");
  stops([&] { s.load_words(1, 4, 3, v); }, "BAS1_V3D(1,6)");
  stops([&] { s.save_words(1, 4, 3, v); }, "BAS1_V3D(1,6)");
  stops([&] { s.load(1, short_work); }, "VB(5)");
  stops([&] { s.fill_word(6, 1.0); }, "BAS1_V3D(1,6)");
  stops([&] { s.adopt_present({2, 2}); }, "BAS1_V3D(1,2)");
  stops([&] { s.adopt_present({6}); }, "BAS1_V3D(1,6)");
  // Records and words below 1 by far, and a run starting below 1 that
  // would end inside the record.
  stops([&] { s.load_words(-2, 1, 1, v); }, "BAS1_V3D(-2,1)");
  stops([&] { s.save_words(1, -1, 3, v); }, "BAS1_V3D(1,-1)");
  stops([&] { s.load_words(1, 0, 2, v); }, "BAS1_V3D(1,0)");
  // A store of no records holds none to move.
  CompactStore empty("BAS2_V3D");
  empty.allocate(5, 0);
  stops([&] { empty.load_words(1, 1, 2, v); }, "BAS2_V3D(1,1)");
  stops([&] { empty.save_words(1, 1, 2, v); }, "BAS2_V3D(1,1)");
}

// The layout and the data carried to a fresh store of the same shape give
// the same records, and the copy grows on as the original would.
TEST(CompactStore, LayoutRoundTrip) {
  CompactStore a("BAS2");
  a.allocate(6, 5);
  a.fill_word(2, 1.0);
  for (long r = 1; r <= 5; ++r) a.set(r, 6, tag(r, 6));
  a.set(4, 1, -0.0);

  CompactStore b("BAS2");
  b.allocate(6, 5);
  b.adopt_present(a.present());
  ASSERT_EQ(b.compact().size(), a.compact().size());
  for (long i = 1; i <= a.compact().extent(); ++i) b.compact()(i) = a.compact()(i);
  EXPECT_EQ(b.expanded(), a.expanded());
  EXPECT_TRUE(std::signbit(b.get(4, 1)));

  b.set(5, 3, 7.0);
  a.set(5, 3, 7.0);
  EXPECT_EQ(b.present(), a.present());
  EXPECT_EQ(b.expanded(), a.expanded());

  a.clear();
  EXPECT_EQ(a.present_count(), 0);
  EXPECT_EQ(a.expanded(), std::vector<double>(30, 0.0));
}

// Bits of every word of every record, for exact comparisons (-0.0, NaN).
std::vector<std::uint64_t> bits_of(const std::vector<double>& v) {
  std::vector<std::uint64_t> b(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) b[i] = std::bit_cast<std::uint64_t>(v[i]);
  return b;
}

// Stores that bring new words at the front, between and behind the present
// ones, singly and in runs, through whole records and word ranges, checked
// after each against a plain full-length copy kept beside the store: every
// earlier value stays bit for bit and the new words read +0.0 (not -0.0) in
// every record that never held them.
TEST(CompactStore, GrowthMatchesAFullCopyBitForBit) {
  const long L = 12, R = 6;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Store {
    long record, first;
    std::vector<double> values;
  };
  const std::vector<Store> stores = {
      {3, 6, {2.5, 0.0, -1.0}},                       // words 6 and 8 into an empty store
      {1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // whole record of zeros: no growth
      {5, 7, {-0.0}},                                 // one word between 6 and 8
      {2, 1, {9.0, 8.0, 0, 0, 0, 4.0, 0, 3.0, 0, 0, 0, 1.0}},  // 1, 2 in front, 12 behind
      {6, 3, {nan, 7.0, 6.0}},                        // a run of three: 3, 4, 5
      {4, 10, {0.0, 5.5}},                            // 11 only
      {1, 9, {-2.0, 0.0, 0.0, 0.0}},                  // 9; 10..12 stay as they are
      {3, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // a present word back to 0
  };
  CompactStore s("BAS1");
  s.allocate(L, R);
  std::vector<double> full(static_cast<std::size_t>(L * R), 0.0);
  std::size_t step = 0;
  for (const Store& st : stores) {
    ++step;
    const long n = static_cast<long>(st.values.size());
    s.save_words(st.record, st.first, n, st.values.data());
    for (long k = 0; k < n; ++k)
      full[static_cast<std::size_t>((st.record - 1) * L + st.first - 1 + k)] = st.values[static_cast<std::size_t>(k)];
    ASSERT_EQ(bits_of(s.expanded()), bits_of(full)) << "after store " << step;
    ASSERT_EQ(s.compact().size(), static_cast<std::size_t>(R * s.present_count())) << step;
    ASSERT_TRUE(std::is_sorted(s.present().begin(), s.present().end())) << step;
  }
  // Word 10 alone never held a value.
  EXPECT_EQ(s.present(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}));
}

// A tail of words 4..6 held by records 2 and 5 of 6 records of 6 words:
// the holders keep what they store there, through every access, and the
// others drop it and read +0.0, while the words below the tail behave as
// before; filling a tail word fills the holders only.
TEST(CompactStore, TailWordsAreKeptByTheirHoldersAlone) {
  CompactStore s("T");
  s.allocate(6, 6);
  s.hold_tail(4, {2, 5});
  EXPECT_EQ(s.tail_first(), 4);
  EXPECT_EQ(s.tail_length(), 3);
  EXPECT_EQ(s.tail_holders(), 2);
  EXPECT_EQ(s.tail().size(), 6u);
  for (long r = 1; r <= 6; ++r) {
    double v[6];
    for (long w = 1; w <= 6; ++w) v[w - 1] = tag(r, w);
    s.save_words(r, 1, 6, v);
  }
  // Words 1..3 present, the tail apart from them.
  EXPECT_EQ(s.present(), (std::vector<int>{1, 2, 3}));
  for (long r = 1; r <= 6; ++r) {
    const bool holds = r == 2 || r == 5;
    double v[6];
    s.load_words(r, 1, 6, v);
    for (long w = 1; w <= 6; ++w) {
      const double want = w <= 3 || holds ? tag(r, w) : 0.0;
      EXPECT_EQ(v[w - 1], want) << r << " " << w;
      EXPECT_EQ(s.get(r, w), want) << r << " " << w;
    }
    // A run inside the tail and one across its first word.
    double t[2];
    s.load_words(r, 5, 2, t);
    EXPECT_EQ(t[0], holds ? tag(r, 5) : 0.0);
    EXPECT_EQ(t[1], holds ? tag(r, 6) : 0.0);
    s.load_words(r, 3, 2, t);
    EXPECT_EQ(t[0], tag(r, 3));
    EXPECT_EQ(t[1], holds ? tag(r, 4) : 0.0);
  }
  s.set(5, 6, -7.5);
  s.fill_word(4, 2.5);
  const std::vector<double> all = s.expanded();
  ASSERT_EQ(all.size(), 36u);
  EXPECT_EQ(all[1 * 6 + 3], 2.5);
  EXPECT_EQ(all[4 * 6 + 3], 2.5);
  EXPECT_EQ(all[4 * 6 + 5], -7.5);
  EXPECT_EQ(all[4 * 6 + 4], tag(5, 5));
  EXPECT_EQ(all[0 * 6 + 3], 0.0);
  EXPECT_EQ(all[5 * 6 + 5], 0.0);
  // The tail travels as holder after holder.
  EXPECT_EQ(s.tail(), (std::vector<double>{2.5, tag(2, 5), tag(2, 6), 2.5, tag(5, 5), -7.5}));
  // Clearing zeroes the tail too; a tail beyond the length keeps none.
  s.clear();
  EXPECT_EQ(s.get(2, 5), 0.0);
  CompactStore none("N");
  none.allocate(3, 2);
  none.hold_tail(4, {1});
  EXPECT_EQ(none.tail_length(), 0);
  none.set(1, 3, 1.0);
  EXPECT_EQ(none.get(1, 3), 1.0);
}

// Which records keep their tail, for holders evenly spaced (told by the
// first and the spacing), unevenly spaced (told by a map), one and none:
// each record stores its own values in every word and reads back those of
// the words below the tail, and its tail words only when it is a holder.
TEST(CompactStore, EveryHolderSetKeepsTheTailsOfItsRecordsAlone) {
  // Spacings of 3, 4 and 1, uneven, one holder, none.
  const std::vector<std::vector<long>> cases = {{2, 5, 8}, {1, 5, 9}, {3, 4, 5, 6, 7, 8, 9}, {1, 2, 6}, {7}, {}};
  for (const std::vector<long>& holders : cases) {
    CompactStore s("T");
    s.allocate(5, 9);
    s.hold_tail(3, holders);
    EXPECT_EQ(s.tail_holders(), static_cast<long>(holders.size()));
    for (long r = 1; r <= 9; ++r) {
      double v[5];
      for (long w = 1; w <= 5; ++w) v[w - 1] = tag(r, w);
      s.save_words(r, 1, 5, v);
    }
    std::vector<double> tail;
    for (long r = 1; r <= 9; ++r) {
      const bool holds = std::find(holders.begin(), holders.end(), r) != holders.end();
      double v[5];
      s.load_words(r, 1, 5, v);
      for (long w = 1; w <= 5; ++w)
        EXPECT_EQ(v[w - 1], w <= 2 || holds ? tag(r, w) : 0.0) << "holders " << holders.size() << " record " << r << " word " << w;
      if (holds)
        for (long w = 3; w <= 5; ++w) tail.push_back(tag(r, w));
    }
    EXPECT_EQ(s.tail(), tail) << "holders " << holders.size();
  }
}

#if defined(__linux__)
// The flags ("VmFlags" of /proc/self/smaps) of the mapping that holds `at`.
std::string mapping_flags(const void* at) {
  std::ifstream maps("/proc/self/smaps");
  const auto a = reinterpret_cast<std::uintptr_t>(at);
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    unsigned long lo = 0, hi = 0;
    if (line.rfind("VmFlags:", 0) == 0) {
      if (inside) return line;
    } else if (std::sscanf(line.c_str(), "%lx-%lx", &lo, &hi) == 2) {
      inside = a >= lo && a < hi;
    }
  }
  return "";
}

// A large store's room for words not yet present is asked for in small
// pages from the huge page that holds its last used word on (so that huge
// pages, when the run has them, bring in no memory the store does not
// use), while the used words before that huge page keep the usual pages.
TEST(CompactStore, RoomBeyondTheUsedWordsTakesSmallPages) {
  constexpr long kLength = 64, kRecords = 100000;  // 51 MB of room
  CompactStore s("BAS1");
  s.allocate(kLength, kRecords);
  std::vector<double> v(40, 1.5);
  s.save_words(1, 1, 40, v.data());  // 40 words present: 32 MB used
  const std::vector<double>& data = s.compact().storage();
  ASSERT_EQ(data.size(), static_cast<std::size_t>(40 * kRecords));
  ASSERT_GE(data.capacity(), static_cast<std::size_t>(kLength * kRecords));
  const double* used_end = data.data() + data.size();
  // A sanitizer's allocator keeps pages of its own: the store leaves them be.
  if (!kSanitizerAllocator) {
    EXPECT_EQ(mapping_flags(data.data() + 1024).find(" nh"), std::string::npos);
    EXPECT_EQ(mapping_flags(used_end - (3 << 18)).find(" nh"), std::string::npos);  // 6 MB before the end
    EXPECT_NE(mapping_flags(used_end + 1024).find(" nh"), std::string::npos);
    EXPECT_NE(mapping_flags(data.data() + data.capacity() - 1024).find(" nh"), std::string::npos);
  }
  // A growth keeps the room as it was, and the words are those stored.
  s.set(kRecords, 41, 2.0);
  EXPECT_EQ(s.compact().storage().data(), data.data());
  EXPECT_EQ(s.get(1, 40), 1.5);
  EXPECT_EQ(s.get(kRecords, 41), 2.0);
  EXPECT_EQ(s.get(2, 41), 0.0);
}
#endif

}  // namespace
}  // namespace tavro
