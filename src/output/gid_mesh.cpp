#include "output/gid_mesh.h"

#include <cstdlib>
#include <vector>

#include "core/fixed.h"
#include "output/gid_fields.h"
#include "input/model/gid_sets.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

constexpr int kMesh = 3;

// One element group of the 2D mesh file.
struct MeshGroup {
  const char* name;
  const char* element_word;
  int header_nodes;        // node count in the group header
  int nnode;               // elements of this node count belong to the group
  std::vector<int> order;  // positions in LNODS, corner nodes first
};

const std::vector<MeshGroup>& solid_groups() {
  static const std::vector<MeshGroup> groups{
      {"TRI3", "Triangle", 3, 3, {1, 2, 3}},
      {"TRI6", "Triangle", 6, 6, {1, 3, 5, 2, 4, 6}},
      {"CUA4", "Quadrilateral", 4, 4, {1, 2, 3, 4}},
      {"CUA8", "Quadrilateral", 8, 8, {1, 3, 5, 7, 2, 4, 6, 8}},
      {"CUA9", "Quadrilateral", 9, 9, {1, 3, 5, 7, 2, 4, 6, 8, 9}},
  };
  return groups;
}

const std::vector<MeshGroup>& bar_groups() {
  static const std::vector<MeshGroup> groups{
      {"VIG2", "Linear", 2, 2, {1, 2}},
      {"VIG3", "Linear", 3, 3, {1, 3, 2}},
  };
  return groups;
}

// Data-file number of node k of the loaded element.
int input_node(const Analysis& A, int k) { return A.M.LPNINV(std::abs(A.E.LNODS(k))); }

// The node lines of the 2D mesh: number and two coordinates.
void write_2d_coordinates(Analysis& A) {
  std::string line;
  for (int n = 1; n <= A.C.NPOIN; ++n) {
    line.clear();
    gid::I(line, 9, n);
    gid::F(line, 12, 6, A.M.COORD(n, 1));
    gid::F(line, 12, 6, A.M.COORD(n, 2));
    A.U.write(kMesh, line);
  }
}

// One mesh of the 2D file; the first one written carries the coordinates of
// every node, the later ones use them.
void write_group(Analysis& A, const MeshGroup& g, bool with_coordinates) {
  Control& C = A.C;
  Units& U = A.U;
  U.write(kMesh, (ListOut() << "MESH " << quoted(g.name) << " dimension " << 2 << " Elemtype "
                           << g.element_word << " Nnode " << g.header_nodes).str());
  U.write(kMesh, (ListOut() << "Coordinates").str());
  if (with_coordinates) write_2d_coordinates(A);
  U.write(kMesh, (ListOut() << "End Coordinates").str());
  U.write(kMesh, (ListOut() << "Elements").str());
  std::string line;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    if (C.NNODE != g.nnode) continue;
    line.clear();
    gid::I(line, 9, C.IELEM);
    for (int k : g.order) gid::I(line, 9, input_node(A, k));
    gid::I(line, 9, A.E.MATNO(1));
    U.write(kMesh, line);
  }
  U.write(kMesh, (ListOut() << "End elements").str());
}

// Header texts of the 3D mesh by the node count of the element loaded last.
void set_3d_kind(Analysis& A) {
  OutputState& O = A.OUT;
  O.set_name_3d = pad("", 12);
  O.element_word_3d = pad("", 12);
  O.gauss_points_3d = 0;
  if (A.C.NNODE == 4) {
    O.set_name_3d = pad(quoted("TETRA-G1"), 12);
    O.element_word_3d = pad("TetraHedra", 12);
    O.gauss_points_3d = 1;
  } else if (A.C.NNODE == 8) {
    O.set_name_3d = pad(quoted("HEXA-G8"), 12);
    O.element_word_3d = pad("HexaHedra", 12);
    O.gauss_points_3d = 8;
  }
}

void write_3d_head(Analysis& A) {
  const OutputState& O = A.OUT;
  Units& U = A.U;
  begin_results_file(A);
  U.write(4, (ListOut() << "GiD Post Results File 1.0").str());
  U.write(4, "");
  U.write(4, fx::X(1) + fx::A(11, "GaussPoints") + fx::X(2) + fx::A(12, O.set_name_3d) + fx::X(5) +
                 fx::A(8, "Elemtype") + fx::X(3) + fx::A(12, O.element_word_3d) + fx::X(3) +
                 fx::A(12, O.set_name_3d));
  U.write(4, fx::X(1) + fx::A(24, "Number of Gauss Points: ") + fx::I(3, O.gauss_points_3d));
  U.write(4, (ListOut() << "Natural Coordinates   : Internal").str());
  U.write(4, (ListOut() << "End GaussPoints").str());
  U.write(4, "");
}

}  // namespace

void GEOPOST_V2D(Analysis& A) {
  Control& C = A.C;
  // A mesh for every element kind the model has, and only for those.
  const std::vector<MeshGroup>& groups = text_equal(C.WORDS(1), "VIGAS2D") ? bar_groups() : solid_groups();
  std::vector<char> present(groups.size(), 0);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    for (std::size_t g = 0; g < groups.size(); ++g)
      if (groups[g].nnode == C.NNODE) present[g] = 1;
  }
  bool first = true;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!present[g]) continue;
    write_group(A, groups[g], first);
    first = false;
  }
  // A model without elements still shows its nodes.
  if (first) write_group(A, groups.front(), true);
  begin_results_file(A);
  GEOMESH(A, 2);
}

void GEOPOST_V3D(Analysis& A) {
  Control& C = A.C;
  Units& U = A.U;
  set_3d_kind(A);
  const OutputState& O = A.OUT;
  U.write(kMesh, "MESH" + fx::X(1) + fx::A(10, O.set_name_3d) + fx::X(1) + "Dimension" + fx::X(1) +
                     fx::I(1, 3) + fx::X(1) + "Elemtype" + fx::X(1) + fx::A(12, O.element_word_3d) +
                     fx::X(1) + "Nnode" + fx::X(1) + fx::I(1, C.NNODE));
  U.write(kMesh, (ListOut() << "Coordinates").str());
  std::string line;
  for (int n = 1; n <= C.NPOIN; ++n) {
    line.clear();
    gid::I(line, 9, n);
    for (int d = 1; d <= 3; ++d) gid::F(line, 12, 6, A.M.COORD(d, n));
    U.write(kMesh, line);
  }
  U.write(kMesh, (ListOut() << "End Coordinates").str());
  U.write(kMesh, (ListOut() << "Elements").str());
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V3D(A, C.IELEM);
    line.clear();
    gid::I(line, 9, C.IELEM);
    for (int k = 1; k <= C.NNODE; ++k) gid::I(line, 9, input_node(A, k));
    gid::I(line, 7, A.E.MATNO(1));
    U.write(kMesh, line);
  }
  U.write(kMesh, (ListOut() << "End elements").str());
  write_3d_head(A);
}

void begin_results_file(Analysis& A) {
  A.U.seek(4, 0);
  A.U.truncate_here(4);
}

void READNODE_V2D(Analysis& A, int IELEM) {
  const RecordLayout& L = A.L;
  Array1<double>& VB5 = A.DB.VB5;
  A.DB.VBAS5.load(IELEM, VB5);
  for (int k = 1; k <= A.C.MNODE; ++k) {
    const int n = static_cast<int>(VB5(L.LENFISU + k));
    A.E.LNODS(k) = n == 0 ? 0 : A.M.LPNTN(std::abs(n));
  }
}

}  // namespace tavro
