/*
 * Runs the mass, damping and effective stiffness steps of one element in a dynamic interval,
 * stopping if any step is not supplied.
 */
#include "stiffness/element_services.h"

#include "core/stop.h"

namespace tavro {

const DynamicSteps& dynamic_steps(const ElementServices& S) {
  const DynamicSteps* d = S.dynamics;
  if (d == nullptr || !d->MASMAT || !d->DAMPM || !d->EQSTIF)
    fatal("DYNAMIC LOAD INTERVAL WITHOUT THE ELEMENT STEPS OF THE DYNAMICS");
  return *d;
}

void element_dynamics(Analysis& A, int IELEM, int KMODE, const ElementServices& S) {
  if (A.C.IDINA != 1) return;
  const DynamicSteps& dyn = dynamic_steps(S);
  // Damping reads both the mass and the tangent ESTIF, so it follows MASMAT and precedes EQSTIF,
  // which alters ESTIF.
  dyn.MASMAT(A, IELEM);
  dyn.DAMPM(A);
  if (KMODE == 1) dyn.EQSTIF(A);
}

}  // namespace tavro
