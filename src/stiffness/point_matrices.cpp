#include "stiffness/point_matrices.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "base/stops.h"
#include "core/fixed.h"
#include "core/wide_lanes.h"
#include "numeric/products_inversion.h"

namespace tavro {

namespace {

// Room for D B of one point: 6 rows by up to 96 element degrees of freedom.
using DBWork = std::array<double, 6 * 96>;

// Two doubles worked lane by lane: each lane's product and sum are the
// scalar ones (IEEE, no contraction), so the results keep their bits.
using Pair = double __attribute__((vector_size(16)));

inline Pair load_pair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store_pair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }
inline Pair both(double x) { return Pair{x, x}; }

// M(r, c) += (DVOLU B(k, r)) DB(k, c), added one k at a time, k = 1..n,
// for every r, c = 1..nevab.
// The extents are checked once at the far corners; the loops then run on
// the storage, with the products DVOLU B(k, r) formed once per point and
// held row k after row k, so that neighbouring entries of a column of M
// (each its own sum in k order) are formed two at a time.
void add_btdb(Array2<double>& M, CMat B, CMat DB, double DVOLU, int n, int nevab) {
  if (n < 1 || nevab < 1) return;
  (void)M(nevab, nevab);
  (void)B(n, nevab);
  (void)DB(n, nevab);
  DBWork scaled;
  if (static_cast<std::size_t>(n) * static_cast<std::size_t>(nevab) > scaled.size())
    fatal("B MATRIX LARGER THAN ITS WORK AREA");
  const long ldm = M.extent(1), ldb = B.rows(), ldd = DB.rows();
  const double* b = B.data();
  for (int r = 0; r < nevab; ++r)
    for (int k = 0; k < n; ++k) scaled[static_cast<std::size_t>(r + k * nevab)] = DVOLU * b[k + r * ldb];
  double* m = M.data();
  const double* w = scaled.data();
  // Rows r..r+7 of columns c and c + 1: eight sums in flight.
  auto block2 = [&](int c, int r) {
    const double *d0 = DB.data() + c * ldd, *d1 = d0 + ldd;
    double *m0 = m + c * ldm + r, *m1 = m0 + ldm;
    Pair a0 = load_pair(m0), a1 = load_pair(m0 + 2), a2 = load_pair(m0 + 4), a3 = load_pair(m0 + 6);
    Pair b0 = load_pair(m1), b1 = load_pair(m1 + 2), b2 = load_pair(m1 + 4), b3 = load_pair(m1 + 6);
    for (int k = 0; k < n; ++k) {
      const double* wk = w + k * nevab + r;
      const Pair w0 = load_pair(wk), w1 = load_pair(wk + 2), w2 = load_pair(wk + 4),
                 w3 = load_pair(wk + 6);
      const Pair x = both(d0[k]), y = both(d1[k]);
      a0 = a0 + w0 * x, a1 = a1 + w1 * x, a2 = a2 + w2 * x, a3 = a3 + w3 * x;
      b0 = b0 + w0 * y, b1 = b1 + w1 * y, b2 = b2 + w2 * y, b3 = b3 + w3 * y;
    }
    store_pair(m0, a0), store_pair(m0 + 2, a1), store_pair(m0 + 4, a2), store_pair(m0 + 6, a3);
    store_pair(m1, b0), store_pair(m1 + 2, b1), store_pair(m1 + 4, b2), store_pair(m1 + 6, b3);
  };
  // The rows of column c from r on, two at a time, then one.
  auto rest = [&](int c, int r) {
    const double* dbc = DB.data() + c * ldd;
    double* mc = m + c * ldm;
    for (; r + 1 < nevab; r += 2) {
      Pair s = load_pair(mc + r);
      for (int k = 0; k < n; ++k) s = s + load_pair(w + k * nevab + r) * both(dbc[k]);
      store_pair(mc + r, s);
    }
    for (; r < nevab; ++r) {
      double s = mc[r];
      for (int k = 0; k < n; ++k) s = s + w[k * nevab + r] * dbc[k];
      mc[r] = s;
    }
  };
  const int rows8 = nevab - nevab % 8;
  int c = 0;
  for (; c + 1 < nevab; c += 2) {
    for (int r = 0; r < rows8; r += 8) block2(c, r);
    rest(c, rows8);
    rest(c + 1, rows8);
  }
  if (c < nevab) rest(c, 0);
}

// DB := D B for the point matrices (the PROMA1 product: each entry summed
// from +0 in k order), two rows of a column at a time; D, B and DB are
// distinct work arrays here.
void db_product(Mat DB, CMat D, CMat B, int n, int nevab) {
  if (n < 1 || nevab < 1) return;
  (void)DB(n, nevab), (void)D(n, n), (void)B(n, nevab);
  const long ldo = DB.rows(), ldd = D.rows(), ldb = B.rows();
  const double* d = D.data();
  // Column j, rows i and i + 1.
  auto pair_at = [&](int j, int i) {
    const double* bj = B.data() + j * ldb;
    Pair s = both(0.0);
    for (int k = 0; k < n; ++k) s = s + load_pair(d + i + k * ldd) * both(bj[k]);
    store_pair(DB.data() + j * ldo + i, s);
  };
  auto single = [&](int j, int i) {
    const double* bj = B.data() + j * ldb;
    double s = 0.0;
    for (int k = 0; k < n; ++k) s = s + d[i + k * ldd] * bj[k];
    DB.data()[j * ldo + i] = s;
  };
  int j = 0;
  if (n == 6) {  // the solid's six rows: two columns, six sums in flight
    for (; j + 1 < nevab; j += 2) {
      const double *b0 = B.data() + j * ldb, *b1 = b0 + ldb;
      Pair a0 = both(0.0), a1 = a0, a2 = a0, c0 = a0, c1 = a0, c2 = a0;
      for (int k = 0; k < 6; ++k) {
        const double* dk = d + k * ldd;
        const Pair d0 = load_pair(dk), d1 = load_pair(dk + 2), d2 = load_pair(dk + 4);
        const Pair x = both(b0[k]), y = both(b1[k]);
        a0 = a0 + d0 * x, a1 = a1 + d1 * x, a2 = a2 + d2 * x;
        c0 = c0 + d0 * y, c1 = c1 + d1 * y, c2 = c2 + d2 * y;
      }
      double* o0 = DB.data() + j * ldo;
      double* o1 = o0 + ldo;
      store_pair(o0, a0), store_pair(o0 + 2, a1), store_pair(o0 + 4, a2);
      store_pair(o1, c0), store_pair(o1 + 2, c1), store_pair(o1 + 4, c2);
    }
  }
  for (; j < nevab; ++j) {
    int i = 0;
    for (; i + 1 < n; i += 2) pair_at(j, i);
    for (; i < n; ++i) single(j, i);
  }
}

// The same scalar G added to each of the NDOFN diagonal pairs of the node
// pair (a, b).
void add_node_pair(Array2<double>& ESTIF, int ndofn, int a, int b, double G) {
  for (int d = 1; d <= ndofn; ++d) {
    const int r = (a - 1) * ndofn + d, c = (b - 1) * ndofn + d;
    ESTIF(r, c) = ESTIF(r, c) + G;
  }
}

// Strain rows (0-based: 11, 22, 12, 33, 13, 23) of the three entries of a
// small-strain solid column of direction x, y, z, ascending.
constexpr int kRows[3][3] = {{0, 2, 4}, {1, 2, 5}, {3, 4, 5}};
// The same three entries of the column of direction x, y, z of node a as
// rows of its Cartesian derivatives (d/dx, d/dy, d/dz).
constexpr int kCartesianRows[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
constexpr int kMaxNodes = 32;  // the 96 freedoms of the work areas

[[noreturn]] void unknown_type(Analysis& A) {
  runend_naming(A, "UNKNOWN ELEMENT TYPE, SUBROUTINE : RIGI",
                element_note(A) + "; TIPO " + std::to_string(A.C.NTYPE), A.C.IELEM, A.C.NTYPE);
}

}  // namespace

void KMATRI_V3D(Analysis& A, CMat BMATX, double DVOLU, CMat AUX1, CVec STRSG) {
  Control& C = A.C;
  Array2<double>& ESTIF = A.E.ESTIF;
  if (C.NTYPE == 6) {
    DBWork work;
    Mat DBMAT(work, C.NTENS, C.MDOFN * C.MNODE, "DBMAT");
    db_product(DBMAT, AUX1, BMATX, C.NTENS, C.NEVAB);
    add_btdb(ESTIF, BMATX, DBMAT, DVOLU, C.NSTRE, C.NEVAB);
  }
  if (C.LARGE == 0) return;
  if (C.NTYPE != 6) {
    C.ERRMSG = pad(">>>>EVALUATION IN KMATRIX_V3D NOT IMPLEMENTED FOR THIS   \t\t\t\tPROBLEM TYPE", 64);
    RUNEND_V3D(A, C.NTYPE, 0.0);
  }
  // Geometric stiffness: DVOLU * sum over x, y of c(x, a) s(x, y) c(y, b),
  // the stress tensor s held in Voigt order.
  const Array2<double>& c = A.E.CARTD;
  const CVec& s = STRSG;
  for (int a = 1; a <= C.NNODE; ++a)
    for (int b = 1; b <= C.NNODE; ++b) {
      const double G = ((s(1) * c(1, b) + s(3) * c(2, b) + s(5) * c(3, b)) * c(1, a) +
                        (s(3) * c(1, b) + s(2) * c(2, b) + s(6) * c(3, b)) * c(2, a) +
                        (s(5) * c(1, b) + s(6) * c(2, b) + s(4) * c(3, b)) * c(3, a)) *
                       DVOLU;
      add_node_pair(ESTIF, C.NDOFN, a, b, G);
    }
}

void DMATRI_V3D(Analysis& A, CMat BMATX, double DVOLU, CMat AUX3) {
  const Control& C = A.C;
  DBWork work;
  Mat DBMAT(work, C.NTENS, C.MDOFN * C.MNODE, "DBMAT");
  db_product(DBMAT, AUX3, BMATX, C.NTENS, C.NEVAB);
  add_btdb(A.E.EDAMP, BMATX, DBMAT, DVOLU, C.NSTRE, C.NEVAB);
}

bool SolidStiffnessSum::applies(const Control& C) {
  return C.NTYPE == 6 && C.LARGE == 0 && C.NTENS == 6 && C.NSTRE == 6 && C.NNODE >= 1 &&
         C.NNODE <= kMaxNodes && C.NEVAB == 3 * C.NNODE;
}

SolidStiffnessSum::SolidStiffnessSum(Analysis& A) : A_(A), nnode_(A.C.NNODE), sum_(nullptr) {
  const long n = 9L * nnode_ * nnode_;
  Array1<double>& K = A.SK.KSUM;
  if (K.extent() < n) K.allocate(n);
  sum_ = &K(1);
}

namespace {

// The row of w holding DVOLU times entry k of the columns of direction i:
// read from B, nine rows; read from the Cartesian derivatives, the three
// rows of DVOLU times d/dx, d/dy, d/dz, which every direction takes in its
// own order.
template <bool Cartesian>
constexpr int weight_row(int i, int k) {
  return Cartesian ? kCartesianRows[i][k] : 3 * i + k;
}

// Blocks (I, j), j = 1..3, of the sum of an element of NN nodes (NN even):
// rows of direction I, columns of direction j, each entry taking its three
// terms in row order, as add_btdb adds them; V a vector of lanes worked one
// by one (each lane's products and sums the scalar ones), its width
// dividing NN. w and db as add_structured forms them. The direction, and
// so its strain rows, is a constant of the code, and the columns are
// unrolled: the weights stay in registers and each column costs its
// products alone.
template <int I, int NN, class V, bool First, bool Cartesian>
[[gnu::always_inline]] inline void brick_direction(double* sum, const double* w, const double* db) {
  constexpr int L = sizeof(V) / sizeof(double), H = NN / L, N = 3 * NN;
  static_assert(NN % L == 0);
  constexpr int r0 = kRows[I][0], r1 = kRows[I][1], r2 = kRows[I][2];
  V wv[3][H];
  for (int k = 0; k < 3; ++k)
    for (int h = 0; h < H; ++h) std::memcpy(&wv[k][h], w + weight_row<Cartesian>(I, k) * NN + L * h, sizeof(V));
  for (int j = 0; j < 3; ++j)
#pragma GCC unroll 8
    for (int c = 0; c < NN; ++c) {
      const double* x = db + (3 * c + j) * 6;
      V p0{}, p1{}, p2{};
      for (int l = 0; l < L; ++l) p0[l] = x[r0], p1[l] = x[r1], p2[l] = x[r2];
      double* s = sum + N * (j * NN + c) + I * NN;
#pragma GCC unroll 16
      for (int h = 0; h < H; ++h) {
        V v;
        if constexpr (First) {
          v = wv[0][h] * p0;
        } else {
          std::memcpy(&v, s + L * h, sizeof(V));
          v = v + wv[0][h] * p0;
        }
        v = v + wv[1][h] * p1;
        v = v + wv[2][h] * p2;
        std::memcpy(s + L * h, &v, sizeof(V));
      }
    }
}

template <int NN, class V, bool First, bool Cartesian>
[[gnu::always_inline]] inline void brick_blocks(double* sum, const double* w, const double* db) {
  brick_direction<0, NN, V, First, Cartesian>(sum, w, db);
  brick_direction<1, NN, V, First, Cartesian>(sum, w, db);
  brick_direction<2, NN, V, First, Cartesian>(sum, w, db);
}

// The point's terms for an element of n nodes (NN: n known at compile time,
// 0: n = nodes); sum, b, d as SolidStiffnessSum::add reads them, or with
// Cartesian b the derivatives by node (3 rows a column, leading extent ldb)
// as add_cartesian reads them. V: the lanes of the products of D (its rows
// beyond the last whole V taken as a pair) and of the blocks of a known
// node count.
template <int NN, class V, bool First, bool Cartesian>
[[gnu::always_inline]] inline void add_structured(double* sum, int nodes, const double* b, long ldb,
                                                  const double* d, long ldd, double DVOLU) {
  constexpr int L = sizeof(V) / sizeof(double);
  const int n = NN > 0 ? NN : nodes, N = 3 * n;
  // w[weight_row(i, k) n + a]: DVOLU times entry k of the column of
  // direction i of node a; db[(3 a + j) 6 + m]: row m of D times the column of direction j
  // of node a, summed from zero in row order as db_product sums it (the
  // columns of D are taken L rows at a time).
  std::array<double, 9 * kMaxNodes> w;
  std::array<double, 18 * kMaxNodes> db;
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int* r = kRows[i];
    const double *d0 = d + r[0] * ldd, *d1 = d + r[1] * ldd, *d2 = d + r[2] * ldd;
    const int* rc = kCartesianRows[i];
    for (int a = 0; a < n; ++a) {
      const double* col = Cartesian ? b + a * ldb : b + (3 * a + i) * ldb;
      const double b0 = Cartesian ? col[rc[0]] : col[r[0]];
      const double b1 = Cartesian ? col[rc[1]] : col[r[1]];
      const double b2 = Cartesian ? col[rc[2]] : col[r[2]];
      if (!Cartesian) {
        w[(3 * i + 0) * n + a] = DVOLU * b0;
        w[(3 * i + 1) * n + a] = DVOLU * b1;
        w[(3 * i + 2) * n + a] = DVOLU * b2;
      } else if (i == 0) {  // the three derivative rows, once
        w[0 * n + a] = DVOLU * b0;
        w[1 * n + a] = DVOLU * b1;
        w[2 * n + a] = DVOLU * b2;
      }
      double* out = &db[static_cast<std::size_t>((3 * a + i) * 6)];
      int m = 0;
      for (; m + L <= 6; m += L) {
        V v{}, e0, e1, e2, x0{}, x1{}, x2{};
        for (int l = 0; l < L; ++l) x0[l] = b0, x1[l] = b1, x2[l] = b2;
        std::memcpy(&e0, d0 + m, sizeof(V));
        std::memcpy(&e1, d1 + m, sizeof(V));
        std::memcpy(&e2, d2 + m, sizeof(V));
        v = v + e0 * x0;
        v = v + e1 * x1;
        v = v + e2 * x2;
        std::memcpy(out + m, &v, sizeof(V));
      }
      for (; m < 6; m += 2) {
        Pair v = both(0.0);
        v = v + load_pair(d0 + m) * both(b0);
        v = v + load_pair(d1 + m) * both(b1);
        v = v + load_pair(d2 + m) * both(b2);
        store_pair(out + m, v);
      }
    }
  }
  if constexpr (NN > 0) {
    brick_blocks<NN, V, First, Cartesian>(sum, w.data(), db.data());
  } else {
    // Block (i, j) of the sum: rows of direction i, columns of direction j;
    // each entry takes its three terms in row order, as add_btdb adds them.
    for (int i = 0; i < 3; ++i) {
      const int* r = kRows[i];
      const double *w0 = &w[weight_row<Cartesian>(i, 0) * n], *w1 = &w[weight_row<Cartesian>(i, 1) * n],
                   *w2 = &w[weight_row<Cartesian>(i, 2) * n];
      for (int j = 0; j < 3; ++j)
        for (int c = 0; c < n; ++c) {
          const double* x = &db[static_cast<std::size_t>((3 * c + j) * 6)];
          const double x0 = x[r[0]], x1 = x[r[1]], x2 = x[r[2]];
          double* s = sum + static_cast<long>(N) * (j * n + c) + i * n;
          const Pair p0 = both(x0), p1 = both(x1), p2 = both(x2);
          int a = 0;
          for (; a + 1 < n; a += 2) {
            Pair v = load_pair(w0 + a) * p0;
            if constexpr (!First) v = load_pair(s + a) + v;
            v = v + load_pair(w1 + a) * p1;
            v = v + load_pair(w2 + a) * p2;
            store_pair(s + a, v);
          }
          if (a < n) {
            double v = w0[a] * x0;
            if constexpr (!First) v = s[a] + v;
            s[a] = (v + w1[a] * x1) + w2[a] * x2;
          }
        }
    }
  }
}

template <bool First, bool Cartesian>
void add_brick(double* sum, const double* b, long ldb, const double* d, long ldd, double DVOLU) {
  add_structured<8, Pair, First, Cartesian>(sum, 8, b, ldb, d, ldd, DVOLU);
}

#ifdef TAVRO_WIDE_LANES
// Four lanes where the processor has them: the same operations lane by
// lane (no fused multiply-add), so the same bits.
template <bool First, bool Cartesian>
[[gnu::target("avx")]] void add_brick_wide(double* sum, const double* b, long ldb, const double* d,
                                           long ldd, double DVOLU) {
  add_structured<8, Quad, First, Cartesian>(sum, 8, b, ldb, d, ldd, DVOLU);
}
#else
template <bool First, bool Cartesian>
void add_brick_wide(double* sum, const double* b, long ldb, const double* d, long ldd, double DVOLU) {
  add_brick<First, Cartesian>(sum, b, ldb, d, ldd, DVOLU);
}
#endif

}  // namespace

template <bool Cartesian>
void SolidStiffnessSum::add_point(const double* b, long ldb, CMat D, double DVOLU, Lanes lanes) {
  const int n = nnode_;
  // The first point writes its terms where the others add theirs: the sums
  // differ from sums started at +0 only in the sign of an entry whose terms
  // are all -0, which the cleared element matrix turns to +0 in finish().
  const bool first = points_ == 0;
  ++points_;
  using Add = void (*)(double*, const double*, long, const double*, long, double);
  if (n == 8) {
    const bool wide = lanes == Lanes::Widest && wide_lanes();
    const Add step = wide ? (first ? add_brick_wide<true, Cartesian> : add_brick_wide<false, Cartesian>)
                          : (first ? add_brick<true, Cartesian> : add_brick<false, Cartesian>);
    step(sum_, b, ldb, D.data(), D.rows(), DVOLU);
  } else {
    (first ? add_structured<0, Pair, true, Cartesian> : add_structured<0, Pair, false, Cartesian>)(
        sum_, n, b, ldb, D.data(), D.rows(), DVOLU);
  }
}

void SolidStiffnessSum::add(CMat BMATX, CMat D, double DVOLU, Lanes lanes) {
  (void)BMATX(6, 3 * nnode_), (void)D(6, 6);
  add_point<false>(BMATX.data(), BMATX.rows(), D, DVOLU, lanes);
}

void SolidStiffnessSum::add_cartesian(CMat CARTD, CMat D, double DVOLU, Lanes lanes) {
  (void)CARTD(3, nnode_), (void)D(6, 6);
  add_point<true>(CARTD.data(), CARTD.rows(), D, DVOLU, lanes);
}

namespace {

#ifdef TAVRO_WIDE_LANES
// Column c of direction j of the element block from its rows in the sum
// (x, y, z: the n entries of each direction, n a multiple of 4), four nodes
// at a time: their twelve rows x y z x y z ... as three quads put together
// from the three loaded ones, each entry +0 plus its sum.
[[gnu::target("avx")]] void interleave_wide(double* to, const double* x, const double* y, const double* z,
                                            int n) {
  const __m256d zero = _mm256_setzero_pd();
  for (int a = 0; a < n; a += 4) {
    const __m256d px = _mm256_loadu_pd(x + a), py = _mm256_loadu_pd(y + a), pz = _mm256_loadu_pd(z + a);
    const __m256d xy = _mm256_unpacklo_pd(px, py);        // x0 y0 | x2 y2
    const __m256d zx = _mm256_shuffle_pd(pz, px, 0b1010);  // z0 x1 | z2 x3
    const __m256d yz = _mm256_unpackhi_pd(py, pz);        // y1 z1 | y3 z3
    double* t = to + 3 * a;
    _mm256_storeu_pd(t, _mm256_add_pd(zero, _mm256_permute2f128_pd(xy, zx, 0x20)));
    _mm256_storeu_pd(t + 4, _mm256_add_pd(zero, _mm256_permute2f128_pd(yz, xy, 0x30)));
    _mm256_storeu_pd(t + 8, _mm256_add_pd(zero, _mm256_permute2f128_pd(zx, yz, 0x31)));
  }
}
#endif

}  // namespace

void SolidStiffnessSum::finish() {
  const int n = nnode_, N = 3 * n;
  Array2<double>& ESTIF = A_.E.ESTIF;
  (void)ESTIF(N, N);
  const long lde = ESTIF.extent(1);
  double* e = ESTIF.data();
  if (points_ == 0) {  // no point: a cleared block
    for (int c = 0; c < N; ++c) std::fill_n(e + c * lde, N, 0.0);
    return;
  }
  // Each entry is +0 plus its sum, as added to a cleared block.
  const Pair zero = both(0.0);
  [[maybe_unused]] const bool wide = n % 4 == 0 && wide_lanes();
  for (int j = 0; j < 3; ++j)
    for (int c = 0; c < n; ++c) {
      const double* from = sum_ + static_cast<long>(N) * (j * n + c);
      double* to = e + (3 * c + j) * lde;
      const double *x = from, *y = from + n, *z = from + 2 * n;
#ifdef TAVRO_WIDE_LANES
      if (wide) {
        interleave_wide(to, x, y, z, n);
        continue;
      }
#endif
      // Two nodes at a time: their six rows, x y z x y z, as three pairs
      // (lanes 0, 1 of a shuffle from the first pair, 2, 3 from the second).
      int a = 0;
      for (; a + 1 < n; a += 2) {
        const Pair px = load_pair(x + a), py = load_pair(y + a), pz = load_pair(z + a);
        double* t = to + 3 * a;
        store_pair(t, zero + __builtin_shufflevector(px, py, 0, 2));
        store_pair(t + 2, zero + __builtin_shufflevector(pz, px, 0, 3));
        store_pair(t + 4, zero + __builtin_shufflevector(py, pz, 1, 3));
      }
      for (; a < n; ++a)
        for (int i = 0; i < 3; ++i) to[3 * a + i] = 0.0 + from[i * n + a];
    }
}

void DBE_V2D(const Control& C, CMat BMATX, Mat DBMAT, CMat DMATX, int N) {
  PROMA1(DBMAT, DMATX, BMATX, N, C.NEVAB, N);
}

void KMATRI_V2D(Analysis& A, CMat BMATX, CVec STRSG, CMat GPCOD, double DVOLU, CMat DMATX,
                CMat DMANT, CMat CTHER, CVec TEMNOD) {
  const Control& C = A.C;
  Array2<double>& ESTIF = A.E.ESTIF;
  DBWork work;
  Mat DBMAT(work, 4, 18, "DBMAT");
  int n = 0;
  switch (C.NTYPE) {
    case 4: n = 3; break;
    case 1: case 2: case 3: case 5: n = C.NSTRE; break;
    case 30: n = 2; break;
    default: unknown_type(A);
  }
  db_product(DBMAT, C.NTYPE == 30 ? DMANT : DMATX, BMATX, n, C.NEVAB);
  add_btdb(ESTIF, BMATX, DBMAT, DVOLU, n, C.NEVAB);

  const Array1<double>& SHAPEN = A.E.SHAPEN;
  if (C.NTYPE == 30 && C.KSTIF < 2) {
    // Conduction tangent of the temperature-dependent flux: not symmetric.
    std::array<double, 4> grad{};
    std::array<double, 2> flux{};
    PROMA1(Mat(grad, 4, 1, "GRAD"), BMATX, CMat(TEMNOD.data(), C.NNODE, 1, "TEMNOD"), 4, 1,
           C.NNODE);
    PROMA1(Mat(flux, 2, 1, "FLUX"), CTHER, CMat(grad, 2, 1, "GRAD"), 2, 1, 2);
    for (int a = 1; a <= C.NNODE; ++a)
      for (int b = 1; b <= C.NNODE; ++b)
        ESTIF(a, b) = ESTIF(a, b) + DVOLU * SHAPEN(b) *
                                        (BMATX(1, a) * flux[0] + BMATX(2, a) * flux[1]);
  }

  if (C.LARGE <= 0 || C.NTYPE < 3 || C.NTYPE > 5) return;
  const Array2<double>& CARTD = A.E.CARTD;
  const double S11 = STRSG(1), S22 = STRSG(2), S12 = STRSG(3), S33 = STRSG(4);
  const double R2 = GPCOD(1, C.IGAUS) * GPCOD(1, C.IGAUS);
  for (int a = 1; a <= C.NNODE; ++a)
    for (int b = 1; b <= C.NNODE; ++b) {
      const double Ab = S11 * CARTD(1, b) + S12 * CARTD(2, b);
      const double Bb = S12 * CARTD(1, b) + S22 * CARTD(2, b);
      const double G = (Ab * CARTD(1, a) + Bb * CARTD(2, a)) * DVOLU;
      if (C.NTYPE != 5) {
        add_node_pair(ESTIF, C.NDOFN, a, b, G);
        continue;
      }
      // The hoop stress couples the radial freedoms only, with the shape
      // functions and the radius of the reference configuration.
      const double H = R2 != 0.0 ? S33 * SHAPEN(a) * SHAPEN(b) / R2 : 0.0;
      for (int d = 1; d <= C.NDOFN; ++d) {
        const double X = d == 1 ? DVOLU * H : 0.0;
        const int r = (a - 1) * C.NDOFN + d, c = (b - 1) * C.NDOFN + d;
        ESTIF(r, c) = (X + G) + ESTIF(r, c);
      }
    }
}

void DMATRI_V2D(Analysis& A, CMat BMATX, double DVOLU, CMat CVISC) {
  const Control& C = A.C;
  DBWork work;
  Mat DBMAT(work, 4, 18, "DBMAT");
  const int n = C.NTYPE == 4 ? 3 : C.NSTRE;
  db_product(DBMAT, CVISC, BMATX, n, C.NEVAB);
  add_btdb(A.E.EDAMP, BMATX, DBMAT, DVOLU, n, C.NEVAB);
}

}  // namespace tavro
