/*
 * Writes the shell mesh to unit 3 and opens the results file on unit 4 with its header, a
 * Gauss-point set and the local axes of the elements. Nodes and triangles are numbered as in the
 * model, so later result rows can refer to them by number. The element loops load one element's
 * record at a time into the shared analysis state and write from it at once.
 */
#include "output/gid_shell.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/fixed.h"
#include "numeric/euler_rotations.h"
#include "setup/element_records.h"
#include "setup/matrix_records.h"

namespace tavro {

namespace {

constexpr int kMesh = 3, kResults = 4;

void empty_block(Units& U, const std::string& header) {
  for (const std::string& l : {header, std::string("Coordinates"), std::string("End Coordinates"),
                               std::string("Elements"), std::string("End elements")})
    U.write(kMesh, l);
}

}  // namespace

// Must run before any result block is appended to unit 4, since GiD expects the file header first
// and the set "G3T3" defined before a result names it.
void GEOPOST_SH(Analysis& A) {
  Control& C = A.C;
  Units& U = A.U;
  U.write(kMesh, "MESH TRIA3 dimension 3 ElemType Triangle Nnode 3");
  U.write(kMesh, "Coordinates");
  for (int n = 1; n <= C.NPOIN; ++n)
    U.write(kMesh, fx::I(10, n) + fx::E(14, 6, A.M.COORD(n, 1)) + fx::E(14, 6, A.M.COORD(n, 2)) +
                       fx::E(14, 6, A.M.COORD(n, 3)));
  // The node list closes the first mesh without elements; "TRI3" then has no coordinates of its
  // own and its triangles use the nodes above.
  for (const char* l : {"End Coordinates", "Elements", "End elements",
                        "MESH \"TRI3\" dimension 2 Elemtype Triangle Nnode 3", "Coordinates",
                        "End Coordinates", "Elements"})
    U.write(kMesh, l);
  // No active test here: elements that the result blocks skip as inactive are still in the mesh.
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_SH(A, e);
    U.write(kMesh, fx::I(8, e) + fx::I(8, A.E.LNODS(1)) + fx::I(8, A.E.LNODS(2)) +
                       fx::I(8, A.E.LNODS(3)) + fx::I(8, 1));
  }
  U.write(kMesh, "End Elements");
  for (const char* h : {"MESH \"TRI6\" dimension 2  Elemtype Triangle Nnode 6",
                        "MESH \"CUA4\" dimension 2  Elemtype Quadrilateral Nnode 4",
                        "MESH \"CUA8\" dimension 2  Elemtype Quadrilateral Nnode 8",
                        "MESH \"CUA9\" dimension 2  Elemtype Quadrilateral Nnode 9",
                        "MESH \"VIG2\" dimension 2  Elemtype Quadrilateral Nnode 9"})
    empty_block(U, h);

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
    // The matrix lies row by row in entries 4 to 12 of the record: R(1,1) is entry 4, R(2,1) entry
    // 7, R(3,3) entry 12.
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) R(i, j) = A.DB.VB3_SH(3 + 3 * (i - 1) + j);
    std::array<double, 3> angles{};
    EULERANGLE(R, Vec(angles), 1);
    // One set of angles serves the whole element, repeated for its three points; the element
    // number leads only the first row, and ten blanks keep the columns aligned in the others.
    for (int point = 1; point <= 3; ++point)
      U.write(kResults, (point == 1 ? fx::I(10, e) : fx::X(10)) + fx::E(14, 6, angles[0]) +
                            fx::E(14, 6, angles[1]) + fx::E(14, 6, angles[2]));
  }
  U.write(kResults, "End Values");
}

}  // namespace tavro
