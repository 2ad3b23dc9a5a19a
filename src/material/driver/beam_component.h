// The composite step of one section cell of the 3D beam family (MODUCO_B3D
// and its stages DECOMP_B3D, MODULP_B3D, RECOMP_B3D): classical mixing of
// the components of the cell's composite, every component taking the cell
// strain, each updated by the law of its simple material through the beam
// law table. No analysis calls it: beam sections are elastic (MODULI_B3D).
//
// The cell is (IELEM, IGAUS, ITRAP) of the element's section ISECT, of
// composite MATNE with NCOMP components; component k is slot k of the
// beam stores, slot 0 the whole cell. Vectors have NTENS = 6 entries.
// Internal-variable records (BASE2): 12 words, then the 6 x 6 tangent by
// columns. Cell and component results (BASE3): stress, total strain,
// plastic strain, stress increment, strain increment, strain rate.
#pragma once

#include <array>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// The work of one cell step, shared by its stages: the component's
// vectors and matrices and the cell's sums.
struct BeamCellWork {
  using V = std::array<double, 6>;
  using M = std::array<double, 36>;
  V STRSGC{}, STRAPC{}, STRATC{}, STRANC{}, STRANTC{}, VSTRATC{}, VSTRANC{}, STRESC{};
  V SMSTR{}, SMSTP{}, STRAPM{};
  M DMATX{}, DMANX{}, DMANXI{};     // from VDMATB, VDMANB, VDMANBI of the record
  M ASMT{}, ASMTI{}, AEMX{}, AEMXI{};
  std::array<double, 9> ROTMAT{};
  double IND1 = 0, IND2 = 0;        // the component's indicators
  double OIND1 = 0, OIND2 = 0;      // their fraction-weighted sums
  double PRODF = 1.0;               // running product of the components' word 9

  Vec v(V& x, const char* name) { return Vec(x.data(), 6, name); }
  Mat m(M& x, const char* name) { return Mat(x.data(), 6, 6, name); }
};

// Component ICOMP: its record matrices, the trial product VDMANB STRAT into
// STRESC, its converged stress and plastic strain, the cell strains.
void DECOMP_B3D(Analysis& A, BeamCellWork& w, int IGAUS, CVec STRAT, CVec STRAN, CVec VSTRAT,
                CVec VSTRAN);
// The trial state, the mapping into the reference space and the law of the
// component's code (an unbuilt law stops with "CONSTITUTIVE LAW NOT
// AVAILABLE"; law 7 outside a dynamic interval stops); stores the
// component's current internal variables.
void MODULP_B3D(Analysis& A, BeamCellWork& w, int IGAUS, double GPVOL);
// The component mapped back and added with its fraction into the cell's
// internal variables (word 9 as a product), stresses and indicators; its
// results stored in the current state.
void RECOMP_B3D(Analysis& A, BeamCellWork& w, int IGAUS);

// The cell step: STRSG (out) the fraction-weighted component stresses,
// STRAP (out) AUXI times the weighted sum of DMANX STRAPC, OIND1/OIND2
// (out) the weighted indicators, POISS (out) property 2 of the last
// component; STRAT, STRAN (in) the cell strain and its increment, VSTRAT,
// VSTRAN the strain rate and its increment; GPVOL the point volume.
void MODUCO_B3D(Analysis& A, int IGAUS, Vec STRSG, Vec STRAP, CVec STRAT, CVec STRAN,
                double& OIND2, double& OIND1, double& POISS, CMat AUXI, double GPVOL,
                CVec VSTRAT, CVec VSTRAN);

}  // namespace tavro
