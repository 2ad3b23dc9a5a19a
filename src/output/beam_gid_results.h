// GiD results of the 3D beam family, appended after converged increments
// when IFEMV > 0: to the results file (unit 4) by level, IFEMV >= 2 the
// node displacements ("DISPLACEMETS") and the displacements at 11 points
// along every element ("DISPLA", set "GAUSS11CN"), >= 3 the generalized
// stresses, >= 4 strains, >= 5 plastic strains, each as a "FUERZAS" (N,
// V-Y, V-Z) and a "FLECTOR" (T, M-YY, M-ZZ) block on the Gauss set of the
// elements' points (the two-point blocks of a mesh that mixes one- and
// two-point elements are named "FUERZAS-2G", "FLECTOR-2G"); and, with
// section output points, their cell tensors and internal variables averaged
// at the section vertices into each point's own results file. The step
// value is the increment's step (gid_step).
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// Nothing is written at a step whose output mark FLEC(INCR, 3) is 0 in a
// dynamic interval or with a cycle time TCYCL. Point and cell records are
// read in the converged state. A section vertex no cell holds is written
// as 0.
void POSPRO_B3D(Analysis& A, int ISTATE);

// The value lines of one generalized block (KEY "AXIL", "FLEC", "STRA",
// "ROTA", "STRP", "ROTP") for the elements of IGS Gauss points of types 1,
// 2 and 30: the element number (I5) before the first point's three values,
// six blanks before the second's (E14.6).
void POST2GA(Analysis& A, int IGS, const std::string& KEY);

}  // namespace tavro
