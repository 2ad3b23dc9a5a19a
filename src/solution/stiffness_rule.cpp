/*
 * Decides in each iteration whether the stiffness is formed anew or reused, and clears FIXED after
 * the first one. The decision depends on three integers alone; ALGOR stores it or stops the run.
 */
#include "solution/stiffness_rule.h"

#include <string>

#include "base/stops.h"
#include "core/fixed.h"
#include "solution/solution_traits.h"

namespace tavro {

int stiffness_rule(int KRESL, int INCR, int ITER) {
  const bool first = INCR == 1 && ITER == 1;
  switch (KRESL) {
    case 1: return first ? 1 : 2;
    case 2: return 1;
    case 3: return ITER == 1 ? 1 : 2;
    // In increment 3 this gives 2, 1, 2 for iterations 1, 2, 3; in increment 1 it gives 1, 1, 2.
    case 4: return first || ITER == 2 ? 1 : 2;
    default: return 0;
  }
}

void ALGOR(Analysis& A, Family f) {
  Control& C = A.C;
  const int kstif = stiffness_rule(C.KRESL, C.INCR, C.ITER);
  if (kstif == 0) {
    // The 0 only marks an undefined rule and is not stored in KSTIF.
    C.KSTIF = 2;
    const std::string where = std::string("STOP IN SUBROUTINE :------ ") + solution_traits(f).rule_routine;
    A.U.write(2, (ListOut() << "VARIABLE KRESL IS NOT WELL DEFINED.").str());
    A.U.write(2, (ListOut() << where).str());
    const std::string note = "KRESL " + std::to_string(C.KRESL) + " FUERA DE 1..4";
    A.U.write(2, " --> " + note);
    A.C.ERRMSG = pad("VARIABLE KRESL IS NOT WELL DEFINED.", 64);
    RUNEND_FAMILY(A, f, C.KRESL, 0.0, note + " -- " + where);
  }
  C.KSTIF = kstif;
  if (C.ITER != 1)
    for (int d = 1; d <= C.NTOTV; ++d) A.G.FIXED(d) = 0.0;
}

}  // namespace tavro
