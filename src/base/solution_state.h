// State the solution control keeps between iterations beyond the control
// area: whether the next iteration must form the stiffness anew whatever
// its update rule says (set after a restart, whose stored factorisation did
// not survive the run that wrote the restart record).
#pragma once

namespace tavro {

struct SolutionState {
  bool reform_stiffness = false;
};

}  // namespace tavro
