// Starting data of one part of a composite layer in the general block.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Converged strain STRA0 and matrix C of record column `col` (material
// IDMATS(row, ILAY)), turned from the material axes into the layer axes. C is
// the column's converged tangent when KRESL > 1 and its tangent flag is 0.0
// (CI then its inverse, when asked), else the elastic matrix of the
// constitutive record (CI then the record's stored inverse). LAW becomes the
// material.
void layer_part_start(Analysis& A, int col, int row, Vec STRA0, Mat C, Mat* CI,
                      const Array3<double>& VB1, const Array3<double>& VB2,
                      const Array2<double>& VB4, int N);

// The layer tangent CLAY (layer axes) turned into the element axes by the
// layer's angles and stored row by row after the internal variables of the
// layer's current record (its column after the components).
void store_layer_tangent(Analysis& A, Mat CLAY, Array3<double>& VB2, int N);

}  // namespace tavro
