/*
 * Covers the law codes that need no return: the trial stress passes through, is replaced by zero,
 * or the call is forwarded or stopped. The families differ for code 15, where the general block
 * yields a void and the 2D family ends the run.
 */
#include "material/laws/elastic_laws.h"

#include <string>

#include "base/stops.h"
#include "material/laws/elastic_tangent.h"

namespace tavro {

void ECUA0(Analysis&, LawCall& L) {
  L.flag() = 1.0;
  for (int i = 1; i <= L.n; ++i) L.SGTOT(i) = L.SIGMA(i);
}

void ECUAI(Analysis&, LawCall&) {}

void ECUAJ(Analysis&, LawCall& L) {
  for (int i = 1; i <= L.n; ++i) L.SGTOT(i) = 0.0;
  for (long k = 1; k <= static_cast<long>(L.n) * L.n; ++k) L.DMATP(k) = 0.0;
  L.flag() = 0.0;
}

void ECUA0_V2D(Analysis& A, LawCall& L) {
  // Set before ELRIGI_V2D, which resets the flag to 0 under finite strain; the reverse order would
  // lose that.
  L.flag() = 1.0;
  if (A.C.NTYPE >= 3 && A.C.NTYPE <= 6)
    ELRIGI_V2D(A, L.DMATX, L.DMATP, L.AEMX, L.AEMXI, L.ASMT, L.ASMTI, L.flag(), L.F);
  for (int i = 1; i <= A.C.NSTRE; ++i) L.SGTOT(i) = L.SIGMA(i);
}

void ECUAI_V2D(Analysis& A, LawCall& L) {
  // Law 14 is law 1 under another code, messages included.
  const LawEntry* law1 = laws_2d().find(1);
  // A missing table row or an empty function pointer stops the run with a message instead of being
  // called.
  if (law1 == nullptr || law1->run == nullptr) {
    A.C.ERRMSG = " >>>> LEY CONSTITUTIVA NO DISPONIBLE: ECUAA_V2D";
    runend_at_point(A, Family::Solid2D, 1.0, A.C.NUMAT);
  }
  law1->run(A, L);
}

void ECUAJ_V2D(Analysis& A, LawCall& L) {
  for (int i = 1; i <= L.DEEPP.size(); ++i) L.DEEPP(i) = 0.0;
  A.C.ERRMSG = "  >>>>  >>>>  DETENIDO EN -ECUAJ- ";
  runend_at_point(A, Family::Solid2D, A.C.IELEM, A.C.KGAUS);
}

}  // namespace tavro
