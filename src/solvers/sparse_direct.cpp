#include "solvers/sparse_direct.h"

#include "base/stops.h"
#include "core/fixed.h"
#include "solvers/sparse_engine.h"

namespace tavro {

void sparse_solve(Analysis& A, int N, int NRHS, const Array1<int>& IA, const Array1<int>& JA,
                  const Array1<double>& AV, const Array1<double>& B, Array1<double>& X) {
  if (N <= 0) return;
  // Every array the engine reads must hold what the pattern says.
  const int nnz = IA(N + 1) - 1;
  (void)IA(1);
  if (nnz >= 1) {
    (void)JA(nnz);
    (void)AV(nnz);
  }
  (void)B(N * NRHS);
  (void)X(N * NRHS);

  SparseControl IPARM{};
  IPARM[0] = 1;    // use these entries
  IPARM[1] = 2;    // nested dissection
  IPARM[7] = 9;    // refinement steps during analysis and factorisation
  IPARM[9] = 13;   // pivot perturbation 1.0E-13
  IPARM[10] = 1;   // scaling
  IPARM[17] = -1;  // report the non-zeros of the factors
  IPARM[18] = -1;  // report the operation count
  SparseHandle PT;
  int error = 0;
  auto report = [&] {
    if (error != 0) A.U.write(Units::kConsole, (ListOut() << "The following ERROR was detected: " << error).str());
  };
  const double* a = AV.data();
  const int* ia = IA.data();
  const int* ja = JA.data();
  sparse_engine(PT, 11, N, a, ia, ja, NRHS, IPARM, nullptr, nullptr, error);
  report();
  if (error == 0) {
    sparse_engine(PT, 22, N, a, ia, ja, NRHS, IPARM, nullptr, nullptr, error);
    report();
  }
  if (error == 0) {
    IPARM[7] = 2;
    sparse_engine(PT, 33, N, a, ia, ja, NRHS, IPARM, B.data(), X.data(), error);
    report();
  }
  int release_error = 0;
  sparse_engine(PT, -1, N, nullptr, nullptr, nullptr, NRHS, IPARM, nullptr, nullptr, release_error);
  if (release_error != 0) {
    A.U.write(Units::kConsole,
              (ListOut() << "The following ERROR on release stage was detected: " << release_error).str());
    plain_stop(A);
  }
  if (error != 0) plain_stop(A);
}

}  // namespace tavro
