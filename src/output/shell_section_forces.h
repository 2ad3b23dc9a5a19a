// The section forces of a shell integration point as its results hold them:
// words 1..8 of the point's section record (slot 0), the membrane forces
// Nxx Nyy Nxy, the moments Mxx Myy Mxy and the transverse shears Qx Qy,
// integrated through the layers by the internal-force pass (the forces the
// equilibrium uses). The shell listing and the GiD results both read them
// from here.
#pragma once

#include <array>

#include "base/analysis.h"

namespace tavro {

// First words of the three groups in the section record, and their count.
constexpr int kShellMembraneAt = 1, kShellMomentsAt = 4, kShellShearsAt = 7;
constexpr int kShellSectionForces = 8;

// The section forces of point (IG, JG) of element IELEM in state ISTATE
// (1 converged, 2 current).
std::array<double, kShellSectionForces> shell_section_forces(const Analysis& A, int IELEM, int IG, int JG,
                                                             int ISTATE);

}  // namespace tavro
