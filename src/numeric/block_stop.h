// Fatal stop of the constitutive block: the message and two numbers go to
// "ErrMsg.dat" in the working directory (rewritten from its start); the
// run's handler then writes them in the listing's error block and on the
// console too, naming the element, point and material the block has in
// process (those it has: none before the first point).
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// CPARA is taken as a 64-character text (padded or cut).
[[noreturn]] void ENDSERROR(Analysis& A, const std::string& CPARA, double VAL1, double VAL2);

}  // namespace tavro
