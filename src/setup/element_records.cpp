#include "setup/element_records.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/fixed.h"
#include "setup/beam_database.h"
#include "setup/element_types.h"
#include "setup/family_traits.h"
#include "setup/integration_rules.h"
#include "setup/record_transfer.h"

namespace tavro {

using namespace setup;

namespace {

// Whole numbers are kept as exact reals and truncated back.
int whole(double v) { return static_cast<int>(v); }

// Words [first, last] of element record IEL into VB5 (load) or from it
// (save); an empty run moves nothing. The run is checked once, at its ends.
void load_range(CompactStore& VBAS5, Array1<double>& VB5, int IEL, int first, int last) {
  if (last >= first) VBAS5.load_words(IEL, first, last - first + 1, (void(VB5(last)), &VB5(first)));
}
void save_range(CompactStore& VBAS5, Array1<double>& VB5, int IEL, int first, int last) {
  if (last >= first) VBAS5.save_words(IEL, first, last - first + 1, (void(VB5(last)), &VB5(first)));
}

// Node numbers through a renumbering table, sign kept and 0 left 0, read
// through the table's storage; a number outside its bounds takes the
// checked access and its fault.
class NodeTable {
 public:
  // A table whose bounds reach below 1 takes every number the checked way.
  explicit NodeTable(const Array1<int>& t)
      : t_(t), p_(t.data()), lo_(t.lower()), span_(t.lower() >= 1 ? static_cast<unsigned long>(t.extent()) : 0) {}
  [[gnu::always_inline]] int operator()(int n) const {
    const long a = n < 0 ? -static_cast<long>(n) : n;
    if (static_cast<unsigned long>(a - lo_) < span_) [[likely]] {  // lo_ <= a <= upper, so a != 0
      const int m = p_[a - lo_];
      return n < 0 ? -m : m;
    }
    return checked(n);
  }

 private:
  [[gnu::noinline]] int checked(int n) const { return n == 0 ? 0 : (n < 0 ? -t_(-n) : t_(n)); }

  const Array1<int>& t_;
  const int* p_;
  long lo_;
  unsigned long span_;
};

// The problem word is `word` (one without trailing blanks), as text_equal
// finds it; a word that does not open with it is told at once.
bool problem_word_is(const std::string& problem, const char* word) {
  const std::string_view w(word);
  return problem.compare(0, w.size(), w) == 0 && text_equal(problem, w);
}

// The loads of this element live in the thermal words.
bool thermal_loads(const SetupTraits& t, int ntype) {
  return t.thermal_type_from != 0 && ntype >= t.thermal_type_from;
}

template <typename T, int N>
void copy_whole(ArrayN<T, N>& to, const ArrayN<T, N>& from) {
  if (to.size() != from.size()) fatal("STAGING COPY OF UNEQUAL SIZE: " + to.name());
  to.storage() = from.storage();
}

// The load fields of a record: TLOAD at `t`, ELOAD columns from `e`, RLOAD
// columns from `r` (`rcols` of them), each MEVAB words long.
struct LoadWords {
  int t, e, r, rcols;
};

LoadWords mechanical_words(const RecordLayout& L) { return {L.LEMATNO, L.LETLOAD, L.LEELOAD, 2}; }
LoadWords thermal_words(const RecordLayout& L) { return {L.LEIFASE, L.LETLOADT, L.LEELOADT, 3}; }

// The storage of columns 1..cols of `a` when they lie end to end there,
// MEVAB rows each from subscript 1 on; else null.
template <typename A>
auto column_run(A& a, int mevab, int cols) -> decltype(a.data()) {
  if constexpr (!std::is_same_v<std::remove_const_t<A>, Array1<double>>) {
    if (a.lower(1) != 1 || a.lower(2) != 1 || a.extent(1) != mevab || a.extent(2) < cols) return nullptr;
  } else {
    if (a.lower(1) != 1 || a.extent(1) < mevab) return nullptr;
  }
  return a.data();
}

// VB5's storage from word `first` + 1 when every load field of `w` lies
// inside VB5 (the fields follow one another, TLOAD's first); else null.
template <typename V>
auto load_field_run(V& VB5, const LoadWords& w, int mevab) -> decltype(VB5.data()) {
  const long last = std::max({w.t + static_cast<long>(mevab), w.e + 3L * mevab, w.r + static_cast<long>(w.rcols) * mevab});
  if (w.t > w.e || w.t > w.r || w.t + 1 < VB5.lower(1) || last > VB5.upper(1)) return nullptr;
  return VB5.data() + (w.t + 1 - VB5.lower(1));
}

void pack_loads(Array1<double>& VB5, const LoadWords& w, int mevab, const Array1<double>& tload,
                const Array2<double>& eload, const Array2<double>& rload) {
  if (mevab < 1) return;
  // Every field inside its array: three runs on the storage.
  double* run = load_field_run(VB5, w, mevab);
  const double *t = column_run(tload, mevab, 1), *e = column_run(eload, mevab, 3),
               *r = column_run(rload, mevab, w.rcols);
  if (run && t && e && r) {
    copy_words(t, mevab, run);
    copy_words(e, 3L * mevab, run + (w.e - w.t));
    copy_words(r, static_cast<long>(w.rcols) * mevab, run + (w.r - w.t));
    return;
  }
  copy_words(&tload(1), &tload(mevab), &VB5(w.t + 1), &VB5(w.t + mevab), mevab);
  for (int j = 1; j <= 3; ++j) {
    const int at = w.e + (j - 1) * mevab;
    copy_words(&eload(1, j), &eload(mevab, j), &VB5(at + 1), &VB5(at + mevab), mevab);
  }
  for (int j = 1; j <= w.rcols; ++j) {
    const int at = w.r + (j - 1) * mevab;
    copy_words(&rload(1, j), &rload(mevab, j), &VB5(at + 1), &VB5(at + mevab), mevab);
  }
}

void unpack_loads(const Array1<double>& VB5, const LoadWords& w, int mevab, ElementWork& E) {
  if (mevab < 1) return;
  const double* run = load_field_run(VB5, w, mevab);
  double *t = column_run(E.TLOAD, mevab, 1), *e = column_run(E.ELOAD, mevab, 3), *r = column_run(E.RLOAD, mevab, 3);
  if (run && t && e && r) {
    copy_words(run, mevab, t);
    copy_words(run + (w.e - w.t), 3L * mevab, e);
    copy_words(run + (w.r - w.t), static_cast<long>(w.rcols) * mevab, r);
    std::fill_n(r + static_cast<long>(w.rcols) * mevab, static_cast<long>(3 - w.rcols) * mevab, 0.0);
    return;
  }
  copy_words(&VB5(w.t + 1), &VB5(w.t + mevab), &E.TLOAD(1), &E.TLOAD(mevab), mevab);
  for (int j = 1; j <= 3; ++j) {
    const int at = w.e + (j - 1) * mevab;
    copy_words(&VB5(at + 1), &VB5(at + mevab), &E.ELOAD(1, j), &E.ELOAD(mevab, j), mevab);
  }
  for (int j = 1; j <= 3; ++j) {
    const int at = w.r + (j - 1) * mevab;
    if (j <= w.rcols)
      copy_words(&VB5(at + 1), &VB5(at + mevab), &E.RLOAD(1, j), &E.RLOAD(mevab, j), mevab);
    else
      std::fill_n(&E.RLOAD(1, j), mevab, (void(E.RLOAD(mevab, j)), 0.0));
  }
}

}  // namespace

void BASE5I(Analysis& A, Family f, int IEL) {
  if (f == Family::Beam3D) return BASE5I_B3D(A, IEL);  // the beam stores are its own
  const SetupTraits& t = setup_traits(f);
  const Control& C = A.C;
  const RecordLayout& L = A.L;
  ElementWork& E = A.E;
  Array1<double>& VB5 = A.DB.VB5;
  CompactStore& VBAS5 = A.DB.VBAS5;

  const bool thermal = thermal_loads(t, C.NTYPE);
  const bool pack_thermal = t.thermal_word && problem_word_is(C.WORDS(1), t.thermal_word);
  const int slots = t.store_nodes_to_nnode ? C.NNODE : C.MNODE;
  // Every word up to IFASE is written below but the node slots after
  // `slots` and, for an element with thermal loads, the mechanical loads:
  // those keep what the record held. The thermal words and the Euler angles
  // are written whole when they are written at all.
  load_range(VBAS5, VB5, IEL, L.LENFISU + std::max(slots, 0) + 1, L.LELNODS);
  if (thermal) load_range(VBAS5, VB5, IEL, L.LEMATNO + 1, L.LERLOAD);

  VB5(1) = C.NDFRO;
  VB5(L.LENDFRO + 1) = C.CLENG;
  VB5(L.LECLENG + 1) = C.NFISU;
  if (t.record_euler)
    for (int i = 1; i <= L.LEEULER - L.LERLOADT; ++i) VB5(L.LERLOADT + i) = E.EAEULER(i);

  if (slots >= 1) {
    // Both runs checked once, at their ends; the node numbers one by one.
    const int* lnods = (void(E.LNODS(slots)), &E.LNODS(1));
    double* slot = (void(VB5(L.LENFISU + slots)), &VB5(L.LENFISU + 1));
    const NodeTable stored(A.M.LPNINV);
    for (int k = 0; k < slots; ++k) slot[k] = stored(lnods[k]);
  }

  if (thermal) {
    copy_whole(E.TLOADT, E.TLOAD);
    copy_whole(E.ELOADT, E.ELOAD);
    copy_whole(E.RLOADT, E.RLOAD);
  } else {
    copy_whole(E.TLOADM, E.TLOAD);
    copy_whole(E.ELOADM, E.ELOAD);
    copy_whole(E.RLOADM, E.RLOAD);
  }

  for (int i = 1; i <= t.matno_words; ++i) VB5(L.LELNODS + i) = E.MATNO(i);
  if (!thermal) pack_loads(VB5, mechanical_words(L), C.MEVAB, E.TLOADM, E.ELOADM, E.RLOADM);
  for (int i = 1; i <= 5; ++i) VB5(L.LERLOAD + i) = E.VAREL(i);
  VB5(L.LEVAREL + 1) = C.IFASE;
  if (pack_thermal) pack_loads(VB5, thermal_words(L), C.MEVAB, E.TLOADT, E.ELOADT, E.RLOADT);

  save_range(VBAS5, VB5, IEL, 1, L.LEIFASE);
  if (pack_thermal) save_range(VBAS5, VB5, IEL, L.LEIFASE + 1, L.LERLOADT);
  if (t.record_euler) save_range(VBAS5, VB5, IEL, L.LERLOADT + 1, L.LEEULER);
}

void BASE5O(Analysis& A, Family f, int IEL) {
  if (f == Family::Beam3D) return BASE5O_B3D(A, IEL);
  const SetupTraits& t = setup_traits(f);
  Control& C = A.C;
  const RecordLayout& L = A.L;
  ElementWork& E = A.E;
  Array1<double>& VB5 = A.DB.VB5;
  CompactStore& VBAS5 = A.DB.VBAS5;

  // Only the words the load hands out: the thermal words (half the record)
  // when the element keeps its loads there, the Euler angles when the family
  // records them.
  load_range(VBAS5, VB5, IEL, 1, L.LEIFASE);

  C.NDFRO = whole(VB5(1));
  C.CLENG = VB5(L.LENDFRO + 1);
  C.NFISU = whole(VB5(L.LECLENG + 1));
  if (C.MNODE >= 1) {
    // Both runs checked once, at their ends; the node numbers one by one.
    const double* slot = (void(VB5(L.LENFISU + C.MNODE)), &VB5(L.LENFISU + 1));
    int* lnods = (void(E.LNODS(C.MNODE)), &E.LNODS(1));
    const NodeTable loaded(A.M.LPNTN);
    for (int k = 0; k < C.MNODE; ++k) lnods[k] = loaded(whole(slot[k]));
  }
  for (int i = 1; i <= t.matno_words; ++i) E.MATNO(i) = whole(VB5(L.LELNODS + i));
  // VAREL's five words and IFASE's, through the storage where all six lie
  // inside VB5 and VAREL (else word by word, to fault where that would).
  const bool inside = L.LEVAREL == L.LERLOAD + 5 && L.LERLOAD + 1 >= VB5.lower() &&
                      L.LEVAREL + 1 <= VB5.upper() && E.VAREL.lower() == 1 && E.VAREL.upper() >= 5;
  if (inside) {
    const double* from = &VB5(L.LERLOAD + 1);
    double* to = &E.VAREL(1);
    for (int i = 0; i < 5; ++i) to[i] = from[i];
    C.NTYPE = whole(from[1]);
    C.NNODE = whole(from[2]);
    C.NGAUS = whole(from[3]);
    C.NINTE = whole(from[4]);
    C.IFASE = whole(from[5]);
  } else {
    for (int i = 1; i <= 5; ++i) E.VAREL(i) = VB5(L.LERLOAD + i);
    C.NTYPE = whole(E.VAREL(2));
    C.NNODE = whole(E.VAREL(3));
    C.NGAUS = whole(E.VAREL(4));
    C.NINTE = whole(E.VAREL(5));
    C.IFASE = whole(VB5(L.LEVAREL + 1));
  }
  const bool thermal = thermal_loads(t, C.NTYPE);
  if (thermal) load_range(VBAS5, VB5, IEL, L.LEIFASE + 1, L.LERLOADT);
  if (t.record_euler) {
    load_range(VBAS5, VB5, IEL, L.LERLOADT + 1, L.LERLOADT + 3);
    for (int i = 1; i <= 3; ++i) E.EAEULER(i) = VB5(L.LERLOADT + i);
  }
  unpack_loads(VB5, thermal ? thermal_words(L) : mechanical_words(L), C.MEVAB, E);

  element_type(C, f);
  integration_rule(A, f, C.NGAUL);
}

namespace {

// A whole number kept exactly: truncating and widening it gives back the
// same bits, so a round trip through an int leaves it alone.
bool exact_whole(double v) {
  return v >= -2147483648.0 && v < 2147483648.0 &&
         std::bit_cast<std::uint64_t>(static_cast<double>(whole(v))) == std::bit_cast<std::uint64_t>(v);
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The record word a node number is stored as.
int stored_node(const Analysis& A, int n) { return n == 0 ? 0 : (n < 0 ? -A.M.LPNINV(-n) : A.M.LPNINV(n)); }

}  // namespace

RecordEditor::RecordEditor(Analysis& A, Family f, RecordEdit edit) : A_(A), f_(f), edit_(edit) {
  if (f == Family::Beam3D) return;  // the beam records are their own
  const SetupTraits& t = setup_traits(f);
  // Under the coupled problem word the thermal words take the staged loads
  // of whichever element staged them last: only the whole round trip keeps that.
  if (t.thermal_word && problem_word_is(A.C.WORDS(1), t.thermal_word)) return;
  if (A.E.RLOAD.extent(1) != A.C.MEVAB) return;
  traits_ = &t;
}

// Exact when every whole-number word is exact, the loads are in the
// mechanical words (the thermal words are left to the whole round trip) and
// there are at most MNODE nodes.
bool RecordEditor::words(int e) {
  if (!traits_) return false;
  const SetupTraits& t = *traits_;
  Analysis& A = A_;
  Control& C = A.C;
  const RecordLayout& L = A.L;
  CompactStore& S = A.DB.VBAS5;
  const int mnode = C.MNODE;
  head_.resize(static_cast<std::size_t>(L.LEMATNO));
  S.load_words(e, 1, L.LEMATNO, head_.data());
  S.load_words(e, L.LERLOAD + 1, 6, tail_);
  auto word = [&](int k) -> double& { return head_[static_cast<std::size_t>(k - 1)]; };

  // The whole-number words: NDFRO, NFISU, the node slots, MATNO (the last
  // three one run), VAREL's last four and IFASE.
  bool exact = exact_whole(word(1)) && exact_whole(word(L.LECLENG + 1));
  for (int i = 1; i < 6; ++i) exact = exact && exact_whole(tail_[i]);
  if (!exact) return false;
  {
    const double* w = head_.data();
    for (int i = L.LELNODS; i < L.LELNODS + t.matno_words; ++i)
      if (!exact_whole(w[i])) return false;
    for (int k = L.LENFISU; k < L.LENFISU + mnode; ++k)
      if (!exact_whole(w[k])) return false;
  }
  const int ntype = whole(tail_[1]), nnode = whole(tail_[2]);
  if (thermal_loads(t, ntype) || nnode < 0 || nnode > mnode) return false;

  C.NTYPE = ntype;
  C.NNODE = nnode;
  C.NGAUS = whole(tail_[3]);
  C.NINTE = whole(tail_[4]);
  element_type(C, f_);
  integration_rule(A, f_, C.NGAUL);
  const bool rows_edit = edit_ == RecordEdit::FirstIntervalLoads || edit_ == RecordEdit::Loads;
  if (rows_edit && C.NEVAB > C.MEVAB) return false;  // the edit stops the run
  record_ = e;
  material_ = whole(word(L.LELNODS + 1));

  const int slots = edit_ == RecordEdit::Read ? 0 : (t.store_nodes_to_nnode ? nnode : mnode);
  bool changed = false;
  nodes_.resize(static_cast<std::size_t>(mnode));
  {
    const NodeTable loaded(A.M.LPNTN), stored(A.M.LPNINV);
    double* w = head_.data() + L.LENFISU;
    int* nodes = nodes_.data();
    const bool positive = edit_ == RecordEdit::PositiveNodes;
    for (int k = 0; k < mnode; ++k) {
      nodes[k] = loaded(whole(w[k]));
      if (k >= slots) continue;
      const int n = positive && k < nnode ? std::abs(nodes[k]) : nodes[k];
      const double s = stored(n);
      if (!same_bits(s, w[k])) changed = true;
      w[k] = s;
    }
  }
  if (changed) S.save_words(e, L.LENFISU + 1, slots, &word(L.LENFISU + 1));

  const int mevab = C.MEVAB;
  auto clear = [&](int first, int n) {
    if (n < 1) return;
    loads_.assign(static_cast<std::size_t>(n), 0.0);
    S.save_words(e, first, n, loads_.data());
  };
  switch (edit_) {
    case RecordEdit::PositiveNodes:
    case RecordEdit::Read:
    case RecordEdit::Loads: break;
    case RecordEdit::FirstIntervalLoads:
      if (C.NEVAB < 1) break;
      loads_.resize(static_cast<std::size_t>(C.NEVAB));
      S.load_words(e, L.LEELOAD + 1, C.NEVAB, loads_.data());
      S.save_words(e, L.LEELOAD + mevab + 1, C.NEVAB, loads_.data());
      break;
    case RecordEdit::ClearFrontMark:
      if (!same_bits(word(1), 0.0)) S.set(e, 1, 0.0);
      break;
    case RecordEdit::ClearReferenceLoads: clear(L.LEELOAD + 1, mevab); break;
    case RecordEdit::ClearLoads:
      if (!same_bits(word(L.LENDFRO + 1), 0.0)) S.set(e, L.LENDFRO + 1, 0.0);
      clear(L.LEMATNO + 1, 6 * mevab);  // TLOAD, ELOAD's three and RLOAD's two columns
      break;
    case RecordEdit::ClearLeadingLoads:
      if (!same_bits(word(L.LENDFRO + 1), 0.0)) S.set(e, L.LENDFRO + 1, 0.0);
      for (int col = 0; col < 6; ++col) clear(L.LEMATNO + col * mevab + 1, std::min(C.NEVAB, mevab));
      break;
  }
  return true;
}

void RecordEditor::get_loads(int col, double* to) const {
  A_.DB.VBAS5.load_words(record_, A_.L.LEMATNO + col * A_.C.MEVAB + 1, A_.C.NEVAB, to);
}

void RecordEditor::take_nodes(ElementWork& E, bool forces) const {
  for (int k = 1; k <= A_.C.NNODE; ++k) E.LNODS(k) = node(k);
  if (!forces) return;
  get_loads(1, word_run(E.ELOAD, A_.C.NEVAB, 1));
  get_loads(0, word_run(E.TLOAD, A_.C.NEVAB));
}

void RecordEditor::put_loads(int col, const double* from) {
  A_.DB.VBAS5.save_words(record_, A_.L.LEMATNO + col * A_.C.MEVAB + 1, A_.C.NEVAB, from);
}

void RecordEditor::get_load_columns(int col, int cols, double* to) const {
  A_.DB.VBAS5.load_words(record_, A_.L.LEMATNO + col * A_.C.MEVAB + 1, cols * A_.C.MEVAB, to);
}

void RecordEditor::put_load_columns(int col, int cols, const double* from) {
  A_.DB.VBAS5.save_words(record_, A_.L.LEMATNO + col * A_.C.MEVAB + 1, cols * A_.C.MEVAB, from);
}

void edit_current_element(Analysis& A, RecordEdit edit) {
  Control& C = A.C;
  ElementWork& E = A.E;
  switch (edit) {
    case RecordEdit::PositiveNodes:
      for (int k = 1; k <= C.NNODE; ++k) E.LNODS(k) = std::abs(E.LNODS(k));
      break;
    case RecordEdit::FirstIntervalLoads:
      for (int l = 1; l <= C.NEVAB; ++l) E.RLOAD(l, 2) = E.RLOAD(l, 1);
      break;
    case RecordEdit::ClearFrontMark: C.NDFRO = 0; break;
    case RecordEdit::Read:
    case RecordEdit::Loads: break;
    case RecordEdit::ClearReferenceLoads:
      for (long i = 1; i <= E.RLOAD.extent(1); ++i) E.RLOAD(i, 1) = 0.0;
      break;
    case RecordEdit::ClearLoads:
      C.CLENG = 0.0;
      E.RLOAD.fill(0.0);
      E.ELOAD.fill(0.0);
      E.TLOAD.fill(0.0);
      break;
    case RecordEdit::ClearLeadingLoads:
      C.CLENG = 0.0;
      clear_leading(E.TLOAD, C.NEVAB, 1);
      clear_leading(E.RLOAD, C.NEVAB, 3);
      clear_leading(E.ELOAD, C.NEVAB, 3);
      break;
  }
}

void edit_element_records(Analysis& A, Family f, RecordEdit edit) {
  Control& C = A.C;
  RecordEditor editor(A, f, edit);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    const int e = C.IELEM;
    if (editor.words_unless_last(e)) continue;
    BASE5O(A, f, e);
    edit_current_element(A, edit);
    BASE5I(A, f, e);
  }
}

ElementLoad element_loader(Family f) {
  switch (f) {
    case Family::Solid2D: return BASE5O_V2D;
    case Family::Solid3D: return BASE5O_V3D;
    case Family::Shell: return BASE5O_SH;
    case Family::Beam3D: return BASE5O_B3D;
    default: break;
  }
  fatal("NO ELEMENT RECORDS FOR THIS FAMILY");
}

bool family_record_routines(Family f, const std::function<void(Analysis&, int)>& load,
                            const std::function<void(Analysis&, int)>& store) {
  using Routine = void (*)(Analysis&, int);
  const Routine* l = load.target<Routine>();
  const Routine* s = store.target<Routine>();
  if (!l || !s) return false;
  switch (f) {
    case Family::Solid2D: return *l == BASE5O_V2D && *s == BASE5I_V2D;
    case Family::Solid3D: return *l == BASE5O_V3D && *s == BASE5I_V3D;
    case Family::Shell: return *l == BASE5O_SH && *s == BASE5I_SH;
    default: return false;
  }
}

namespace {

// The words `from`, n of them, equal to VB5(first + 1..first + n), bit for bit.
bool words_equal(const Array1<double>& VB5, int first, const double* from, int n) {
  if (n < 1) return true;
  const double* w = (void(VB5(first + n)), &VB5(first + 1));
  return std::memcmp(w, from, static_cast<std::size_t>(n) * sizeof(double)) == 0;
}

// Columns 1..cols of `a` (MEVAB rows) equal to the record words that follow
// `first`, column after column: one compare when the columns lie end to end.
bool columns_equal(const Array1<double>& VB5, int first, const Array2<double>& a, int cols, int mevab) {
  if (cols < 1) return true;
  const double* from = &a(1, 1);
  if (a.extent(2) >= cols && &a(1, cols) == from + static_cast<std::ptrdiff_t>(cols - 1) * mevab) {
    (void)a(mevab, cols);
    return words_equal(VB5, first, from, cols * mevab);
  }
  for (int j = 1; j <= cols; ++j)
    if (!words_equal(VB5, first + (j - 1) * mevab, &a(1, j), mevab)) return false;
  return true;
}

// Every word BASE5I would write for the current element, but CLENG's, is
// the word VB5 holds.
bool stored_as_loaded(const Analysis& A, const SetupTraits& t) {
  const Control& C = A.C;
  const RecordLayout& L = A.L;
  const ElementWork& E = A.E;
  const Array1<double>& VB5 = A.DB.VB5;
  const int mevab = C.MEVAB;
  if (thermal_loads(t, C.NTYPE) || (t.thermal_word && problem_word_is(C.WORDS(1), t.thermal_word)))
    return false;
  if (E.TLOAD.size() != static_cast<std::size_t>(mevab) || E.ELOAD.extent(1) != mevab ||
      E.RLOAD.extent(1) != mevab)
    return false;
  auto whole_is = [&](int word, int v) { return same_bits(VB5(word), static_cast<double>(v)); };
  if (!whole_is(1, C.NDFRO) || !whole_is(L.LECLENG + 1, C.NFISU) || !whole_is(L.LEVAREL + 1, C.IFASE))
    return false;
  for (int i = 1; i <= t.matno_words; ++i)
    if (!whole_is(L.LELNODS + i, E.MATNO(i))) return false;
  const int slots = t.store_nodes_to_nnode ? C.NNODE : C.MNODE;
  if (slots >= 1 && E.LNODS.lower() == 1 && E.LNODS.upper() >= slots && L.LENFISU + 1 >= VB5.lower() &&
      L.LENFISU + slots <= VB5.upper()) {
    // Both runs inside their arrays: read through the storage.
    const NodeTable stored(A.M.LPNINV);
    const int* lnods = &E.LNODS(1);
    const double* w = &VB5(L.LENFISU + 1);
    for (int k = 0; k < slots; ++k)
      if (!same_bits(w[k], static_cast<double>(stored(lnods[k])))) return false;
  } else {
    for (int k = 1; k <= slots; ++k)
      if (!whole_is(L.LENFISU + k, stored_node(A, E.LNODS(k)))) return false;
  }
  if (!words_equal(VB5, L.LERLOAD, &E.VAREL(1), 5)) return false;
  if (t.record_euler && !words_equal(VB5, L.LERLOADT, &E.EAEULER(1), L.LEEULER - L.LERLOADT))
    return false;
  if (mevab < 1) return true;
  const LoadWords w = mechanical_words(L);
  if (!words_equal(VB5, w.t, &E.TLOAD(1), mevab)) return false;
  return columns_equal(VB5, w.e, E.ELOAD, 3, mevab) && columns_equal(VB5, w.r, E.RLOAD, w.rcols, mevab);
}

}  // namespace

void store_element_length(Analysis& A, Family f, int IEL) {
  if (f == Family::Beam3D || !stored_as_loaded(A, setup_traits(f))) return BASE5I(A, f, IEL);
  double& word = A.DB.VB5(A.L.LENDFRO + 1);
  if (same_bits(word, A.C.CLENG)) return;
  word = A.C.CLENG;
  A.DB.VBAS5.save_words(IEL, A.L.LENDFRO + 1, 1, &word);
}

}  // namespace tavro
