// The two sets of the plasticity toolkit: the general material block (3D
// solids and shell layers) and the 2D family. One routine body serves both;
// a SurfaceSet row says where the set reads its material and switches and
// how its counts and rules differ.
#pragma once

#include "base/analysis.h"
#include "numeric/products_inversion.h"

namespace tavro {

enum class SurfaceRoad { Block, Solid2D };

struct SurfaceSet {
  SurfaceRoad road = SurfaceRoad::Block;
  const Array2<double>* props = nullptr;  // MATPROPS (k, LAW) or PROPS (NUMAT, k)
  int mat = 0;                            // LAW or NUMAT
  int ncrit = 0, ncrip = 0, ntint = 0, nhard = 0, nflug = 0, nmatx = 0;
  int large = 0, kstrm = 0, ntype = 0;
  // Components of the flow vectors (block NSTRM; 2D NSTR1) and of the sums
  // of the flow products (block NSTRM; 2D NSTRE).
  int nvec = 0, nsum = 0;
  // Fatigue switch and factor of the point (the fatigue step is not run:
  // the factor stays 1).
  int fatsw = 0;
  double fatfac = 1.0;
  InversionStop stop = nullptr;  // how an inversion of the set ends the run

  bool is2d() const { return road == SurfaceRoad::Solid2D; }
  // Property k of the set's material.
  double prop(int k) const { return road == SurfaceRoad::Block ? (*props)(k, mat) : (*props)(mat, k); }
};

// The general block's row: MATPROPS(k, LAW), the code copies of LAW, the
// block's switches and element type, NSTRM components, stops by ENDSERROR.
inline SurfaceSet block_set(const Analysis& A) {
  const GeneralBlock& G = A.GB;
  SurfaceSet S;
  S.road = SurfaceRoad::Block;
  S.props = &G.MATPROPS;
  S.mat = G.LAW;
  S.ncrit = G.FLXCRIT(G.LAW);
  S.ncrip = G.POTSCH(G.LAW);
  S.ntint = G.INTSCH(G.LAW);
  S.nhard = G.HARTYP(G.LAW);
  S.nflug = G.TYPEFLUX(G.LAW);
  S.nmatx = G.NMATX_M(G.LAW);
  S.large = G.LARGE;
  S.kstrm = G.KSTRM;
  S.ntype = G.NTYPE;
  S.nvec = S.nsum = G.NTENS;
  S.stop = ENDSERROR;
  return S;
}

// The 2D row: PROPS(NUMAT, k), the family codes of NUMAT, the control
// area's switches, NSTR1 / NSTRE components, stops by RUNEND_V2D.
inline SurfaceSet set_2d(const Analysis& A) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  SurfaceSet S;
  S.road = SurfaceRoad::Solid2D;
  S.props = &M.PROPS;
  S.mat = C.NUMAT;
  S.ncrit = M.NCRIT(C.NUMAT);
  S.ncrip = M.NCRIP(C.NUMAT);
  S.ntint = M.NTINT(C.NUMAT);
  S.nhard = M.NHARD(C.NUMAT);
  S.nflug = M.NFLUG(C.NUMAT);
  S.nmatx = M.NMATX(C.NUMAT);
  S.large = C.LARGE;
  S.kstrm = C.KSTRM;
  S.ntype = C.NTYPE;
  S.nvec = C.NSTR1;
  S.nsum = C.NSTRE;
  S.stop = inversion_stop_V2D;
  return S;
}

}  // namespace tavro
