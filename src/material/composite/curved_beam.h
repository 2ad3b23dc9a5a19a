// A half-wave of a curved fibre as a circular arc on an elastic foundation
// (the matrix), loaded along the fibre: the closed-form displacements and
// forces of the arc, the primitives they integrate, the 3 x 3 solve of the
// integration constants, and the curved-fibre update of a layer's fibre.
//
// The angle X runs from 0 at the crown of the arc to PHIA at its end. Every
// hyperbolic factor is evaluated at min(BETA2 X, 710) so that it stays finite;
// the trigonometric factors use X itself.
#pragma once

#include <string_view>
#include <initializer_list>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Radial displacement w(X) = C1 + C2 cosh cos + C3 sinh sin.
double WDIS(const CurvedArc& arc, double X);
// Displacement along the chord (fibre direction); HDIS(0) = 0.
double HDIS(const CurvedArc& arc, double X);
// Displacement across the chord; at the crown it equals WDIS.
double VDIS(const CurvedArc& arc, double X);
// Bending moment -(E I / R^2)(w'' + w), axial and shear forces of the arc.
double MOME(const CurvedArc& arc, double X);
double AXI(const CurvedArc& arc, double X);
double SHE(const CurvedArc& arc, double X);
// A primitive of the integrand CODE names: four digits h t p q (h 1 sinh,
// 2 cosh of BETA2 xi; t 1 sin, 2 cos of BETA1 xi; p, q extra factors sin xi
// (1), cos xi (2) or none (0)) among the twenty of the table, or the two
// digits 11, 12, 22 (sin^2, sin cos, cos^2). Any other code gives 0.
double INTEG(const CurvedArc& arc, int CODE, double X);

// Gaussian elimination without pivoting of the N x N system A x = B: A
// keeps the factors (reciprocal pivots on the diagonal), B the solution. A
// zero pivot writes its console record and stops the run.
void SOLSYS(Analysis& A, Mat AM, Vec B, int N);

// Whether the hyperbolic argument at the arc's end, BETA2 PHIA, is at most 710.
bool arc_within_cap(const CurvedArc& arc);

// Integration constants of the arc under the axial load P (ends free of
// moment, no displacement across the chord at the arc's end, axial force P
// there). An arc with BETA2 PHIA above 710 stops the run.
void INTCON(Analysis& A, double P);

// The arc of amplitude a and wavelength WL solved for the strain along the
// fibre STRAIN(1): equivalent axial modulus Eeq, matrix stresses CRVSTR(2..3),
// DISEND and the axial strain F of the wave. A zero strain is solved for a
// unit reference strain (the problem is linear in the load): Eeq is the same,
// and the caller scales the rest by its own share of the strain.
void CUBEF(Analysis& A, double r, double a, double WL, double k, double POISM, double E,
           double VM, double& Eeq, Vec CRVSTR, CVec STRAIN, Vec DISEND, double& F);

// The curved-fibre update of the current layer: FSTRAN (element axes) is
// turned into the fibre axes of R in place; the share of it the wave takes
// moves the amplitude a and the wavelength WL; X is the fibre's stiffness
// reduction and CRVSTR the matrix stresses for that share.
void PREV_CUBEF(Analysis& A, double DM, Vec FSTRAN, CMat R, double& X, double DF, Vec CRVSTR,
                double& a, double& WL);

// An event of the fibre micro-buckling model on unit 72: the text in a field
// of `width` after two blanks, then the increment, iteration and element.
void buckling_event(Analysis& A, std::string_view text, int width);

// A stop of the buckling model: the lines at the end of the listing, the
// element, its nodes and the layer named under them, then the stop routine
// of the family now running with the first line that is not empty.
[[noreturn]] void buckling_stop(Analysis& A, std::initializer_list<std::string_view> lines);

}  // namespace tavro
