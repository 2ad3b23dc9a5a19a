// A small beam model held in memory for the section and mass routines: the
// cross-sections read from a section text, the beam database, simple
// materials given by their properties, composites of one or more
// components, and elements given by type, section and nodes; the section
// properties (centres, shear factors) formed as the set-up forms them.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../input/beam_fixture.h"
#include "input/beam/local_axes.h"
#include "input/beam/section_file.h"
#include "input/beam/section_geometry.h"
#include "input/beam/section_mass.h"
#include "setup/beam_database.h"
#include "setup/element_types.h"
#include "setup/first_allocation.h"
#include "setup/integration_rules.h"

namespace tavro::test {

// One section block of a rectangle width (y) x height (z), from (y0, z0),
// in one cell of composite `mat`.
inline std::string rectangle_block(int isec, double width, double height, int mat = 1,
                                   double y0 = 0.0, double z0 = 0.0) {
  std::ostringstream s;
  s.precision(17);
  s << isec << " 1 4\n1 " << y0 << " " << z0 << "\n2 " << y0 + width << " " << z0 << "\n3 "
    << y0 + width << " " << z0 + height << "\n4 " << y0 << " " << z0 + height << "\n1 1 2 3 4 "
    << mat << "\n";
  return s.str();
}

// A section file: title, header (NSECC, MTRAP, NVERM, 0, 0), the blocks.
inline std::string section_text(int nsecc, int mtrap, int nverm, const std::string& blocks) {
  std::ostringstream s;
  s << "SECTIONS\n" << nsecc << " " << mtrap << " " << nverm << " 0 0\n" << blocks;
  return s.str();
}

// An isotropic simple material: modulus, Poisson ratio, density, law code;
// fraction 1, mapping factors 1, angles 0, shear moduli derived.
struct BeamMaterial {
  double E = 1.0, nu = 0.0, rho = 0.0;
  int law = 0;
  std::map<int, double> extra{};  // further properties by number
};

struct BeamElement {
  int type = 1, section = 1, nnode = 2, ngaus = 1, ninte = 1;
  std::vector<int> nodes{1, 2};
};

struct BeamSectionModel {
  BeamFiles f;
  Analysis& A = f.A;

  // `composites[m]` lists the simple materials of composite m + 1.
  BeamSectionModel(const std::string& sections, const std::vector<BeamMaterial>& materials,
                   const std::vector<std::vector<int>>& composites,
                   const std::vector<std::vector<double>>& coords,
                   const std::vector<BeamElement>& elements)
      : f(sections, std::vector<double>(materials.size(), 1.0)) {
    Control& C = A.C;
    C.NMATS = static_cast<int>(materials.size());
    C.NMATC = static_cast<int>(composites.size());
    C.NPOIN = static_cast<int>(coords.size());
    C.NELEM = static_cast<int>(elements.size());
    SECCIV3D(A);
    OTABR_B3D(A);
    ALOKA_B3D(A);
    ModelArrays& M = A.M;
    for (int k = 1; k <= C.NMATS; ++k) set_material(k, materials[static_cast<std::size_t>(k - 1)]);
    for (int m = 1; m <= C.NMATC; ++m) {
      const std::vector<int>& parts = composites[static_cast<std::size_t>(m - 1)];
      M.NUCOM(m) = static_cast<int>(parts.size());
      for (std::size_t k = 0; k < parts.size(); ++k) M.LCPRO(m, 1, static_cast<int>(k) + 1) = parts[k];
    }
    for (int n = 1; n <= C.NPOIN; ++n) {
      M.LPNTN(n) = M.LPNINV(n) = n;
      for (int i = 1; i <= 3; ++i) M.COORD(n, i) = coords[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(i - 1)];
    }
    for (int e = 1; e <= C.NELEM; ++e) store_element(e, elements[static_cast<std::size_t>(e - 1)]);
    GEOCGME(A);
    GEOJOUR(A);
    GEODIST(A);
  }

  void set_material(int k, const BeamMaterial& m) {
    ModelArrays& M = A.M;
    for (int p : {1, 37, 40}) M.PROPS(k, p) = m.E;
    for (int p : {2, 36, 38, 39, 41, 42}) M.PROPS(k, p) = m.nu;
    for (int p : {45, 46, 47, 48, 70, 71}) M.PROPS(k, p) = 1.0;
    M.PROPS(k, 4) = m.rho;
    M.PROPS(k, 35) = 1.0;
    for (const auto& [p, v] : m.extra) M.PROPS(k, p) = v;
    M.NTINT(k) = m.law;
  }

  void store_element(int e, const BeamElement& d) {
    Control& C = A.C;
    ElementWork& E = A.E;
    E.LNODS.fill(0);
    for (std::size_t k = 0; k < d.nodes.size(); ++k) E.LNODS(static_cast<int>(k) + 1) = d.nodes[k];
    E.MATNO(1) = d.section;
    C.NTYPE = d.type, C.NNODE = d.nnode, C.NGAUS = d.ngaus, C.NINTE = d.ninte;
    E.VAREL(2) = d.type, E.VAREL(3) = d.nnode, E.VAREL(4) = d.ngaus, E.VAREL(5) = d.ninte;
    TYPE_B3D(A);
    if (d.type != 10) INTE_B3D(A, C.NGAUL);
    BASE5I_B3D(A, e);
  }

  // Entry (i, j) of a packed 6 x 6 slot of the section record (s, c, k).
  double packed(int s, int c, int k, int first, int i, int j) {
    int slot = k;
    BASE4_B3D(A, s, c, slot, 2);
    if (i > j) std::swap(i, j);
    const int pos = (i - 1) * 6 - (i - 1) * (i - 2) / 2 + (j - i) + 1;
    return A.BM.VB4(first + pos - 1);
  }
  // Entry (i, j) of a full slot (row by row).
  double full(int s, int c, int k, int first, int i, int j) {
    int slot = k;
    BASE4_B3D(A, s, c, slot, 2);
    return A.BM.VB4(first + (i - 1) * 6 + j - 1);
  }
};

}  // namespace tavro::test
