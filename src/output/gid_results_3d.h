// GiD results of the 3D solid family, appended to the results file (unit 4)
// after every converged increment: displacements on the nodes; stresses,
// total strains, plastic strains and chosen internal variables on the
// Gauss points, for the whole point and, with NOUTP(3) = 1, for every
// component material of every composite layer.
//
// Every block is a Result line (name, analysis, step gid_step, type, location
// and, on Gauss points, the set name), a ComponentNames line, " Values", the
// data lines and " End Values". Tensors go out in GiD's order xx, yy, zz,
// xy, yz, xz (record positions 1, 2, 4, 3, 6, 5), with names to match.
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// Driver: returns at once in a dynamic interval (TIREF not 0 or IDINA = 1)
// at a step whose output mark FLEC(INCR, 3) is 0. Sets the Gauss-point set
// from the element loaded last (4 nodes "TETRA-G1", 8 nodes "HEXA-G8", the
// eight points in the order of the corner nodes), then writes the blocks
// that IPOST3D(1..4) and IIFLAG(1..14) ask for. ISTATE: state of the point
// records (1 converged).
void POSPRO_V3D(Analysis& A, int ISTATE);

// Displacement block: one line per node in data-file order while the
// element type loaded last is 6.
void POS_DISP_V3D(Analysis& A);

// The Gauss-point blocks, with the set the driver formed (GAUSNAM, XGA,
// YGA, ZGA in A.OUT) and NGAUT points per element.
void POS_STRESS_V3D(Analysis& A, int ISTATE, int NGAUT);
void POS_STRAIN_V3D(Analysis& A, int ISTATE, int NGAUT);
void POS_PLAST_V3D(Analysis& A, int ISTATE, int NGAUT);
// Internal variable IVAR (1..14) under its 5-character name INT.
void POS_INTV_V3D(Analysis& A, int ISTATE, int NGAUT, const std::string& INT, int IVAR);

// Two-character label of a material, composite, layer or component number:
// "07", "12" (a number above 99 gives "**").
std::string two_digits(int n);

}  // namespace tavro
