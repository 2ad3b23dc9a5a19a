#include "setup/first_allocation.h"

#include <algorithm>
#include <string>

#include "setup/family_traits.h"
#include "setup/sizes.h"

namespace tavro {

using namespace setup;

namespace {

// Extent of POSGP and WEIGP: the three entries the triangle and tetrahedron
// rules write from two points on, or the largest order of the element cards
// when that is larger.
int rule_extent(const Analysis& A) { return std::max(A.L.max_gauss, 3); }

void provide_element_work(Analysis& A, const SetupTraits& t, int rule) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  const long mnode = C.MNODE, mevab = C.MEVAB;
  const long shape = t.shape_fixed ? t.shape_fixed : mnode;

  provide(E.MATNO, t.matno_words);
  provide(E.VAREL, 5);
  provide(E.LNODS, mnode);
  provide(E.POSGP, rule);
  provide(E.WEIGP, rule);
  if (t.record_euler) provide(E.EAEULER, 3);
  provide(E.ESTIF, mevab, mevab);
  provide(E.EMASA, mevab, mevab);
  provide(E.EDAMP, mevab, mevab);
  provide(E.TLOAD, mevab);
  provide(E.ELOAD, mevab, 3);
  provide(E.RLOAD, mevab, 3);
  provide(E.EDISP, mevab, 3);
  provide(E.TLOADM, mevab);
  provide(E.ELOADM, mevab, 3);
  provide(E.RLOADM, mevab, 3);
  if (t.thermal_tload) provide(E.TLOADT, mevab);
  if (t.thermal_copies) {
    provide(E.ELOADT, mevab, 3);
    provide(E.RLOADT, mevab, 3);
  }
  provide(E.ELCOD, t.dims, mnode);
  if (t.shell_tables) provide(E.ELCODLO, 3, mnode);
  provide(E.SHAPEN, shape);
  provide(E.DERIV, t.deriv_rows, mnode);
  provide(E.CARTD, t.deriv_rows, shape);
  provide(E.PRESC, C.MDOFN);
  provide(A.C.NOUTP, 4);
}

void provide_model_arrays(Analysis& A, const SetupTraits& t) {
  const Control& C = A.C;
  ModelArrays& M = A.M;
  const long npoin = C.NPOIN, nelem = C.NELEM, nmats = C.NMATS, nmatc = C.NMATC;
  const long mcomp = C.MCOMP, ntens = C.NTENS;
  const long nodes1 = size_add("COORD", npoin, 1);
  const long keys = size_add("LCPRO", nmats, t.material_key_extra);

  // Node tables and renumbering work
  provide(M.LPNTN, npoin);
  provide(M.LPNINV, npoin);
  if (t.coord_by_direction)
    provide(M.COORD, 3, nodes1);
  else
    provide(M.COORD, nodes1, t.dims);
  if (t.node_dof_table) provide(M.NGLIBER, npoin, 2);
  if (t.shell_tables) {
    provide(M.SMOBEND, npoin, 3);
    provide(M.SMOSHEAR, npoin, 2);
  }
  provide(M.NUMCO, npoin);
  // The node connections of the renumbering by trials (MCONE words a node),
  // only when that renumbering runs; SETCON sizes them otherwise.
  provide(M.LCONE, C.IRENUM == 1 ? npoin : 0, A.L.MCONE);
  // The lists of the level-structure renumbering, only when it runs (it
  // sizes them itself otherwise).
  provide(M.IWORK, C.IRENUM == 2 ? A.L.MWORK : 0);

  // Element tables and construction steps
  if (!t.beam_tables) {
    provide(M.FELEM, nelem);
    provide(M.ACTIV, C.NFASE);
  }
  if (t.solid_tables) {
    provide(M.NGAUSF, nelem);
    provide(M.ELECOMT, nmatc);
    provide(M.ELECOM, nmatc, nelem);
  }

  // Simple materials
  provide(M.PROPS, nmats, 100);
  for (auto* code : {&M.NCRIT, &M.NCRIP, &M.NTINT, &M.NFLUG, &M.NHARD, &M.NMATX})
    provide(*code, nmats);
  if (t.layer_tables) provide(M.MAEULER, 3, nmats);
  if (t.solid_tables)
    for (auto* table : {&M.XTEMPE, &M.YDATAE, &M.XTEMPV, &M.YDATAV, &M.XTEMPS, &M.YDATAS})
      provide(*table, 20, nmats);

  // Composite materials
  provide(M.NUCOM, nmatc);
  provide(M.DENSV, nmatc);
  if (t.beam_tables) {
    // One layer of at most ten components per beam composite.
    provide(M.LCPRO, nmatc, 10, nmats);
    provide(M.TYCOM, nmatc);
    M.TYCOM.fill(std::string(2, ' '));
    return;
  }
  provide(M.NULAY, nmatc);
  provide(M.LCPRO, nmatc, mcomp, keys);
  provide(M.LOCMA, nmatc, mcomp, keys);
  provide(M.PVLAY, nmatc, mcomp);
  provide(M.PARTV, nmatc, mcomp, nmats);
  if (t.fibre_tables) {
    provide(M.TYCOM, nmatc);
    M.TYCOM.fill(std::string(2, ' '));
    provide(M.FIBUCK, nmatc, mcomp, 6);
  }
  if (t.layer_tables) {
    provide(M.NUCOMF, nmatc, mcomp);
    provide(M.TYLAY, nmatc, mcomp);
    M.TYLAY.fill(std::string(64, ' '));
    provide(M.LAEULER, nmatc, mcomp, 3);
    provide(M.SPDFLAG, nmatc, mcomp, t.spdflag_width ? t.spdflag_width : ntens);
  }
  if (t.solid_tables) provide(M.FER, nmatc);
  if (t.shell_tables) {
    provide(M.THLAY, nmatc, size_add("THLAY", mcomp, 1));
    provide(M.ZHLAY, nmatc, mcomp);
  }
}

// The beam family's local triads at both ends of every element, and the
// large-rotation state whenever the large-rotation steps run (LARGE = 1,
// under either beam type word). The nodal rotations start as the identity.
void provide_beam_arrays(Analysis& A) {
  const Control& C = A.C;
  BeamData& B = A.BM;
  const long nelem = C.NELEM, npoin = C.NPOIN;
  provide(B.LOCGLOB, nelem, 2, 3, 3, 3);
  if (C.LARGE != 1) return;
  provide(B.CURVAT, nelem, 2, 3, 3);
  provide(B.CSELE, nelem, 2, 3);
  provide(B.LOCUR, npoin, 3, 3, 2);
  for (long n = 1; n <= npoin; ++n)
    for (int i = 1; i <= 3; ++i)
      for (int s = 1; s <= 2; ++s) B.LOCUR(n, i, i, s) = 1.0;
  provide(B.DINLAR, nelem, 2, 12, 2);
  provide(B.GIRO, nelem, 2, 3, 2);
}

}  // namespace

void ALOKA(Analysis& A, Family f) {
  const SetupTraits& t = setup_traits(f);
  provide_element_work(A, t, rule_extent(A));
  provide_model_arrays(A, t);
  if (t.beam_tables) provide_beam_arrays(A);
}

}  // namespace tavro
