/*
 * Forms elastic stress as a matrix-vector product; the shell form first refills a matrix held in
 * the analysis, then copies it to the work record.
 */
#include "material/laws/stress_product.h"

#include "numeric/block_helpers.h"

namespace tavro {

void CALTEN_V2D(Analysis& A, CMat DMATX, Vec STRES, CVec STRAT) {
  PROVEC1(STRAT, DMATX, STRES, 1, A.C.NSTRE);
  if (A.C.NTYPE == 3) STRES(4) = 0.0;
}

void CALTEN_SH(Analysis& A, CMat DMANXG, CVec STRAN, Vec STRES) {
  constexpr int kShellIvars = 17;
  Array2<double>& D = A.FC.DSHELL;
  auto p = [&](int k) { return A.M.PROPS(A.C.NUMAT, k); };
  D(1, 1) = DMANXG(1, 1);
  D(2, 1) = DMANXG(2, 1);
  D(1, 2) = DMANXG(1, 2);
  D(2, 2) = DMANXG(2, 2);
  D(4, 4) = DMANXG(3, 3);
  D(3, 3) = p(40);
  D(5, 5) = p(37) / (2.0 * (1.0 + p(41))) + p(37) / (2.0 * (1.0 + p(42)));
  D(6, 6) = p(40) / (2.0 * (1.0 + p(38))) + p(40) / (2.0 * (1.0 + p(39)));
  PROVEC1(STRAN, D, STRES, 1, 6);
  // Row by row after the 17 leading slots: D(2,3) lands in slot 17 + 6 + 3 = 26.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) A.DB.VB2_SH(kShellIvars + 6 * (i - 1) + j) = D(i, j);
}

}  // namespace tavro
