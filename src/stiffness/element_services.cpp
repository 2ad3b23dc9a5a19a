#include "stiffness/element_services.h"

#include "core/stop.h"

namespace tavro {

const DynamicSteps& dynamic_steps(const ElementServices& S) {
  const DynamicSteps* d = S.dynamics;
  if (d == nullptr || !d->MASMAT || !d->DAMPM || !d->EQSTIF)
    fatal("DYNAMIC LOAD INTERVAL WITHOUT THE ELEMENT STEPS OF THE DYNAMICS");
  return *d;
}

}  // namespace tavro
