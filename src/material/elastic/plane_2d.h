// Elastic data of one component material of the 2D family: plane
// stiffness in the form of the element type, in-plane rotation, isotropic
// reference, space-mapping tensors and conduction terms.
#pragma once

#include <span>

#include "base/analysis.h"
#include "material/elastic/elastic_records.h"
#include "material/elastic/small_matrix.h"

namespace tavro {

// Plane stiffness (order 4: xx, yy, xy, zz) in the form of element type
// NTYPE packed into VMAT(1..N) (KIND 1 full row by row, KIND 0 upper
// triangle), and the conduction terms into VMATT (10 values, upper
// triangle); both cleared first. 3 plane stress, 4 and 5 plane strain and
// axisymmetric (the normal rows of the 3D stiffness), 6 the scalar-field
// element (conduction K1, K2 only); any other type leaves both zero.
// Callers make sure the plane denominator is not zero.
void MODAN_V2D(std::span<double> VMAT, std::span<double> VMATT, int N, int KIND, int NTYPE,
               const OrthotropicConstants& c, double K1, double K2);

// Denominator of the plane form of NTYPE: 1 - nu12·nu21 in plane stress,
// the compliance determinant in plane strain and axisymmetry, else 1.
double plane_denominator(int NTYPE, const OrthotropicConstants& c);

// Rotation about the 3-axis by ANGLE degrees; its columns are the material
// axes in the element's axes.
Mat3 CALRMA_V2D(double ANGLE);

// Elastic data of component material `material` (property row P) for the
// plane form of NTYPE: the rotated stiffness D, its inverse DI, the rotated
// conduction matrix T, the rotation R and the component record REC.
void MODPS_V2D(Analysis& A, int material, const PropertyRow& P, int NTYPE, Mat4& D, Mat4& DI,
               Mat4& T, Mat3& R, Record2D& REC);

// Inverse of a 4 x 4 matrix through INVERT_V2D.
Mat4 invert4(Analysis& A, const Mat4& M);

}  // namespace tavro
