#include "base/control.h"

namespace tavro {

Control::Control() {
  NOUTP.allocate(4);
  IPOST3D.allocate(4);
  NPM.allocate(500, 2);
  WORDS.allocate(3);
  CRA.allocate(20);
}

}  // namespace tavro
