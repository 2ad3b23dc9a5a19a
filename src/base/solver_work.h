// Work arrays of the frontal and GMRES solvers, created by the layout step;
// X and WORK get their final sizes once NTOTV is known.
#pragma once

#include "core/array.h"

namespace tavro {

struct SolverWork {
  // --- Frontal solver
  Array1<double> GSTIF{"GSTIF"};  // (LGSTIF)
  Array1<double> EQRHS{"EQRHS"};  // (NELE1)
  Array1<int> NAMEV{"NAMEV"};     // (NELE1)
  Array1<int> NPIVO{"NPIVO"};     // (NELE1)
  Array2<double> EQUAT{"EQUAT"};  // (MFRON, NELE1), (MFRON, 0) unless KSOLV 1
  Array2<double> EQCOL{"EQCOL"};  // (MFRON, NELE1), (MFRON, 0) unless KSOLV 1
  Array1<double> GLOAD{"GLOAD"};  // (MFRON)
  Array1<int> NACVA{"NACVA"};     // (MFRON)
  Array1<double> VECRV{"VECRV"};  // (MFRON)
  Array1<int> LOCEL{"LOCEL"};     // (MEVAB)
  Array1<int> NDEST{"NDEST"};     // (MEVAB)

  // --- GMRES: for n equations and Krylov dimension m the work vector holds
  // n(m+1) + m(m+1)/2 + 4m + 2 entries; sized with n = NTOTV, m = NKRYLO.
  long gmres_work_size = 0;
  Array1<double> X{"X"};        // (NTOTV)
  Array1<double> WORK{"WORK"};  // (gmres_work_size)
};

}  // namespace tavro
