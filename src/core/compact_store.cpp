#include "core/compact_store.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/sanitizers.h"

namespace tavro {

namespace {

// A value that must be kept: anything whose bits are not those of +0.0.
bool holds_value(double v) { return std::bit_cast<std::uint64_t>(v) != 0; }

// Any bit of a value in an absent word (`absent` has all bits set there, 0
// elsewhere): four words a step, two to a lane pair, as the or of bits has
// no order.
std::uint64_t stray_bits(const double* from, const std::uint64_t* absent, long n) {
  using Lanes = std::uint64_t __attribute__((vector_size(16)));
  Lanes s0 = {0, 0}, s1 = {0, 0};
  long k = 0;
  for (; k + 4 <= n; k += 4) {
    Lanes v0, v1, m0, m1;
    std::memcpy(&v0, from + k, sizeof v0);
    std::memcpy(&v1, from + k + 2, sizeof v1);
    std::memcpy(&m0, absent + k, sizeof m0);
    std::memcpy(&m1, absent + k + 2, sizeof m1);
    s0 |= v0 & m0;
    s1 |= v1 & m1;
  }
  const Lanes s = s0 | s1;
  std::uint64_t r = s[0] | s[1];
  for (; k < n; ++k) r |= std::bit_cast<std::uint64_t>(from[k]) & absent[k];
  return r;
}

// Any bit of a value in n words, four a step, two to a lane pair.
std::uint64_t any_bits(const double* from, long n) {
  using Lanes = std::uint64_t __attribute__((vector_size(16)));
  Lanes s0 = {0, 0}, s1 = {0, 0};
  long k = 0;
  for (; k + 4 <= n; k += 4) {
    Lanes v0, v1;
    std::memcpy(&v0, from + k, sizeof v0);
    std::memcpy(&v1, from + k + 2, sizeof v1);
    s0 |= v0;
    s1 |= v1;
  }
  const Lanes s = s0 | s1;
  std::uint64_t r = s[0] | s[1];
  for (; k < n; ++k) r |= std::bit_cast<std::uint64_t>(from[k]);
  return r;
}

// The room of a block beyond its first `used` words, from the start of the
// huge page that holds its last used word, is faulted in small pages: with
// huge pages on (run/huge_pages.h) the room's first touch would otherwise
// bring in the whole huge page around it, memory the block never uses.
// The used words keep their huge pages up to there. Only for blocks
// large enough to have a mapping of their own; a hint, whose failure
// changes nothing.
void small_pages_beyond(const double* data, std::size_t used, std::size_t capacity) {
#if defined(__linux__)
  constexpr std::uintptr_t kPage = 4096, kHuge = std::uintptr_t{2} << 20;
  if (kSanitizerAllocator || capacity * sizeof(double) < 2 * kHuge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t used_end = start + used * sizeof(double), end = start + capacity * sizeof(double);
  const std::uintptr_t from = std::max((start + kPage - 1) & ~(kPage - 1), used_end & ~(kHuge - 1));
  const std::uintptr_t to = end & ~(kPage - 1);
  if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
#else
  (void)data, (void)used, (void)capacity;
#endif
}

// The present words lo .. hi - 1 of a record's row take their values from
// a run of words from word `first`, row of present words by row.
// span[i]: the present words from i on that follow one another.
inline void take_present(const double* from, double* to, const int* word, const int* span, int lo,
                         int hi, long first) {
  for (int i = lo; i < hi;) {
    const int len = std::min(span[i], hi - i);
    copy_words(from + (word[i] - first), len, to + i);
    i += len;
  }
}

}  // namespace

void CompactStore::allocate(long length, long records) {
  length_ = std::max(length, 0L);
  records_ = std::max(records, 0L);
  // The full size is checked as a checked array's is, so a store the
  // machine could never hold stops naming it even while it is still compact.
  const long extents[2] = {length_, records_};
  (void)detail::checked_size(name_, extents, 2, sizeof(double));
  allocated_ = true;
  main_ = length_;
  holder_.clear();
  holder_count_ = 0;
  tail_.clear();
  clear();
}

void CompactStore::hold_tail(long first, const std::vector<long>& holders) {
  if (first < 1) fault(1, first);
  if (first > length_) return;
  for (std::size_t i = 0; i < holders.size(); ++i) {
    if (holders[i] < 1 || holders[i] > records_) fault(holders[i], first);
    if (i > 0 && holders[i] <= holders[i - 1]) fault(holders[i], first);
  }
  main_ = first - 1;
  holder_count_ = holders.size();
  // Holders evenly spaced by a power of two (one record of each point, the
  // usual case) need no map: the first and the spacing tell them.
  const long step = holders.size() > 1 ? holders[1] - holders[0] : 1;
  bool even = std::has_single_bit(static_cast<unsigned long>(step));
  for (std::size_t i = 1; i < holders.size() && even; ++i) even = holders[i] - holders[i - 1] == step;
  holder_.clear();
  holder_first_ = holders.empty() ? 1 : holders[0];
  holder_mask_ = static_cast<unsigned long>(step) - 1;
  holder_shift_ = std::countr_zero(static_cast<unsigned long>(step));
  if (!even) {
    holder_shift_ = -1;
    holder_.assign(static_cast<std::size_t>(records_), 0);
    for (std::size_t i = 0; i < holders.size(); ++i) holder_[static_cast<std::size_t>(holders[i] - 1)] = static_cast<int>(i + 1);
  }
  present_.clear();
  clear();
}

void CompactStore::deallocate() {
  length_ = records_ = main_ = 0;
  allocated_ = false;
  holder_.clear();
  holder_count_ = 0;
  tail_.clear();
  present_.clear();
  width_ = 0;
  index_.clear();
  absent_.clear();
  rank_.clear();
  span_.clear();
  absent_runs_.clear();
  few_absent_runs_ = false;
  short_rows_ = false;
  data_.deallocate();
}

void CompactStore::clear() {
  present_.clear();
  index_present();
  data_.deallocate();
  data_.allocate(0L);
  tail_.assign(holder_count_ * static_cast<std::size_t>(length_ - main_), 0.0);
}

void CompactStore::fill_word(long word, double v) {
  if (word < 1 || word > length_) fault(1, word);
  if (records_ == 0) return;
  if (word > main_) {
    const long t = length_ - main_;
    for (std::size_t h = 0; h < holder_count_; ++h) tail_[h * static_cast<std::size_t>(t) + static_cast<std::size_t>(word - main_ - 1)] = v;
    return;
  }
  set(1, word, v);
  const long at = index_[static_cast<std::size_t>(word)];
  if (at == 0) return;  // +0.0 in an absent word
  const long n = present_count();
  double* d = data_.data();
  for (long r = 0; r < records_; ++r) d[r * n + at - 1] = v;
}

void CompactStore::fault(long record, long word) const {
  const long subs[2] = {record, word}, lo[2] = {1, 1}, hi[2] = {records_, length_};
  detail::subscript_fault(name_, 2, subs, lo, hi);
}

void CompactStore::outside(long record, long first, long n) const {
  if (record < 1 || record > records_ || first < 1 || first > length_) fault(record, first);
  fault(record, first + n - 1);
}

double CompactStore::get(long record, long word) const {
  check(record, word, 1);
  if (word > main_) {
    const double* t = tail_of(record);
    return t ? t[word - main_ - 1] : 0.0;
  }
  const int at = index_[static_cast<std::size_t>(word)];
  return at ? data_.data()[(record - 1) * present_count() + at - 1] : 0.0;
}

void CompactStore::load(long record, Array1<double>& work) const {
  if (length_ < 1) return;
  (void)work(length_);
  load_words(record, 1, length_, &work(1));
}

void CompactStore::save(long record, const Array1<double>& work) {
  if (length_ < 1) return;
  (void)work(length_);
  save_words(record, 1, length_, &work(1));
}

// The moves inside the main part start in place, with no frame of their
// own: most are a run of present words only, one copy.
void CompactStore::load_run(long record, long first, long n, double* to) const {
  check(record, first, n);
  if (first + n - 1 > main_) [[unlikely]]
    return load_split(record, first, n, to);
  const double* row = data_.data() + (record - 1) * width_;
  const int lo = rank_[static_cast<std::size_t>(first)], hi = rank_[static_cast<std::size_t>(first + n)];
  if (hi - lo == n) return copy_words(row + lo, n, to);
  load_gaps(row, lo, hi, first, n, to);
}

void CompactStore::load_split(long record, long first, long n, double* to) const {
  const long below = below_tail(first);
  if (below > 0) load_main(record, first, below, to);
  if (const double* t = tail_of(record))
    copy_words(t + (first + below - main_ - 1), n - below, to + below);
  else
    zero_words(to + below, n - below);
}

void CompactStore::save_run(long record, long first, long n, const double* from) {
  check(record, first, n);
  if (first + n - 1 > main_) [[unlikely]]
    return save_split(record, first, n, from);
  const int lo = rank_[static_cast<std::size_t>(first)], hi = rank_[static_cast<std::size_t>(first + n)];
  // A run of present words only takes the values as they are: none can fall
  // in an absent word.
  if (hi - lo == n) return copy_words(from, n, data_.data() + (record - 1) * width_ + lo);
  save_main(record, first, n, from);
}

void CompactStore::save_split(long record, long first, long n, const double* from) {
  const long below = below_tail(first);
  if (below > 0) save_main(record, first, below, from);
  if (double* t = tail_of(record)) copy_words(from + below, n - below, t + (first + below - main_ - 1));
}

void CompactStore::load_main(long record, long first, long n, double* to) const {
  const double* row = data_.data() + (record - 1) * width_;
  const int lo = rank_[static_cast<std::size_t>(first)], hi = rank_[static_cast<std::size_t>(first + n)];
  // A run of present words only lies in the row as it is.
  if (hi - lo == n) return copy_words(row + lo, n, to);
  load_gaps(row, lo, hi, first, n, to);
}

void CompactStore::load_gaps(const double* row, int lo, int hi, long first, long n, double* to) const {
  // Present words from the run's first to its last present one and absent
  // words after (a point's result record): one copy and one clearing.
  const long last = hi > lo ? present_[static_cast<std::size_t>(hi - 1)] - first + 1 : 0;
  if (last == hi - lo) {
    copy_words(row + lo, last, to);
    zero_words(to + last, n - last);
    return;
  }
  // Zero, then the present words of the run in place, row by row: one
  // clearing of the run costs less than one per gap between the rows.
  std::fill_n(to, n, 0.0);
  const int* word = present_.data();
  if (short_rows_) {
    for (int i = lo; i < hi; ++i) to[word[i] - first] = row[i];
    return;
  }
  const int* span = span_.data();
  for (int i = lo; i < hi;) {
    const int len = std::min(span[i], hi - i);
    copy_words(row + i, len, to + (word[i] - first));
    i += len;
  }
}

void CompactStore::save_main(long record, long first, long n, const double* from) {
  double* row = data_.data() + (record - 1) * present_count();
  const int lo = rank_[static_cast<std::size_t>(first)], hi = rank_[static_cast<std::size_t>(first + n)];
  // A run of present words only takes the values as they are: none can fall
  // in an absent word.
  if (hi - lo == n) {
    copy_words(from, n, row + lo);
    return;
  }
  // The present words take their values; any value in an absent word lays
  // the store out again.
  if (short_rows_)
    for (int i = lo; i < hi; ++i) row[i] = from[present_[static_cast<std::size_t>(i)] - first];
  else
    take_present(from, row, present_.data(), span_.data(), lo, hi, first);
  if (first == 1 && n == main_ && few_absent_runs_) {
    // The whole main part: its few runs of absent words alone.
    std::uint64_t bits = 0;
    for (const auto& r : absent_runs_) bits |= any_bits(from + (r[0] - 1), r[1]);
    if (bits == 0) return;
  } else if (stray_bits(from, absent_.data() + first, n) == 0) {
    return;
  }
  take_strays(record, first, n, from);
}

void CompactStore::take_strays(long record, long first, long n, const double* from) {
  const int* at = index_.data() + first;
  std::vector<int> add;
  for (long k = 0; k < n; ++k)
    if (!at[k] && holds_value(from[k])) add.push_back(static_cast<int>(first + k));
  grow(add);
  double* row = data_.data() + (record - 1) * width_;
  for (int w : add) row[index_[static_cast<std::size_t>(w)] - 1] = from[w - first];
}

void CompactStore::copy_record(long source, long target) {
  if (source < 1 || source > records_) fault(source, 1);
  if (target < 1 || target > records_) fault(target, 1);
  if (source == target) return;
  const long n = present_count();
  double* d = data_.data();
  std::copy_n(d + (source - 1) * n, n, d + (target - 1) * n);
  double* to = tail_of(target);
  if (!to) return;
  const double* from = tail_of(source);
  if (from)
    std::copy_n(from, length_ - main_, to);
  else
    std::fill_n(to, length_ - main_, 0.0);
}

void CompactStore::prefetch_words(long record, long first, long n) const {
  if (n < 1 || record < 1 || record > records_ || first < 1 || n > length_ - first + 1) return;
  n = std::min(n, main_ - first + 1);
  if (n < 1) return;
  const int lo = rank_[static_cast<std::size_t>(first)], hi = rank_[static_cast<std::size_t>(first + n)];
  if (lo == hi) return;
  const double* row = data_.data() + (record - 1) * present_count();
  __builtin_prefetch(row + lo);
  __builtin_prefetch(row + hi - 1);
}

void CompactStore::grow(const std::vector<int>& add) {
  std::vector<int> words;
  words.reserve(present_.size() + add.size());
  std::merge(present_.begin(), present_.end(), add.begin(), add.end(), std::back_inserter(words));
  const long old_n = present_count(), new_n = static_cast<long>(words.size());
  // Where each old word sits in the new record, and where the new ones do.
  std::vector<long> to(static_cast<std::size_t>(old_n)), added;
  for (std::size_t i = 0, j = 0; j < words.size(); ++j)
    if (i < present_.size() && words[j] == present_[i])
      to[i++] = static_cast<long>(j);
    else
      added.push_back(static_cast<long>(j));
  const std::size_t total = static_cast<std::size_t>(records_ * new_n);
  // The data grow in place: the storage has room for every word of every
  // record, taken once (pages never written hold no memory), so a growth
  // does not hold the old data and the new side by side. Where that room
  // cannot be had, exactly the new size is.
  std::vector<double> grown = std::move(data_.storage());
  data_.deallocate();
  if (grown.capacity() < total) {
    const std::size_t full = static_cast<std::size_t>(records_ * main_);
    try {
      grown.reserve(std::max(total, full));
    } catch (const std::bad_alloc&) {
      try {
        grown.reserve(total);
      } catch (const std::bad_alloc&) {
        detail::extent_fault(name_, static_cast<long>(total));
      }
    }
    small_pages_beyond(grown.data(), total, grown.capacity());
  }
  grown.resize(total, 0.0);
  // Record after record from the last, each word from its last: a word only
  // moves up, onto words already moved or new, so none is overwritten
  // before it is read.
  double* d = grown.data();
  const long* place = to.data();
  for (long r = records_ - 1; r >= 0; --r) {
    const double* row = d + r * old_n;
    double* out = d + r * new_n;
    for (long i = old_n - 1; i >= 0; --i) out[place[i]] = row[i];
    for (long j : added) out[j] = 0.0;
  }
  data_.adopt(std::move(grown));
  present_ = std::move(words);
  index_present();
}

void CompactStore::index_present() {
  width_ = static_cast<long>(present_.size());
  const std::size_t words = static_cast<std::size_t>(main_) + 1;
  index_.assign(words, 0);
  absent_.assign(words, ~std::uint64_t{0});
  for (std::size_t i = 0; i < present_.size(); ++i) {
    index_[static_cast<std::size_t>(present_[i])] = static_cast<int>(i + 1);
    absent_[static_cast<std::size_t>(present_[i])] = 0;
  }
  rank_.assign(words + 1, 0);
  for (std::size_t w = 1; w < words; ++w) rank_[w + 1] = rank_[w] + (index_[w] ? 1 : 0);
  span_.assign(present_.size(), 1);
  std::size_t rows = present_.empty() ? 0 : 1;
  for (std::size_t i = present_.size(); i-- > 1;)
    if (present_[i] == present_[i - 1] + 1)
      span_[i - 1] = span_[i] + 1;
    else
      ++rows;
  short_rows_ = present_.size() < 3 * rows;
  absent_runs_.clear();
  for (std::size_t w = 1; w < words;) {
    if (index_[w]) {
      ++w;
      continue;
    }
    const std::size_t start = w;
    while (w < words && !index_[w]) ++w;
    absent_runs_.push_back({static_cast<int>(start), static_cast<int>(w - start)});
  }
  few_absent_runs_ = absent_runs_.size() <= 2;
}

void CompactStore::adopt_present(const std::vector<int>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] < 1 || words[i] > main_) fault(1, words[i]);
    if (i > 0 && words[i] <= words[i - 1]) fault(1, words[i]);
  }
  present_ = words;
  index_present();
  data_.deallocate();
  data_.allocate(records_ * present_count());
}

std::vector<double> CompactStore::expanded() const {
  std::vector<double> all(static_cast<std::size_t>(length_ * records_), 0.0);
  const long n = present_count();
  for (long r = 0; r < records_; ++r)
    for (long i = 0; i < n; ++i)
      all[static_cast<std::size_t>(r * length_ + present_[static_cast<std::size_t>(i)] - 1)] =
          data_.data()[r * n + i];
  for (long r = 0; r < records_; ++r)
    if (const double* t = tail_of(r + 1))
      std::copy_n(t, length_ - main_, all.data() + r * length_ + main_);
  return all;
}

}  // namespace tavro
