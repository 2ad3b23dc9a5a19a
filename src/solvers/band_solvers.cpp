#include "solvers/band_solvers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/stops.h"
#include "core/fixed.h"

namespace tavro {

namespace {

// Unchecked view of the band after one check of its extents at entry: the
// inner loops stay within rows 1..NEQ and columns 1..`width`, so touching
// the far corner through the checked accessor proves every access in range.
// With equations to solve and no band column (a band width of 0: no element
// reaches a free equation) the check itself stops the run, since every
// kernel would read the diagonal column 0.
template <typename T>
class Band {
 public:
  Band(T& a, int neq, int width) {
    if (neq >= 1) {
      (void)a(neq, width);
      (void)a(1, 1);
    }
    p_ = a.data();
    ld_ = a.extent(1);
  }
  auto& operator()(long r, long j) const { return p_[(r - 1) + (j - 1) * ld_]; }

 private:
  decltype(std::declval<T&>().data()) p_;
  long ld_;
};

template <typename T>
class Vec {
 public:
  Vec(T& v, int n) {
    if (n >= 1) (void)v(n);
    p_ = v.data();
  }
  auto& operator()(long i) const { return p_[i - 1]; }

 private:
  decltype(std::declval<T&>().data()) p_;
};

// The band's rows near the current equation, each contiguous. The band
// stores its columns contiguously, so the updates of a factorisation, which
// run along equations, would otherwise stride across the whole matrix. A
// step d touches rows d to d + `reach` - 1 only, and row d is final after
// it, so rows come in from the band in blocks as a step first asks for them
// and go back when done: the window holds about `reach` rows, not the whole
// matrix. The factorisations work on it with the same operations in the
// same order per entry, so their factors are the same to the bit.
class RowWindow {
 public:
  static constexpr int kBlock = 64;  // rows moved at a time

  RowWindow(const Band<Array2<double>>& S, int neq, int width, int reach)
      : S_(S), neq_(neq), width_(std::max(width, 0)) {
    // Whole blocks, so that a block never wraps round the buffer.
    const long blocks = (static_cast<long>(std::max(reach, 1)) + 3L * kBlock - 1) / kBlock;
    rows_ = std::min<long>(blocks * kBlock, (std::max(neq, 1) + kBlock - 1L) / kBlock * kBlock);
    // A machine without room for the window stops naming it.
    v_.allocate(rows_ * width_);
  }
  // Equation j, present between `reach` and `done`; its entry c - 1 is the
  // band's column c.
  double* row(int j) {
    if (j < lo_ || j > hi_) fatal("BAND ROW OUTSIDE ITS WINDOW");
    return v_.data() + ((j - 1L) % rows_) * width_;
  }
  // Rows up to j (at most NEQ) present.
  void reach(int j) {
    while (hi_ < std::min(j, neq_)) {
      const int first = hi_ + 1, last = std::min(hi_ + kBlock, neq_);
      hi_ = last;
      move(first, last, true);
    }
  }
  // Rows up to d final: whole blocks of them go back to the band.
  void done(int d) {
    while (lo_ + kBlock - 1 <= std::min(d, hi_)) {
      move(lo_, lo_ + kBlock - 1, false);
      lo_ += kBlock;
    }
  }
  // Every row still held goes back to the band.
  void finish() {
    if (lo_ <= hi_) move(lo_, hi_, false);
    lo_ = hi_ + 1;
  }

 private:
  // Rows first..last of one block between the band and the window; the
  // band's columns are read or written contiguously.
  void move(int first, int last, bool in) {
    double* block = row(first);
    const long n = last - first + 1;
    for (long c = 0; c < width_; ++c) {
      double* col = &S_(first, c + 1);
      if (in)
        for (long k = 0; k < n; ++k) block[k * width_ + c] = col[k];
      else
        for (long k = 0; k < n; ++k) col[k] = block[k * width_ + c];
    }
  }

  const Band<Array2<double>>& S_;
  int neq_;
  long width_;
  long rows_ = 0;   // rows the buffer holds, whole blocks
  int lo_ = 1;      // first row not yet back in the band
  int hi_ = 0;      // last row taken from the band
  Array1<double> v_{"BAND ROWS"};
};

// Console counter record of the shell LU kernels: the first step starts a
// line, every later one writes over it.
void progress_record(Analysis& A, bool first, const std::string& first_label,
                     const std::string& label, int a, int b) {
  const std::string fields = fx::I(6, a) + "/" + fx::I(6, b);
  A.U.write(Units::kConsole, first ? first_label + fields : "+" + label + fields);
}

}  // namespace

// Left-looking: column d of L takes the products of rows d and j over the
// earlier columns, one chain of subtractions per entry in increasing column.
void COMP_CHO(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND) {
  Band S(STIFFG, NEQ, NBAND);
  if (NEQ < 1) return;
  RowWindow B(S, NEQ, NBAND, NBAND);
  auto row = [&B](int j) { return B.row(j); };
  for (int d = 1; d <= NEQ; ++d) {
    // Column d of L takes, at row j, the products of rows d and j over the
    // earlier columns i that reach both, in increasing i. Row j holds
    // column i at entry NBAND - 1 + i - j.
    const int jend = std::min(d + NBAND - 1, NEQ);
    B.done(d - 1);
    B.reach(jend);
    double* rd = row(d);
    // One row's sum for the rows left over by the groups of four.
    auto one = [&](int j) {
      double* rj = row(j);
      double t = rj[NBAND - 1 + d - j];
      for (int i = std::max(1, j - NBAND + 1); i <= d - 1; ++i)
        t = t - rd[NBAND - 1 + i - d] * rj[NBAND - 1 + i - j];
      rj[NBAND - 1 + d - j] = t;
    };
    int j = d;
    // Four rows at a time, each its own chain of subtractions: a row's own
    // first columns alone, then the columns all four reach, together.
    for (; j + 3 <= jend; j += 4) {
      double* r[4] = {row(j), row(j + 1), row(j + 2), row(j + 3)};
      double t[4];
      const int common = std::max(1, j + 3 - NBAND + 1);
      for (int k = 0; k < 4; ++k) {
        t[k] = r[k][NBAND - 1 + d - (j + k)];
        for (int i = std::max(1, j + k - NBAND + 1); i < common && i <= d - 1; ++i)
          t[k] = t[k] - rd[NBAND - 1 + i - d] * r[k][NBAND - 1 + i - (j + k)];
      }
      const double* a = rd + (NBAND - 1 - d);
      const double* b0 = r[0] + (NBAND - 1 - j);
      const double* b1 = r[1] + (NBAND - 2 - j);
      const double* b2 = r[2] + (NBAND - 3 - j);
      const double* b3 = r[3] + (NBAND - 4 - j);
      for (int i = common; i <= d - 1; ++i) {
        const double x = a[i];
        t[0] = t[0] - x * b0[i];
        t[1] = t[1] - x * b1[i];
        t[2] = t[2] - x * b2[i];
        t[3] = t[3] - x * b3[i];
      }
      for (int k = 0; k < 4; ++k) r[k][NBAND - 1 + d - (j + k)] = t[k];
    }
    for (; j <= jend; ++j) one(j);
    const double p = rd[NBAND - 1];
    if (p <= 0.0) runend(A, kCholeskyPivotText, d, NBAND);
    const double root = std::sqrt(p);
    const double r = 1.0 / root;
    for (int k = d + 1; k <= jend; ++k) row(k)[NBAND - 1 + d - k] = r * row(k)[NBAND - 1 + d - k];
    rd[NBAND - 1] = p / root;
  }
  B.finish();
}

void S_LO_CHO(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND) {
  Band S(STIFFG, NEQ, NBAND);
  Vec b(ELOADG, NEQ);
  for (int i = 1; i <= NEQ; ++i) {
    b(i) = b(i) / S(i, NBAND);
    const int jend = std::min(i + NBAND - 1, NEQ);
    for (int j = i + 1; j <= jend; ++j) b(j) = b(j) - S(j, NBAND + i - j) * b(i);
  }
}

void S_UP_CHO(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND) {
  Band S(STIFFG, NEQ, NBAND);
  Vec b(ELOADG, NEQ);
  for (int i = NEQ; i >= 1; --i) {
    b(i) = b(i) / S(i, NBAND);
    for (int k = std::max(1, i - NBAND + 1); k <= i - 1; ++k)
      b(k) = b(k) - S(i, NBAND + k - i) * b(i);
  }
}

void COMP_LDL(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND) {
  Band S(STIFFG, NEQ, NBAND);
  if (NEQ < 1) return;
  RowWindow B(S, NEQ, NBAND, NBAND);
  // The diagonal D, kept contiguous as it is formed.
  std::vector<double> D(static_cast<std::size_t>(NEQ) + 1, 0.0);
  for (int i = 1; i <= NEQ; ++i) {
    B.done(i - 1);
    B.reach(i + NBAND - 1);
    double* ri = B.row(i);
    double s = 0.0;
    for (int j = std::max(i - NBAND + 1, 1); j <= i - 1; ++j) {
      const double lij = ri[NBAND - 1 + j - i];
      s += lij * D[static_cast<std::size_t>(j)] * lij;
    }
    const double d = ri[NBAND - 1] - s;
    ri[NBAND - 1] = d;
    D[static_cast<std::size_t>(i)] = d;
    // The column below and the division by the diagonal both divide by D(i).
    if (d == 0.0) runend(A, kLdlPivotText, i, NBAND);
    if (i >= NEQ) continue;
    const int kend = std::min(i + NBAND - 1, NEQ);
    // Row k's sum over the columns l that reach rows k and i.
    auto one = [&](int k) {
      double* rk = B.row(k);
      double t = 0.0;
      for (int l = std::max(k - NBAND + 1, 1); l <= i - 1; ++l)
        t += rk[NBAND - 1 + l - k] * ri[NBAND - 1 + l - i] * D[static_cast<std::size_t>(l)];
      rk[NBAND - 1 + i - k] = (rk[NBAND - 1 + i - k] - t) / d;
    };
    int k = i + 1;
    // Four rows at a time, each its own chain: a row's own first columns
    // alone, then the columns all four reach, together.
    for (; k + 3 <= kend; k += 4) {
      double* r[4] = {B.row(k), B.row(k + 1), B.row(k + 2), B.row(k + 3)};
      double t[4] = {0.0, 0.0, 0.0, 0.0};
      const int common = std::max(k + 3 - NBAND + 1, 1);
      for (int m = 0; m < 4; ++m)
        for (int l = std::max(k + m - NBAND + 1, 1); l < common && l <= i - 1; ++l)
          t[m] += r[m][NBAND - 1 + l - (k + m)] * ri[NBAND - 1 + l - i] * D[static_cast<std::size_t>(l)];
      for (int l = common; l <= i - 1; ++l) {
        const double x = ri[NBAND - 1 + l - i], dl = D[static_cast<std::size_t>(l)];
        t[0] += r[0][NBAND - 1 + l - k] * x * dl;
        t[1] += r[1][NBAND - 2 + l - k] * x * dl;
        t[2] += r[2][NBAND - 3 + l - k] * x * dl;
        t[3] += r[3][NBAND - 4 + l - k] * x * dl;
      }
      for (int m = 0; m < 4; ++m)
        r[m][NBAND - 1 + i - (k + m)] = (r[m][NBAND - 1 + i - (k + m)] - t[m]) / d;
    }
    for (; k <= kend; ++k) one(k);
  }
  B.finish();
}

// Unit lower triangle by columns: the same computation serves LDL-transpose
// and LU.
static void unit_lower_forward(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ,
                               int NBAND, Analysis* progress) {
  Band S(STIFFG, NEQ, NBAND);
  Vec b(ELOADG, NEQ);
  for (int i = 1; i <= NEQ; ++i) {
    const int e = std::min(i + NBAND - 1, NEQ);
    for (int j = i + 1; j <= e; ++j) b(j) = b(j) - S(j, NBAND + i - j) * b(i);
    if (progress)
      progress_record(*progress, i == 1, "    --- Solving The System Ly=b",
                      "   --- Solving The System Ly=b", i, NEQ);
  }
  if (progress)
    progress->U.write(Units::kConsole, "+   --- Solving The System Ly=b... Done!" + fx::X(14));
}

void S_LO_LDL(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND) {
  unit_lower_forward(STIFFG, ELOADG, NEQ, NBAND, nullptr);
}

void DIAGONAL(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND) {
  Band S(STIFFG, NEQ, NBAND);
  Vec b(ELOADG, NEQ);
  for (int i = 1; i <= NEQ; ++i) b(i) = b(i) / S(i, NBAND);
}

void S_UP_LDL(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND) {
  Band S(STIFFG, NEQ, NBAND);
  Vec b(ELOADG, NEQ);
  for (int a = NEQ; a >= 1; --a)
    for (int i = std::max(a - NBAND + 1, 1); i <= a - 1; ++i)
      b(i) = b(i) - S(a, NBAND + i - a) * b(a);
}

// Right-looking: step i scales column i below the pivot and subtracts the
// outer product from the window below and right of it, row by row.
void COMP_LU(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND, bool progress) {
  Band S(STIFFG, NEQ, 2 * NBAND - 1);
  if (NEQ < 1) return;
  RowWindow B(S, NEQ, 2 * NBAND - 1, NBAND);
  for (int i = 1; i <= NEQ - 1; ++i) {
    B.done(i - 1);
    B.reach(i + NBAND - 1);
    const double* ri = B.row(i);
    const double p = ri[NBAND - 1];
    if (p == 0.0) runend(A, kLuPivotText, i, NBAND);
    const double r = 1.0 / p;
    const int e = std::min(i + NBAND - 1, NEQ);
    for (int k = i + 1; k <= e; ++k) {
      double* rk = B.row(k);
      rk[NBAND - 1 + i - k] = rk[NBAND - 1 + i - k] * r;
      const double m = rk[NBAND - 1 + i - k];
      // Row k holds column j at NBAND - 1 + j - k, row i at NBAND - 1 + j - i.
      double* x = rk + (NBAND - 1 - k);
      const double* u = ri + (NBAND - 1 - i);
      for (int j = i + 1; j <= e; ++j) x[j] = x[j] - m * u[j];
    }
    if (progress)
      progress_record(A, i == 1, "   --- Factorization A=LU", "   --- Factorization A=LU", i,
                      NEQ - 1);
  }
  // The last diagonal is no pivot of the elimination, but the backward
  // substitution divides by it.
  B.reach(NEQ);
  if (B.row(NEQ)[NBAND - 1] == 0.0) runend(A, kLuPivotText, NEQ, NBAND);
  B.finish();
  if (progress)
    A.U.write(Units::kConsole, "+   --- Factorization A=LU........ Done!" + fx::X(15));
}

void S_LOWER(Analysis& A, const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ,
             int NBAND, bool progress) {
  unit_lower_forward(STIFFG, ELOADG, NEQ, NBAND, progress ? &A : nullptr);
}

void S_UPPER(Analysis& A, const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ,
             int NBAND, bool progress) {
  Band S(STIFFG, NEQ, 2 * NBAND - 1);
  Vec b(ELOADG, NEQ);
  for (int a = NEQ; a >= 1; --a) {
    b(a) = b(a) / S(a, NBAND);
    for (int i = std::max(a - NBAND + 1, 1); i <= a - 1; ++i)
      b(i) = b(i) - S(i, NBAND + a - i) * b(a);
    if (progress)
      progress_record(A, a == NEQ, "    --- Solving The System Ux=y",
                      "   --- Solving The System Ux=y", NEQ, a);
  }
  if (progress)
    A.U.write(Units::kConsole, "+   --- Solving The System Ux=y... Done!" + fx::X(14));
}

}  // namespace tavro
