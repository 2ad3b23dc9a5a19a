/*
 * Solves the equations on a dense square matrix held only for the call. The driver loads and forms
 * one element at a time and adds it to the matrix and load vector, then runs the elimination and
 * the back substitution. The elimination leaves its upper triangle and changed loads in the same
 * arrays, which the back substitution reads, so both steps must be given the same fixity codes and
 * prescribed values.
 */
#include "solvers/full_gauss.h"

#include <cmath>

#include "base/stops.h"
#include "core/degrees.h"
#include "solvers/solve_request.h"

namespace tavro {

void GREDUC(Analysis& A, int N, Array2<double>& MATRIK, Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED) {
  const double tiny = sp(1.0e-10f);
  for (int i = 1; i <= N; ++i) {
    if (IFFIXM(i, 1) != 1) {
      const double p = MATRIK(i, i);
      if (std::fabs(p) < tiny)
        runend_naming(A, "     INCORRECT PIVOT",
                      "ECUACION " + std::to_string(i) + " DE " + std::to_string(N) + ": PIVOTE " +
                          note_value(p),
                      i, p);
      for (int d = i + 1; d <= N; ++d) {
        const double f = MATRIK(d, i) / p;
        if (f == 0.0) continue;
        // The factor f is taken before this loop, which starts at column i and so overwrites the
        // entry f came from. With pivot 4 and an entry 2 below it, f = 0.5 and the entry becomes 2
        // - 4 * 0.5 = 0.
        for (int k = i; k <= N; ++k) MATRIK(d, k) = MATRIK(d, k) - MATRIK(i, k) * f;
        ASLOD(d) = ASLOD(d) - f * ASLOD(i);
      }
    } else {
      // Only rows i and below are corrected here. Rows above keep their column i term, which
      // BAKSUB multiplies by the prescribed value; moving it here too would count it twice.
      for (int j = i; j <= N; ++j) ASLOD(j) = ASLOD(j) - FIXED(i) * MATRIK(j, i);
    }
  }
}

void BAKSUB(int N, const Array2<double>& MATRIK, const Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED, Array1<double>& ASDIS) {
  for (int i = N; i >= 1; --i) {
    double sum = 0.0;
    for (int k = i + 1; k <= N; ++k) sum += MATRIK(i, k) * ASDIS(k);
    const double e = ASLOD(i) - sum;
    if (IFFIXM(i, 1) == 0) ASDIS(i) = e / MATRIK(i, i);
    if (IFFIXM(i, 1) == 1) ASDIS(i) = FIXED(i);
  }
}

void ENSAM(Analysis& A, const ElementRoutines& R, const Array2<double>& load,
           Array2<double>& MATRIK, Array1<double>& ASLOD) {
  Control& C = A.C;
  const ElementDofs dof(A, R);
  for (int p = 1; p <= C.NEVAB; ++p) {
    const int r = dof(p);
    ASLOD(r) = ASLOD(r) + load(p, 1);
    for (int t = 1; t <= C.NEVAB; ++t) MATRIK(r, dof(t)) = MATRIK(r, dof(t)) + A.E.ESTIF(p, t);
  }
}

void SOLV_GAUS(Analysis& A, const ElementRoutines& R, int mode) {
  Control& C = A.C;
  const SolveRequest q(A, mode);
  const int N = C.NTOTV;
  q.clear_result();
  Array2<double> MATRIK("MATRIK");
  Array1<double> ASLOD("ASLOD");
  MATRIK.allocate(N, N);
  ASLOD.allocate(N);
  C.KGAUS = 0;
  C.KGAUT = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    R.load_element(A, C.IELEM);
    R.stiffness(A, C.IELEM);
    ENSAM(A, R, q.load(), MATRIK, ASLOD);
  }
  GREDUC(A, N, MATRIK, ASLOD, A.G.IFFIX, q.prescribed());
  if (q.iteration()) {
    BAKSUB(N, MATRIK, ASLOD, A.G.IFFIX, q.prescribed(), A.G.ASDIS);
  } else {
    // The result is a column of a two-dimensional array, while BAKSUB fills an Array1, so the
    // solution is formed apart and copied.
    Array1<double> solution("DISPM");
    solution.allocate(N);
    BAKSUB(N, MATRIK, ASLOD, A.G.IFFIX, q.prescribed(), solution);
    for (int d = 1; d <= N; ++d) q.result(d) = solution(d);
  }
}

}  // namespace tavro
