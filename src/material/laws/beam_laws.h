// The beam family's rows of the law table: each law of a section cell's
// component runs the one body the law has, the general block's, on the
// component's record (the rows name those bodies); the two beam bodies
// below are the laws the family runs otherwise.
//
// The record adapter: for the call the block's copies of the control values
// and materials come from the family's (IMPORTINFON1, the current element
// and point, NTENS = the call's component count, LAW = NUMAT), and the beam
// record (NVARB words, then the 6 x 6 tangent by columns) is moved into the
// block's work record INTVAR (16 words, then the tangent row by row), where
// the laws that reach the record through the block (laws 12 and 13, the
// flow products) find it; after the call it goes back. Words 13 to 16 of
// the block's record start at 0 at every call: no beam row's law keeps
// anything there.
//
// Law 14 is law 1 under another code, law 15 stops the run ("DETENIDO EN
// -ECUAJ-"); law 3 in a coupled problem (ICOUP 2) runs with its strength
// scaled by MATTEMP1_B3D.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

void ECUAC_B3D(Analysis& A, LawCall& L);
[[noreturn]] void ECUAJ_B3D(Analysis& A, LawCall& L);

// The strength factor of material NUMAT at the temperature of the current
// point of the current element: the temperature T interpolated from the
// nodal temperatures with the line shape functions at the natural
// coordinate XI (ETA is not used by a line); the material's temperature
// curve of int(property 66) points (the second temperature table, XTEMPV
// and YDATAV, whose count property 66 is) read at T, straight between its
// points and constant beyond the first and the last; the value divided by
// property KPROP. A material without curve points gives 1. A count beyond
// the table or a zero property KPROP stops the run.
double MATTEMP1_B3D(Analysis& A, double ETA, double XI, int KPROP);

}  // namespace tavro
