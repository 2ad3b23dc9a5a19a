/*
 * Writes the GiD mesh file, then the head of the results file and, when IPSEC is not zero, reads
 * the section output points and opens two files for each. The passes share the model state in
 * Analysis: BASE5O_B3D loads one element, and NNODE, NGAUL and MATNO are read after it, so a load
 * must come before the reads and the next load replaces them. The section block is read and
 * checked in full before its first file is opened. The unit and name functions at the end tie a
 * point to its files, and the results writer uses the same units later.
 */
#include "output/beam_gid_mesh.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "base/files.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "output/gid_fields.h"
#include "output/gid_mesh.h"
#include "input/beam/local_axes.h"
#include "input/model/gid_sets.h"
#include "input/model/model_input.h"
#include "setup/beam_database.h"
#include "setup/sizes.h"

namespace tavro {

namespace {

constexpr int kMesh = kUnitMesh, kResults = kUnitResults;
// Passed to each card read and check of the block, so that a fault can name it.
const char* const kBlockCard = "SECCIONES: PUNTOS DE SALIDA";

std::string list(ListOut l) { return l.str(); }

// Data-file number of node k of the loaded element.
int input_node(const Analysis& A, int k) { return A.M.LPNINV(std::abs(A.E.LNODS(k))); }

// One mesh per element node count the model has, 2-node bars ("VIG2") and
// 3-node bars ("VIG3", end nodes first); the first carries the coordinates.
void write_mesh(Analysis& A) {
  Control& C = A.C;
  Units& U = A.U;
  std::array<bool, 2> present{false, false};
  // The loop counter is the shared C.IELEM. After the loop it stands above NELEM and no longer
  // names a valid element.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    // Two nodes set entry 0 and three nodes set entry 1. An element with another node count sets
    // neither and appears in no mesh.
    if (C.NNODE == 2 || C.NNODE == 3) present[static_cast<std::size_t>(C.NNODE - 2)] = true;
  }
  // The coordinates are written inside the mesh loop below, so with no mesh at all they would be
  // lost.
  if (!present[0] && !present[1]) present[0] = true;  // the nodes of a model without elements
  // Local node numbers in the order they are written. The middle node of a 3-node bar is local
  // node 2 and goes last: nodes 10, 11, 12 come out as 10, 12, 11.
  const std::vector<int> orders[2] = {{1, 2}, {1, 3, 2}};
  bool first = true;
  for (int n = 2; n <= 3; ++n) {
    if (!present[static_cast<std::size_t>(n - 2)]) continue;
    U.write(kMesh, list(ListOut() << "MESH " << quoted(n == 2 ? "VIG2" : "VIG3") << " dimension " << 3
                                  << " Elemtype " << "Linear" << " Nnode " << n));
    U.write(kMesh, list(ListOut() << "Coordinates"));
    // The test on first is part of the loop condition, so a second mesh gets an empty coordinate
    // block and shares the nodes of the first.
    for (int p = 1; first && p <= C.NPOIN; ++p) {
      std::string line = gid::I(9, p);
      for (int i = 1; i <= 3; ++i) gid::F(line, 12, 6, A.M.COORD(p, i));
      U.write(kMesh, line);
    }
    first = false;
    for (const char* t : {"End Coordinates", "Elements"}) U.write(kMesh, list(ListOut() << t));
    for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
      BASE5O_B3D(A, C.IELEM);
      if (C.NNODE != n) continue;
      std::string line = gid::I(9, C.IELEM);
      // The coordinates above are numbered by p directly and the connectivity goes through LPNINV,
      // so both agree only while COORD is still in data-file order.
      for (int k : orders[n - 2]) gid::I(line, 9, input_node(A, k));
      gid::I(line, 9, A.E.MATNO(1));
      U.write(kMesh, line);
    }
    U.write(kMesh, list(ListOut() << "End elements"));
  }
}

void write_gauss_set(Analysis& A, int unit, const char* name, const char* element,
                     const char* location, int points) {
  Units& U = A.U;
  U.write(unit, list(ListOut() << "GaussPoints " << quoted(name) + " " << "Elemtype " << element));
  // A null location leaves this line out, as for the one-point section set.
  if (location) U.write(unit, list(ListOut() << location));
  U.write(unit, list(ListOut() << "Number of Gauss Points: " << points));
  U.write(unit, list(ListOut() << "Natural Coordinates: Internal"));
  U.write(unit, list(ListOut() << "End GaussPoints"));
}

// The local axes of the elements of `points` Gauss points as Euler angles.
void write_local_axes(Analysis& A, int points, const char* result, const char* set) {
  Control& C = A.C;
  Units& U = A.U;
  U.write(kResults, "Result " + quoted(result) + " " + quoted("GENERAL") + " " + fx::I(1, 1) +
                        " LocalAxes OnGaussPoints " + quoted(set));
  U.write(kResults, list(ListOut() << "ComponentNames " << quoted("Local Axes 1") + " "
                                   << quoted("Local Axes 2") + " " << quoted("Local Axes 3") + " "));
  U.write(kResults, list(ListOut() << "Values"));
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    for (C.IGAUS = 1; C.IGAUS <= C.NGAUL; ++C.IGAUS) {
      std::array<double, 9> rot{};
      std::array<double, 3> euler{};
      GEULER(A, C.IGAUS, rot, euler, 1, 1);
      // This test follows GEULER, so the angles are also formed for points of elements that are
      // then not listed.
      if (C.NGAUL != points) continue;
      // Only the first point of an element carries the element number; the second starts with
      // blanks.
      std::string line = C.IGAUS == 1 ? gid::I(9, C.IELEM) : fx::X(6);
      for (double e : euler) {
        fx::X(line, 1);
        gid::F(line, 12, 8, e);
      }
      U.write(kResults, line);
    }
  }
  U.write(kResults, list(ListOut() << "End Values"));
  U.write(kResults, list(ListOut()));
}

void write_results_head(Analysis& A) {
  begin_results_file(A);
  A.U.write(kResults, list(ListOut() << "GiD Post Results File 1.0"));
  A.U.write(kResults, list(ListOut()));
  const struct {
    const char* name;
    const char* location;
    int points;
  } sets[] = {{"GAUSS1SN", "Nodes not Included", 1},
              {"GAUSS2SN", "Nodes not Included", 2},
              {"GAUSS11CN", "Nodes Included", 11}};
  // The sets are defined before any result, because results refer to them by name. All three are
  // written even if the model uses only one.
  for (const auto& s : sets) {
    write_gauss_set(A, kResults, s.name, "Linear", s.location, s.points);
    A.U.write(kResults, list(ListOut()));
  }
  // The axes on the sets the elements use.
  const std::array<bool, 2> used = beam_point_sets(A);
  if (used[1]) write_local_axes(A, 2, "Local Axes Beam2G", "GAUSS2SN");
  if (used[0]) write_local_axes(A, 1, "Local Axes Beam1G", "GAUSS1SN");
}

// The run's base name: the data file's name without its suffix.
std::string base_name(const Analysis& A) {
  // Trailing blanks go first, as they would keep the suffix from matching. The length test keeps
  // the subtraction from wrapping on a name shorter than the suffix; a name without the suffix is
  // returned whole.
  std::string name = rtrim(A.C.CRA(1));
  const std::string& suffix = CAP()[0];
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name;
}


// One point of the block, its numbers checked, and its echo.
void read_point(Analysis& A, LineSource& src, int k, std::vector<char>& seen) {
  // K is the point number on the card and selects where the data are stored; k is the position in
  // the block and appears only in the echo. Points may therefore come in any order.
  BeamData& B = A.BM;
  const int u = kUnitSectionReport;
  int K = 0;
  read_card(src, kBlockCard, K);
  // The range and repeat checks come before the first store, since K indexes seen and the point
  // arrays.
  check_number(src, kBlockCard, "PUNTO", K, B.NPSEC);
  check_once(src, seen, K, kBlockCard, "PUNTO");
  read_card(src, kBlockCard, B.SECELE(K), B.SECGAU(K), B.SECMAT(K));
  check_number(src, kBlockCard, "ELEMENTO", B.SECELE(K), A.C.NELEM);
  check_number(src, kBlockCard, "PUNTO DE GAUSS", B.SECGAU(K), 2);
  check_number(src, kBlockCard, "MATERIAL", B.SECMAT(K), A.C.NMATS);
  // One flag for each internal variable: POSPRO_B3D writes variable j of this point when VARINT(K,
  // j) is not zero.
  read_card_targets(src, kBlockCard, {Target::each<int>(12, [&](int j) -> int& { return B.VARINT(K, j); })});
  read_card_targets(src, kBlockCard, {Target::each<int>(6, [&](int j) -> int& { return B.VARTEN(K, j); })});
  Units& U = A.U;
  U.write(u, fx::X(10) + "SECCION :" + fx::I(5, k));
  U.write(u, fx::X(10) + "---------");
  U.write(u, fx::X(10) + "ELEMETO........................:" + fx::I(5, B.SECELE(K)));
  U.write(u, fx::X(10) + "PTO GAUS.......................:" + fx::I(5, B.SECGAU(K)));
  U.write(u, fx::X(10) + "MATERIAL.......................:" + fx::I(5, B.SECMAT(K)));
  U.write(u, "");
  std::string codes;
  for (int j = 1; j <= 12; ++j) codes += fx::I(2, B.VARINT(K, j));
  U.write(u, fx::X(10) + "CODIGO PARA VARIABLES INTERNAS..:" + fx::X(10) + codes);
  U.write(u, "");
  codes.clear();
  for (int j = 1; j <= 6; ++j) codes += fx::I(2, B.VARTEN(K, j));
  U.write(u, fx::X(10) + "CODIGO PARA TENSIONES...........:" + fx::X(10) + codes);
  U.write(u, "");
  U.write(u, "");
}

// The plane mesh of the section of point K and the head of its results file.
void write_point_files(Analysis& A, const std::string& base, int k, int K) {
  BeamData& B = A.BM;
  Units& U = A.U;
  // k selects the units and K the stored data. The caller passes the same value for both, which
  // works because numbers 1 to NPSEC have each been read once.
  const int mesh = section_mesh_unit(k), results = section_results_unit(k);
  const int e = B.SECELE(K), g = B.SECGAU(K), m = B.SECMAT(K);
  U.open(mesh, section_point_file(base, e, g, m, ".post.msh"));
  U.write(mesh, list(ListOut() << "MESH " << quoted("SECTION") << " dimension " << 2 << " Elemtype "
                               << "Quadrilateral " << "Nnode " << 4));
  U.write(mesh, list(ListOut() << "Coordinates"));
  // The section geometry is indexed by the element's MATNO(1), not by m, which serves only in the
  // file names here. The element must be loaded first.
  BASE5O_B3D(A, e);
  const int s = A.E.MATNO(1);
  for (int v = 1; v <= B.NVERT(s); ++v)
    U.write(mesh, fx::X(10) + gid::I(5, v) + fx::X(10) + gid::F(12, 6, B.CDVER(s, v, 1)) + fx::X(10) +
                      gid::F(12, 6, B.CDVER(s, v, 2)));
  U.write(mesh, list(ListOut() << "End Coordinates"));
  U.write(mesh, list(ListOut() << "Elements"));
  // Each cell is a quadrilateral with its four vertex numbers, followed by NTPMAT as the material
  // column.
  for (int c = 1; c <= B.NTRAP(s); ++c) {
    std::string line = fx::X(9) + fx::I(5, c);
    for (int j = 1; j <= 4; ++j) line += fx::X(9) + fx::I(5, B.LVERT(s, c, j));
    U.write(mesh, line + fx::X(5) + fx::I(5, B.NTPMAT(s, c)));
  }
  U.write(mesh, list(ListOut() << "End elements"));
  // This unit stays open after the head, and the results writer appends to it through
  // section_results_unit.
  U.open(results, section_point_file(base, e, g, m, ".post.res"));
  U.write(results, list(ListOut() << "GiD Post Results File 1.0"));
  write_gauss_set(A, results, "CUAD", "Quadrilateral", nullptr, 1);
}

void read_section_points(Analysis& A) {
  BeamData& B = A.BM;
  const int u = kUnitSectionReport;
  UnitSource src(A.U, kUnitSections);
  read_card(src, kBlockCard, B.TITSEC);
  B.TITSEC = pad(B.TITSEC, 50);
  A.U.write(u, "");
  A.U.write(u, std::string(80, '-'));
  A.U.write(u, fx::X(10) + "POST PROCESO SECCIONES : " + fx::X(2) + fx::A(50, B.TITSEC));
  A.U.write(u, "");
  std::string line;
  if (!read_line(src, line)) end_of_file_fault(src, kBlockCard);
  // NPSEC in columns 1 to 5.
  check_no_tab(src, kBlockCard, line, 5);
  const std::string field = line.substr(0, std::min<std::size_t>(5, line.size()));
  int npsec = 0;
  // A blank field leaves npsec at 0, which gives a block without points. Blanks on both sides are
  // dropped, so "  3  " is parsed as "3".
  if (field.find_first_not_of(' ') != std::string::npos) {
    const std::string v = field.substr(field.find_first_not_of(' '));
    if (!parse_int(rtrim(v), npsec)) value_fault(src, kBlockCard, field, "ENTERO", 0);
  }
  // A negative count must stop here, before it is used as an array size below.
  if (npsec < 0) card_fault(src, kBlockCard, "NUMERO DE PUNTOS " + std::to_string(npsec), npsec, 0);
  // Every point is at least one card of the file.
  check_cards_fit(A, Family::Beam3D, npsec, A.U.lines_left(kUnitSections),
                  "*** DIAG. DE INPUT, MAS PUNTOS DE SECCION QUE TARJETAS", kBlockCard, src);
  // Set before the points are read, because read_point checks K against it.
  B.NPSEC = npsec;
  using setup::provide;
  provide(B.VARINT, npsec, 12);
  provide(B.VARTEN, npsec, 6);
  provide(B.SECELE, npsec);
  provide(B.SECGAU, npsec);
  provide(B.SECMAT, npsec);
  const std::string base = base_name(A);
  // One entry more than the points, so that seen is indexed by the point number from 1; entry 0
  // stays unused.
  std::vector<char> seen(static_cast<std::size_t>(npsec) + 1, 0);
  for (int k = 1; k <= npsec; ++k) {
    read_point(A, src, k, seen);
  }
  // The files once the whole block is read and checked; point k of the
  // block is written into the pair of position k.
  for (int k = 1; k <= npsec; ++k) write_point_files(A, base, k, k);
}

}  // namespace

// The last element is the one loaded on return, so a caller must load its own element again before
// reading element data.
std::array<bool, 2> beam_point_sets(Analysis& A) {
  Control& C = A.C;
  std::array<bool, 2> sets{false, false};
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_B3D(A, e);
    const bool beam = C.NTYPE == 1 || C.NTYPE == 2 || C.NTYPE == 30;
    if (beam && (C.NGAUL == 1 || C.NGAUL == 2)) sets[static_cast<std::size_t>(C.NGAUL - 1)] = true;
  }
  return sets;
}

// Points 1 to 25 use units 51 to 75, which ends just below the first results unit, 76. Point 26
// moves to 1026.
int section_mesh_unit(int k) { return k <= 25 ? 50 + k : 1000 + k; }
// Points 1 to 25 use units 76 to 100, and point 26 uses 2026.
int section_results_unit(int k) { return k <= 25 ? 75 + k : 2000 + k; }

// For base "run", element 12, Gauss point 1, material 3 and suffix ".post.res" the result is
// "run_E12_G1_M3.post.res".
std::string section_point_file(const std::string& base, int element, int gauss, int material,
                               const std::string& suffix) {
  return base + "_E" + std::to_string(element) + "_G" + std::to_string(gauss) + "_M" +
         std::to_string(material) + suffix;
}

void GEOPOST(Analysis& A) {
  write_mesh(A);
  write_results_head(A);
  if (A.BM.IPSEC != 0) read_section_points(A);
}

}  // namespace tavro
