// Strain-displacement matrices of a 3D beam element at one integration
// point, under small and under large rotations.
//
// BMATX (NTENS = 6 rows, MDOFN * MNODE columns, cleared whole first): rows
// are the generalized strains of beam_strains.h (1 axial, 2 and 3
// curvatures about the section axes, 4 torsion, 5 and 6 shears); column
// 6(n-1)+k belongs to freedom k of node n (1..3 displacements, 4..6
// rotations, global axes); columns of nodes beyond NNODE stay zero.
//
// Read: NTYPE, IELEM, NNODE, MNODE, MDOFN, NTENS, MATNO2; SHAPEN and
// CARTD(1, .) (derivatives by arc length) of the point; LNODS; the node
// record of each |LNODS(n)| (BASE6O_B3D, so NGLIB and IPOSN are left at the
// last node's). Every column is formed: the freedoms that a load interval
// releases are the element's own and are condensed out of it
// (stiffness/beam_hinges.h).
//
// Element type 1 is the shear-deformable beam; types 2 and 30 are axial
// members (row 1 of the displacement columns only). Any other type writes
// the "BAD NTYPE --> : " block to the listing and stops.
#pragma once

#include "base/analysis.h"
#include "core/array.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Small rotations, with the reference triad LOCGLOB(IELEM, IGAUS, ., ., 1).
// Rows: t1.u', t2.th', -t3.th', t1.th',
// t2.u' - t3.th, t3.u' + t2.th (u, th the interpolated displacement and
// rotation).
void BMAT1DS_B3D(Analysis& A, Mat BMATX, int IGAUS);

// Large rotations, with the current triad LOCGLOB(IELEM, IGAUS, ., ., 2)
// and the current axis tangent x' = sum CARTD(1, n) ELDIS(1..3, n, 1)
// (ELDIS rows 1..3 of slot 1: current nodal positions). The rows are the
// variations of t1.x', t2.th', -t3.th', t1.th', t2.x', t3.x' under a
// virtual displacement and a virtual spatial rotation; the rotation columns
// of rows 1, 5, 6 are N (t_a x x'). The third curvature has the sign of the
// small-rotation matrix's, and types 2 and 30 are formed too.
void BMAT1DL_B3D(Analysis& A, Mat BMATX, const Array3<double>& ELDIS, int IGAUS);

// Listing: an empty line, 32 dashes, 10 blanks "BAD NTYPE --> : " NTYPE
// (I5) and a blank, 32 dashes; then the beam family's stop routine with
// "BAD NTYPE --> : " and the type, the element and its nodes named. The stop
// of every beam element routine met with another element type (the element
// cards refuse such types).
[[noreturn]] void bad_type_stop_B3D(Analysis& A);

}  // namespace tavro
