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
  for (int k = 1; k <= C.NTOTV; ++k) G.STFOR(k) = G.TOFOR(k) = 0.0;

  // Assembled element loads and internal forces.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O(A, f, C.IELEM);
    for_element_dofs(A, f, [&](int e, int k) {
      G.STFOR(k) += E.TLOAD(e);
      G.TOFOR(k) += E.ELOAD(e, 2);
    });
  }
  for (int k = 1; k <= C.NTOTV; ++k) {
    PDEFO += G.TOFOR(k) * G.TDISP(k, 2);
    PINTR += G.STFOR(k) * G.TDISP(k, 2);
  }
  C.ENEIN += C.DTIME * 0.5 * (PINTR + P0);

  // Kinetic and damping powers element by element.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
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
    if (n < 1) continue;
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
  }
  C.ENEDI += C.DTIME * 0.5 * (PDISI + D0);

  if (C.NTYPE < report_type_limit(f)) write_report(A);
}

}  // namespace tavro
