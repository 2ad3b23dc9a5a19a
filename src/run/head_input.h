// Head of the data file: the type word, the option card, the restart word,
// the title, the size card and, for the GMRES solver, its parameter card.
// They are echoed to the listing, stored in the run data and checked.
#pragma once

#include "core/cards.h"

#include "base/analysis.h"

namespace tavro {

// Reads and echoes the head from unit 1 (left on the line after it), fills
// WORDS and ICONT (all but MNODE) and checks the sizes. Returns only when the
// head is accepted: an unknown type word stops through RUNEND after its
// listing line, a failed check through CHECK4, a malformed card or the end of
// the file with the input diagnostic of the card.
void INPU1(Analysis& A, RunData& D);

// The size checks of the head; the first that fails stops the run (CHECK4),
// the size card and its line `sizes` named.
void CHKCON(Analysis& A, const RunData& D, const CardLine& sizes);

}  // namespace tavro
