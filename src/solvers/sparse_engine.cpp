#include "solvers/sparse_engine.h"

#include <dmumps_c.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/fpmode.h"

namespace tavro {

namespace {
constexpr int kJobInit = -1, kJobEnd = -2, kJobAnalyse = 1, kJobFactorise = 2, kJobSolve = 3;
constexpr int kUseCommWorld = -987654;  // the sequential library's communicator
constexpr int kSingular = -10;          // the engine's number for a singular matrix
constexpr int kWorkspace = -9, kWorkspaceInt = -8;  // factorisation workspace too small
}  // namespace

struct SparseEngine {
  DMUMPS_STRUC_C id{};
  bool initialised = false;
  std::vector<MUMPS_INT> irn, jcn;  // coordinate form of the rows and columns

  // ICNTL and INFOG are published 1-based.
  MUMPS_INT& icntl(int k) { return id.icntl[k - 1]; }
  MUMPS_INT infog(int k) const { return id.infog[k - 1]; }

  int run(int job) {
    id.job = job;
    TrapsMasked masked;
    dmumps_c(&id);
    return infog(1) < 0 ? infog(1) : 0;
  }
  int start() {
    id.comm_fortran = kUseCommWorld;
    id.par = 1;  // the host works
    id.sym = 0;  // non-symmetric
    const int err = run(kJobInit);
    initialised = err == 0;
    // Silence every output stream of the engine.
    icntl(1) = -1;
    icntl(2) = -1;
    icntl(3) = -1;
    icntl(4) = 0;
    return err;
  }
  void finish() {
    if (initialised) run(kJobEnd);
    initialised = false;
  }
};

SparseHandle::SparseHandle() = default;
SparseHandle::~SparseHandle() {
  if (engine) engine->finish();
}

void sparse_engine(SparseHandle& pt, int phase, int n, const double* a, const int* ia,
                   const int* ja, int nrhs, const SparseControl& iparm, const double* b,
                   double* x, int& error) {
  error = 0;
  if (phase == -1) {
    if (pt.engine) pt.engine->finish();
    pt.engine.reset();
    return;
  }
  if (!pt.engine) {
    pt.engine = std::make_unique<SparseEngine>();
    if ((error = pt.engine->start()) != 0) return;
  }
  SparseEngine& E = *pt.engine;
  // The engine reads the matrix through these pointers in every phase; it
  // does not write into the values.
  E.id.n = n;
  E.id.a = const_cast<double*>(a);
  switch (phase) {
    case 11: {
      const std::int64_t nnz = n > 0 ? ia[n] - 1 : 0;
      E.irn.resize(nnz);
      E.jcn.resize(nnz);
      for (int r = 1; r <= n; ++r)
        for (int k = ia[r - 1]; k < ia[r]; ++k) {
          E.irn[k - 1] = r;
          E.jcn[k - 1] = ja[k - 1];
        }
      E.id.nnz = nnz;
      E.id.irn = E.irn.data();
      E.id.jcn = E.jcn.data();
      E.icntl(7) = 7;  // ordering chosen by the engine
      error = E.run(kJobAnalyse);
      break;
    }
    case 22:
      // A factorisation that outgrows the workspace estimated by the
      // analysis (numerical pivoting) is repeated with more room.
      error = E.run(kJobFactorise);
      for (int retry = 0; retry < 3 && (error == kWorkspace || error == kWorkspaceInt); ++retry) {
        E.icntl(14) = 2 * E.icntl(14) + 20;
        error = E.run(kJobFactorise);
      }
      break;
    case 33: {
      for (int i = 0; i < n * nrhs; ++i) x[i] = b[i];
      E.id.rhs = x;
      E.id.nrhs = nrhs;
      E.id.lrhs = n;
      E.icntl(10) = iparm[7];  // largest number of refinement steps
      error = E.run(kJobSolve);
      if (error == 0)
        for (int i = 0; i < n * nrhs; ++i)
          if (!std::isfinite(x[i])) error = kSingular;
      break;
    }
    default:
      break;
  }
}

}  // namespace tavro
