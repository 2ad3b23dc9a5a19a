#include "setup/initial_state.h"

#include <algorithm>
#include <cmath>

#include "setup/beam_database.h"
#include "setup/element_records.h"
#include "setup/point_records.h"
#include "setup/record_transfer.h"

namespace tavro {

namespace {

using setup::clear_leading;

// How the solution vectors are cleared.
enum class GlobalClear {
  WholeWithBand,        // whole extents, with ELOADG and STIFFG
  ToNtotvBandIfThere,   // rows 1..NTOTV, ELOADG and STIFFG when they exist
  Whole,                // whole extents, no band arrays
  ToNtotv,              // rows 1..NTOTV, no band arrays
};

struct ZeroTraits {
  Family family;
  bool layer_components;   // components of a layer from NUCOMF (else NUCOM)
  bool fibre_variables;    // variables 13-17 carry the serial-parallel fibre data
  bool damage_variables;   // laws 18 and 19 and variables 14-16 (3D)
  bool slot_in_icomp;      // ICOMP is left at the slot of the last component
  bool whole_element;      // clear the element arrays over MEVAB (else NEVAB)
  GlobalClear global;
  bool beam_cells;         // beam stores: one record per Gauss point, section cell
                           // and component, cell 0 a copy of cell 1
  void (*store)(Analysis&, int);  // the family's element-record store
};

constexpr ZeroTraits kZero[] = {
    {Family::Solid2D, false, true, false, true, true, GlobalClear::WholeWithBand, false, BASE5I_V2D},
    {Family::Solid3D, true, false, true, false, false, GlobalClear::ToNtotvBandIfThere, false,
     BASE5I_V3D},
    {Family::Shell, true, true, false, true, true, GlobalClear::Whole, false, BASE5I_SH},
    {Family::Beam3D, false, false, false, true, false, GlobalClear::ToNtotv, true, BASE5I_B3D},
};

const ZeroTraits& zero_traits(Family f) {
  for (const ZeroTraits& t : kZero)
    if (t.family == f) return t;
  fatal("NO INITIAL STATE FOR THIS FAMILY");
}

// Law codes with initial values of their own.
constexpr int kLawCompressive = 5;  // variable 8 starts at the compressive yield stress
constexpr int kLawDamage18 = 18, kLawDamage19 = 19;

// A serial-parallel composite: the two bytes of TYCOM are "SP" exactly.
bool serial_parallel(const ModelArrays& M, int m) {
  const std::string& t = M.TYCOM(m);
  return t.size() >= 2 && t[0] == 'S' && t[1] == 'P';
}

// Initial internal variables of component `c` of layer `l` of composite
// `m`, material NUMAT, written into the work record `v`.
void initial_variables(const Analysis& A, const ZeroTraits& t, int m, int l, int c,
                       Array1<double>& v) {
  const ModelArrays& M = A.M;
  const int numat = A.C.NUMAT;
  auto P = [&](int k) { return M.PROPS(numat, k); };
  const int law = M.NTINT(numat);

  v(8) = law == kLawCompressive ? P(7) : P(30);
  v(3) = P(5);
  v(2) = P(6);
  v(4) = P(7);
  v(5) = P(33);
  v(9) = 1.0;
  v(11) = 1.0;
  v(12) = P(7);

  if (t.fibre_variables) {
    const bool sp = serial_parallel(M, m);
    v(13) = 0.0;
    v(14) = 0.0;
    if (sp && c == 2) {
      v(13) = M.FIBUCK(m, l, 2);
      v(14) = M.FIBUCK(m, l, 3);
    }
    v(15) = 0.0;
    if (sp && c == 1) {
      v(16) = P(30);
      v(17) = M.FIBUCK(m, l, 5);
    }
  }

  if (t.damage_variables) {
    // A non-positive modulus or a negative damage stress has no initial
    // value here: the term is skipped rather than dividing by zero or
    // taking the root of a negative number.
    if (law == kLawDamage19 && P(1) > 0) v(8) = P(10) / std::sqrt(P(1));
    if (law == kLawDamage18) v(8) = P(30);
    if (law == kLawDamage19 && P(30) >= 0)
      v(14) = std::sqrt((0.21421351468937933 * 1.7320508075688772) * (P(30) / 3.0));
    if (law == kLawDamage18) v(14) = P(30);
    v(15) = P(30);
    v(16) = P(30);
  }
}

// Both states of every component record of the current element's points.
void initial_points(Analysis& A, const ZeroTraits& t, Array1<double>& work) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  const int m = C.MATNE;
  const bool solid = t.family == Family::Solid3D;
  const int n3 = solid ? C.NGAU3 : 1;
  for (int i1 = 1; i1 <= C.NGAUL; ++i1)
    for (int i2 = 1; i2 <= C.NGAUE; ++i2)
      for (int i3 = 1; i3 <= n3; ++i3) {
        ++C.KGAUS;
        for (int l = 1; l <= M.NULAY(m); ++l) {
          const int ncomp = t.layer_components ? M.NUCOMF(m, l) : M.NUCOM(m);
          for (int c = 1; c <= ncomp; ++c) {
            C.NUMAT = M.LCPRO(m, l, c);
            initial_variables(A, t, m, l, c, work);
            const int slot = M.LOCMA(m, l, c);
            if (t.slot_in_icomp) C.ICOMP = slot;
            for (int state = 1; state <= 2; ++state)
              point_transfer(A, t.family, PointRecord::Variables, C.IELEM, i1, i2, i3, slot, state, 1);
          }
        }
      }
}

// Beam family: both states of the cell records of every Gauss point, for
// every cell of the element's section and every component of the cell's
// material, cell 0 taking the records of cell 1. The work records start
// clear at every point; the strain and stress records stay clear.
void initial_cells(Analysis& A, const ZeroTraits& t) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  BeamData& B = A.BM;
  const int s = C.MATNE;
  for (int g = 1; g <= C.NGAUL; ++g) {
    B.VB2.fill(0.0);
    if (C.NTYPE != 1 && C.NTYPE != 2 && C.NTYPE != 10 && C.NTYPE != 30) continue;
    B.VB3.fill(0.0);
    for (int cell = 1; cell <= B.NTRAP(s); ++cell) {
      const int m = B.NTPMAT(s, cell);
      C.NCOMP = M.NUCOM(m);
      for (C.ICOMP = 1; C.ICOMP <= C.NCOMP; ++C.ICOMP) {
        C.NUMAT = M.LCPRO(m, 1, C.ICOMP);
        initial_variables(A, t, m, 1, C.ICOMP, B.VB2);
        const int copies = cell == 1 ? 2 : 1;  // cell 1, then cell 0
        for (int state = 1; state <= 2; ++state)
          for (int k = 0; k < copies; ++k) BASE2_B3D(A, C.IELEM, g, cell - k, C.ICOMP, state, 1);
        for (int state = 1; state <= 2; ++state)
          for (int k = 0; k < copies; ++k) BASE3_B3D(A, C.IELEM, g, cell - k, C.ICOMP, state, 1);
      }
      C.ICOMP = C.NCOMP;  // the last component processed
    }
  }
}

// The element matrices as clearing them at every element leaves them:
// whole, or the leading block of the largest NEVAB met.
void clear_element_matrices(Analysis& A, const ZeroTraits& t, long nevab) {
  ElementWork& E = A.E;
  for (auto* a : {&E.EMASA, &E.EDAMP, &E.ESTIF}) {
    if (t.whole_element)
      a->fill(0.0);
    else
      clear_leading(*a, nevab, nevab);
  }
}

void clear_solution(Analysis& A, const ZeroTraits& t) {
  DofArrays& G = A.G;
  if (t.global == GlobalClear::ToNtotvBandIfThere || t.global == GlobalClear::ToNtotv) {
    const long n = A.C.NTOTV;
    clear_leading(G.ASDIS, n, 1);
    for (long j = 1; j <= std::min(2L, G.IFFIX.extent(2)); ++j)
      for (long i = 1; i <= std::min(n, G.IFFIX.extent(1)); ++i) G.IFFIX(i, j) = 1;
    clear_leading(G.DDISP, n, 3);
    clear_leading(G.TDISP, n, 3);
    if (t.global == GlobalClear::ToNtotv) return;
    if (G.ELOADG.allocated()) clear_leading(G.ELOADG, n, 1);
    if (G.STIFFG.allocated()) clear_leading(G.STIFFG, n, G.STIFFG.extent(2));
    return;
  }
  G.ASDIS.fill(0.0);
  G.IFFIX.fill(1);
  G.DDISP.fill(0.0);
  G.TDISP.fill(0.0);
  if (t.global == GlobalClear::WholeWithBand) {
    G.ELOADG.fill(0.0);
    G.STIFFG.fill(0.0);
  }
}

}  // namespace

void ZERO(Analysis& A, Family f) {
  const ZeroTraits& t = zero_traits(f);
  const ElementLoad load = element_loader(f);
  Control& C = A.C;

  // Run words.
  C.KGAUS = 0;
  C.KGAUT = 0;
  C.DTIME = C.TTIME = C.FACTO = 0.0;
  C.TOTAL1 = 0.0;  // the run-summary total; the second running total stays
  C.TIMES.fill(0.0);
  EnergyTotals& W = A.EN;
  C.DISGL = W.POTDEF = W.POTCIN = C.POTIN = C.ENEIN = C.ENEDI = W.DAMGLO = 0.0;

  // Point results, both states of every point.
  Array1<double>* work = nullptr;
  if (t.beam_cells) {
    A.BM.BASE1.fill(0.0);
  } else {
    const PointArrays results = point_arrays(A, f, PointRecord::Results);
    work = &point_arrays(A, f, PointRecord::Variables).work;
    results.work.fill(0.0);
    work->fill(0.0);
    results.store.clear();
  }

  long nevab = 0;
  // The element loads, which the record store takes from here, are cleared
  // (CLENG with them); a record that needs nothing else has just those words
  // cleared. The element matrices are cleared once after the element loop
  // (clear_element_matrices): nothing in the loop reads or writes them.
  const RecordEdit clear = t.whole_element ? RecordEdit::ClearLoads : RecordEdit::ClearLeadingLoads;
  RecordEditor editor(A, f, clear);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    const bool by_words = editor.words_unless_last(C.IELEM);
    if (!by_words) load(A, C.IELEM);
    C.CLENG = 0.0;
    W.VOLDAM = 0.0;
    C.MATNE = by_words ? editor.material() : A.E.MATNO(1);
    if (t.beam_cells)
      initial_cells(A, t);
    else
      initial_points(A, t, *work);
    nevab = std::max(nevab, static_cast<long>(C.NEVAB));
    if (by_words) continue;
    edit_current_element(A, clear);
    t.store(A, C.IELEM);
  }
  if (C.NELEM > 0) clear_element_matrices(A, t, nevab);

  clear_solution(A, t);
}

}  // namespace tavro
