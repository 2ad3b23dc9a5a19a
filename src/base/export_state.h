// What the secant-stiffness export keeps from call to call: the step
// counter of "Csec.txt" and the last load interval and increment that
// advanced it, and whether an "NT" layer has been noted in the listing.
#pragma once

namespace tavro {

struct ExportState {
  int flag = 0;  // 0 before the first "Csec.txt" record of the run, 2 after
  int NREC = 0;
  int last_interval = 0, last_increment = 0;
  bool nt_noted = false;
};

}  // namespace tavro
