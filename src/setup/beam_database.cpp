/*
 * Keeps the beam family's element, section and node data as flat records of doubles. OTABR_B3D
 * must run first: it computes the word offsets in BeamLayout, then sizes the stores and one work
 * vector per store from them. After that a record passes through its work vector both ways; BASE1
 * to BASE4 only move it, with IFLAG choosing the direction, while the BASE5 and BASE6 pairs also
 * pack and unpack the current element or node in the shared Control and ElementWork. Each load
 * therefore overwrites what the previous one left there.
 */
#include "setup/beam_database.h"

#include <cstdlib>

#include "base/stops.h"
#include "setup/database_layout.h"
#include "setup/element_types.h"
#include "setup/integration_rules.h"
#include "setup/sizes.h"

namespace tavro {

using namespace setup;

namespace {

// Fields laid end to end: each word is the last word of its field.
struct Words {
  const char* store;
  long w = 0;
  // Returns the end of the field, so a field of several words starts one past the end of the field
  // before it. After lengths 6 and 6 the results are 6 and 12, and the second field is words 7 to
  // 12.
  int next(long len) {
    w = size_add(store, w, len);
    return word32(store, w);
  }
};

// The lengths here are fixed, so the record is 53 words whatever the problem size.
void lay_out_point_record(BeamLayout& L) {
  Words x{"LBASE1"};
  L.LESTRSGB = x.next(6);
  L.LESTRATB = x.next(6);
  L.LESTRAPB = x.next(6);
  L.LESCAL1B = x.next(1);
  L.LESCAL2B = x.next(1);
  L.LESCAL3B = x.next(2);
  L.LEVSTRATB = x.next(6);
  L.LESTRSGTB = x.next(6);
  L.LESTRATTB = x.next(6);
  L.LEVSTRATTB = x.next(6);
  for (int* s : {&L.LESCAL4B, &L.LESCAL5B, &L.LESCAL6B, &L.LESCAL7B, &L.LESCAL8B, &L.LESCAL9B,
                 &L.LESCAL10B})
    *s = x.next(1);
  L.LBASE1 = word32("LBASE1", x.w);
}

// For n = 6 the BASE2 record takes 12 + 36 = 48 words and the BASE3 record 6 * 6 = 36.
void lay_out_cell_records(BeamLayout& L, long n) {
  const long g = size_mul("LBASE2", n, n);
  Words v{"LBASE2"};
  L.NVARB = v.next(12);
  L.LESECANB = v.next(g);
  L.LBASE2 = word32("LBASE2", v.w);

  Words c{"LBASE3"};
  for (int* f : {&L.LESTRSGC, &L.LESTRATC, &L.LESTRAPC, &L.LESTRESC, &L.LESTRANC, &L.LEVSTRATC})
    *f = c.next(n);
  L.LBASE3 = word32("LBASE3", c.w);
}

// Symmetric matrices take s = n(n + 1)/2 words and full ones g = n * n. For n = 6, s = 21 and g =
// 36, so six of the first, seven of the second and the nine words of LEROTMA give 126 + 252 + 9 =
// 387.
void lay_out_section_record(BeamLayout& L, long n) {
  const long g = size_mul("LBASE4", n, n);
  const long s = size_mul("LBASE4", n, n + 1) / 2;
  L.NSYMMB = word32("NSYMMB", s);
  Words x{"LBASE4"};
  L.LEVDMATX = x.next(s);
  L.LEVDMATB = x.next(s);
  L.LEAEMX = x.next(g);
  L.LEAEMB = x.next(g);
  L.LEVDMANX = x.next(s);
  L.LEVDMANB = x.next(s);
  L.LEROTMA = x.next(9);
  L.LEASMT = x.next(g);
  L.LEVDMANXI = x.next(s);
  L.LEVDMANBI = x.next(s);
  L.LEASMTI = x.next(g);
  L.LEAEMXI = x.next(g);
  L.LEAEMBI = x.next(g);
  L.LEVCVISC = x.next(g);
  L.LBASE4 = word32("LBASE4", x.w);
}

// With mnode 3 and mevab 18 the ends are 1, 2, 3, 6, 9, 27, 81, 117 and 122. BASE5I_B3D and
// BASE5O_B3D rely on this order, since they reach a field through the offset of the one before it;
// a field moved or inserted here must be changed in both.
void lay_out_element_record(BeamLayout& L, long mnode, long mevab) {
  Words x{"LBASE5"};
  L.LENDFROB = x.next(1);
  L.LECLENGB = x.next(1);
  L.LENFISUB = x.next(1);
  L.LELNODSB = x.next(mnode);
  L.LEMATNOB = x.next(3);
  L.LETLOADB = x.next(mevab);
  L.LEELOADB = x.next(size_mul("LBASE5", 3, mevab));
  L.LERLOADB = x.next(size_mul("LBASE5", 2, mevab));
  L.LEVARELB = x.next(5);
  L.LBASE5 = word32("LBASE5", x.w);
  L.LENGLIBB = 1;
  L.LEIPOSNB = 2;
  L.LBASE6 = 2;
}

[[noreturn]] void database_fault(Analysis& A, const char* text, double v1, double v2) {
  runend(A, Family::Beam3D, text, v1, v2);
}

// Moves the words of a record between the work vector and the store.
template <typename Store, typename... Keys>
void move_record(Store& store, Array1<double>& vb, int length, int IFLAG, Keys... keys) {
  // IFLAG 1 writes the work vector into the store; any other value reads the store and overwrites
  // the work vector.
  if (IFLAG == 1)
    for (int w = 1; w <= length; ++w) store(keys..., w) = vb(w);
  else
    for (int w = 1; w <= length; ++w) vb(w) = store(keys..., w);
}

// Counts and numbers travel as doubles, which hold every 32-bit integer exactly, so the cast gives
// back the integer that was stored.
int whole(double v) { return static_cast<int>(v); }

}  // namespace

void OTABR_B3D(Analysis& A) {
  Control& C = A.C;
  BeamData& B = A.BM;
  BeamLayout& L = B.L;
  set_solver_sizes(A);
  C.NSTR1 = 6;
  C.MBAND = 500;

  const long nelem = C.NELEM, npoin = C.NPOIN, n = C.NTENS;
  // Slots and cells are numbered from 0, so the stores need one more than NMATS and MTRAP; the
  // access routines add 1 to both indices.
  const long slots = size_add("BASE1", C.NMATS, 1);
  const long cells = size_add("BASE2", C.MTRAP, 1);

  lay_out_point_record(L);
  provide(B.BASE1, nelem, 2, slots, 2, L.LBASE1);
  provide(B.VB1, L.LBASE1);

  lay_out_cell_records(L, n);
  provide(B.BASE2, nelem, 2, cells, slots, 2, L.LBASE2);
  provide(B.VB2, L.LBASE2);
  provide(B.BASE3, nelem, 2, cells, slots, 2, L.LBASE3);
  provide(B.VB3, L.LBASE3);

  lay_out_section_record(L, n);
  provide(B.BASE4, C.NSECC, cells, slots, L.LBASE4);
  provide(B.VB4, L.LBASE4);

  lay_out_element_record(L, C.MNODE, C.MEVAB);
  // Here the word is the first index and the element or node the last, the reverse of BASE1 to
  // BASE4.
  provide(B.BASE5, L.LBASE5, nelem);
  provide(B.VB5, L.LBASE5);
  provide(B.BASE6, L.LBASE6, npoin);
  provide(B.VB6, L.LBASE6);

  provide_solver_work(A);
}

// ISLOT starts at 0, while IELEM, IG and ISTATE start at 1. The caller fills VB1 before a write
// and finds the record there after a read.
void BASE1_B3D(Analysis& A, int IELEM, int IG, int ISLOT, int ISTATE, int IFLAG) {
  BeamData& B = A.BM;
  if (IELEM > A.C.NELEM || IG > 2)
    database_fault(A, "  >>>>ERROR DE LECTURA EN BASE DE DATOS -1-", IELEM, IG);
  move_record(B.BASE1, B.VB1, B.L.LBASE1, IFLAG, IELEM, IG, ISLOT + 1, ISTATE);
}

void BASE2_B3D(Analysis& A, int IELEM, int IG, int ICELL, int ISLOT, int ISTATE, int IFLAG) {
  BeamData& B = A.BM;
  if (IELEM > A.C.NELEM || ICELL > A.C.MTRAP)
    database_fault(A, "  >>>>ERROR DE LECTURA EN BASE DE DATOS -2-", IELEM, ICELL);
  move_record(B.BASE2, B.VB2, B.L.LBASE2, IFLAG, IELEM, IG, ICELL + 1, ISLOT + 1, ISTATE);
}

void BASE3_B3D(Analysis& A, int IELEM, int IG, int ICELL, int ISLOT, int ISTATE, int IFLAG) {
  BeamData& B = A.BM;
  if (IELEM > A.C.NELEM || ICELL > A.C.MTRAP)
    database_fault(A, "  >>>>ERROR DE LECTURA ENBASE DE DATOS -3-", IELEM, ICELL);
  move_record(B.BASE3, B.VB3, B.L.LBASE3, IFLAG, IELEM, IG, ICELL + 1, ISLOT + 1, ISTATE);
}

void BASE4_B3D(Analysis& A, int ISECT, int ICELL, int& ISLOT, int IFLAG) {
  BeamData& B = A.BM;
  if (ISECT > A.C.NSECC || ICELL > A.C.MTRAP)
    database_fault(A, "  >>>>ERROR DE LECTURA ENBASE DE DATOS -4-", ISECT, ICELL);
  // Cell 0 has its record in slot 0 only. ISLOT is a reference, so the caller's variable is reset
  // too.
  if (ICELL == 0) ISLOT = 0;
  move_record(B.BASE4, B.VB4, B.L.LBASE4, IFLAG, ISECT, ICELL + 1, ISLOT + 1);
}

void BASE5I_B3D(Analysis& A, int n) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  BeamData& B = A.BM;
  const BeamLayout& L = B.L;
  Array1<double>& VB5 = B.VB5;
  if (n > C.NELEM) database_fault(A, "  >>>>ERROR DE LECTURA ENBASE DE DATOS -5I-", n, C.NELEM);

  // The loads are first copied to the M arrays, and the record is packed from those copies.
  // BASE5O_B3D fills only the working arrays and leaves the copies alone.
  E.TLOADM.storage() = E.TLOAD.storage();
  E.ELOADM.storage() = E.ELOAD.storage();
  E.RLOADM.storage() = E.RLOAD.storage();

  VB5(L.LENDFROB) = C.NDFRO;
  VB5(L.LECLENGB) = C.CLENG;
  VB5(L.LENFISUB) = C.NFISU;
  for (int k = 1; k <= C.MNODE; ++k) {
    const int v = E.LNODS(k);
    // The node is stored under its LPNINV number with its sign kept, and 0 stays 0. If LPNINV(7)
    // is 12, node -7 is stored as -12, and the read gets -7 back through LPNTN(12) = 7; the two
    // tables must be inverses of each other.
    VB5(L.LENFISUB + k) = v == 0 ? 0 : (v < 0 ? -A.M.LPNINV(-v) : A.M.LPNINV(v));
  }
  for (int i = 1; i <= 3; ++i) VB5(L.LELNODSB + i) = E.MATNO(i);
  const int mevab = C.MEVAB;
  for (int l = 1; l <= mevab; ++l) VB5(L.LEMATNOB + l) = E.TLOADM(l);
  // Load columns lie one after another: with mevab 18 and LETLOADB 27, entry (1, 2) goes to word
  // 27 + 18 + 1 = 46.
  for (int j = 1; j <= 3; ++j)
    for (int l = 1; l <= mevab; ++l) VB5(L.LETLOADB + (j - 1) * mevab + l) = E.ELOADM(l, j);
  for (int j = 1; j <= 2; ++j)
    for (int l = 1; l <= mevab; ++l) VB5(L.LEELOADB + (j - 1) * mevab + l) = E.RLOADM(l, j);
  // NTYPE, NNODE, NGAUS and NINTE are read back from VAREL(2) to VAREL(5), so a change made to
  // them in Control alone is not kept by this save.
  for (int i = 1; i <= 5; ++i) VB5(L.LERLOADB + i) = E.VAREL(i);

  for (int w = 1; w <= L.LBASE5; ++w) B.BASE5(w, n) = VB5(w);
}

void BASE5O_B3D(Analysis& A, int n) {
  Control& C = A.C;
  ElementWork& E = A.E;
  BeamData& B = A.BM;
  const BeamLayout& L = B.L;
  Array1<double>& VB5 = B.VB5;
  if (n > C.NELEM) database_fault(A, "  >>>>ERROR DE LECTURA ENBASE DE DATOS -5O-", n, C.NELEM);

  for (int w = 1; w <= L.LBASE5; ++w) VB5(w) = B.BASE5(w, n);

  C.NDFRO = whole(VB5(L.LENDFROB));
  C.CLENG = VB5(L.LECLENGB);
  C.NFISU = whole(VB5(L.LENFISUB));
  for (int k = 1; k <= C.MNODE; ++k) {
    const int v = whole(VB5(L.LENFISUB + k));
    E.LNODS(k) = v == 0 ? 0 : (v < 0 ? -A.M.LPNTN(-v) : A.M.LPNTN(v));
  }
  for (int i = 1; i <= 3; ++i) E.MATNO(i) = whole(VB5(L.LELNODSB + i));
  for (int i = 1; i <= 5; ++i) E.VAREL(i) = VB5(L.LERLOADB + i);
  C.NTYPE = whole(E.VAREL(2));
  C.NNODE = whole(E.VAREL(3));
  C.NGAUS = whole(E.VAREL(4));
  C.NINTE = whole(E.VAREL(5));
  const int mevab = C.MEVAB;
  for (int l = 1; l <= mevab; ++l) E.TLOAD(l) = VB5(L.LEMATNOB + l);
  for (int j = 1; j <= 3; ++j)
    for (int l = 1; l <= mevab; ++l) E.ELOAD(l, j) = VB5(L.LETLOADB + (j - 1) * mevab + l);
  // The record has two columns of RLOAD; the third is set to zero on every load, so nothing of the
  // previous element stays in it.
  for (int j = 1; j <= 3; ++j)
    for (int l = 1; l <= mevab; ++l)
      E.RLOAD(l, j) = j <= 2 ? VB5(L.LEELOADB + (j - 1) * mevab + l) : 0.0;

  // These come last, when the type and the node and integration counts of this element are already
  // in Control.
  TYPE_B3D(A);
  INTE_B3D(A, C.NGAUL);
}

void BASE6I_B3D(Analysis& A, int n) {
  BeamData& B = A.BM;
  if (n > A.C.NPOIN) database_fault(A, "  >>>>ERROR DE LECTURA EN BASE DE DATOS -6I-", n, A.C.NPOIN);
  B.VB6(B.L.LENGLIBB) = A.C.NGLIB;
  B.VB6(B.L.LEIPOSNB) = A.C.IPOSN;
  for (int w = 1; w <= B.L.LBASE6; ++w) B.BASE6(w, n) = B.VB6(w);
}

void BASE6O_B3D(Analysis& A, int n) {
  BeamData& B = A.BM;
  // A signed node number, as LNODS can hold, is accepted and its sign dropped; BASE6I_B3D takes n
  // as it is.
  const int node = std::abs(n);
  if (node > A.C.NPOIN)
    database_fault(A, "  >>>>ERROR DE LECTURA EN BASE DE DATOS -6O-", node, A.C.NPOIN);
  for (int w = 1; w <= B.L.LBASE6; ++w) B.VB6(w) = B.BASE6(w, node);
  A.C.NGLIB = whole(B.VB6(B.L.LENGLIBB));
  A.C.IPOSN = whole(B.VB6(B.L.LEIPOSNB));
}

}  // namespace tavro
