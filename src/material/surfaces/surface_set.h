// The two sets of the plasticity toolkit: the general material block (3D
// solids and shell layers) and the 2D family. One routine body serves both;
// a SurfaceSet row says where the set reads its material and switches and
// how its counts and rules differ.
#pragma once

#include "base/analysis.h"
#include <cmath>
#include <string>

#include "numeric/products_inversion.h"

namespace tavro {

enum class SurfaceRoad { Block, Solid2D };

// Crack-band length of a point: FRACL of the element card when given, else
// from the element's measure CLENG (the volume of a 3D solid, the area of a
// 2D solid or a shell) at the point's DETF: the cube root of a volume, the
// square root of an area. Taken from the element, not from the point, so
// that a softening band dissipates its fracture energy per unit area
// whatever the mesh and the integration rule. An element not measured yet
// (CLENG 0) takes the point's own measure `point` when one is given.
inline double crack_band_length(double fracl, double cleng, double detf, bool volume,
                                double point = 0.0) {
  if (fracl != 0.0) return fracl;
  const double m = cleng > 0.0 ? cleng : point;
  return volume ? std::cbrt(m * detf) : std::sqrt(m * detf);
}

struct SurfaceSet {
  SurfaceRoad road = SurfaceRoad::Block;
  const Array2<double>* props = nullptr;  // MATPROPS (k, LAW) or PROPS (NUMAT, k)
  int mat = 0;                            // LAW or NUMAT
  int ncrit = 0, ncrip = 0, ntint = 0, nhard = 0, nflug = 0, nmatx = 0;
  int large = 0, kstrm = 0, ktmod = 0, ntype = 0;
  // Components of the flow vectors (block NSTRM; 2D NSTR1) and of the sums
  // of the flow products (block NSTRM; 2D NSTRE).
  int nvec = 0, nsum = 0;
  // Fatigue switch (block FATDAT(1), 2D TCYCL) and factor of the point: the
  // flow vectors are divided by the factor when the switch is on. The 2D
  // factor is the family's FATFAC; the block's comes with each call.
  int fatsw = 0;
  double fatfac = 1.0;
  InversionStop stop = nullptr;  // how an inversion of the set ends the run
  // Element data of the characteristic lengths: FRACL (block ELVAR(1), 2D
  // VAREL(1)) and CLENG.
  double fracl = 0, cleng = 0;
  SurfaceKeep* keep = nullptr;  // the values the set keeps between calls

  bool is2d() const { return road == SurfaceRoad::Solid2D; }
  // The crack-band length of the set's element (3D solids measure a volume).
  double band_length(double detf) const {
    return crack_band_length(fracl, cleng, detf, !is2d() && ntype == 6);
  }
  // Property k of the set's material: read on the material's own run of
  // properties once that is located (see locate_props), else by the table.
  double prop(int k) const {
    if (prop_run != nullptr && k >= 1 && k <= prop_count) return prop_run[(k - 1) * prop_stride];
    return prop_by_table(k);
  }
  [[gnu::noinline]] double prop_by_table(int k) const {
    return road == SurfaceRoad::Block ? (*props)(k, mat) : (*props)(mat, k);
  }
  // Locates the material's properties in the table (valid while the table
  // keeps its storage: a set lives for one call).
  [[gnu::always_inline]] void locate_props() {
    const bool block = road == SurfaceRoad::Block;
    prop_run = block ? props->find(1, mat) : props->find(mat, 1);
    const int d = block ? 1 : 2;
    prop_count = props->lower(d) == 1 ? props->upper(d) : 0;
    // The block's table holds a material's properties down its column, one
    // word apart: property 2 follows property 1 when the table holds it.
    const double* second = !block                  ? props->find(mat, 2)
                           : prop_run == nullptr    ? nullptr
                           : props->upper(1) >= 2   ? prop_run + 1
                                                    : nullptr;
    prop_stride = second != nullptr && prop_run != nullptr ? second - prop_run : 1;
    if (prop_count > 1 && second == nullptr) prop_run = nullptr;
  }
  const double* prop_run = nullptr;
  long prop_count = 0, prop_stride = 1;
};

// The general block's row: MATPROPS(k, LAW), the code copies of LAW, the
// block's switches and element type, NSTRM components, stops by ENDSERROR.
inline SurfaceSet block_set(Analysis& A) {
  // The checked lookups first, in their order; then every member given in
  // one initializer, so that the set is written once, not cleared first.
  const GeneralBlock& G = A.GB;
  const int law = G.LAW;
  const int ncrit = G.FLXCRIT(law), ncrip = G.POTSCH(law), ntint = G.INTSCH(law);
  const int nhard = G.HARTYP(law), nflug = G.TYPEFLUX(law), nmatx = G.NMATX_M(law);
  const int fatsw = G.FATDAT(1) != 0.0 ? 1 : 0;
  const double fracl = G.ELVAR.allocated() ? G.ELVAR(1) : 0.0;
  SurfaceSet S{.road = SurfaceRoad::Block,
               .props = &G.MATPROPS,
               .mat = law,
               .ncrit = ncrit,
               .ncrip = ncrip,
               .ntint = ntint,
               .nhard = nhard,
               .nflug = nflug,
               .nmatx = nmatx,
               .large = G.LARGE,
               .kstrm = G.KSTRM,
               .ktmod = G.KTMOD,
               .ntype = G.NTYPE,
               .nvec = G.NTENS,
               .nsum = G.NTENS,
               .fatsw = fatsw,
               .fatfac = 1.0,
               .stop = ENDSERROR,
               .fracl = fracl,
               .cleng = G.CLENG,
               .keep = &A.FC.KEEP_BLOCK};
  S.locate_props();
  return S;
}

// The 2D row: PROPS(NUMAT, k), the family codes of NUMAT, the control
// area's switches, NSTR1 / NSTRE components, stops by RUNEND_V2D.
inline SurfaceSet set_2d(Analysis& A) {
  // As block_set: the checked lookups first, then one initializer.
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  const int mat = C.NUMAT;
  const int ncrit = M.NCRIT(mat), ncrip = M.NCRIP(mat), ntint = M.NTINT(mat);
  const int nhard = M.NHARD(mat), nflug = M.NFLUG(mat), nmatx = M.NMATX(mat);
  const double fracl = A.E.VAREL.allocated() ? A.E.VAREL(1) : 0.0;
  SurfaceSet S{.road = SurfaceRoad::Solid2D,
               .props = &M.PROPS,
               .mat = mat,
               .ncrit = ncrit,
               .ncrip = ncrip,
               .ntint = ntint,
               .nhard = nhard,
               .nflug = nflug,
               .nmatx = nmatx,
               .large = C.LARGE,
               .kstrm = C.KSTRM,
               .ktmod = C.KTMOD,
               .ntype = C.NTYPE,
               .nvec = C.NSTR1,
               .nsum = C.NSTRE,
               .fatsw = C.TCYCL != 0.0 ? 1 : 0,
               .fatfac = A.FC.FATFAC,
               .stop = inversion_stop_V2D,
               .fracl = fracl,
               .cleng = C.CLENG,
               .keep = &A.FC.KEEP_2D};
  S.locate_props();
  return S;
}

// A fault of a set: block ENDSERROR(block_text, v1, v2); 2D ERRMSG :=
// text_2d and RUNEND_V2D(v1, v2).
[[noreturn]] void surface_stop(Analysis& A, const SurfaceSet& S, const std::string& block_text,
                               const std::string& text_2d, double v1, double v2);
// A fault of the data: block ENDSERROR(block_text, 0, 0); 2D ERRMSG and
// DIAMSG, then CHECK4_V2D(0, 0).
[[noreturn]] void surface_data_stop(Analysis& A, const SurfaceSet& S, const std::string& block_text,
                                    const std::string& errmsg_2d, const std::string& diamsg_2d);

}  // namespace tavro
