/*
 * Sizes the element and node database from the mesh counts, then creates its stores and the
 * solver's work arrays. OTABR01 drives the sequence: solver sizes first, because they set MEVAB,
 * then the word offsets of an element record, then the stores cut to those offsets, and the work
 * arrays last. The results pass between the steps through the Analysis object, so a step run too
 * early would size arrays from stale counts. The frontal blocks can also be sized later, on their
 * own.
 */
#include "setup/database_layout.h"

#include "core/stop.h"
#include "setup/family_traits.h"
#include "setup/sizes.h"

namespace tavro {

using namespace setup;

namespace {

// Element record words, each field ending one field-length after the last.
void set_element_words(RecordLayout& L, const SetupTraits& t, long mnode, long mevab) {
  // Running end of the record: each L word is the last word of its own field and so the offset of
  // the next. With MNODE = 8, LENFISU is 3 and LELNODS 11, so the node numbers fill words 4 to 11.
  long w = 0;
  auto next = [&](const char* name, long len) {
    w = size_add(name, w, len);
    return word32(name, w);
  };
  L.LENDFRO = next("LENDFRO", 1);
  L.LECLENG = next("LECLENG", 1);
  L.LENFISU = next("LENFISU", 1);
  L.LELNODS = next("LELNODS", mnode);
  L.LEMATNO = next("LEMATNO", t.matno_words);
  L.LETLOAD = next("LETLOAD", mevab);
  L.LEELOAD = next("LEELOAD", size_mul("LEELOAD", 3, mevab));
  L.LERLOAD = next("LERLOAD", size_mul("LERLOAD", 2, mevab));
  L.LEVAREL = next("LEVAREL", 5);
  L.LEIFASE = next("LEIFASE", 1);
  L.LETLOADT = next("LETLOADT", mevab);
  L.LEELOADT = next("LEELOADT", size_mul("LEELOADT", 3, mevab));
  L.LERLOADT = next("LERLOADT", size_mul("LERLOADT", 3, mevab));
  // The Euler angles come last, so a family without them just ends its record at LERLOADT.
  if (t.record_euler) L.LEEULER = next("LEEULER", 3);
  L.LBAS5 = word32("LBAS5", w);
  L.LENGLIB = 1;
  L.LBAS6 = 2;
}

}  // namespace

void OTABR01(Analysis& A, Family f) {
  const SetupTraits& t = setup_traits(f);
  if (t.beam_tables) fatal("THE BEAM FAMILY LAYS OUT ITS OWN DATABASE (OTABR_B3D)");
  Control& C = A.C;
  RecordLayout& L = A.L;

  const long mnode = C.MNODE, nelem = C.NELEM, npoin = C.NPOIN;
  set_solver_sizes(A);
  C.MBAND = t.mband_preset;

  // Packed and full sizes of a stress-order matrix.
  const long ntens = C.NTENS;
  // One triangle with its diagonal: NTENS = 6 gives (6 + 36) / 2 = 21 words packed against 36
  // full.
  const int packed = word32("NSYMM", (ntens + ntens * ntens) / 2);
  const int full = word32("NSQUA", ntens * ntens);
  if (t.stress_sizes_fixed) {
    L.NSYMM = 6;
    L.NSQUA = 9;
  } else if (t.stress_sizes_3d) {
    L.NSYMM3 = packed;
    L.NSQUA3 = full;
  } else {
    L.NSYMM = packed;
    L.NSQUA = full;
  }

  set_element_words(L, t, mnode, C.MEVAB);

  Database& D = A.DB;
  if (t.shell_tables) {  // shell local axes: 9 words per element, 1 per node
    provide(D.VBAS3_SH, size_add("VBAS3_SH", size_mul("VBAS3_SH", 9, nelem), npoin));
    provide(D.VB3_SH, 12);
  }
  provide(D.VB5, L.LBAS5);
  D.VBAS5.allocate(L.LBAS5, nelem);
  provide(D.VB6, L.LBAS6);
  provide(D.VBAS6, L.LBAS6, npoin);

  provide_solver_work(A);
}

void set_solver_sizes(Analysis& A) {
  Control& C = A.C;
  RecordLayout& L = A.L;
  const long mnode = C.MNODE, nelem = C.NELEM, npoin = C.NPOIN;
  C.MEVAB = word32("MEVAB", size_mul("MEVAB", C.MDOFN, mnode));
  L.NELE1 = word32("NELE1", nelem + 1);
  // Ordered pairs of distinct nodes within each element: one element of 4 nodes gives 4 * 3 = 12,
  // and with 4 points MWORK is 12 + 12 + 1 = 25.
  const long pairs = size_mul("MWORK", size_mul("MWORK", mnode, mnode - 1), nelem);
  L.MWORK = word32("MWORK", size_add("MWORK", size_add("MWORK", size_mul("MWORK", 3, npoin), pairs), 1));
  L.MCONE = 50;
  C.MFRON = 100;
  L.LGSTIF = 10000;
}

void provide_solver_work(Analysis& A) {
  const Control& C = A.C;
  const RecordLayout& L = A.L;
  SolverWork& S = A.S;
  provide(S.GSTIF, L.LGSTIF);
  provide(S.EQRHS, L.NELE1);
  provide(S.NAMEV, L.NELE1);
  provide(S.NPIVO, L.NELE1);
  // The eliminated equations of the frontal solver: MFRON words per
  // element, kept only for that solver (tens of MB on a large model).
  const long eliminated = C.KSOLV == 1 ? L.NELE1 : 0;
  provide(S.EQUAT, C.MFRON, eliminated);
  provide(S.EQCOL, C.MFRON, eliminated);
  provide(S.GLOAD, C.MFRON);
  provide(S.NACVA, C.MFRON);
  provide(S.VECRV, C.MFRON);
  provide(S.LOCEL, C.MEVAB);
  provide(S.NDEST, C.MEVAB);
  provide(S.WORK, S.gmres_work_size);
  // NTOTV and gmres_work_size are read as they stand, so both must be set beforehand.
  provide(S.X, C.NTOTV);
}

void provide_frontal_work(Analysis& A) {
  const Control& C = A.C;
  const RecordLayout& L = A.L;
  SolverWork& S = A.S;
  // Both blocks must match in both extents to be kept; one mismatch resizes the pair.
  if (S.EQUAT.extent(1) == C.MFRON && S.EQUAT.extent(2) == L.NELE1 &&
      S.EQCOL.extent(1) == C.MFRON && S.EQCOL.extent(2) == L.NELE1)
    return;
  provide(S.EQUAT, C.MFRON, L.NELE1);
  provide(S.EQCOL, C.MFRON, L.NELE1);
}

}  // namespace tavro
