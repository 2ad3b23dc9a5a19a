#include "output/energy_report.h"

#include "core/fixed.h"
#include "dynamics/mass_matrices.h"
#include "output/damage_report.h"
#include "output/element_dofs.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

constexpr int kKelvinLaw = 7;

// Components of the loaded element's composite whose law is not the Kelvin
// law; in 3D an "NT" layer's components 4 and 5 are its components 2 and 3.
// 3D and shell layers count their own components (a shell's NUCOM is the
// number of materials, beyond the layer's components). A beam section's
// composite is the one layer of its components.
int damped_components(Analysis& A, Family f) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  if (f == Family::Beam3D) {
    C.MATNE = A.E.MATNO(1);
    C.NCOMP = M.NUCOM(C.MATNE);
    int count = 0;
    for (C.ICOMP = 1; C.ICOMP <= C.NCOMP; ++C.ICOMP) {
      C.NUMAT = M.LCPRO(C.MATNE, 1, C.ICOMP);
      if (M.NTINT(C.NUMAT) != kKelvinLaw) ++count;
    }
    return count;
  }
  const bool three = f == Family::Solid3D;
  const bool own = three || f == Family::Shell;
  C.MATNE = A.E.MATNO(1);
  int count = 0;
  for (int l = 1; l <= M.NULAY(C.MATNE); ++l) {
    const int n = own ? M.NUCOMF(C.MATNE, l) : M.NUCOM(C.MATNE);
    const bool nt = three && text_equal(M.TYLAY(C.MATNE, l), "NT");
    for (int j = 1; j <= n; ++j) {
      const int k = nt && j == 4 ? 2 : nt && j == 5 ? 3 : j;
      C.NUMAT = M.LCPRO(C.MATNE, l, k);
      if (M.NTINT(C.NUMAT) != kKelvinLaw) ++count;
    }
  }
  return count;
}

// What fixes the element pass's loops and work-array extents.
struct ElementCounts {
  int NTYPE, NNODE, NEVAB, NDOFN, NGAUS, NGAUL, NGAUE, NGAU3;
  bool operator==(const ElementCounts&) const = default;
};
ElementCounts element_counts(const Control& C) {
  return {C.NTYPE, C.NNODE, C.NEVAB, C.NDOFN, C.NGAUS, C.NGAUL, C.NGAUE, C.NGAU3};
}

// Every velocity and acceleration is zero (either sign).
bool at_rest(const Analysis& A) {
  const DofArrays& G = A.G;
  for (int k = 1; k <= A.C.NTOTV; ++k)
    if (G.TDISP(k, 2) != 0.0 || G.TDISP(k, 3) != 0.0) return false;
  return true;
}

// The element stiffness measures the elements into CLENG anew (first
// iteration of a load interval's first increment). That iteration formed
// every element's stiffness under the same rule, so on the reference
// geometry the records already hold the measure; under finite strain the
// measure may follow the deformed geometry, so the pass is not shortened.
bool remeasures_deformed(const Control& C) {
  return C.INCR == 1 && C.ITER == 1 && C.IFIRST == 1 && C.LARGE != 0;
}

void write_report(Analysis& A) {
  const EnergyTotals& EN = A.EN;
  auto row = [&A](const char* label, double v) { A.U.write(2, std::string(label) + fx::X(2) + fx::E(14, 6, v)); };
  A.U.write(2, fx::rep("-", 72));
  row(" Pot. deformativa           :", EN.POTDEF);
  row(" Pot. cinetica              :", EN.POTCIN);
  row(" Pot. disipada              :", A.C.POTDI);
  row(" Pot. (def.)+(cin.)+(disip.):", EN.POTDEF + EN.POTCIN + A.C.POTDI);
  row(" Pot. introducida           :", A.C.POTIN);
  row(" Energ. introducida         :", A.C.ENEIN);
  row(" Energ. disipada            :", A.C.ENEDI);
  A.U.write(2, fx::rep("-", 72));
}

}  // namespace

void MENERG(Analysis& A, Family f, const ElementStiffness& stiffness) {
  Control& C = A.C;
  DofArrays& G = A.G;
  ElementWork& E = A.E;
  EnergyTotals& EN = A.EN;
  double& PDEFO = EN.POTDEF;
  double& PKINE = EN.POTCIN;
  double& PDISI = C.POTDI;
  double& PINTR = C.POTIN;

  const double P0 = PINTR, D0 = PDISI;
  PINTR = PDEFO = PKINE = PDISI = 0.0;

  // Assembled element loads and internal forces; on the way, whether every
  // element has the counts of the first one.
  bool alike = true;
  ElementCounts first{};
  const auto compare_counts = [&] {
    if (C.IELEM == 1) first = element_counts(C);
    else if (alike && !(element_counts(C) == first)) alike = false;
  };
  assemble_load_columns(A, f, 0, 2, compare_counts);
  for (int k = 1; k <= C.NTOTV; ++k) {
    PDEFO += G.TOFOR(k) * G.TDISP(k, 2);
    PINTR += G.STFOR(k) * G.TDISP(k, 2);
  }
  C.ENEIN += C.DTIME * 0.5 * (PINTR + P0);

  // Kinetic and damping powers element by element: the element's stiffness,
  // mass and damping, then (when `sum`) their products with its velocities
  // and accelerations.
  const auto element_powers = [&](bool sum) {
    BASE5O(A, f, C.IELEM);
    stiffness(A, C.IELEM);
    MASMAT(A, f, C.IELEM);
    for (int j = 1; j <= C.NEVAB; ++j)
      for (int i = 1; i <= C.NEVAB; ++i) E.EDAMP(i, j) = 0.0;
    DAMPM(A);
    for_element_dofs(A, f, [&](int e, int k) {
      E.EDISP(e, 1) = G.DDISP(k, 2);
      E.EDISP(e, 2) = G.TDISP(k, 2);
      E.EDISP(e, 3) = G.TDISP(k, 3);
    });
    const double c = damped_components(A, f);
    const int n = C.NEVAB;
    if (!sum || n < 1) return;
    // Extents checked at the far corners, then the terms summed on the
    // storage in the same order.
    (void)E.EMASA(n, n), (void)E.EDAMP(n, n), (void)E.EDISP(n, 3);
    const long lm = E.EMASA.extent(1), ld = E.EDAMP.extent(1);
    const double* m = &E.EMASA(1, 1);
    const double* d = &E.EDAMP(1, 1);
    const double* v = &E.EDISP(1, 2);
    const double* a = &E.EDISP(1, 3);
    for (long i = 0; i < n; ++i)
      for (long j = 0; j < n; ++j) {
        PKINE += m[i + j * lm] * a[j] * v[i];
        PDISI += c * d[i + j * ld] * v[j] * v[i];
      }
  };

  if (C.NELEM >= 1 && alike && at_rest(A) && !remeasures_deformed(C)) {
    // Every product has a zero factor, so both powers stay +0.0: a body at
    // rest has none (the products of a non-finite mass or damping entry,
    // which would stop the run with a floating-point trap, are not formed).
    // Only the last element's pass is run: it leaves the element work
    // arrays, buffers and control words as the whole pass would; the
    // stores of the other elements would get back what they hold; the
    // point counter advances as over every element, each adding the same.
    const int kgaus = C.KGAUS;
    C.IELEM = C.NELEM;
    element_powers(false);
    C.KGAUS = kgaus + C.NELEM * (C.KGAUS - kgaus);
    ++C.IELEM;
  } else {
    for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) element_powers(true);
  }
  C.ENEDI += C.DTIME * 0.5 * (PDISI + D0);

  // The shell triangle lies beyond the reports' type limit; its dynamic
  // intervals have an energy balance to report all the same.
  if (C.NTYPE < report_type_limit(f) || (f == Family::Shell && C.IDINA == 1)) write_report(A);
}

}  // namespace tavro
