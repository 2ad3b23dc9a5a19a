// A store of fixed-length records of words that keeps only the words in
// use. Each record has `length` words numbered from 1; a word is "present"
// once any record has held a value other than +0.0 in it (compared bit for
// bit, so -0.0 and NaN count as values). Absent words read as +0.0. The
// present words are kept ascending, and the data record-major with one
// entry per present word, so most of a record that stays zero for the
// whole run (an elastic model's plastic strains, damage and fatigue words)
// costs no memory, no clearing and no restart bytes.
//
// Storing a record that holds a value in an absent word adds the word to
// every record (as 0) and lays the data out again: rare, since a word once
// present stays present. Records and words are checked as the checked
// arrays check their subscripts: one outside its bounds stops the run
// naming the store.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/word_runs.h"

namespace tavro {

class CompactStore {
 public:
  CompactStore() = default;
  explicit CompactStore(std::string name) : name_(std::move(name)), data_(name_) {}

  // `records` records of `length` words, every word +0.0 and absent;
  // negative counts are taken as 0.
  void allocate(long length, long records);
  void deallocate();
  bool allocated() const { return allocated_; }
  // Every word of every record +0.0 again, none present.
  void clear();
  // Word `word` of every record := v.
  void fill_word(long word, double v);

  long length() const { return length_; }
  long records() const { return records_; }
  const std::string& name() const { return name_; }

  double get(long record, long word) const;
  void set(long record, long word, double v) { save_words(record, word, 1, &v); }

  // The whole record to or from a work vector of at least `length` words.
  void load(long record, Array1<double>& work) const;
  void save(long record, const Array1<double>& work);
  // `n` words from word `first` on, to or from `n` contiguous values
  // (n < 1 moves nothing).
  // (The count is tested where the move is asked, often a constant there.)
  void load_words(long record, long first, long n, double* to) const {
    if (n >= 1) load_run(record, first, n, to);
  }
  void save_words(long record, long first, long n, const double* from) {
    if (n >= 1) save_run(record, first, n, from);
  }
  // Record `target` := record `source`, tail words included as far as the
  // target holds them.
  void copy_record(long source, long target);
  // Asks the memory for those words ahead of their load; changes nothing,
  // and a record or run outside the store is left alone.
  void prefetch_words(long record, long first, long n) const;

  // Layout: the present words (ascending) and the data, `present().size()`
  // entries per record, record after record.
  const std::vector<int>& present() const { return present_; }
  long present_count() const { return width_; }
  const Array1<double>& compact() const { return data_; }
  Array1<double>& compact() { return data_; }
  // Takes `words` (ascending, inside 1..length) as the present set with
  // every record's data zero, to be filled through compact(). A list out of
  // order or out of range stops the run.
  void adopt_present(const std::vector<int>& words);

  // Every record in full, record after record (for comparisons).
  std::vector<double> expanded() const;

  // Words `first`..length become the tail: held only by the records of
  // `holders` (ascending, inside 1..records), densely, apart from the
  // present words. The other records drop what they store there and read
  // +0.0. Only one kind of record in a store reads its tail (the current
  // tangent of a point), so the others need not keep one. Taken once,
  // right after allocate; `first` beyond the length keeps no tail.
  void hold_tail(long first, const std::vector<long>& holders);
  long tail_first() const { return main_ + 1; }
  long tail_length() const { return length_ - main_; }
  long tail_holders() const { return static_cast<long>(holder_count_); }
  // Holder after holder, tail_length() words each.
  const std::vector<double>& tail() const { return tail_; }
  std::vector<double>& tail() { return tail_; }

 private:
  [[noreturn]] void fault(long record, long word) const;
  // load_words and save_words of at least one word.
  void load_run(long record, long first, long n, double* to) const;
  void save_run(long record, long first, long n, const double* from);
  // The words below the tail. These and the ones below stay out of line,
  // so that the moves calling them need no frame on their common road.
  [[gnu::noinline]] void load_main(long record, long first, long n, double* to) const;
  [[gnu::noinline]] void save_main(long record, long first, long n, const double* from);
  // A run of the main part that is not all present words: `row` is the
  // record's data, lo..hi - 1 the present words of the run.
  [[gnu::noinline]] void load_gaps(const double* row, int lo, int hi, long first, long n, double* to) const;
  // The values of a main-part run that fall in absent words: those words
  // join the present ones and take them.
  [[gnu::noinline]] void take_strays(long record, long first, long n, const double* from);
  // A run reaching into the tail.
  [[gnu::noinline]] void load_split(long record, long first, long n, double* to) const;
  [[gnu::noinline]] void save_split(long record, long first, long n, const double* from);
  // The tail words of a record, or null when it holds none.
  const double* tail_of(long record) const {
    if (main_ == length_) return nullptr;
    const long words = length_ - main_;
    if (holder_shift_ < 0) {
      const int h = holder_[static_cast<std::size_t>(record - 1)];
      return h ? tail_.data() + (h - 1) * words : nullptr;
    }
    // A record before the first wraps round to a large distance.
    const unsigned long d = static_cast<unsigned long>(record - holder_first_);
    if ((d & holder_mask_) != 0) return nullptr;
    const unsigned long q = d >> holder_shift_;
    return q < holder_count_ ? tail_.data() + static_cast<long>(q) * words : nullptr;
  }
  double* tail_of(long record) { return const_cast<double*>(std::as_const(*this).tail_of(record)); }
  // Of words first.., how many lie below the tail (at most the count asked).
  long below_tail(long first) const { return std::max(0L, main_ - first + 1); }
  // A record and run inside the store, else the fault naming it (in line:
  // every move starts with it).
  // A record or first word below 1 wraps round to a large distance.
  void check(long record, long first, long n) const {
    if (static_cast<unsigned long>(record - 1) >= static_cast<unsigned long>(records_) ||
        static_cast<unsigned long>(first - 1) >= static_cast<unsigned long>(length_) || n > length_ - first + 1)
      [[unlikely]] outside(record, first, n);
  }
  [[noreturn]] void outside(long record, long first, long n) const;
  // Adds the words of `add` (ascending, all absent) and lays the data out again.
  void grow(const std::vector<int>& add);
  // The word maps of the present words.
  void index_present();

  std::string name_;
  long length_ = 0, records_ = 0;
  long main_ = 0;                     // words before the tail (length_ without one)
  // Holders evenly spaced by a power of two: the first, the spacing - 1 and
  // its log2; otherwise (holder_shift_ < 0) the map record -> 1 + holder
  // position, 0 when none.
  long holder_first_ = 1;
  unsigned long holder_mask_ = 0;
  int holder_shift_ = 0;
  std::vector<int> holder_;
  std::size_t holder_count_ = 0;
  std::vector<double> tail_;          // holder_count_ x (length_ - main_)
  bool allocated_ = false;
  std::vector<int> present_;  // ascending word numbers
  long width_ = 0;            // present_.size(): the words of a record's data
  std::vector<int> index_;    // word -> 1 + position in present_, 0 when absent
  std::vector<std::uint64_t> absent_;  // word -> all bits set when absent, else 0
  std::vector<int> rank_;     // word -> present words before it (1..length + 1)
  std::vector<int> span_;     // present position -> present words in a row from it
  // Rows of present words shorter than three words on average: a move of
  // the present words then goes word by word, not row by row.
  bool short_rows_ = false;
  // The absent words below the tail as runs (first word, count), kept when
  // there are at most two of them: a save of the whole main part then
  // looks for values in those words alone.
  std::vector<std::array<int, 2>> absent_runs_;
  bool few_absent_runs_ = false;
  Array1<double> data_;       // records_ x present_.size(), record-major
};

}  // namespace tavro
