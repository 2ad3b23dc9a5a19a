#include "setup/point_store.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "setup/element_records.h"
#include "setup/sizes.h"

namespace tavro {

using namespace setup;

namespace {

// Composite material (MATNO(1)) and integration order (NGAUS) of every
// element, from its record; the last element stays loaded.
struct ElementKey {
  int composite, order;
};

std::vector<ElementKey> element_keys(Analysis& A, Family f) {
  std::vector<ElementKey> keys(static_cast<std::size_t>(std::max(A.C.NELEM, 0)) + 1);
  const ElementLoad load = element_loader(f);
  // Each record is looked at through its words; the last one (and any the
  // words cannot give exactly) is loaded whole, as the loop of loads would leave it.
  RecordEditor reader(A, f, RecordEdit::Read);
  for (int e = 1; e <= A.C.NELEM; ++e) {
    if (reader.words_unless_last(e)) {
      keys[e] = {reader.material(), A.C.NGAUS};
      continue;
    }
    load(A, e);
    keys[e] = {A.E.MATNO(1), A.C.NGAUS};
  }
  return keys;
}

// Points per direction of an element in the 2D and shell stores.
int points_per_direction(const ElementKey& k) { return std::max(1, k.order); }

// Slots of the components of every composite, counted from 1 per composite,
// layers in order and components in order within a layer, kept under the
// component's index. `layer_counts` takes the component count of a layer
// from NUCOMF (3D, shell), else NUCOM (2D). Returns nothing; FER is set by
// the caller from the counts.
template <typename Store>
void assign_slots(Analysis& A, bool layer_counts, Store&& store_count) {
  ModelArrays& M = A.M;
  for (int m = 1; m <= A.C.NMATC; ++m) {
    int slot = 0;
    for (int l = 1; l <= M.NULAY(m); ++l) {
      const int ncomp = layer_counts ? M.NUCOMF(m, l) : M.NUCOM(m);
      for (int c = 1; c <= ncomp; ++c) M.LOCMA(m, l, c) = ++slot;
    }
    store_count(m, slot);
  }
}

// Slot count reserved per composite in the 2D and shell stores:
// NULAY x NUCOM (the shell input sets NUCOM to NMATS).
long reserved_slots(const Analysis& A, int m) {
  return size_mul("POS_12", A.M.NULAY(m), A.M.NUCOM(m));
}

void set_point_words(RecordLayout& L, int ntens, int nvari) {
  L.LESTRSG = ntens;
  L.LESTRAT = 2 * ntens;
  L.LESTRAP = 3 * ntens;
  L.LESCAL1 = L.LESTRAP + 1;
  L.LESCAL2 = L.LESTRAP + 2;
  L.LESCAL3 = L.LESTRAP + 4;
  L.LEVSTRAT = L.LESCAL3 + ntens;
  L.LESTRSGT = L.LEVSTRAT + ntens;
  L.LESTRATT = L.LESTRSGT + ntens;
  L.LEVSTRATT = L.LESTRATT + ntens;
  int* scalars[] = {&L.LESCAL4, &L.LESCAL5, &L.LESCAL6, &L.LESCAL7,
                    &L.LESCAL8, &L.LESCAL9, &L.LESCAL10};
  int w = L.LEVSTRATT;
  for (int* s : scalars) *s = ++w;
  L.LESTRFAS = L.LESCAL10 + ntens;
  L.LEVSTRFAS = L.LESTRFAS + ntens;
  L.LBAS1 = L.LEVSTRFAS;
  L.NVARI = nvari;
  L.LESECAN = nvari + ntens * ntens;
  L.LBAS2 = L.LESECAN;
}

// Constitutive-matrix words: each the one before plus the size of its field.
// P packed, Q full stress-order matrix, E = NTENS^2, N = NTENS, 9 the thermal
// expansion tensor, 0 an empty field.
enum Field { P, Q, E, N, T9, Z };

template <std::size_t K>
void set_matrix_words(RecordLayout& L, const Field (&fields)[K], int packed, int full, int ntens) {
  int* words[] = {&L.LB4W01, &L.LB4W02, &L.LB4W03, &L.LB4W04, &L.LB4W05, &L.LB4W06,
                  &L.LB4W07, &L.LB4W08, &L.LB4W09, &L.LB4W10, &L.LB4W11, &L.LB4W12,
                  &L.LB4W13, &L.LB4W14, &L.LB4W15, &L.LB4W16};
  static_assert(K <= 16);
  int w = 0;
  for (std::size_t k = 0; k < K; ++k) {
    switch (fields[k]) {
      case P: w += packed; break;
      case Q: w += full; break;
      case E: w += ntens * ntens; break;
      case N: w += ntens; break;
      case T9: w += 9; break;
      case Z: break;
    }
    *words[k] = w;
  }
  L.LBAS4 = w;
}

constexpr Field kMatrix2D[] = {P, Z, E, Z, Q, Z, T9, E, Q, Z, E, E, Z, Q, P, P};
constexpr Field kMatrix3D[] = {P, Z, E, Z, Q, Z, N, Q, Z, N, E, Z, E};
constexpr Field kMatrixShell[] = {P, Q, P, Q, Q, Q, Q, Q, Q, Q, Q, P, Q, Q};

// The point stores of a family with their work vectors, zeroed, and word 9
// of every internal-variable record 1.0. Also the output flags of the
// internal variables. With `tangent_holders`, only those records of the
// internal-variable store keep the tangent words after the variables.
void provide_point_stores(Analysis& A, Array1<double>& vb1, CompactStore& bas1,
                          Array1<double>& vb2, CompactStore& bas2,
                          const std::vector<long>* tangent_holders = nullptr) {
  const RecordLayout& L = A.L;
  const long np = L.point_records;
  provide(vb1, L.LBAS1);
  provide(vb2, L.LBAS2);
  bas1.allocate(L.LBAS1, np);
  bas2.allocate(L.LBAS2, np);
  if (tangent_holders) bas2.hold_tail(L.NVARI + 1L, *tangent_holders);
  bas2.fill_word(9, 1.0);
  provide(A.C.IIFLAG, L.NVARI);
}

// Constitutive-matrix words, then the zeroed work vector and store of
// `records` records (rows in 2D, columns otherwise).
template <std::size_t K>
void provide_matrix_store(Analysis& A, const Field (&fields)[K], int packed, int full, int ntens,
                          Array1<double>& vb4, Array2<double>& store, long records, bool by_rows) {
  set_matrix_words(A.L, fields, packed, full, ntens);
  provide(vb4, A.L.LBAS4);
  if (by_rows)
    provide(store, records, A.L.LBAS4);
  else
    provide(store, A.L.LBAS4, records);
}

// Numbers the records of the 2D and shell stores: per element its points
// (first index outermost), slots 0..S, states 1 and 2. `at` gives the
// POS_12 entry of (element, I1, I2, slot subscript, state). With
// `triangles` (the shell family's triangle rules) the second index is 1.
template <typename At>
int number_planar_points(Analysis& A, const std::vector<ElementKey>& keys, bool triangles, At&& at) {
  long counter = 0;
  for (int e = 1; e <= A.C.NELEM; ++e) {
    const long slots = reserved_slots(A, keys[e].composite) + 1;
    const int p = points_per_direction(keys[e]);
    for (int i1 = 1; i1 <= p; ++i1)
      for (int i2 = 1; i2 <= (triangles ? 1 : p); ++i2)
        for (long s = 1; s <= slots; ++s)
          for (int state = 1; state <= 2; ++state) at(e, i1, i2, s, state) = word32("POS_12", ++counter);
  }
  return static_cast<int>(counter);
}

// Largest slot count and largest points per direction of the 2D and shell stores.
void planar_extents(Analysis& A, const std::vector<ElementKey>& keys) {
  long smax = 0;
  for (int m = 1; m <= A.C.NMATC; ++m) smax = std::max(smax, reserved_slots(A, m));
  A.L.smax = word32("POS_12", smax);
  int g = 1;
  for (int e = 1; e <= A.C.NELEM; ++e) g = std::max(g, points_per_direction(keys[e]));
  A.L.gauss_extent = g;
}

}  // namespace

void OTABR02_V2D(Analysis& A) {
  RecordLayout& L = A.L;
  Database& D = A.DB;
  const int ntens = A.C.NTENS;

  assign_slots(A, false, [](int, int) {});
  const std::vector<ElementKey> keys = element_keys(A, Family::Solid2D);
  planar_extents(A, keys);
  const long g = L.gauss_extent;
  provide(D.POS_12, A.C.NELEM, g, g, 1, L.smax + 1L, 2);
  L.point_records = number_planar_points(
      A, keys, false, [&](int e, int i1, int i2, long s, int st) -> int& { return D.POS_12(e, i1, i2, 1, s, st); });

  provide(D.POS_4, A.C.NMATC, L.smax + 1L);
  long n4 = 0;
  for (int m = 1; m <= A.C.NMATC; ++m)
    for (long s = 1; s <= reserved_slots(A, m) + 1; ++s) D.POS_4(m, s) = word32("POS_4", ++n4);
  L.matrix_records = static_cast<int>(n4);

  set_point_words(L, ntens, 17);
  provide_point_stores(A, D.VB1_V2D, D.BAS1_V2D, D.VB2_V2D, D.BAS2_V2D);
  provide_matrix_store(A, kMatrix2D, L.NSYMM, L.NSQUA, ntens, D.VB4, D.VBAS4, L.matrix_records,
                       true);
}

void OTABR02_V3D(Analysis& A) {
  RecordLayout& L = A.L;
  Database& D = A.DB;
  ModelArrays& M = A.M;
  const int ntens = A.C.NTENS;

  M.FER.fill(0);
  int fer_max = 0;
  assign_slots(A, true, [&](int m, int slots) {
    M.FER(m) = slots + 1;
    fer_max = std::max(fer_max, M.FER(m));
  });

  // Record count first, so a count beyond a 32-bit record number stops
  // before anything is created.
  const std::vector<ElementKey> keys = element_keys(A, Family::Solid3D);
  const std::string name = "POS_12";
  long records = 0;
  for (int e = 1; e <= A.C.NELEM; ++e) {
    const long n = std::max(0, M.NGAUSF(e));
    const long points = size_mul(name, size_mul(name, n, n), n);
    records = size_add(name, records, size_mul(name, points, 2L * M.FER(keys[e].composite)));
  }
  L.point_records = word32(name, records);
  L.gauss_extent = 2;

  provide(D.POS_12, 2, fer_max, 2, 2, 2, A.C.NELEM);
  // The stiffness pass reads a point's tangent from its composite slot's
  // current record alone: only those records keep one.
  std::vector<long> tangent_holders;
  std::vector<char> plain(static_cast<std::size_t>(std::max(A.C.NMATC, 0)) + 1, 1);
  for (int m = 1; m <= A.C.NMATC; ++m)
    for (int l = 1; l <= M.NULAY(m); ++l)
      if (!text_equal(M.TYLAY(m, l), "P")) plain[m] = 0;
  int counter = 0;
  for (int e = 1; e <= A.C.NELEM; ++e) {
    const int slots = M.FER(keys[e].composite);
    const int n = M.NGAUSF(e);
    for (int i1 = 1; i1 <= n; ++i1)
      for (int i2 = 1; i2 <= n; ++i2)
        for (int i3 = 1; i3 <= n; ++i3) {
          if (slots < 1) continue;
          // Both states of slots 1..FER in one run (the state subscript
          // runs fastest), numbered in storage order once both ends are checked.
          int* run = &D.POS_12(1, 1, i3, i2, i1, e);
          (void)D.POS_12(2, slots, i3, i2, i1, e);
          for (int k = 0; k < 2 * slots; ++k) run[k] = ++counter;
          if (plain[keys[e].composite])
            tangent_holders.push_back(run[1]);
          else  // serial-parallel and fibre-matrix layers read the components' tangents
            for (int k = 0; k < 2 * slots; ++k) tangent_holders.push_back(run[k]);
        }
  }

  set_point_words(L, ntens, 16);
  provide_point_stores(A, D.VB1_V3D, D.BAS1_V3D, D.VB2_V3D, D.BAS2_V3D, &tangent_holders);
  provide(A.C.IPOST3D, 4);
  provide_matrix_store(A, kMatrix3D, L.NSYMM3, L.NSQUA3, ntens, D.VB4_V3D, D.BAS4_V3D,
                       size_add("BAS4_V3D", A.C.NMATS, A.C.NMATC), false);
}

void OTABR02_SH(Analysis& A) {
  RecordLayout& L = A.L;
  Database& D = A.DB;
  ModelArrays& M = A.M;
  constexpr int kShellTens = 6;  // the shell family does not set NTENS

  assign_slots(A, true, [](int, int) {});
  const std::vector<ElementKey> keys = element_keys(A, Family::Shell);
  planar_extents(A, keys);
  const long g = L.gauss_extent;
  // The shell triangle's points run along the first index alone.
  provide(D.POS_12, 2, L.smax + 1L, 1, 1, g, A.C.NELEM);
  L.point_records = number_planar_points(
      A, keys, true, [&](int e, int i1, int i2, long s, int st) -> int& { return D.POS_12(st, s, 1, i2, i1, e); });

  set_point_words(L, kShellTens, 17);
  provide_point_stores(A, D.VB1_SH, D.BAS1_SH, D.VB2_SH, D.BAS2_SH);
  provide(A.C.IPOST3D, 4);
  provide_matrix_store(A, kMatrixShell, L.NSYMM, L.NSQUA, kShellTens, D.VB4, D.VBAS4,
                       size_add("VBAS4", A.C.NMATS, A.C.NMATC), false);

  // Layer tensors: the columns of an element follow those of the elements before it.
  provide(D.POINTVBAS7, A.C.NELEM);
  long total = 0;
  for (int e = 1; e <= A.C.NELEM; ++e) {
    D.POINTVBAS7(e) = word32("POINTVBAS7", total);
    total = size_add("VBAS7", total, M.NULAY(keys[e].composite));
  }
  provide(D.VBAS7, 36, total);
}

}  // namespace tavro
