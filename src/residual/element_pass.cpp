#include "residual/element_pass.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/stops.h"
#include "core/fixed.h"
#include "kinematics/strains.h"
#include "material/driver/work_arrays.h"
#include "setup/element_records.h"
#include "setup/family_traits.h"
#include "setup/node_records.h"
#include "setup/record_transfer.h"

namespace tavro {

namespace {

// What the passes of the two solid families differ in when they gather the
// element, beside the coordinate layout of the family's set-up row.
struct PassTraits {
  Family family;
  bool positions_any_large; // current positions whenever LARGE is not 0 (else LARGE = 1)
  int bmatx_rows, bmatx_cols;  // 0: NTENS, MDOFN * MNODE
};

constexpr PassTraits kPasses[] = {
    {Family::Solid2D, false, 4, 18},
    {Family::Solid3D, true, 0, 0},
};

const PassTraits& pass_traits(Family f) {
  for (const PassTraits& t : kPasses)
    if (t.family == f) return t;
  fatal("NO INTERNAL-FORCE PASS FOR THIS FAMILY");
}

void provide(Array1<double>& v, long n) {
  if (v.extent(1) != n) v.allocate(n);
  v.fill(0.0);
}
void provide(Array2<double>& m, long r, long c) {
  if (m.extent(1) != r || m.extent(2) != c) m.allocate(r, c);
  m.fill(0.0);
}

}  // namespace

void prepare_pass_work(Analysis& A, Family f, SolidPassWork& W) {
  const PassTraits& t = pass_traits(f);
  const Control& C = A.C;
  const long n = C.NTENS;
  const long dirs = std::max(C.MDOFN, 3);
  if (W.ELDIS.extent(1) != dirs || W.ELDIS.extent(2) != C.MNODE) W.ELDIS.allocate(dirs, C.MNODE, 2);
  provide(W.GPCOD, setup::setup_traits(f).dims, 36);
  provide(W.XJACM, 3, 3);
  provide(W.FGRAD, 3, 3);
  provide(W.FRATE, 3, 3);
  provide(W.BMATX, t.bmatx_rows ? t.bmatx_rows : n,
          t.bmatx_cols ? t.bmatx_cols : static_cast<long>(C.MDOFN) * C.MNODE);
  provide(W.DMANX, n, n);
  provide(W.DMANXI, n, n);
  for (auto* v : {&W.STRSG, &W.STRAT, &W.STRAN, &W.STRAP, &W.VSTRAT, &W.VSTRAN, &W.STRFAS,
                  &W.VSTRFAS, &W.SIGEL})
    provide(*v, n);
  provide(W.record, A.L.LBAS1);
  provide(W.variables, A.L.LBAS2);
}

void copy_record(const Array1<double>& from, Array1<double>& to, int n) {
  if (n < 1) return;
  setup::copy_words(&from(1), &from(n), &to(1), &to(n), n);
}

void hold_elastic_tangent(const Analysis& A, const Array2<double>& DMANX, Array1<double>& variables) {
  const int n = A.C.NSTRE;
  const long first = A.L.NVARI + 1L;
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b) variables(first + (a - 1L) * n + b - 1) = DMANX(a, b);
}

void start_force_pass(Analysis& A) {
  A.FC.EPSVOL = A.FC.PLWORK = A.FC.PLVOL = 0.0;
  A.C.KGAUT = 0;
  A.C.KGAUS = 0;
}

void clear_loaded_element_forces(Analysis& A) {
  const int n = A.C.NEVAB;
  if (n < 1) return;
  // Each column's run checked at its ends, then cleared on the storage.
  Array2<double>& ELOAD = A.E.ELOAD;
  for (int j = 1; j <= 3; ++j) {
    (void)ELOAD(n, j);
    std::fill_n(&ELOAD(1, j), n, 0.0);
  }
}

void gather_nodal_values(Analysis& A, Family f, SolidPassWork& W) {
  const PassTraits& t = pass_traits(f);
  const setup::SetupTraits& s = setup::setup_traits(f);
  Control& C = A.C;
  ElementWork& E = A.E;
  W.ELDIS.fill(0.0);
  const bool positions = t.positions_any_large ? C.LARGE != 0 : C.LARGE == 1;
  const int nd = C.NDOFN;
  const int dims = s.dims;
  // The node's two counts straight from its record where the record holds
  // them whole; the work record itself is loaded for the last node only
  // (nothing in between reads it), so it ends as the loads would leave it.
  const Array2<double>& V6 = A.DB.VBAS6;
  const long words = A.L.LBAS6, at = A.L.LENGLIB + 1L;
  const bool direct = words >= 1 && at >= 1 && at <= words && V6.lower(1) == 1 && words <= V6.upper(1) &&
                      A.DB.VB6.lower(1) == 1 && words <= A.DB.VB6.upper(1);
  // Where the displacements and the nodal values count from 1, the starts
  // of a node's runs lie inside the corners checked for it: found by their
  // offsets.
  const bool from_one = A.G.TDISP.lower(1) == 1 && A.G.TDISP.lower(2) == 1 && W.ELDIS.lower(1) == 1 &&
                        W.ELDIS.lower(2) == 1 && W.ELDIS.lower(3) == 1;
  const long lt = A.G.TDISP.extent(1), le = W.ELDIS.extent(1), le2 = le * W.ELDIS.extent(2);
  for (int n = 1; n <= C.NNODE; ++n) {
    const int node = E.LNODS(n);
    if (direct && n < C.NNODE) {
      const double* record = &V6(1, std::abs(node));
      C.NGLIB = static_cast<int>(record[0]);
      C.IPOSN = static_cast<int>(record[at - 1]);
    } else {
      BASE6O(A, node);
    }
    const int input = A.M.LPNINV(std::abs(node));
    if (dims >= 1) {
      // The node's coordinates, both ends of either run checked first, then
      // moved on the storage (a run of COORD is along its directions or
      // across its nodes).
      const Array2<double>& X = A.M.COORD;
      const double* first = s.coord_by_direction ? &X(1, input) : &X(input, 1);
      double* const to = &E.ELCOD(1, n);
      const double* last = s.coord_by_direction ? &X(dims, input) : &X(input, dims);
      (void)E.ELCOD(dims, n);
      const long step = dims > 1 ? (last - first) / (dims - 1) : 1;
      for (int d = 0; d < dims; ++d) to[d] = first[d * step];
    }
    if (nd < 1) continue;
    // The node's runs of displacements and velocities, their ends checked,
    // then moved on the storage.
    const int p = C.IPOSN - C.NGLIB;
    (void)A.G.TDISP(p + 1, 1), (void)A.G.TDISP(p + nd, 2), (void)W.ELDIS(nd, n, 2);
    const double* u = from_one ? A.G.TDISP.data() + p : &A.G.TDISP(p + 1, 1);
    const double* v = from_one ? u + lt : &A.G.TDISP(p + 1, 2);
    double* x = from_one ? W.ELDIS.data() + (n - 1L) * le : &W.ELDIS(1, n, 1);
    double* y = from_one ? x + le2 : &W.ELDIS(1, n, 2);
    for (int d = 0; d < nd; ++d) {
      x[d] = u[d];
      y[d] = v[d];
    }
    if (positions)
      for (int d = 0; d < nd && d < s.dims; ++d) x[d] = E.ELCOD(d + 1, n) + u[d];
  }
}

void unpack_matrix(const Analysis& A, const Array1<double>& VB4, int before, Array2<double>& M) {
  const int n = A.C.NTENS;
  read_rows(VB4, before + 1L, n, n, Mat(M));
}

namespace {

// First word of each field in a point record.
struct FieldStarts {
  int strsg, strat, strap, s19, s20, vstrat, strfas, vstrfas;
};
FieldStarts field_starts(const RecordLayout& L, int ntens) {
  return {L.LESTRSG - ntens + 1, L.LESTRSG + 1, L.LESTRAT + 1, L.LESCAL1, L.LESCAL2,
          L.LESCAL3 + 1, L.LESCAL10 + 1, L.LESTRFAS + 1};
}

}  // namespace

void mix_properties(Analysis& A, const ResidualServices& S, SolidPassWork& W, bool ratios) {
  const auto mixture = required(S.PROCOM_V, "PROCOM_V");
  W.thickness = W.nu_xz = W.nu_yz = 0.0;
  mixture(A, W.thickness, 3);
  if (!ratios) return;
  mixture(A, W.nu_xz, 38);
  mixture(A, W.nu_yz, 41);
}

namespace {

// The point vectors that travel in the point record, in field order.
std::array<Array1<double>*, 6> record_vectors(SolidPassWork& W) {
  return {&W.STRSG, &W.STRAT, &W.STRAP, &W.VSTRAT, &W.STRFAS, &W.VSTRFAS};
}
std::array<int, 6> record_starts(const FieldStarts& s) {
  return {s.strsg, s.strat, s.strap, s.vstrat, s.strfas, s.vstrfas};
}

// Each field of n words moves as one run between the record and its
// vector, both ends of either checked first.
template <typename Move>
void move_fields(const Analysis& A, SolidPassWork& W, Move move) {
  const int n = A.C.NSTR1;
  if (n < 1) return;
  const std::array<Array1<double>*, 6> v = record_vectors(W);
  const std::array<int, 6> at = record_starts(field_starts(A.L, A.C.NTENS));
  // The record checked at the lowest and highest word of the fields, each
  // vector at its n-th entry; then the runs move on the storage.
  const int lo = *std::min_element(at.begin(), at.end());
  const int hi = *std::max_element(at.begin(), at.end()) + n - 1;
  (void)W.record(hi);
  double* const base = &W.record(lo);
  for (std::size_t f = 0; f < v.size(); ++f) {
    (void)(*v[f])(n);
    move(base + (at[f] - lo), &(*v[f])(1), n);
  }
}

// n words from `from` to `to`; the six of a 3D field without a library call.
inline void move_words(const double* from, double* to, int n) {
  if (n != 6) return (void)std::copy_n(from, n, to);
  const double a = from[0], b = from[1], c = from[2], d = from[3], e = from[4], f = from[5];
  to[0] = a, to[1] = b, to[2] = c, to[3] = d, to[4] = e, to[5] = f;
}

}  // namespace

void take_point_fields(const Analysis& A, SolidPassWork& W) {
  move_fields(A, W, [](const double* record, double* vector, int n) { move_words(record, vector, n); });
  const FieldStarts s = field_starts(A.L, A.C.NTENS);
  W.S19 = W.record(s.s19);
  W.S20 = W.record(s.s20);
}

void put_point_fields(const Analysis& A, SolidPassWork& W) {
  move_fields(A, W, [](double* record, const double* vector, int n) { move_words(vector, record, n); });
  const FieldStarts s = field_starts(A.L, A.C.NTENS);
  W.record(s.s19) = W.S19;
  W.record(s.s20) = W.S20;
}

namespace {

// Runs of the words marked in `on` (1..n) into `runs`.
void mark_runs(const std::vector<char>& on, long n, std::vector<std::array<int, 2>>& runs) {
  runs.clear();
  for (long w = 1; w <= n;) {
    if (!on[static_cast<std::size_t>(w)]) {
      ++w;
      continue;
    }
    const long first = w;
    while (w <= n && on[static_cast<std::size_t>(w)]) ++w;
    runs.push_back({static_cast<int>(first), static_cast<int>(w - first)});
  }
}

void make_plan(const Analysis& A, const CompactStore& store, PointRecordPlan& P) {
  const long n = A.L.LBAS1;
  const int m = A.C.NSTR1;
  P.present = store.present_count();
  P.bound = nullptr;
  const FieldStarts s = field_starts(A.L, A.C.NTENS);
  const std::array<int, 6> at = record_starts(s);
  // Room for every word of the record and of the fields (a field beyond the
  // record is left to the record's check when it moves).
  long words = std::max({n, static_cast<long>(s.s19), static_cast<long>(s.s20)});
  for (int a : at) words = std::max(words, a + std::max(m, 1) - 1L);
  // Present: the store's present words and its tail (held whole).
  std::vector<char> present(static_cast<std::size_t>(std::max(words, 0L) + 1), 0);
  for (int w : store.present())
    if (w >= 1 && w <= n) present[static_cast<std::size_t>(w)] = 1;
  for (long w = std::max(1L, store.tail_first()); w <= n; ++w) present[static_cast<std::size_t>(w)] = 1;
  mark_runs(present, n, P.loads);

  // record_vectors order: STRSG, STRAT, STRAP, VSTRAT, STRFAS, VSTRFAS.
  const bool rates = A.C.IDINA == 1;
  const std::array<bool, 6> written = {true, true, true, rates, P.fibre_written, rates};
  std::vector<char> moved = present;
  P.words = m, P.count = 0;
  P.lo = static_cast<int>(n) + 1, P.hi = 0;
  for (std::size_t f = 0; f < at.size() && m >= 1; ++f) {
    bool travels = written[f];
    for (int k = 0; k < m && !travels; ++k) travels = present[static_cast<std::size_t>(at[f] + k)] != 0;
    if (!travels) continue;
    P.field[P.count++] = static_cast<int>(f);
    P.lo = std::min(P.lo, at[f]), P.hi = std::max(P.hi, at[f] + m - 1);
    if (written[f])
      for (int k = 0; k < m; ++k) moved[static_cast<std::size_t>(at[f] + k)] = 1;
  }
  for (int t = 0; t < P.count; ++t) P.offset[t] = at[static_cast<std::size_t>(P.field[t])] - P.lo;
  // S19 is the material's indicator; S20 nothing of the pass writes.
  P.s19 = s.s19;
  moved[static_cast<std::size_t>(s.s19)] = 1;
  P.s20 = present[static_cast<std::size_t>(s.s20)] != 0 ? s.s20 : 0;
  mark_runs(moved, n, P.saves);
}

}  // namespace

void prepare_point_plan(const Analysis& A, const CompactStore& store, PointRecordPlan& P) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, A.L.LBAS1));
  P.loads.reserve(n);
  P.saves.reserve(n);
  // The strain of an element of an inactive construction step goes to its
  // fibre strain; no other point writes it.
  const ModelArrays& M = A.M;
  P.fibre_written = M.FELEM.extent() == 0;
  for (int e = 1; e <= A.C.NELEM && !P.fibre_written; ++e) P.fibre_written = M.ACTIV(M.FELEM(e)) == 0;
  make_plan(A, store, P);
}

void load_point_record(const Analysis& A, const CompactStore& store, PointRecordPlan& P,
                       long record, SolidPassWork& W) {
  if (A.L.LBAS1 < 1) return;
  if (store.present_count() != P.present) make_plan(A, store, P);
  (void)W.record(A.L.LBAS1);
  double* const to = &W.record(1);
  for (const auto& r : P.loads) store.load_words(record, r[0], r[1], to + (r[0] - 1));
}

void save_point_record(const Analysis& A, CompactStore& store, PointRecordPlan& P, long record,
                       SolidPassWork& W) {
  if (A.L.LBAS1 < 1) return;
  if (store.present_count() != P.present) make_plan(A, store, P);
  (void)W.record(A.L.LBAS1);
  const double* const from = &W.record(1);
  for (const auto& r : P.saves) store.save_words(record, r[0], r[1], from + (r[0] - 1));
}

namespace {

// The plan's fields bound to the pass's copies: the record checked at the
// lowest and highest word of the fields, each vector at its last word.
void bind_planned(PointRecordPlan& P, SolidPassWork& W) {
  const std::array<Array1<double>*, 6> v = record_vectors(W);
  (void)W.record(P.lo), (void)W.record(P.hi);
  P.base = &W.record(P.lo);
  for (int t = 0; t < P.count; ++t) {
    Array1<double>& vector = *v[static_cast<std::size_t>(P.field[t])];
    (void)vector(P.words);
    P.vector[static_cast<std::size_t>(t)] = &vector(1);
  }
  P.bound = &W;
}

template <typename Move>
void move_planned(PointRecordPlan& P, SolidPassWork& W, int from, Move move) {
  if (P.count == 0) return;
  if (P.bound != &W) bind_planned(P, W);
  const int n = P.words;
  for (int t = from; t < P.count; ++t) move(P.base + P.offset[t], P.vector[static_cast<std::size_t>(t)], n);
}

}  // namespace

void take_planned_fields(const Analysis& A, PointRecordPlan& P, SolidPassWork& W, bool stress_set) {
  // The stress travels first; it stays behind when all its words are set
  // before they are read.
  const int from = stress_set && P.count > 0 && P.field[0] == 0 && P.words <= A.C.NTENS ? 1 : 0;
  move_planned(P, W, from, [](const double* record, double* vector, int n) { move_words(record, vector, n); });
  W.S19 = W.record(P.s19);
  if (P.s20) W.S20 = W.record(P.s20);
}

void put_planned_fields(const Analysis&, PointRecordPlan& P, SolidPassWork& W) {
  move_planned(P, W, 0, [](double* record, const double* vector, int n) { move_words(vector, record, n); });
  W.record(P.s19) = W.S19;
  if (P.s20) W.record(P.s20) = W.S20;
}

namespace {

// The point's two sums in one sweep of B: f3[e] += b(s, e) se(s) DVOLU and
// f1[e], f2[e] += b(s, e) sig(s) DVOLU, s ascending, each term formed once.
// Two degrees of freedom at a time, one in each lane of a pair: each lane's
// products and sums are the scalar ones (IEEE, no contraction), in the same
// order, so the forces keep their bits.
void add_point_terms(double* f1, double* f2, double* f3, int nevab, int nstre, const double* b,
                     long ldb, const double* se, const double* sig, double DVOLU) {
  using Pair = double __attribute__((vector_size(16)));
  const Pair dv = {DVOLU, DVOLU};
  int e = 0;
  for (; e + 1 < nevab; e += 2) {
    const double *b0 = b + e * ldb, *b1 = b0 + ldb;
    Pair t1 = {f1[e], f1[e + 1]}, t2 = {f2[e], f2[e + 1]}, t3 = {f3[e], f3[e + 1]};
    for (int s = 0; s < nstre; ++s) {
      const Pair bs = {b0[s], b1[s]};
      const Pair elastic = bs * Pair{se[s], se[s]} * dv;
      const Pair term = bs * Pair{sig[s], sig[s]} * dv;
      t3 += elastic;
      t1 += term;
      t2 += term;
    }
    f1[e] = t1[0], f1[e + 1] = t1[1];
    f2[e] = t2[0], f2[e + 1] = t2[1];
    f3[e] = t3[0], f3[e + 1] = t3[1];
  }
  if (e < nevab) {  // an odd count: the last one alone
    const double* be = b + e * ldb;
    double t1 = f1[e], t2 = f2[e], t3 = f3[e];
    for (int s = 0; s < nstre; ++s) {
      const double elastic = be[s] * se[s] * DVOLU;
      const double term = be[s] * sig[s] * DVOLU;
      t3 += elastic;
      t1 += term;
      t2 += term;
    }
    f1[e] = t1, f2[e] = t2, f3[e] = t3;
  }
}

}  // namespace

void add_point_forces(Analysis& A, double DVOLU, const Array2<double>& BMATX,
                      const Array1<double>& SE, const Array1<double>& S) {
  const Control& C = A.C;
  const int nevab = C.NEVAB, nstre = C.NSTRE;
  if (nevab < 1 || nstre < 1) return;
  (void)BMATX(nstre, nevab), (void)SE(nstre), (void)S(nstre);
  ElementWork& E = A.E;
  (void)E.ELOAD(nevab, 3);
  add_point_terms(&E.ELOAD(1, 1), &E.ELOAD(1, 2), &E.ELOAD(1, 3), nevab, nstre, &BMATX(1, 1),
                  BMATX.extent(1), &SE(1), &S(1), DVOLU);
}

namespace {

// Node k's three columns of the small-strain B hold (rows by s):
// x: s0 = n1, s2 = n2, s4 = n3; y: s1 = n2, s2 = n1, s5 = n3;
// z: s3 = n3, s4 = n1, s5 = n2. Columns x and y of a node go as a pair.
// With Mirror, column 2 is left alone: it takes the same terms as column 1
// from the same start, so the caller copies column 1 into it at the end.
template <bool Mirror>
void add_brick_terms(double* f1, double* f2, double* f3, int nnode, const double* cartd, long lc,
                     const double* se, const double* sig, double DVOLU) {
  using Pair = double __attribute__((vector_size(16)));
  const Pair dv = {DVOLU, DVOLU};
  const Pair se_a = {se[0], se[1]}, se_b = {se[2], se[2]}, se_c = {se[4], se[5]};
  const Pair sg_a = {sig[0], sig[1]}, sg_b = {sig[2], sig[2]}, sg_c = {sig[4], sig[5]};
  for (int k = 0; k < nnode; ++k) {
    const double* c = cartd + k * lc;
    const double n1 = c[0], n2 = c[1], n3 = c[2];
    const int e = 3 * k;
    const Pair ba = {n1, n2}, bb = {n2, n1}, bc = {n3, n3};
    Pair t1 = {f1[e], f1[e + 1]}, t3 = {f3[e], f3[e + 1]};
    Pair t2 = Mirror ? Pair{} : Pair{f2[e], f2[e + 1]};
    const Pair ea = ba * se_a * dv, ta = ba * sg_a * dv;
    t3 += ea, t1 += ta;
    if (!Mirror) t2 += ta;
    const Pair eb = bb * se_b * dv, tb = bb * sg_b * dv;
    t3 += eb, t1 += tb;
    if (!Mirror) t2 += tb;
    const Pair ec = bc * se_c * dv, tc = bc * sg_c * dv;
    t3 += ec, t1 += tc;
    if (!Mirror) t2 += tc;
    f1[e] = t1[0], f1[e + 1] = t1[1];
    if (!Mirror) f2[e] = t2[0], f2[e + 1] = t2[1];
    f3[e] = t3[0], f3[e + 1] = t3[1];
    // Column z alone.
    double z1 = f1[e + 2], z2 = Mirror ? 0.0 : f2[e + 2], z3 = f3[e + 2];
    const double ez = n3 * se[3] * DVOLU, tz = n3 * sig[3] * DVOLU;
    z3 += ez, z1 += tz, z2 += tz;
    const double ex = n1 * se[4] * DVOLU, tx = n1 * sig[4] * DVOLU;
    z3 += ex, z1 += tx, z2 += tx;
    const double ey = n2 * se[5] * DVOLU, ty = n2 * sig[5] * DVOLU;
    z3 += ey, z1 += ty, z2 += ty;
    f1[e + 2] = z1, f3[e + 2] = z3;
    if (!Mirror) f2[e + 2] = z2;
  }
}

}  // namespace

namespace {

template <bool Mirror>
void brick_point_forces(Analysis& A, double DVOLU, const Array1<double>& SE, const Array1<double>& S) {
  const Control& C = A.C;
  const int nnode = C.NNODE;
  if (nnode < 1) return;
  ElementWork& E = A.E;
  (void)E.CARTD(3, nnode), (void)SE(6), (void)S(6), (void)E.ELOAD(3 * nnode, 3);
  // The three columns of ELOAD lie one leading extent apart (both far
  // corners checked above, the near one here).
  double* const f1 = &E.ELOAD(1, 1);
  const long le = E.ELOAD.extent(1);
  add_brick_terms<Mirror>(f1, f1 + le, f1 + 2 * le, nnode, &E.CARTD(1, 1), E.CARTD.extent(1), &SE(1),
                          &S(1), DVOLU);
}

}  // namespace

void add_brick_point_forces(Analysis& A, double DVOLU, const Array1<double>& SE,
                            const Array1<double>& S) {
  brick_point_forces<false>(A, DVOLU, SE, S);
}

void add_brick_point_forces_but_second(Analysis& A, double DVOLU, const Array1<double>& SE,
                                       const Array1<double>& S) {
  brick_point_forces<true>(A, DVOLU, SE, S);
}

void mirror_first_forces(Analysis& A, int rows) {
  if (rows < 1) return;
  Array2<double>& ELOAD = A.E.ELOAD;
  (void)ELOAD(rows, 2);
  std::copy_n(&ELOAD(1, 1), rows, &ELOAD(1, 2));
}

void strain_rate_step(Analysis& A, Family f, SolidPassWork& W, double c1, double c2) {
  Control& C = A.C;
  W.VSTRAN.fill(0.0);
  if (C.IDINA != 1) return;
  const double detf = C.DETF;
  if (f == Family::Solid3D) {
    GRADEF_V3D(A, W.FRATE, W.GPCOD, W.ELDIS, 2);
    DEFO3D(A, W.FRATE, W.VSTRAN, W.VSTRAT, W.VSTRFAS);
  } else {
    GRADEF(A, W.FRATE, W.GPCOD, W.ELDIS, 2);
    DEFO2D(A, c1, c2, W.FRATE, W.VSTRAN, W.VSTRAT, W.VSTRFAS);
  }
  C.DETF = detf;
}

void element_type_stop(Analysis& A, std::initializer_list<const char*> lines) {
  std::string told;
  for (const char* line : lines)
    if (line != *lines.begin()) told += std::string(line) + " -- ";
  const std::string note = element_note(A) + "; TIPO " + std::to_string(A.C.NTYPE);
  A.U.write(2, " --> " + note);
  A.C.ERRMSG = pad(*lines.begin(), 64);
  RUNEND_FAMILY(A, A.C.family, A.C.IELEM, A.C.NTYPE, told + note);
}

}  // namespace tavro
