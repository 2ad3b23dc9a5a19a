// Element matrices of the 3D solid family: the stiffness ESTIF (material
// part B^T D B plus, under large displacements, the geometric part of the
// stored point stresses), the viscous damping EDAMP and, through the
// dynamics, the mass, Rayleigh damping and effective stiffness. Each point
// contributes the constitutive matrix stored for it in the element database;
// no material law is called.
#pragma once

#include <array>
#include <vector>

#include "base/analysis.h"
#include "kinematics/shape_functions.h"
#include "numeric/dense_ref.h"
#include "stiffness/element_services.h"

namespace tavro {

// Element IELEM: loads its record, integrates over its points (I, J, K; K
// fastest; point (I, J, K) at natural coordinates (POSGP(IEQFU(I, J)),
// POSGP(I), POSGP(JEQFU(I, J, K)))), and stores the record back with CLENG,
// which the first iteration of the first increment of a load interval
// (while IFIRST = 1) recomputes as the element volume. KMODE 1 builds a
// stiffness (the Newmark effective terms are added in a dynamic interval),
// 2 forms the matrices of the effective forces (no effective terms).
// ESTIF and EDAMP start from zero; EMASA is left to the dynamics. The
// released freedoms of the interval (IFLIB) shape the B matrices.
void RIGIV3D(Analysis& A, int IELEM, int KMODE, const ElementServices& S = {});

// The tangent AUX1 and viscous matrix AUX3 (NTENS x NTENS) of point (I, J, K)
// of element IELEM (the element in hand): the elastic and viscous matrices of its composite
// material MATNE, and in place of the elastic one the matrix stored in the
// point's current internal-variable record when the stiffness is formed
// anew (KSTIF < 2) after the first iteration of the run and either the point
// is damaged (internal variable 10 is 0) or the strain is finite (every
// point), for types below 20.
// Its two steps: the composite's elastic and viscous matrices (the same at
// every point of the element), then the point's stored tangent in AUX1.
void CGLOBSO_V3D(Analysis& A, Mat AUX1, Mat AUX3, int IELEM, int I, int J, int K);
void composite_matrices_V3D(Analysis& A, Mat AUX1, Mat AUX3);
void point_tangent_V3D(Analysis& A, Mat AUX1, int IELEM, int I, int J, int K);

// What the 3D elements of one global build share: no element changes the
// materials' records, and the shape functions at a point depend on the
// node count and the natural coordinates alone. Each value is the one its
// routine gives, copied.
class SolidPassCache {
 public:
  // composite_matrices_V3D for material C.MATNE.
  void composite(Analysis& A, Mat AUX1, Mat AUX3);
  // SFR3D(xi, eta, zeta) for point IGAUS of the element.
  void shape(Analysis& A, int IGAUS, double xi, double eta, double zeta);
  // The end of the build: the constitutive work record holds the last
  // element's material, as it would without the copies (read once more).
  void finish(Analysis& A);

 private:
  struct Material {
    int ntens = 0;  // 0: not read yet
    std::array<double, 36> elastic{}, viscous{};
  };
  std::vector<Material> materials_;
  BrickShapeTable shapes_;
  int last_ = 0;  // the last material asked for (0: none held)
};

}  // namespace tavro
