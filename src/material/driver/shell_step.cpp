/*
 * Takes a shell point from strains to stresses, runs the law its material code selects, and packs
 * the results, with the records in A.DB as shared state.
 */
#include "material/driver/shell_step.h"

#include <array>

#include "material/laws/stress_product.h"
#include "numeric/block_helpers.h"

namespace tavro {

// D is a view of the local d, so it must not outlive this call.
void DECOMP_SH(Analysis& A, CVec STRAN, Vec STRES) {
  std::array<double, 9> v{}, d{};
  for (int k = 1; k <= 9; ++k) v[static_cast<std::size_t>(k - 1)] = A.DB.VB4(k);
  const Mat D(d, 3, 3, "DMANXG");
  COMPON(Vec(v), D, 9, 1, 1, 3);
  for (int i = 1; i <= 6; ++i) STRES(i) = 0.0;
  CALTEN_SH(A, D, STRAN, STRES);
}

// The code is read again after ECUA0_SH, so a change from 0 to 4 there runs both laws; an empty
// law is skipped.
void MODULP_SH(Analysis& A, const ShellLaw& ECUA0_SH, const ShellLaw& DEGRAA_SH) {
  const int law = A.M.NTINT(A.C.NUMAT);
  if (law == 0 && ECUA0_SH) ECUA0_SH(A);
  if (A.M.NTINT(A.C.NUMAT) == 4 && DEGRAA_SH) DEGRAA_SH(A);
}

// LESTRAT is an end position, not a count: with LESTRSG = 3 and LESTRAT = 5, words 4 and 5 take
// VA(1) and VA(2).
void RECOMP_SH(Analysis& A, CVec VA, CVec VB, double, double) {
  Array1<double>& VB1 = A.DB.VB1_SH;
  VB1.fill(0.0);
  const int s1 = A.L.LESTRSG, s2 = A.L.LESTRAT;
  for (int k = 1; k <= s1; ++k) VB1(k) = VB(k);
  for (int k = s1 + 1; k <= s2; ++k) VB1(k) = VA(k - s1);
}

}  // namespace tavro
