// State the result output keeps from one call to the next: the element kinds
// of the 2D and shell meshes for the GiD Gauss-point sets, the set of the 3D
// mesh, the Gauss-point maps of the GiD result drivers, the principal values
// of the last 2D principal block, and the nodal smoothing accumulators.
#pragma once

#include <array>
#include <string>

#include "core/array.h"

namespace tavro {

struct OutputState {
  // INGRAF(shape, node class, point class): 1 where an element card of that
  // kind was read (created at the first element card of the run).
  Array3<int> INGRAF{"INGRAF"};

  // 3D mesh head, set from the element loaded last when the mesh is written:
  // set name (12 characters, with its quotes), element-type word (12
  // characters) and the Gauss-point count the head declares.
  std::string set_name_3d, element_word_3d;
  int gauss_points_3d = 0;

  // 3D GiD results: the Gauss-point set of the last output (GAUSNAM, 12
  // characters) and the point subscripts of its points (XGA, YGA, ZGA).
  std::string GAUSNAM;
  Array1<int> XGA{"XGA"}, YGA{"YGA"}, ZGA{"ZGA"};  // (8)

  // 2D GiD results: the set of the last output step (TYPGAUS, 6 characters)
  // and its point map (XGAUS, YGAUS).
  std::string TYPGAUS;
  Array1<int> XGAUS{"XGAUS"}, YGAUS{"YGAUS"};  // (9)

  // Nodal values of the element whose stress or strain is converted for
  // output: ELDIS(component, node, 1) displacements or current positions.
  Array3<double> ELDIS{"ELDIS"};

  // Major and minor principal value and angle of the last 2D principal line.
  std::array<double, 3> principal_2d{};

  // Nodal smoothing sums TENSN(node, component, composite) and counts
  // IDIV(node, composite).
  Array3<double> TENSN{"TENSN"};
  Array2<double> IDIV{"IDIV"};
};

}  // namespace tavro
