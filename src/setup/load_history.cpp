/*
 * Sizes the load-history tables to kHistoryRows rows and IPRTYP to one entry per element, so NELEM
 * must be set before the call.
 */
#include "setup/load_history.h"

#include "setup/sizes.h"

namespace tavro {

using setup::provide;

void ALLOCAUNO(Analysis& A) {
  LoadHistory& H = A.H;
  provide(H.FLEC, kHistoryRows, 3);
  provide(H.FACTD, kHistoryRows);
  provide(H.FACTDM, kHistoryRows);
  provide(H.FACTDT, kHistoryRows);
  provide(H.TC, kHistoryRows);
  provide(H.FAU, kHistoryRows);
  provide(H.ACC, kHistoryRows, 2);
  provide(H.ACL, kHistoryRows, 2);
  provide(H.IPRTYP, A.C.NELEM);
}

}  // namespace tavro
