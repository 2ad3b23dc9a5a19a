#include "solvers/sparse_assembly.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/stop.h"
#include "solvers/bounded_read.h"
#include "solvers/sparse_pattern.h"

namespace tavro {

namespace {

// Entries of a pattern row tried in turn past the last column found before
// the rest of the row is searched by halves: the next node of an element
// lies a few neighbours on.
constexpr int kScan = 8;

}  // namespace

void assemble_sparse_element(int NNODE, int NDOFN, std::span<const int> EDOF,
                             const Array2<double>& ESTIF, const Array2<double>& load,
                             const Array1<double>& prescribed, SparseTarget T) {
  if (static_cast<long>(EDOF.size()) < static_cast<long>(NNODE) * NDOFN)
    fatal("SPARSE ASSEMBLY: ELEMENT DEGREES OF FREEDOM MISSING");
  const int nevab = NNODE * NDOFN;
  if (nevab < 1) return;
  // Work lists of the element's degrees of freedom held on the stack for
  // every element of the program (up to 96, as the stiffness products);
  // more only on the heap.
  constexpr int kHeld = 96;
  int held[8 * kHeld];
  std::vector<int> spill;
  int* work = held;
  if (nevab > kHeld) {
    spill.resize(8 * static_cast<std::size_t>(nevab));
    work = spill.data();
  }
  int* eq = work;             // equation of every element freedom (0: prescribed)
  int* fixed = eq + nevab;    // the prescribed ones, ascending (then their column offsets)
  int* cols = fixed + nevab;  // the others by ascending equation, then freedom (then their column offsets)
  int* ceq = cols + nevab;    // their equations
  int* pos = ceq + nevab;     // pattern positions of the current row's couplings
  int* prev = pos + nevab;    // those of the row before
  int* slot = prev + nevab;   // place of each free freedom in cols
  int* upto = slot + nevab;   // for each place, the count of free columns of equation <= its own
  int nfixed = 0, nfree = 0;
  const Bounded iperm(T.IPERM);
  for (int f = 0; f < nevab; ++f) {
    eq[f] = iperm(EDOF[f]);
    if (eq[f] == 0) fixed[nfixed++] = f;
    else cols[nfree++] = f;
  }

  (void)ESTIF(nevab, nevab);
  const long lde = ESTIF.extent(1);
  const double* est = ESTIF.data();
  // The prescribed values and their column offsets read once; each row's
  // sum held while its terms are taken in turn.
  double held_values[kHeld];
  std::vector<double> spill_values;
  double* value = held_values;
  if (nfixed > kHeld) {
    spill_values.resize(static_cast<std::size_t>(nfixed));
    value = spill_values.data();
  }
  for (int i = 0; i < nfixed; ++i) {
    value[i] = prescribed(EDOF[fixed[i]]);
    fixed[i] *= static_cast<int>(lde);
  }
  // Column 1 of the element load read through its storage where it holds
  // every row.
  const bool load_rows = load.lower(1) == 1 && load.upper(1) >= nevab && load.lower(2) <= 1 &&
                         load.upper(2) >= 1;
  const double* load1 = load_rows ? &load(1, 1) : nullptr;
  const Bounded rhs(T.B_PARD);
  for (int f = 0; f < nevab; ++f) {
    const int r = eq[f];
    if (r <= 0) continue;
    double& b = rhs(r);
    double sum = b + (load1 ? load1[f] : load(f + 1, 1));
    for (int i = 0; i < nfixed; ++i) sum = sum - est[f + fixed[i]] * value[i];
    b = sum;
  }

  // Each element row takes its free columns by ascending equation (ties by
  // freedom: the order their coefficients add in), a lower pattern those up
  // to its own equation. The freedoms are put in that order by insertion of
  // their keys (equation, freedom): a node's freedoms come with ascending
  // equations, so few move. The row of the next equation of the same node
  // has the columns of the row before, shifted by the row start: each
  // shifted position is taken where the pattern confirms its column, and
  // the columns left are found along the pattern row, the next entries
  // first (a node's next freedom, the element's next node), then by halves.
  constexpr std::uint32_t kSign = 0x80000000u;
  std::uint64_t held_keys[kHeld];
  std::vector<std::uint64_t> spill_keys;
  std::uint64_t* key = held_keys;
  if (nfree > kHeld) {
    spill_keys.resize(static_cast<std::size_t>(nfree));
    key = spill_keys.data();
  }
  for (int s = 0; s < nfree; ++s) {
    const int f = cols[s];
    // The sign bit flipped: the keys order as the signed equations do.
    const std::uint64_t k = static_cast<std::uint64_t>(static_cast<std::uint32_t>(eq[f]) ^ kSign) << 32 |
                            static_cast<std::uint32_t>(f);
    int t = s;
    if (nfree <= kHeld)
      for (; t > 0 && key[t - 1] > k; --t) key[t] = key[t - 1];
    key[t] = k;
  }
  if (nfree > kHeld) std::sort(key, key + nfree);
  for (int s = 0; s < nfree; ++s) {
    const int f = static_cast<int>(key[s] & 0xffffffffu);
    ceq[s] = static_cast<int>(static_cast<std::uint32_t>(key[s] >> 32) ^ kSign);
    cols[s] = f * static_cast<int>(lde);  // column offset
    slot[f] = s;
  }
  // The columns a lower row takes: those up to the last of its equation.
  for (int s = nfree - 1; s >= 0; --s) upto[s] = s + 1 < nfree && ceq[s + 1] == ceq[s] ? upto[s + 1] : s + 1;
  // The row starts read through the storage where the pairs of the lowest
  // and the highest equation lie inside them (checked once), else through
  // the checked array.
  const long ia_lo = T.IA_PARD.lower();
  const bool ia_inside = nfree > 0 && ceq[0] >= ia_lo && ceq[nfree - 1] + 1L <= T.IA_PARD.upper();
  const int* iap = T.IA_PARD.data();
  const auto ia = [&](int r) { return ia_inside ? iap[r - ia_lo] : T.IA_PARD(r); };
  // A row's run lies inside both arrays where it lies within the bounds
  // they share; a run that does not goes through the checked reads of its
  // ends (the first entry in JA_PARD, the last in both), which stop on a
  // fault and let a sound run on.
  const long bottom = std::max(T.JA_PARD.lower(), T.A_PARD.lower());
  const long top = std::min(T.JA_PARD.upper(), T.A_PARD.upper());
  const int* ja = T.JA_PARD.data();
  double* av = T.A_PARD.data();
  int nprev = 0, prev_start = 0;
  for (int f = 0; f < nevab; ++f) {
    const int r = eq[f];
    if (r == 0) continue;
    const int lo = ia(r), hi = ia(r + 1);
    if (hi > lo && (lo < bottom || hi - 1 > top)) [[unlikely]] {
      (void)T.JA_PARD(lo);
      (void)T.JA_PARD(hi - 1);
      (void)T.A_PARD(hi - 1);
    }
    const int m = T.lower ? upto[slot[f]] : nfree;
    const int shift = lo - prev_start, shared = std::min(nprev, m);
    int n = 0, p = lo;
    const double* ef = est + f;
    // The shared positions ascend: the first and the last in the row put
    // every one in it. Each coefficient is added once its position is found.
    if (shared > 0 && prev[0] + shift >= lo && prev[shared - 1] + shift < hi) {
      for (; n < shared; ++n) {
        const int q = prev[n] + shift;
        if (ja[q - 1] != ceq[n]) break;
        pos[n] = q;
        av[q - 1] += ef[cols[n]];
      }
      if (n > 0) p = pos[n - 1];
    }
    for (; n < m; ++n) {
      const int c = ceq[n];
      if (p < hi && ja[p - 1] < c) {
        if (p + 1 < hi && ja[p] == c) {  // the next entry: a node's next freedom
          ++p;
        } else {
          const int stop = std::min(hi, p + 1 + kScan);
          do ++p;
          while (p < stop && ja[p - 1] < c);
          if (p == stop && p < hi) p = static_cast<int>(std::lower_bound(ja + (p - 1), ja + (hi - 1), c) - ja) + 1;
        }
      }
      if (p == hi || ja[p - 1] != c) pattern_position(T.IA_PARD, T.JA_PARD, r, c);  // stops
      pos[n] = p;
      av[p - 1] += ef[cols[n]];
    }
    std::swap(pos, prev);
    nprev = m;
    prev_start = lo;
  }
}

}  // namespace tavro
