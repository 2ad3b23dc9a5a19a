#include "material/elastic/anisotropy_mapping.h"

#include <array>
#include <string>

#include "core/stop.h"
#include "kinematics/push_forward.h"

namespace tavro {

namespace {

constexpr int kMaxOrder = 6;
using Square6 = std::array<double, kMaxOrder * kMaxOrder>;

// ASMTI·DMATX·AEMX of order n into P, summed in the loop order of the
// mapping: for each column g of the left factor, each column k, each row l.
void mapped(int n, CMat DMATX, CMat AEMX, CMat ASMTI, Square6& p_store) {
  if (n > kMaxOrder) fatal("MAPPED MATRIX OF ORDER " + std::to_string(n) + ": AT MOST 6");
  Square6 aux_store{};
  p_store.fill(0.0);
  const Mat AUX1(aux_store, n, n, "AUX1"), AUXI(p_store, n, n, "AUXI");
  for (int g = 1; g <= n; ++g)
    for (int k = 1; k <= n; ++k)
      for (int l = 1; l <= n; ++l) AUX1(l, k) = AUX1(l, k) + ASMTI(l, g) * DMATX(g, k);
  for (int g = 1; g <= n; ++g)
    for (int k = 1; k <= n; ++k)
      for (int l = 1; l <= n; ++l) AUXI(l, k) = AUXI(l, k) + AUX1(l, g) * AEMX(g, k);
}

// Copies the leading m x m block of the order-n product row by row.
void copy_rows(Square6& p_store, int n, int m, Vec DMATP) {
  const CMat P(p_store, n, n, "AUXI");
  long next = 0;
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) DMATP(++next) = P(i, j);
}

}  // namespace

void ANISOT(int N, CMat DMATX, CMat AEMX, CMat /*AEMXI*/, CMat /*ASMT*/, CMat ASMTI, Vec DMATP) {
  if (N < 1) return;
  Square6 P;
  mapped(N, DMATX, AEMX, ASMTI, P);
  copy_rows(P, N, N, DMATP);
}

void ANISOT_V2D(int NSTRE, CMat DMATX, CMat AEMX, CMat /*AEMXI*/, CMat /*ASMT*/, CMat ASMTI,
                Vec DMATP) {
  if (NSTRE > 4) fatal("SUBSCRIPT OUT OF RANGE: NSTRE " + std::to_string(NSTRE) + " ABOVE 4");
  Square6 P;
  mapped(4, DMATX, AEMX, ASMTI, P);
  copy_rows(P, 4, NSTRE, DMATP);
}

namespace {
// Whether the finite-strain tangent is pulled back: not for KSTRM 1, nor
// for KTMOD 1 with KSTRM 3 (the metric enters the invariants instead).
bool pull_back_due(int KSTRM, int KTMOD) { return !(KSTRM == 1 || (KTMOD == 1 && KSTRM == 3)); }
}  // namespace

void ELRIGI(Analysis& A, const GeneralBlock& B, Mat DMATX, CMat FGRAD, CMat AEMX, CMat AEMXI,
            CMat ASMT, CMat ASMTI, Vec DMATP, double& flag) {
  if (B.LARGE != 0) {
    flag = 0.0;
    if (pull_back_due(B.KSTRM, B.KTMOD)) PFB_C(A, DMATX, FGRAD, 2, B.NTENS);
  }
  ANISOT(B.NTENS, DMATX, AEMX, AEMXI, ASMT, ASMTI, DMATP);
}

void ELRIGI_V2D(Analysis& A, Mat DMATX, Vec DMATP, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
                double& flag, CMat FGRAD) {
  const Control& C = A.C;
  if (C.LARGE != 0) {
    flag = 0.0;
    if (pull_back_due(C.KSTRM, C.KTMOD)) PFB_C(A, Family::Solid2D, DMATX, FGRAD, 2);
  }
  ANISOT_V2D(C.NSTRE, DMATX, AEMX, AEMXI, ASMT, ASMTI, DMATP);
}

}  // namespace tavro
