#include "material/laws/plastic_damage.h"

#include <array>

#include "material/laws/damage_on_curves.h"
#include "material/laws/implicit_return.h"
#include "material/laws/isotropic_damage.h"

namespace tavro {

namespace {

void plastic_damage(Analysis& A, LawCall& L, bool block, bool law13) {
  const int n = L.n;
  const LawFn damage = law13 ? (block ? DEGRAB : DEGRAB_V2D) : (block ? DEGRAA : DEGRAA_V2D);
  const LawFn plastic = block ? ECUAD : ECUAD_V2D;
  std::array<double, 6> sigma1{}, sigma2{}, sgtot1{}, sgtot2{}, strat1{};
  std::array<double, 36> scratch_tangent{}, dmatx1{};
  const Vec SIGMA1(sigma1.data(), n, "SIGMA1"), SGTOT1(sgtot1.data(), n, "SGTOT1");
  const Vec SGTOT2(sgtot2.data(), n, "SGTOT2"), STRAT1(strat1.data(), n, "STRAT1");
  const Vec scratch(scratch_tangent.data(), L.DMATP.size(), "DMATP");
  const double flag = L.flag();

  // The damage law. Law 4 sees the elastic strain with the plastic strain
  // at the start of the call; in the block it works on copies of the trial
  // stress.
  LawCall D = L;
  for (int i = 1; i <= n; ++i) {
    SIGMA1(i) = SGTOT1(i) = L.SIGMA(i);
    STRAT1(i) = L.STRAT(i) - L.STRAP(i);
  }
  if (!law13) D.STRAT = STRAT1;
  if (block) {
    if (!law13) D.SIGMA = SIGMA1;
    D.SGTOT = SGTOT1;
    D.DMATP = scratch;
  }
  damage(A, D);
  if (block) L.flag() = flag;
  const double d = L.ivars(6);

  // Law 8: law 12 on the undamaged trial stress, law 13 on the damaged one
  // with the damaged elastic matrix.
  LawCall P = L;
  if (law13) {
    const Mat DMATX1(dmatx1.data(), n, n, "DMATX1");
    for (int i = 1; i <= n; ++i) {
      L.SIGMA(i) = (1.0 - d) * L.SIGMA(i);
      for (int j = 1; j <= n; ++j) DMATX1(i, j) = (1.0 - d) * L.DMATX(i, j);
    }
    P.DMATX = DMATX1;
  } else {
    // The block's law 4 damaged its copies; the 2D law 4 damaged SIGMA in
    // place, and SGTOT1 kept the trial stress.
    const Vec SIGMA2(sigma2.data(), n, "SIGMA2");
    for (int i = 1; i <= n; ++i) SIGMA2(i) = L.SIGMA(i);
    P.SIGMA = block ? SIGMA2 : SGTOT1;
  }
  for (int i = 1; i <= n; ++i) SGTOT2(i) = P.SIGMA(i);
  P.SGTOT = SGTOT2;
  if (block) P.DMATP = scratch;
  plastic(A, P);
  if (block) L.flag() = flag;

  for (int i = 1; i <= n; ++i) L.SGTOT(i) = law13 ? SGTOT2(i) : (1.0 - d) * SGTOT2(i);
}

}  // namespace

void ECUAG(Analysis& A, LawCall& L) { plastic_damage(A, L, true, false); }
void ECUAH(Analysis& A, LawCall& L) { plastic_damage(A, L, true, true); }
void ECUAG_V2D(Analysis& A, LawCall& L) { plastic_damage(A, L, false, false); }
void ECUAH_V2D(Analysis& A, LawCall& L) { plastic_damage(A, L, false, true); }

}  // namespace tavro
