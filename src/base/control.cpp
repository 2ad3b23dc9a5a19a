/*
 * Allocates the fixed-length control and run-data arrays as their owners are constructed.
 */
#include "base/control.h"

namespace tavro {

// IIFLAG is not allocated here; its length depends on NVARI.
Control::Control() {
  NOUTP.allocate(4);
  IPOST3D.allocate(4);
  NPM.allocate(500, 2);
  WORDS.allocate(3);
  CRA.allocate(20);
}

RunData::RunData() {
  run_record.allocate(14);
  WORDS.allocate(3);
  ICONT.allocate(28);
  FILES.allocate(21);
}

}  // namespace tavro
