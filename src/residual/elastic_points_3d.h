// The direct path of a linear elastic point of the 3D solids. An element
// whose composite is one parallel layer of one linear elastic material
// (law code 0, isotropic in the reference space, no Euler angles on the
// element, the layer or the material, small strain) needs no call of the
// material block: the point's stress is the converged stress plus D times
// the strain increment over it, formed with the same operations in the same
// order as the block's elastic law, and the component record and the
// composite point's results (stress, inelastic strain, internal variables
// with the tangent the stiffness pass reads) come out word for word as the
// block writes them.
#pragma once

#include <array>

#include "base/analysis.h"
#include "material/driver/block_transfer.h"
#include "residual/layer_stresses_3d.h"

namespace tavro {

struct ElasticPoints3D {
  // The element being passed takes the direct path.
  bool applies = false;
  int law = 0;               // the simple material of the component
  int slot = 0;              // its record slot in the point's records
  double layer_part = 1.0;   // volume fraction of the layer
  double part = 1.0;         // volume fraction of the component in it
  BlockLayout layout;
  // Copies of the component's records (converged and current) and of the
  // layer's mixed internal variables, allocated once per pass.
  Array1<double> converged{"BAS1 COPY"}, current{"BAS1 NEW"}, variables{"BAS2 NEW"},
      mixed{"LAYER VARIABLES"};
  // The law's elastic matrix as its record holds it, read at the element's
  // first point; false whenever the records may have been formed anew.
  bool matrix_held = false;
  std::array<double, 36> matrix{};
};

// The work of a pass (the block's record layout, the copies' room).
void prepare_elastic_points(Analysis& A, ElasticPoints3D& X);

// Whether element C.IELEM of composite C.MATNE takes the direct path.
void choose_elastic_path(Analysis& A, ElasticPoints3D& X);

// Point (I, J, K) of the element, strain not zero: its stress, inelastic
// strain and first indicator into R, the component's current record
// stored.
void elastic_point_3d(Analysis& A, ElasticPoints3D& X, const PointStrains3D& E,
                      const PointResults3D& R, int I, int J, int K, CMat DMANXI);

}  // namespace tavro
