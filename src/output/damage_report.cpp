/*
 * Reduces two assembled force vectors to one scalar kept in EN.DANFOR, which the curve files also
 * read, then reports it; assembly comes first because its last element load sets the NTYPE tested
 * for printing.
 */
#include "output/damage_report.h"

#include <cmath>

#include "core/fixed.h"
#include "output/element_dofs.h"
#include "setup/element_records.h"

namespace tavro {

void DAMAGE(Analysis& A, Family f) {
  Control& C = A.C;
  DofArrays& G = A.G;
  EnergyTotals& EN = A.EN;
  const bool three = f == Family::Solid3D;
  // The actual forces into STFOR, the elastic ones into TOFOR.
  assemble_load_columns(A, f, 2, 3, [] {});
  double a = 0.0, b = 0.0;
  for (int k = 1; k <= C.NTOTV; ++k) {
    a += G.STFOR(k) * G.STFOR(k);
    b += G.TOFOR(k) * G.TOFOR(k);
  }
  // Both sums are squared norms: a = 9, b = 16 gives 1 - 3/4 = 0.25; the zero test avoids dividing
  // by zero.
  EN.DANFOR = b == 0.0 ? 0.0 : 1.0 - std::sqrt(a) / std::sqrt(b);

  const bool printed = C.NTYPE < report_type_limit(f);
  if (printed) {
    A.U.write(2, "********  DANO GLOBAL -medida energetica--: " + fx::E(15, 6, EN.DAMGLO));
    A.U.write(2, "********  DANO GLOBAL -medida en fuerza-- : " + fx::E(15, 6, EN.DANFOR));
  }
  if (!three) return;
  // A negative measure, when a exceeds b, adds no line here but is still printed above.
  if (C.IEXPO == 1 && EN.DANFOR > 0.0 && C.IFREQ == 1) {
    A.U.open(kUnitDamageHistory, A.U.in_workdir("Danyo.txt"), Position::Append);
    A.U.write(kUnitDamageHistory, (ListOut() << EN.DANFOR).str());
  }
  if (printed)
    A.U.write(2, "********  DISIPACI\xD3N GLOBAL -medida energetica--:" + fx::E(15, 6, C.DISGL));
}

}  // namespace tavro
