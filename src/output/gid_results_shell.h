// GiD results of the layered shells, appended to the results file (unit 4)
// after every converged increment when NOUTP(2) > 1, as the increment card's
// switches ask: IPOST3D(1) node displacements and rotations (copied to unit
// 34, "fort.34") and reactions, IPOST3D(2) stresses, IPOST3D(3) strains,
// IPOST3D(4) plastic strains, IIFLAG(K) internal variable K.
//
// The integration-point blocks read the point records and write one row per
// point of every active element, the element number leading the row of its
// first point; the points follow the Gauss-point set chosen for the step
// (A.OUT.TYPGAUS, XGAUS, YGAUS). Layer blocks go by component number M and layer L, the
// slot of an element being that of component M of its composite's layer L;
// an element whose composite has no such component or layer is left out of
// the block (GiD shows no value there). Membrane forces, moments and
// their strains go out as plane tensors ("PlainDeformationMatrix", zz 0),
// the transverse shears as vectors with their modulus, and the layer
// stresses and strains as tensors in space ("Matrix", one block per
// component and layer), so that GiD derives principal values and moduli
// from the true values.
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// Driver. ISTATE: state of the point records (1 converged, 2 current). The
// step value of every block is the increment's step (gid_step).
void POSPRO_SH(Analysis& A, int ISTATE);

// The set of the step: the first of the triangle and quadrilateral sets the
// mesh holds; G3T3 (the shell's points at Gauss indices (1..3, 1)) when the mesh has
// marked none and no set was chosen before.
void POST_PARAM_SH(Analysis& A);

// "Displ//Displacements" and "Displ//Rotations", each line also to unit 34.
void POST_DISP_SH(Analysis& A, double T);
// "Reactions//Forces" and "Reactions//Momentus": one row per node, the
// reactions of a restrained node found wherever it stands in the fixity
// list, zeros elsewhere.
void POST_REACT_SH(Analysis& A, double T);

// Generalized stresses (N, M, Q) and, with NOUTP(3) = 1, the layer stresses.
void POST_STRS_SH(Analysis& A, double T, int ISTATE);
// Generalized strains (membrane, curvatures, shear) and the layer strains
// (component 1 only when NOUTP(3) = 0).
void POST_STRA_SH(Analysis& A, double T, int ISTATE);
// Layer plastic strains of every component and layer.
void POST_PLAS_SH(Analysis& A, double T, int ISTATE);
// Internal variable K under its five-character name, one block per material
// number (only 1 when NOUTP(3) = 0) and layer; an element whose layer holds
// no component of that material is left out of the block.
void POST_INTV_SH(Analysis& A, double T, int ISTATE, int K, const std::string& NAME);

// Names of the internal variables of the shell point records (K = 1..17).
const std::string& variable_name_sh(int K);

}  // namespace tavro
