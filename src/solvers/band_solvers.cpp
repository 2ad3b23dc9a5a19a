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

// Console counter record of the shell LU kernels: the first step starts a
// line, every later one writes over it.
void progress_record(Analysis& A, bool first, const std::string& first_label,
                     const std::string& label, int a, int b) {
  const std::string fields = fx::I(6, a) + "/" + fx::I(6, b);
  A.U.write(Units::kConsole, first ? first_label + fields : "+" + label + fields);
}

}  // namespace

// The factorisation works on a copy with the equations in rows of NBAND
// contiguous values: the band stores its columns contiguously, so every
// update below would otherwise stride across the whole matrix. Each entry
// receives the same subtractions in the same order as in the column form,
// so the factor is the same to the bit.
void COMP_CHO(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND) {
  Band S(STIFFG, NEQ, NBAND);
  if (NEQ < 1) return;
  const std::size_t nb = static_cast<std::size_t>(NBAND);
  std::vector<double> rows(static_cast<std::size_t>(NEQ) * nb);
  // Row j of the copy; its entry k is S(j, k + 1).
  auto row = [&rows, nb](int j) { return rows.data() + static_cast<std::size_t>(j - 1) * nb; };
  for (int c = 1; c <= NBAND; ++c)
    for (int j = 1; j <= NEQ; ++j) row(j)[c - 1] = S(j, c);
  for (int d = 1; d <= NEQ; ++d) {
    // Column d of L takes, at row j, the products of rows d and j over the
    // earlier columns i that reach both, in increasing i. Row j holds
    // column i at entry NBAND - 1 + i - j.
    double* rd = row(d);
    const int jend = std::min(d + NBAND - 1, NEQ);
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
  for (int c = 1; c <= NBAND; ++c)
    for (int j = 1; j <= NEQ; ++j) S(j, c) = row(j)[c - 1];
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
  for (int i = 1; i <= NEQ; ++i) {
    double s = 0.0;
    for (int j = std::max(i - NBAND + 1, 1); j <= i - 1; ++j) {
      const double lij = S(i, NBAND + j - i);
      s += lij * S(j, NBAND) * lij;
    }
    const double d = S(i, NBAND) - s;
    S(i, NBAND) = d;
    // The column below and the division by the diagonal both divide by D(i).
    if (d == 0.0) runend(A, kLdlPivotText, i, NBAND);
    if (i >= NEQ) continue;
    const int kend = std::min(i + NBAND - 1, NEQ);
    for (int k = i + 1; k <= kend; ++k) {
      double t = 0.0;
      for (int l = std::max(k - NBAND + 1, 1); l <= i - 1; ++l)
        t += S(k, NBAND + l - k) * S(i, NBAND + l - i) * S(l, NBAND);
      S(k, NBAND + i - k) = (S(k, NBAND + i - k) - t) / d;
    }
  }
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

void COMP_LU(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND, bool progress) {
  Band S(STIFFG, NEQ, 2 * NBAND - 1);
  for (int i = 1; i <= NEQ - 1; ++i) {
    const double p = S(i, NBAND);
    if (p == 0.0) runend(A, kLuPivotText, i, NBAND);
    const double r = 1.0 / p;
    const int e = std::min(i + NBAND - 1, NEQ);
    for (int j = i + 1; j <= e; ++j) S(j, NBAND + i - j) = S(j, NBAND + i - j) * r;
    for (int j = i + 1; j <= e; ++j)
      for (int k = i + 1; k <= e; ++k)
        S(k, NBAND + j - k) = S(k, NBAND + j - k) - S(k, NBAND + i - k) * S(i, NBAND + j - i);
    if (progress)
      progress_record(A, i == 1, "   --- Factorization A=LU", "   --- Factorization A=LU", i,
                      NEQ - 1);
  }
  // The last diagonal is no pivot of the elimination, but the backward
  // substitution divides by it.
  if (NEQ >= 1 && S(NEQ, NBAND) == 0.0) runend(A, kLuPivotText, NEQ, NBAND);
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
