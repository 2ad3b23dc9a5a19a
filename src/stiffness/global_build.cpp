#include "stiffness/global_build.h"

#include <algorithm>

#include "base/stops.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "setup/element_records.h"
#include "stiffness/band_assembly.h"
#include "stiffness/stiffness_2d.h"
#include "setup/beam_database.h"
#include "stiffness/stiffness_3d.h"
#include "stiffness/stiffness_beam.h"
#include "stiffness/stiffness_shell.h"

namespace tavro {

namespace {

struct BuildTraits {
  Family family;
  ElementLoad load_element;
  void (*element)(Analysis&, int IELEM, int KMODE, const ElementServices&);
  void (*assemble)(Analysis&, int IELEM, int ISOLVE, int IMODE);
  bool mass_first;  // the element mass ahead of the stiffness (dynamic intervals)
  bool progress;    // console lines of the assembly
  bool beam;        // beams: no point counters, no construction steps, no sparse
                    // path, and the band cleared over the columns its solver uses
};

constexpr BuildTraits kBuilds[] = {
    {Family::Solid2D, BASE5O_V2D, RIGI_V2D, ENSAMB_V2D, true, false, false},
    {Family::Solid3D, BASE5O_V3D, RIGIV3D, ENSAMB_V3D, false, false, false},
    {Family::Shell, BASE5O_SH, RIGI_SH, ENSAMB_SH, true, true, false},
    {Family::Beam3D, BASE5O_B3D, RIGIB3D, ENSAMB_B3D, false, false, true},
};

const BuildTraits& build_traits(Family f) {
  for (const BuildTraits& t : kBuilds)
    if (t.family == f) return t;
  fatal("NO GLOBAL BUILD FOR THIS FAMILY");
}

void scale_by_largest(Array2<double>& M) {
  if (M.size() == 0) return;
  const double factor = *std::max_element(M.storage().begin(), M.storage().end()) * sp(1.0e-29f);
  for (double& v : M.storage()) v = factor * v;
}

}  // namespace

void weaken_inactive_element(Analysis& A) {
  if (A.M.active(A.C.IELEM)) return;
  scale_by_largest(A.E.ESTIF);
  scale_by_largest(A.E.EDAMP);
  scale_by_largest(A.E.EMASA);
}

void KGLOB(Analysis& A, Family f, int ISOLVE, const ElementServices& S,
           const SparseAssembly& sparse) {
  const BuildTraits& t = build_traits(f);
  Control& C = A.C;
  DofArrays& G = A.G;
  const bool sparse_path = C.KSOLV == 6;
  if (sparse_path && !sparse) fatal("SPARSE SOLVER CHOSEN WITHOUT ITS ASSEMBLY");

  double t1 = TIMUSE(A);
  if (t.progress) A.U.write(Units::kConsole, "");
  if (!sparse_path) G.ELOADG.fill(0.0);
  for (int d = 1; d <= C.NTOTV; ++d) {
    if (ISOLVE == 1) {
      G.ASDIS(d) = 0.0;
    } else {
      G.DISPM(d, 1) = 0.0;
    }
  }
  if ((C.KSTIF < 2 || C.ICOUP == 2) && !sparse_path) {
    if (t.beam) {
      // Cholesky and LDL-transpose use NBAND columns, the others 2 NBAND.
      const int nb = C.KSOLV == 4 || C.KSOLV == 5 ? C.NBAND : 2 * C.NBAND;
      for (int i = 1; i <= nb; ++i)
        for (int j = 1; j <= C.NTOTV; ++j) G.STIFFG(j, i) = 0.0;
    } else {
      G.STIFFG.fill(0.0);
    }
  }
  double t2 = TIMUSE(A);
  charge(A, TimeCat::Assembly, t1, t2);

  if (!t.beam) {
    C.KGAUS = 0;
    C.KGAUT = 0;
  }
  // The 3D elements share the materials' matrices and shape values over
  // the build.
  SolidPassCache pass;
  ElementServices services = S;
  if (f == Family::Solid3D) services.pass = &pass;
  const int nelem = C.NELEM;
  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    const int kgaus = C.KGAUS, kgaut = C.KGAUT;
    // The solid and shell element routines load their element first: it is
    // loaded here only for the beams' section and the mass ahead of them.
    const bool mass_first = t.mass_first && C.IDINA == 1;
    if (t.beam || mass_first) t.load_element(A, C.IELEM);
    if (t.beam) C.ISECT = A.E.MATNO(1);
    if (mass_first) {
      dynamic_steps(S).MASMAT(A, C.IELEM);
      C.KGAUS = kgaus;
      C.KGAUT = kgaut;
    }
    t1 = TIMUSE(A);
    t.element(A, C.IELEM, 1, services);
    weaken_inactive_element(A);
    t2 = TIMUSE(A);
    charge(A, TimeCat::StiffnessMatrix, t1, t2);
    t1 = t2;  // the assembly starts where the element ended
    if (sparse_path) {
      sparse(A, ISOLVE);
      t2 = TIMUSE(A);
      charge(A, TimeCat::Assembly, t1, t2);
    } else {
      t.assemble(A, C.IELEM, ISOLVE, 2);
    }
    if (t.progress) {
      const std::string count = fx::I(6, C.IELEM) + "/" + fx::I(6, nelem);
      A.U.write(Units::kConsole, C.IELEM == 1 ? "    --- Assembling Global Stiffness Matrix . . ." + count
                                : "+   --- Assembling Global Stiffness Matrix . . ." + count);
    }
  }
  pass.finish(A);
  if (t.progress) A.U.write(Units::kConsole, "+" + pad("   --- Global Stiffness Matrix... Done!", 66));
}

}  // namespace tavro
