// The sparse engine's (MUMPS's) job numbers and the call both the one
// engine and the tree's part engines make of it.
#pragma once

#include <dmumps_c.h>

#include "core/fpmode.h"

namespace tavro {

inline constexpr int kJobInit = -1, kJobEnd = -2, kJobAnalyse = 1, kJobFactorise = 2, kJobSolve = 3;
inline constexpr int kUseCommWorld = -987654;  // the sequential library's communicator

using EngineCall = void (*)(DMUMPS_STRUC_C*);

// Runs `job` on `id` through `call` with the floating-point traps masked;
// the engine's error number (INFOG(1)) when negative, else 0.
inline int run_engine_job(EngineCall call, DMUMPS_STRUC_C& id, int job) {
  id.job = job;
  TrapsMasked masked;
  call(&id);
  return id.infog[0] < 0 ? id.infog[0] : 0;
}

// Starts an instance on the sequential communicator, the host working, in
// the symmetry `sym`, with every output stream of the engine silenced.
inline int start_engine(EngineCall call, DMUMPS_STRUC_C& id, int sym) {
  id.comm_fortran = kUseCommWorld;
  id.par = 1;
  id.sym = sym;
  const int err = run_engine_job(call, id, kJobInit);
  id.icntl[0] = -1;
  id.icntl[1] = -1;
  id.icntl[2] = -1;
  id.icntl[3] = 0;
  return err;
}

}  // namespace tavro
