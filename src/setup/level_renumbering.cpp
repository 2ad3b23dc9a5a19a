#include "setup/level_renumbering.h"

#include <algorithm>
#include <cstdlib>

#include "setup/element_records.h"
#include "setup/sizes.h"

namespace tavro {

using namespace setup;

namespace {

// Words of IWORK the method needs for lists of up to `pairs` entries.
long work_words(long npoin, long pairs) {
  const std::string w = "IWORK";
  return size_add(w, size_add(w, size_mul(w, 4, npoin), size_mul(w, 2, pairs)), 1);
}

// An upper bound of the (node, neighbour) pairs: every ordered pair of
// nonzero node positions of every element.
long pair_bound(Analysis& A) {
  Control& C = A.C;
  long pairs = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    long n = 0;
    for (int k = 1; k <= C.NNODE; ++k) n += A.E.LNODS(k) != 0;
    pairs = size_add("IWORK", pairs, n * (n - 1));
  }
  return pairs;
}

// Named areas of IWORK (1-based within each area).
struct Work {
  Array1<int>& w;
  int npoin, L;
  int& head(int n) { return w(n); }
  int& list(int base, int i) { return w(base + i); }
  int& NACT(int i) { return w(L + i); }
  int& NODA(int n) { return w(L + npoin + n); }
  int& LEV(int n) { return w(L + npoin + n); }
  int level_list() const { return L; }
  int candidate_list() const { return L + 2 * npoin; }
};

// Calls f(neighbour) for every entry of node n's list, in list order.
template <typename F>
void each_neighbour(Array1<int>& w, int n, F&& f) {
  for (int p = w(n); p != 0; p = w(p + 1)) f(w(p));
}

// IWORK enlarged to what the lists of the mesh need (MWORK with it), zero
// when enlarged.
void size_level_work(Analysis& A) {
  Control& C = A.C;
  ModelArrays& M = A.M;
  const long need = work_words(C.NPOIN, pair_bound(A));
  if (M.IWORK.extent() < need) {
    A.L.MWORK = word32("MWORK", need);
    M.IWORK.deallocate();
    provide(M.IWORK, A.L.MWORK);
  }
}

}  // namespace

int RENUM1_V2D(Analysis& A) {
  Control& C = A.C;
  if (A.M.IWORK.extent() < 1) size_level_work(A);  // not laid out for this renumbering
  Array1<int>& w = A.M.IWORK;
  for (int n = 1; n <= C.NPOIN; ++n) w(n) = 0;
  int f = C.NPOIN + 1;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    for (int j = 1; j <= C.NNODE; ++j) {
      const int d = std::abs(A.E.LNODS(j));
      if (d == 0) continue;
      for (int k = 1; k <= C.NNODE; ++k) {
        const int e = std::abs(A.E.LNODS(k));
        if (k == j || e == 0) continue;
        int last = 0;
        bool found = false;
        for (int p = w(d); p != 0 && !found; p = w(p + 1)) found = w(p) == e, last = p;
        if (found) continue;
        w(f) = e;
        w(f + 1) = 0;
        (last == 0 ? w(d) : w(last + 1)) = f;
        f += 2;
      }
    }
  }
  return f;
}

LevelStructure RENUM4_V2D(Analysis& A, int L, int list, int root) {
  const int npoin = A.C.NPOIN;
  Array1<int>& w = A.M.IWORK;
  Work W{w, npoin, L};
  for (int n = 1; n <= npoin; ++n) W.LEV(n) = 0;
  W.LEV(root) = 1;
  W.list(list, 1) = root;
  LevelStructure s{1, 1, 1};
  if (npoin < 2) return s;

  // Levels alternate between the two ends of the list: level 1 at the
  // front, level 2 from the back, level 3 from the front again, ...
  int count = 1, placed = 1;
  bool from_back = false;  // where the current level is stored
  while (placed < npoin) {
    int next = 0;
    for (int i = 1; i <= count; ++i) {
      const int g = W.list(list, from_back ? npoin + 1 - i : i);
      each_neighbour(w, g, [&](int v) {
        if (W.LEV(v) != 0) return;
        W.LEV(v) = s.depth + 1;
        ++next;
        W.list(list, from_back ? next : npoin + 1 - next) = v;
      });
    }
    if (next == 0) break;  // the rest of the mesh is not reached from the root
    ++s.depth;
    s.width = std::max(s.width, next);
    placed += next;
    count = next;
    from_back = !from_back;
  }
  s.last = count;
  if (from_back)
    for (int i = 1, j = npoin; i < j; ++i, --j) std::swap(W.list(list, i), W.list(list, j));
  return s;
}

int RENUM2_V2D(Analysis& A, int L, int first) {
  Work W{A.M.IWORK, A.C.NPOIN, L};
  int r = first;
  while (true) {
    LevelStructure best = RENUM4_V2D(A, L, W.level_list(), r);
    bool changed = false;
    for (int i = 1; i <= best.last; ++i) {
      const int c = W.list(W.level_list(), i);
      const LevelStructure s = RENUM4_V2D(A, L, W.candidate_list(), c);
      if (s.depth > best.depth || (s.depth == best.depth && s.width < best.width)) {
        r = c;
        best.depth = s.depth;
        best.width = s.width;
        changed = true;
      }
    }
    if (!changed) return r;
  }
}

void RENUM5_V2D(Analysis& A, int L, int K, int& front) {
  Array1<int>& w = A.M.IWORK;
  Array1<int>& NEWNN = A.M.LPNTN;
  Work W{w, A.C.NPOIN, L};

  // Growth of the front if x is numbered next, and its smallest numbered neighbour.
  auto growth = [&](int x, int& M) {
    int J = -1;
    M = kLevelMark;
    each_neighbour(w, x, [&](int y) {
      if (W.NODA(y) == 0) ++J;
      if (NEWNN(y) != 0) M = std::min(M, NEWNN(y));
    });
    return J;
  };

  int best = 0, bestJ = kLevelMark, bestM = kLevelMark;
  for (int i = 1; i <= front; ++i) {
    const int x = W.NACT(i);
    if (NEWNN(x) != 0) continue;
    int M = 0;
    const int J = growth(x, M);
    if (J < bestJ || (J == bestJ && M < bestM)) best = i, bestJ = J, bestM = M;
  }
  if (best == 0) {  // only when no candidate beats the start values: take the first
    for (best = 1; NEWNN(W.NACT(best)) != 0; ++best) {
    }
    bestJ = growth(W.NACT(best), bestM);
  }

  const int x = W.NACT(best);
  NEWNN(x) = K;
  W.NACT(best) = W.NACT(front);
  W.NODA(W.NACT(best)) = best;
  --front;
  if (bestJ == -1) return;
  each_neighbour(w, x, [&](int y) {
    if (W.NODA(y) != 0) return;
    W.NACT(++front) = y;
    W.NODA(y) = front;
  });
}

int RENUM3_V2D(Analysis& A, int L, int start, int number) {
  Array1<int>& w = A.M.IWORK;
  Work W{w, A.C.NPOIN, L};
  for (int n = 1; n <= A.C.NPOIN; ++n) W.NODA(n) = 0;
  A.M.LPNTN(start) = number;
  int front = 0;
  each_neighbour(w, start, [&](int x) {
    if (W.NODA(x) != 0) return;
    W.NACT(++front) = x;
    W.NODA(x) = front;
  });
  W.NODA(start) = kLevelMark;
  int K = number + 1;
  while (front > 0) RENUM5_V2D(A, L, K++, front);
  return K;
}

void RENUM0_V2D(Analysis& A) {
  Control& C = A.C;
  ModelArrays& M = A.M;
  size_level_work(A);
  M.IWORK.fill(0);

  const int L = RENUM1_V2D(A);
  for (int n = 1; n <= C.NPOIN; ++n) M.LPNTN(n) = 0;
  int number = 1, first = 1;
  while (number <= C.NPOIN) {
    while (M.LPNTN(first) != 0) ++first;
    const int start = RENUM2_V2D(A, L, first);
    number = RENUM3_V2D(A, L, start, number);
  }
  for (int i = 1; i <= C.NPOIN; ++i) M.LPNINV(M.LPNTN(i)) = i;
}

}  // namespace tavro
