#include "output/gid_results_shell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "core/fixed.h"
#include "output/gid_fields.h"
#include "input/model/gid_sets.h"
#include "output/gid_results_2d.h"
#include "output/gid_results_3d.h"
#include "output/shell_section_forces.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kResults = 4;
constexpr int kDisplacementCopy = 34;

std::string free_line(std::string_view text) { return (ListOut() << text).str(); }


// How a block shows its record values to GiD: a plane tensor (three
// values xx, yy, xy as "PlainDeformationMatrix" xx, yy, xy, zz with zz 0), a
// plane vector (two values as "Vector" x, y, z, modulus with z 0), or a
// tensor in space (six values xx, yy, zz, xy, xz, yz as "Matrix" in GiD's
// order xx, yy, zz, xy, yz, xz).
enum class Shape { Plane, Shear, Space };

struct ShapeRow {
  const char* type;
  int count;  // record values read
};
constexpr ShapeRow shape_row(Shape s) {
  return s == Shape::Plane ? ShapeRow{"PlainDeformationMatrix", 3}
         : s == Shape::Shear ? ShapeRow{"Vector", 2}
                             : ShapeRow{"Matrix", 6};
}

// A block of the section record (slot 0): its name, name field, the text
// after "ComponentNames", the first record entry of its values.
struct SectionBlock {
  const char* name;
  int width;
  Shape shape;
  const char* components;
  int first;
};

// A block per component M and layer L: name prefix, the text after
// "ComponentNames", the first of its six record entries.
struct LayerBlock {
  const char* prefix;
  const char* components;
  int first;
};

constexpr int kLayerWidth = 40;

constexpr std::array<SectionBlock, 3> kGenStresses{{
    {"GenStresses//Membrane", 23, Shape::Plane, R"( "Nxx" "Nyy" "Nxy" "Nzz")", kShellMembraneAt},
    {"GenStresses//Bending", 23, Shape::Plane, R"( "Mxx" "Myy" "Mxy" "Mzz")", kShellMomentsAt},
    {"GenStresses//Shear", 23, Shape::Shear, R"( "Qx" "Qy" "Qz" "|Q|")", kShellShearsAt},
}};
constexpr std::array<SectionBlock, 3> kGenStrains{{
    {"GenStrain//Membrane", 22, Shape::Plane, R"( "Exx" "Eyy" "Exy" "Ezz")", 9},
    {"GenStrain//Bending", 22, Shape::Plane, R"( "Txx" "Tyy" "Txy" "Tzz")", 12},
    {"GenStrain//Shear", 22, Shape::Shear, R"( "gx" "gy" "gz" "|g|")", 15},
}};
constexpr LayerBlock kLayerStresses{"LayerStresses//Stre-", R"( "Sxx" "Syy" "Szz" "Sxy" "Syz" "Sxz")", 1};
constexpr LayerBlock kLayerStrains{"LayerStain//Stra-", R"( "Exx" "Eyy" "Ezz" "Exy" "Eyz" "Exz")", 7};
constexpr LayerBlock kLayerPlastic{"PlLayerStain//Stra-", R"( "Epxx" "Epyy" "Epzz" "Epxy" "Epyz" "Epxz")", 13};

// Tags of a component or layer number: "M07", "L12".
std::string tag(char letter, int n) { return letter + two_digits(n); }

// The values of a row as GiD reads them for the block's shape.
std::array<double, 6> shown(Shape s, const std::array<double, 6>& v, int& n) {
  switch (s) {
    case Shape::Plane:
      n = 4;
      return {v[0], v[1], v[2], 0.0, 0.0, 0.0};
    case Shape::Shear:
      n = 4;
      return {v[0], v[1], 0.0, std::hypot(v[0], v[1]), 0.0, 0.0};
    case Shape::Space:
      break;
  }
  n = 6;
  return {v[0], v[1], v[2], v[3], v[5], v[4]};
}

// One Gauss-point block: the record values of every point of every active
// element from entry `first` on, in the block's shape; component M of
// layer L of the element's composite (M = 0: the section record).
void point_block(Analysis& A, const std::string& name, int width, Shape shape, const char* components,
                 int first, double T, int ISTATE, int M, int L) {
  Control& C = A.C;
  Units& U = A.U;
  const OutputState& O = A.OUT;
  const ShapeRow r = shape_row(shape);
  std::string line = fx::X(1) + "Result" + fx::X(1) + pad(quoted(name), static_cast<std::size_t>(width)) +
                     fx::X(1) + "STEP";
  gid::F(line, 13, 6, T);
  U.write(kResults, line + fx::X(2) + r.type + " OnGaussPoints" + fx::X(1) + fx::A(6, O.TYPGAUS));
  U.write(kResults, std::string("ComponentNames") + components);
  U.write(kResults, free_line("Values"));
  std::string row;
  std::array<double, 6> v{};
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    if (!A.M.active(C.IELEM)) continue;
    BASE5O_SH(A, C.IELEM);
    C.MATNE = A.E.MATNO(1);
    const int slot = M == 0 ? 0 : A.M.LOCMA(C.MATNE, L, M);
    // An element whose composite has no component M in layer L has no value
    // in the block (GiD leaves it blank), never the words of another record.
    if (M != 0 && slot == 0) continue;
    const int points = std::min(C.NGAUL * C.NGAUE, 9);
    for (int k = 1; k <= points; ++k) {
      load_point_words(A, Family::Shell, PointRecord::Results, C.IELEM, O.XGAUS(k), O.YGAUS(k), 1, slot,
                       ISTATE, first, r.count, v.data());
      int n = 0;
      const std::array<double, 6> g = shown(shape, v, n);
      row.clear();
      // The element number leads the line of its first point only, as GiD
      // reads a Gauss-point block.
      if (k == 1)
        gid::I(row, 9, C.IELEM);
      else
        fx::X(row, 9);
      gid::E(row, 27, 15, std::span<const double>(g.data(), static_cast<std::size_t>(n)));
      U.write(kResults, row);
    }
  }
  U.write(kResults, free_line("End Values"));
}

void section_blocks(Analysis& A, const std::array<SectionBlock, 3>& blocks, double T, int ISTATE) {
  for (const SectionBlock& b : blocks)
    point_block(A, b.name, b.width, b.shape, b.components, b.first, T, ISTATE, 0, 0);
}

// The block of every component 1..components and layer 1..MCOMP.
void layer_blocks(Analysis& A, const LayerBlock& b, int components, double T, int ISTATE) {
  for (int M = 1; M <= components; ++M)
    for (int L = 1; L <= A.C.MCOMP; ++L)
      point_block(A, b.prefix + tag('M', M) + "-" + tag('L', L), kLayerWidth, Shape::Space, b.components,
                  b.first, T, ISTATE, M, L);
}

// Head of a node block, in free format.
std::vector<std::string> node_head(const char* name, std::array<const char*, 3> components, double T) {
  return {(ListOut() << "Result " << quoted(name) + " " << "STEP" << T << " Vector " << "Onnodes").str(),
          (ListOut() << "ComponentNames " << quoted(components[0]) + " " << quoted(components[1]) + " "
                     << quoted(components[2]))
              .str(),
          free_line("Values")};
}

const std::array<std::string, 17> kVariableNames{"CAPAP", "ANGFI", "ANGSI", "PREYS", "HARDS", "DEGMA",
                                                 "GAMMA", "TAUMA", "EUNLD", "KAPAD", "RRESI", "RESFA",
                                                 "ST___", "FB_01", "FB_02", "FB_03", "VAR17"};

}  // namespace

const std::string& variable_name_sh(int K) { return kVariableNames.at(static_cast<std::size_t>(K - 1)); }

void POSPRO_SH(Analysis& A, int ISTATE) {
  Control& C = A.C;
  const double T = C.gid_step;
  if (C.IPOST3D(1) == 1) {
    POST_DISP_SH(A, T);
    POST_REACT_SH(A, T);
  }
  POST_PARAM_SH(A);
  if (C.IPOST3D(2) == 1) POST_STRS_SH(A, T, ISTATE);
  if (C.IPOST3D(3) == 1) POST_STRA_SH(A, T, ISTATE);
  if (C.IPOST3D(4) == 1) POST_PLAS_SH(A, T, ISTATE);
  for (int K = 1; K <= C.IIFLAG.extent() && K <= 17; ++K)
    if (C.IIFLAG(K) == 1) POST_INTV_SH(A, T, ISTATE, K, variable_name_sh(K));
}

void POST_PARAM_SH(Analysis& A) {
  OutputState& O = A.OUT;
  if (choose_gauss_set(A) || !O.TYPGAUS.empty()) return;
  O.TYPGAUS = quoted("G3T3");
  for (int k = 1; k <= 9; ++k) O.XGAUS(k) = k <= 3 ? k : 1;
  O.YGAUS.fill(1);
}

void POST_DISP_SH(Analysis& A, double T) {
  Control& C = A.C;
  Units& U = A.U;
  auto both = [&U](const std::string& line) {
    U.write(kResults, line);
    U.write(kDisplacementCopy, line);
  };
  for (int block = 1; block <= 2; ++block) {
    for (const std::string& l : block == 1 ? node_head("Displ//Displacements", {"DX", "DY", "DZ"}, T)
                                           : node_head("Displ//Rotations", {"ThX", "ThY", "ThZ"}, T))
      both(l);
    std::string row;
    for (int n = 1; n <= C.NPOIN; ++n) {
      BASE6O_SH(A, A.M.LPNTN(n));
      const int from = C.IPOSN - C.NGLIB + (block == 1 ? 1 : 4);
      const int to = block == 1 ? C.IPOSN - 3 : C.IPOSN;
      row.clear();
      gid::I(row, 5, n);
      for (int i = from; i <= to; ++i) {
        fx::X(row, 1);
        gid::E(row, 12, 6, A.G.TDISP(i, 1));
      }
      both(row);
    }
    both(free_line("End Values"));
  }
}

void POST_REACT_SH(Analysis& A, double T) {
  const Control& C = A.C;
  Units& U = A.U;
  // Position in the fixity list of each node's first card: the list comes in
  // card order, not necessarily ascending.
  std::vector<int> position(static_cast<std::size_t>(std::max(C.NPOIN, 0)) + 1, 0);
  for (int p = C.NVFIX; p >= 1; --p) {
    const int n = A.M.LPNTN(A.B.NOFIX(p));
    if (n >= 1 && n <= C.NPOIN) position[static_cast<std::size_t>(n)] = p;
  }
  for (int block = 1; block <= 2; ++block) {
    for (const std::string& l : block == 1 ? node_head("Reactions//Forces", {"Px", "Py", "Pz"}, T)
                                           : node_head("Reactions//Momentus", {"Mx", "My", "Mz"}, T))
      U.write(kResults, l);
    const int first = block == 1 ? 1 : 4;
    std::string row;
    for (int j = 1; j <= C.NPOIN; ++j) {
      const int p = position[static_cast<std::size_t>(j)];
      row.clear();
      gid::I(row, 10, p > 0 ? A.B.NOFIX(p) : j);
      for (int i = first; i < first + 3; ++i) gid::E(row, 14, 6, p > 0 ? A.B.TREACM(p, i) : 0.0);
      U.write(kResults, row);
    }
    U.write(kResults, free_line("End Values"));
  }
}

void POST_STRS_SH(Analysis& A, double T, int ISTATE) {
  section_blocks(A, kGenStresses, T, ISTATE);
  if (A.C.NOUTP(3) == 1) layer_blocks(A, kLayerStresses, A.C.NMATS, T, ISTATE);
}

void POST_STRA_SH(Analysis& A, double T, int ISTATE) {
  section_blocks(A, kGenStrains, T, ISTATE);
  layer_blocks(A, kLayerStrains, A.C.NOUTP(3) == 0 ? 1 : A.C.NMATS, T, ISTATE);
}

void POST_PLAS_SH(Analysis& A, double T, int ISTATE) { layer_blocks(A, kLayerPlastic, A.C.NMATS, T, ISTATE); }

void POST_INTV_SH(Analysis& A, double T, int ISTATE, int K, const std::string& NAME) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  Units& U = A.U;
  const OutputState& O = A.OUT;
  const std::string name = pad(NAME, 5);
  const int materials = C.NOUTP(3) != 0 ? C.NMATS : 1;
  for (int m = 1; m <= materials; ++m)
    for (int l = 1; l <= C.MCOMP; ++l) {
      const std::string tags = two_digits(m) + "-Lay" + two_digits(l);
      std::string head = fx::X(1) + "Result" + fx::X(1) + pad(quoted("VARINT//" + name + "Mat" + tags), 27) +
                         fx::X(1) + "STEP";
      gid::F(head, 12, 6, T);
      U.write(kResults, head + fx::X(1) + "Scalar OnGaussPoints" + fx::X(1) + fx::A(6, O.TYPGAUS));
      U.write(kResults, fx::X(1) + "ComponentNames" + fx::X(1) + pad(quoted(name + "-Mat" + tags), 20));
      U.write(kResults, free_line("Values"));
      std::string row;
      for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
        if (!A.M.active(C.IELEM)) continue;
        BASE5O_SH(A, C.IELEM);
        C.MATNE = A.E.MATNO(1);
        // The slot of material m in layer l (the last such component).
        int slot = 0;
        for (int c = 1; c <= M.NUCOMF(C.MATNE, l); ++c)
          if (M.LCPRO(C.MATNE, l, c) == m) slot = M.LOCMA(C.MATNE, l, c);
        if (slot == 0) continue;  // no such layer or material there: no value
        const int points = std::min(C.NGAUL * C.NGAUE, 9);
        for (int p = 1; p <= points; ++p) {
          double x = 0.0;
          load_point_words(A, Family::Shell, PointRecord::Variables, C.IELEM, O.XGAUS(p), O.YGAUS(p), 1,
                           slot, ISTATE, K, 1, &x);
          const bool first = O.XGAUS(p) == 1 && O.YGAUS(p) == 1;
          row.clear();
          if (first) {
            gid::I(row, 5, C.IELEM);
            fx::X(row, 2);
          } else {
            fx::X(row, 7);
          }
          gid::F(row, 18, 8, x);
          U.write(kResults, row);
        }
      }
      U.write(kResults, free_line("End Values"));
    }
}

}  // namespace tavro
