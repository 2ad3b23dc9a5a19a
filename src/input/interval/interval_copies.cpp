#include "input/interval/interval_copies.h"

namespace tavro {

namespace {

// Entries 1..n of a one-dimensional array, rows 1..n of `cols` columns of a
// two-dimensional one, copied from `from` into `to`.
template <typename T>
void copy_entries(const Array1<T>& from, Array1<T>& to, int n) {
  for (int i = 1; i <= n; ++i) to(i) = from(i);
}
template <typename T>
void copy_columns(const Array2<T>& from, Array2<T>& to, int n, int cols) {
  for (int j = 1; j <= cols; ++j)
    for (int i = 1; i <= n; ++i) to(i, j) = from(i, j);
}

}  // namespace

void TERMEC(Analysis& A, int& mode) {
  Control& C = A.C;
  DofArrays& G = A.G;
  IntervalData& B = A.B;
  const int ntotv = C.NTOTV;
  if (mode == 1) {
    copy_entries(A.H.FACTDM, A.H.FACTD, kHistoryRows);
    C.FACTO = C.FACTOM;
    copy_entries(B.NOFIXM, B.NOFIX, C.NVFIX);
    copy_entries(B.FIXEMM, G.FIXEM, ntotv);
    copy_columns(B.IFFIXM, G.IFFIX, ntotv, 2);
    copy_columns(G.TDISPM, G.TDISP, ntotv, 3);
  } else {
    copy_entries(B.NOFIX, B.NOFIXM, C.NVFIX);
    C.FACTOM = C.FACTO;
    copy_entries(G.FIXEM, B.FIXEMM, ntotv);
    copy_columns(G.IFFIX, B.IFFIXM, ntotv, 2);
    copy_columns(G.TDISP, G.TDISPM, ntotv, 3);
  }
}

}  // namespace tavro
