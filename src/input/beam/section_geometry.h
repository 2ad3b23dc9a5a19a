// Geometry of the beam cross-sections: areas and centres of the cells, the
// mechanical centre of gravity of each section (GEOCGME), second moments of
// a cell (GEOINER), the Jourawski static moments and cut widths at every
// cell centre (GEOJOUR) and the shear factors with the mechanical area
// (GEODIST).
//
// Cells are bilinear quadrilaterals over their four vertices in card order
// (counter-clockwise gives a positive area), integrated by the 2 x 2 Gauss
// rule whose abscissa is the single-precision 1/sqrt(3) and whose weights are
// 1, so the reports print the digits this rule gives. A cell's centre is the
// mean of its vertices.
#pragma once

#include <array>

#include "base/analysis.h"

namespace tavro {

// Bilinear shape functions at (S, T): vertex 1 at (-1, -1), 2 at (-1, 1),
// 3 at (1, 1), 4 at (1, -1). DERIV[0] by T, DERIV[1] by S.
void GEODERI(double S, double T, std::array<double, 4>& SHAPE,
             std::array<std::array<double, 4>, 2>& DERIV);

// Area and centre of cell c of section s.
void GEOAREA(BeamData& B, int s, int c);
// Every cell's area and centre and every section's centre of gravity, the
// cells weighted by area times the mixed modulus of their material; the
// block of the section report. A section whose weights sum to zero stops.
void GEOCGME(Analysis& A);
// Adds the integrals of (y - CGY)^2 and (z - CGZ)^2 over cell c of section s
// to IZ and IY.
void GEOINER(const BeamData& B, int s, int c, double& IZ, double& IY);

// A piece of a cell: the (y, z) of four points (a triangle uses three).
using Piece = std::array<std::array<double, 2>, 4>;
// Static moments of a quadrilateral piece about the centre of gravity (cgy,
// cgz); KFLAG 1 gives the width of side 3-4, else (0, 0).
void GEOMEST(double cgy, double cgz, const Piece& P, int KFLAG, double& SM1, double& SM2,
             std::array<double, 2>& BASE);
// The same for the triangle of points 1-3; KFLAG 1 gives the width of side 1-2.
void GEOMESTT(double cgy, double cgz, const Piece& P, int KFLAG, double& SM1, double& SM2,
              std::array<double, 2>& BASE);
// Vertex order of a cut cell from the count of positive vertices NCASE, the
// first positive vertex A1 and the adjacency flags F1, F2.
void GEONODO(int& A1, int& A2, int& A3, int& A4, int NCASE, int F1, int F2);
// SJOUW and BASEQ at the centre of every cell, both cuts. A cell whose
// positive vertices of a cut are two opposite ones (a non-convex or folded
// cell) stops the run.
void GEOJOUR(Analysis& A);
// Mechanical area ATOT, second moments and the shear factors GAMAY, GAMAZ of
// every section; the block of the section report, then the block of the
// section stiffnesses its members of type 1 take: E I about the section's
// own y and z axes, G J and G A_s of both directions. The shear stiffness
// of a direction comes from Jourawski's flow integrated exactly over the
// cells (shear_flow.h): GA_s = (EI)^2 / S; the factor is GA_s over the
// cells' sum of G A, never above 1 (5/6 for a rectangle on any cells). A
// zero cut width at a cell's centre (a degenerate cell), a shear modulus of
// zero or less or a factor without a value stops the run.
void GEODIST(Analysis& A);

// Shear moduli of the current composite MATNE (NCOMP components), each
// component's by its volume fraction (property 35): y from property 43, z
// from 68; a modulus of 0 is derived from the component's orthotropic
// constants, as its section stiffness derives it.
struct SectionShearModuli {
  double y = 0.0, z = 0.0;
};
SectionShearModuli cell_shear_moduli(Analysis& A);

}  // namespace tavro
