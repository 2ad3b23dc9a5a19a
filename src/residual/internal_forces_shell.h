// Internal forces of the layered shells (RESIDU_SH): the generalized strains
// and elastic section forces of every point (SHELLSTRESS), the smoothed
// shear forces (SMOOTHBEND), then per element every layer's stress through
// the general material block, integrated through the thickness into the
// section's membrane forces and moments, whose nodal forces go to ELOAD
// columns 1 and 2; column 3 holds those of the elastic section forces. The
// drilling springs add their forces to all three columns. Each point's
// sums are kept at words 17..24 of its current section record. The energy
// sums the laws add to (EPSVOL, PLWORK, PLVOL of A.FC) are cleared first.
#pragma once

#include <array>

#include "base/analysis.h"
#include "material/elastic/small_matrix.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Moment arms of a layer of thickness t centred at z, for its mean membrane
// stiffness Q, membrane strains e and curvatures k: per in-plane component
// the layer's elastic first moment (t z Q e + (t^3/12 + t z^2) Q k) over its
// elastic mid-surface stress Q (e + z k). Where that stress is exactly zero
// the arm is zero and `elastic_moment` holds the elastic first moment
// itself (zero elsewhere), so a layer centred on the mid-surface in pure
// bending still carries its moment (DAMAGEDSTRESSES).
struct MomentArms {
  std::array<double, 3> INTAREA{}, elastic_moment{};
};
MomentArms DAMAGEDSTRESSES(const Matrix3& Q, CVec STRMEM, CVec CURV, double t, double z);

// TEMPL the temperature of the load interval (the material records are
// formed at it).
void RESIDU_SH(Analysis& A, double TEMPL);

}  // namespace tavro
