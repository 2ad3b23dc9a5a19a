// Elastic data of the general material block (3D solids): one record per
// simple material and per composite material in BAS4_V3D, the Euler angles
// of every simple material (MAEULER) and the density of every composite
// (DENSV), formed at the temperature of the load interval.
#pragma once

#include <string>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Matrices of one layer of a composite before the layer rotation: stiffness
// D, viscous matrix V and density, in the composite's axes.
// D and V are 6 x 6.
using LayerMatrices = void (*)(Analysis& A, int IMATC, int ILAY, Mat D, Mat V, double& DENS);

// The routine that forms a layer of the given type word (compared
// blank-padded), or nullptr when the type has none.
LayerMatrices layer_matrices(const std::string& type_word);

// "P" layer: its components share the strain. D, V and DENS are the
// fraction-weighted sums of the components' stiffness (turned by each
// material's Euler angles), of the stiffness times the time constant of the
// law-7 components, and of the densities.
void MODCO(Analysis& A, int IMATC, int ILAY, Mat D, Mat V, double& DENS);

// "SP" layer: matrix (component 1) and fibre (component 2) mixed by the
// serial-parallel rule for the layer's six direction flags (xx, yy, xy, zz,
// xz, yz; 1 parallel); V the same mixing with each fraction times the time
// constant of a law-7 component (zero when neither follows law 7).
void CLAY_SP(Analysis& A, int IMATC, int ILAY, Mat D, Mat V, double& DENS);

// "NT" layer: component 1 in parallel with the fibre (2) - matrix (3) pair,
// which mixes n parts Voigt and 1 - n parts Reuss (n = NPARORI); no viscous part.
void CLAY_NT(Analysis& A, int IMATC, int ILAY, Mat D, Mat V, double& DENS);

// Shear-lag parameter of an "NT" layer from the fibre's radius (P32) and
// length (P33), its Young's modulus and the matrix's shear modulus (P43, or
// from E and nu when zero). A layer without a real value (zero fractions,
// radius, length or fibre modulus, cosh(beta H) < 3) stops the run with its
// composite and layer numbers.
double NPARORI(Analysis& A, int IMATC, int ILAY);

// Rebuilds every column of BAS4_V3D, MAEULER and DENSV at temperature TEMPI.
// A layer whose type word has no layer routine stops the run (composite and
// layer numbers).
void CALCIN(Analysis& A, double TEMPI);

// Export of one composite's elastic record for frequency analysis (EXCO):
// composite M, its NTENS² stiffness values row by row and its density.
using CompositeExport = void (*)(Analysis& A, int M, CVec VDMANX, double DENS);

// The initial elastic state of the 3D family, formed directly at the first
// increment of a load interval (and at every increment of a coupled
// problem): the records of every material at the interval temperature
// TEMPI, then, in the first load interval of a frequency run (IFREQ 1), one
// export record per composite. Integration points whose strain is exactly
// zero do not come here: their records are already formed.
void ELASTICINICIO(Analysis& A, CompositeExport EXCO);

}  // namespace tavro
