/*
 * Binds the element routines of a family into one bundle of callables and runs the equation setup
 * of a load interval with it. A table row supplies the record loaders, the stiffness and the
 * element assembly; closures add what needs the services S. The bundle refers to S and the
 * dispatch refers to the bundle, so each must outlive what was made from it.
 */
#include "solution/family_routines.h"

#include "core/stop.h"
#include "setup/band_arrays.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "solution/band_width.h"
#include "solution/equation_numbering.h"
#include "solvers/sparse_direct.h"
#include "stiffness/band_assembly.h"
#include "stiffness/global_build.h"
#include "stiffness/stiffness_2d.h"
#include "stiffness/stiffness_3d.h"
#include "setup/beam_database.h"
#include "stiffness/stiffness_beam.h"
#include "stiffness/stiffness_shell.h"

namespace tavro {

namespace {

struct SolidFamily {
  Family family;
  ElementLoad load_element, store_element;
  NodeOp load_node;
  void (*stiffness)(Analysis&, int IELEM, int KMODE, const ElementServices&);
  void (*assemble)(Analysis&, int IELEM, int ISOLVE, int IMODE);
};

constexpr SolidFamily kSolids[] = {
    {Family::Solid2D, BASE5O_V2D, BASE5I_V2D, BASE6O_V2D, RIGI_V2D, ENSAMB_V2D},
    {Family::Solid3D, BASE5O_V3D, BASE5I_V3D, BASE6O_V3D, RIGIV3D, ENSAMB_V3D},
    {Family::Shell, BASE5O_SH, BASE5I_SH, BASE6O_SH, RIGI_SH, ENSAMB_SH},
    {Family::Beam3D, BASE5O_B3D, BASE5I_B3D, BASE6O_B3D, RIGIB3D, ENSAMB_B3D},
};

const SolidFamily& solid_family(Family f) {
  for (const SolidFamily& s : kSolids)
    if (s.family == f) return s;
  // Reached for a family without a row; there is no reference to return, so the code relies on
  // fatal not coming back.
  fatal("NO ELEMENT ROUTINES OF A FAMILY FOR THIS PROBLEM");
}

}  // namespace

ElementRoutines solid_routines(Family f, const ElementServices& S) {
  const SolidFamily& s = solid_family(f);
  ElementRoutines R;
  R.load_element = s.load_element;
  R.store_element = s.store_element;
  R.load_node = s.load_node;
  R.stiffness = [&S, stiffness = s.stiffness](Analysis& A, int e) { stiffness(A, e, 1, S); };
  if (S.dynamics && S.dynamics->MASMAT) R.mass = S.dynamics->MASMAT;
  R.assemble_element = s.assemble;
  // The sparse assembly needs only the node records.
  ElementRoutines nodes;
  nodes.load_node = s.load_node;
  // `nodes` is copied into the closure because the local ends with this function; a reference to
  // it or to R would dangle.
  R.assemble_global = [&S, f, nodes](Analysis& A, int mode) {
    KGLOB(A, f, mode, S, [&nodes](Analysis& B, int ISOLVE) { ASSEMBLEPARDISO(B, nodes, ISOLVE); });
  };
  return R;
}

SolveDispatch solver_dispatch(Family f, const ElementRoutines& R) {
  // R is held by reference, so a temporary bundle must not be passed here if the dispatch is kept.
  return [f, &R](Analysis& A, int mode) { SOLVER(A, f, R, mode); };
}

void number_interval_equations(Analysis& A, Family f, const ElementRoutines& R) {
  const int ksolv = A.C.KSOLV;
  if (ksolv == 1) return;
  PERMUT(A);
  // Tested before KSOLV 6, so beams get the band-width bookkeeping for every code except 1.
  if (f == Family::Beam3D) return CALC_NBA(A, f, R);
  if (ksolv == 6) return;
  if (f == Family::Solid3D) {
    ALOKA2(A, f, 2);
    CALC_NBA(A, f, R);
  } else {
    CALC_NBA(A, f, R);
    ALOKA2(A, f, 2);
  }
}

}  // namespace tavro
