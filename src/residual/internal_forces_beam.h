// Internal forces of the 3D beam family and the transforms between a beam
// point's generalized quantities and those of one point of its section.
//
// Generalized vectors of a beam point, six components: 1 axial (normal
// force), 2 and 3 curvature (moment) about local axes 2 and 3, 4 twist
// (torque), 5 and 6 shear in directions 2 and 3. Section-point vectors are
// in the Voigt order 11, 22, 12, 33, 13, 23, direction 1 along the axis,
// engineering shear strains.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// The internal-force pass of the family (once per iteration): every element's
// ELOAD (all three columns alike) rebuilt from zero as the integral along
// its axis of B^T times the section forces of its points. Each point starts
// from its converged record (state 1): strains from the current nodal
// values (small rotations: B u with the reference triad; large: the
// updated triad and curvature of the point, its triad stored as current),
// section forces D times the total strains through the section law with the
// elastic section stiffness D of the element's section; the record goes to
// state 2 (indicators 19, 20 cleared, plastic and further vectors carried
// over). In a dynamic interval the strain rates follow under small
// rotations. The energy sums of the pass (A.FC) are cleared; the beam
// section adds nothing to them. A type other than 1, 2, 30 stops the run
// at its first point ("ERROR      : NTYPE BAD DEFINED").
void RESIDU_B3D(Analysis& A);

// --- Section transforms, for a cell-by-cell section law (the analysis uses
// the elastic section stiffness instead and calls neither).

// The generalized strains STRAT, their changes STRAN, rates VSTRAT and the
// changes of the rates VSTRAN of point IGAUS of the current element (IELEM,
// NTYPE) to the strains STRAL, STRAD, VSTRAL, VSTRAD at the section point
// (Y, Z) of cell ICELL of section LSECC, with contraction ratios ANU1,
// ANU2. Type 1 (beam) first scales the shear factors SY, SZ by the
// section's GAMAY, GAMAZ: with a = e3 Y + e1 + e2 Z the point strain is
// (a, -ANU1 a, (e5 - e4 Z) SY, -ANU2 a, (e4 Y + e6) SZ, 0). Type 2 (bar with
// contraction) keeps the axial part with its contractions, type 30 (bar)
// the axial strain alone; any other type leaves the outputs as they were.
// The record of the section point (state 1) gives STRSA and STRAA; STRSA,
// STRAL, STRAA, STREA, STRAD and VSTRAL are stored as its state 2.
struct SectionPointStrains {
  Vec STRAL, STRAD, VSTRAL, VSTRAD;
};
struct BeamPointStrains {
  CVec STRAT, STRAN, VSTRAT, VSTRAN;
};
void TRANDI_B3D(Analysis& A, int IGAUS, Vec STRSA, CVec STREA, Vec STRAA, double ANU1, double ANU2,
                const SectionPointStrains& out, const BeamPointStrains& in, double Y, double Z,
                double& SY, double& SZ, int LSECC, int ICELL);

// The six generalized stresses F of section LSECC (element type NTYPE) from
// the cell stresses V(1..3, cell): normal, shear in direction 2, shear in
// direction 3. Cell arms are measured from the section centroid; type 2
// keeps the normal force only, type 30 the plain sum of the normal stresses
// (no area); any other type gives zeros.
void TRANESF(Analysis& A, CMat V, Vec F, int LSECC);

}  // namespace tavro
