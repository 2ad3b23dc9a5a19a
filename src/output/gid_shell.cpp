#include "output/gid_shell.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/fixed.h"
#include "output/gid_fields.h"
#include "output/gid_mesh.h"
#include "numeric/euler_rotations.h"
#include "setup/element_records.h"
#include "setup/matrix_records.h"

namespace tavro {

namespace {

constexpr int kMesh = 3, kResults = 4;

}  // namespace

void GEOPOST_SH(Analysis& A) {
  Control& C = A.C;
  Units& U = A.U;
  // One mesh of three-node triangles in space: every node, and every element
  // as the triangle of its first three nodes.
  U.write(kMesh, "MESH \"TRI3\" dimension 3 Elemtype Triangle Nnode 3");
  U.write(kMesh, "Coordinates");
  std::string line;
  for (int n = 1; n <= C.NPOIN; ++n) {
    line.clear();
    gid::I(line, 10, n);
    for (int d = 1; d <= 3; ++d) gid::E(line, 14, 6, A.M.COORD(n, d));
    U.write(kMesh, line);
  }
  U.write(kMesh, "End Coordinates");
  U.write(kMesh, "Elements");
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_SH(A, e);
    line.clear();
    gid::I(line, 8, e);
    for (int k = 1; k <= 3; ++k) gid::I(line, 8, A.E.LNODS(k));
    gid::I(line, 8, 1);
    U.write(kMesh, line);
  }
  U.write(kMesh, "End Elements");

  begin_results_file(A);
  // The triangle's three interior points (the shell's rule).
  for (const char* l : {"GiD Post Results File 1.0",
                        "GaussPoints \"G3T3\" ElemType Triangle \"TRI3\" ",
                        "Number Of Gauss Points: 3", "Natural Coordinates: Internal", "End gausspoints",
                        "", "Result \"Local Axes\" \"L-Axes\" 1 LocalAxes OnGaussPoints \"G3T3\"",
                        "ComponentNames \"A1-Local Axes\", \"A2-Local Axes\", \"A3-Local Axes\"",
                        "Values"})
    U.write(kResults, l);
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE3_SH(A, e, 0);
    // The rows of the stored matrix are the element's axes, as the angle
    // extraction takes them.
    std::array<double, 9> r{};
    const Mat R(r, 3, 3, "R");
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) R(i, j) = A.DB.VB3_SH(3 + 3 * (i - 1) + j);
    std::array<double, 3> angles{};
    EULERANGLE(R, Vec(angles), 1);
    for (int point = 1; point <= 3; ++point) {
      line.clear();
      if (point == 1)
        gid::I(line, 10, e);
      else
        fx::X(line, 10);
      for (double x : angles) gid::E(line, 14, 6, x);
      U.write(kResults, line);
    }
  }
  U.write(kResults, "End Values");
}

}  // namespace tavro
