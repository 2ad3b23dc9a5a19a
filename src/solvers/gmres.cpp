/*
 * Solves the scaled system iteratively, touching the stiffness only through its diagonal and the
 * operator passed in. Each outer cycle takes the true residual of the current x, builds up to m
 * orthonormal basis vectors while rotations keep a triangular factor and reduced right-hand side
 * up to date, then solves for the coefficients and adds the combination to x. The step count runs
 * on across cycles, and convergence is measured against the residual of the first one.
 */
#include "solvers/gmres.h"

#include <cmath>
#include <string>

#include "base/stops.h"
#include "core/fixed.h"
#include "input/interval/diagnostics.h"
#include "solvers/solver_family.h"

namespace tavro {

double SCALPR(const double* x, const double* y, int n) {
  double s = 0.0;
  for (int k = 0; k < n; ++k) s += x[k] * y[k];
  return s;
}

void ADVECT(double a, const double* x, double b, const double* y, double* z, int n) {
  for (int k = 0; k < n; ++k) z[k] = a * x[k] + b * y[k];
}

void SCTVEC(double a, const double* x, double* z, int n) {
  for (int k = 0; k < n; ++k) z[k] = a * x[k];
}

void SOLVE(const double* r, double* y, const double* g, int k) {
  // Columns follow one another without gaps: column 1 takes offset 0, column 2 offsets 1 and 2,
  // column 3 offsets 3 to 5. Entry (2, 3) is at 3 * 2 / 2 + 2 - 1 = 4.
  auto R = [r](int p, int q) { return r[q * (q - 1) / 2 + p - 1]; };
  for (int p = k; p >= 1; --p) {
    y[p - 1] = g[p - 1];
    for (int q = p + 1; q <= k; ++q) y[p - 1] = y[p - 1] - y[q - 1] * R(p, q);
    y[p - 1] = y[p - 1] / R(p, p);
  }
}

// Must agree with the pointers GMR_PRE sets into the work vector. For n = 10 and m = 3 the basis
// takes 40 entries, the triangle 6 and the rest 4 * 3 + 2 = 14, in all 60.
long gmres_work_size(long n, long m) { return n * (m + 1) + m * (m + 1) / 2 + 4 * m + 2; }

namespace {

// The input-error stop of the family (CHECK4): the diagnostic line on the
// listing, then the family stop routine.
[[noreturn]] void gmres_stop(Analysis& A, const char* diamsg) {
  set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA GMRES", diamsg);
  CHECK4(A, A.C.family, 0.0, 0.0);
}

}  // namespace

void GMERR(Analysis& A) {
  gmres_stop(A, "*** MAXIMO NUMERO DE ITERACIONES ALCANZADO VER ARCHIVO .LOG ");
}

void GMR_PRE(Analysis& A, int n, int m, int limit, Array1<double>& b,
             const Array2<double>& STIFFG, Array1<double>& X, Array1<double>& WORK,
             const GmresOperator& AX) {
  Control& C = A.C;
  const SolverFamilyTraits& tr = solver_traits(C.family);
  // NTYPE is that of the element loaded last before the call. With a limit of 6, type 5 traces to
  // the family's log unit and type 6 to unit 31.
  if (C.NTYPE < tr.gmres_type_limit) {
    C.LUSAL = 2;
    C.LULOG = tr.gmres_log_unit;
  } else {
    C.LUSAL = 29;
    C.LULOG = 31;
  }
  const int log = C.LULOG;
  A.U.write(log, (ListOut() << std::string(61, '=')).str());
  if (C.IPRGM > 0) {
    A.U.write(log, (ListOut() << "WELCOME IN GMRES SUBROUTINE....").str());
    A.U.write(log, (ListOut() << "EQUATIONS" << n << "  KRYLOV DIM:" << m).str());
  }
  if (m < 1) gmres_stop(A, "*** DIMENSION DE KRYLOV (NKRYLO) MENOR QUE 1");

  // Work vector and solution sized for this solve.
  const long need = gmres_work_size(n, m);
  if (static_cast<long>(WORK.size()) < need) WORK.allocate(need);
  if (X.extent() < n) X.allocate(n);
  if (n >= 1) {
    (void)b(n);
    (void)STIFFG(n, 1);
  }
  // The pointers are taken only after both arrays have their final size, since an allocation may
  // replace the storage.
  double* w = WORK.data();
  double* x = X.data();
  double* V = w;                                    // basis, V(k) at V + (k-1) n
  double* R = w + static_cast<long>(n) * (m + 1);  // packed triangle
  // The one entry left free after the triangle holds the subdiagonal term of column m, whose
  // offset m (m + 1) / 2 lies just past the packed columns.
  double* c = R + m * (m + 1) / 2 + 1;
  double* s = c + m;
  double* g = s + m;
  double* y = g + m + 1;
  auto Vk = [&](int k) { return V + static_cast<long>(k - 1) * n; };
  auto Rat = [&](int r, int col) -> double& { return R[col * (col - 1) / 2 + r - 1]; };

  for (int e = 1; e <= n; ++e) X(e) = 0.0;
  for (int e = 1; e <= n; ++e) {
    // A zero diagonal leaves the scaling undefined: no element stiffness
    // reaches that equation.
    if (STIFFG(e, 1) == 0.0) runend(A, "  >>>> GMRES: DIAGONAL NULA EN LA ECUACION", e, 0.0);
    // The operator divides K x by this same diagonal, so b has to be scaled before the first
    // residual is asked for.
    b(e) = b(e) / STIFFG(e, 1);
  }
  const double* bp = b.data();

  int j = 0;
  double beta0 = 0.0;
  double rel = 0.0;
  do {
    AX(x, n, Vk(1), bp, 1);
    const double beta = std::sqrt(SCALPR(Vk(1), Vk(1), n));
    // True in the first cycle only, as each cycle that goes on raises j at least once. A zero
    // initial residual leaves by the break below, so beta0 is not zero where rel is divided by it.
    if (j == 0) {
      beta0 = beta;
      if (C.IPRGM > 0) A.U.write(log, (ListOut() << "INITIAL RESIDUAL :              " << beta0).str());
    }
    // An exactly zero residual: the iterate solves the system (a zero
    // right-hand side gives the zero solution).
    if (beta == 0.0) {
      rel = 0.0;
      break;
    }
    SCTVEC(1.0 / beta, Vk(1), Vk(1), n);
    g[0] = beta;
    for (int k = 2; k <= m + 1; ++k) g[k - 1] = 0.0;
    int i = 0;
    do {
      ++i;
      double* wv = Vk(i + 1);
      AX(Vk(i), n, wv, bp, 0);
      for (int k = 1; k <= i; ++k) {
        // Each h is taken from wv as already reduced by the earlier basis vectors, which holds
        // orthogonality better in round-off than projecting the untouched vector.
        const double h = SCALPR(wv, Vk(k), n);
        Rat(k, i) = h;
        ADVECT(1.0, wv, -h, Vk(k), wv, n);
      }
      const double hnext = std::sqrt(SCALPR(wv, wv, n));
      // This entry shares its place with the first entry of column i + 1, which the next step
      // overwrites. That does no harm, because the rotation has used it up by then.
      Rat(i + 1, i) = hnext;
      // hnext = 0: the basis spans an invariant subspace and the rotation
      // below makes the residual estimate exactly zero.
      if (hnext != 0.0) SCTVEC(1.0 / hnext, wv, wv, n);
      // The new column must first go through the earlier rotations, in the order they were made,
      // to match the triangle and g already formed.
      for (int k = 1; k <= i - 1; ++k) {
        const double p = Rat(k, i), q = Rat(k + 1, i);
        Rat(k, i) = c[k - 1] * p + s[k - 1] * q;
        Rat(k + 1, i) = c[k - 1] * q - s[k - 1] * p;
      }
      const double p = Rat(i, i), q = Rat(i + 1, i);
      // The new rotation turns (p, q) into (t, 0). With p = 3 and q = 4, t = 5, c = 0.6 and s =
      // 0.8; a gamma of 10 becomes 6 and -8, and the 8 is the new residual estimate.
      const double t = std::sqrt(p * p + q * q);
      if (t == 0.0) {
        A.U.write(log, (ListOut() << "GMRES BREAKDOWN: SINGULAR MATRIX IN THE KRYLOV SUBSPACE. ITER:" << j + 1).str());
        gmres_stop(A, "*** MATRIZ SINGULAR EN EL SUBESPACIO DE KRYLOV");
      }
      c[i - 1] = p / t;
      s[i - 1] = q / t;
      Rat(i, i) = t;
      const double gamma = g[i - 1];
      g[i - 1] = c[i - 1] * gamma;
      g[i] = -s[i - 1] * gamma;
      ++j;
      rel = std::fabs(g[i]) / beta0;
      if (C.IPRGM > 0) A.U.write(log, (ListOut() << "RELATIVE RESIDUAL NUMBER" << j << "=" << rel).str());
    } while (rel > C.TOLER && j < limit && i < m);
    // The order is i, not m, as a cycle can end before the basis is full. x changes only here, so
    // within a cycle rel is an estimate for an iterate not yet formed.
    SOLVE(R, y, g, i);
    for (int k = 1; k <= i; ++k) ADVECT(1.0, x, y[k - 1], Vk(k), x, n);
  } while (rel > C.TOLER && j < limit);

  if (C.IPRGM > 0) A.U.write(log, (ListOut() << "FINAL RELATIVE RESIDUAL =" << rel).str());
  if (rel > C.TOLER) {
    A.U.write(log, (ListOut() << "EXITED OF GMRES SOLVER. MAXIMUM ITERATION NUMBER REACHED").str());
    A.U.write(log, (ListOut() << "LAST REL. ERROR OBTAINED WAS:" << rel << " ITER:" << j).str());
    A.U.write(log, (ListOut() << "MAXIMUM ITERATION NUMBER OR KRYLOV DIMENSION SHOULD BE INCREASED").str());
    GMERR(A);
  }
}

}  // namespace tavro
