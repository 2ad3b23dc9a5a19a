// Transfer of the family's data into the general material block and of one
// point's records between the element database and the block's copies.
//
// Per residual pass (3D solids) or element (shells) IMPORTINFON1 refreshes
// the block's copies of the control values and, at its first call of the
// run, builds the material table MATPROPS and the law-code copies. Per point
// (solids) or element (shells) IMPORTINFON2 describes the element's
// composite to the block until DEALLOCTRANSFERDATA. Per point and layer
// IMPORTINFON3 (solids) and IMPORTINFON4 (shells) fill the layer's record
// copies before the block's entry and store the components' current state
// after it.
#pragma once

#include <array>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// The record layout words the block addresses the point records with.
struct BlockLayout {
  std::array<int, 19> IPB1{};  // last position of each block of a BAS1 record
  int NVB1 = 0, NINTV = 0, IPB2 = 0, NVB2 = 0;
  std::array<int, 13> IPB4{};  // last positions of the blocks of a BAS4 record
  int NVB4 = 0, NTSYM = 0, NTSQ = 0;
};
// The 3D solid family's words, as its layout step set them.
BlockLayout solid_layout(const RecordLayout& L);
// The shell family's point-record words, with the block's own form of the
// constitutive record (213 words for six components).
BlockLayout shell_layout(const RecordLayout& L);

// FATIGUE: the three fatigue values of the dynamic record; TEMPL the current
// temperature, at which the first call rescales the strengths (properties 7,
// 9, 10, 15, 16) of a material with a strength-temperature curve.
void IMPORTINFON1(Analysis& A, const std::array<double, 3>& FATIGUE, double TEMPL);

// The composite MATNE of element IELEM (point IGAUS): layers, components,
// fractions, angles and serial/parallel flags (NTENS_SP of them per layer),
// the element variables VAREL and the record layout; allocates INTVAR.
void IMPORTINFON2(Analysis& A, int IELEM, int IGAUS, int MATNE, int NTENS_SP,
                  const BlockLayout& layout);
// The same words set anew for another point while the block still holds a
// transfer (a pass keeping it over the points of one element): the arrays
// keep their storage, so no point allocates. Without a transfer held the
// run stops.
void refresh_element_data(Analysis& A, int IELEM, int IGAUS, int MATNE, int NTENS_SP,
                          const BlockLayout& layout);
// The next element IELEM (point IGAUS) of the composite and layout whose
// transfer the block holds: only the element's own words change (its
// number, point, element variables VAREL, type and Euler angles), as the
// composite's words are the same for each of its elements and nothing
// writes them while the transfer is held. Without a transfer held the run
// stops.
void next_element_data(Analysis& A, int IELEM, int IGAUS);
// The next point IGAUS of the element whose transfer the block holds: only
// the point number changes, as the element's words are the same at each of
// its points and no law writes them. INTVAR keeps the last point's words:
// each component step loads all of them from its converged record before
// anything reads them. Without a transfer held the run stops.
void next_point_data(Analysis& A, int IGAUS);
void DEALLOCTRANSFERDATA(Analysis& A);

// MODE 1 stores the components' current state (state 2, with the point's
// fatigue words) into the 3D point store; any other MODE loads the
// converged state of every component of layer ILAY and the constitutive
// records of their materials. Both reset the layer's own slot NC + 1 (zero,
// tangent flag 1.0). (I1, I2, I3) are the point's Gauss indices.
void IMPORTINFON3(Analysis& A, int MATNE, int MODE, int I1, int I2, int I3,
                  Array3<double>& VB1_V3DL, Array3<double>& VB2_V3DL, Array2<double>& VB4_V3DL);
// The same for a shell point (I1, I2): its records change between the
// shell's component order and the block's, and the constitutive records are
// built from the material data at TEMPL (TRADDATABASE4).
void IMPORTINFON4(Analysis& A, int MATNE, int MODE, int I1, int I2, double TEMPL,
                  Array3<double>& VB1_SHL, Array3<double>& VB2_SHL, Array2<double>& VB4_SHL);

// One component c of layer ILAY at point (I1, I2, I3) of the 3D point
// store: its converged records (NVB1 and NVB2 words) into VB1 and VB2 with
// the point's fatigue words into FATPT, or its current records stored from
// VB1 (which takes the fatigue words when it holds them) and VB2.
void load_component_state(Analysis& A, int MATNE, int c, int I1, int I2, int I3, double* VB1,
                          double* VB2);
void store_component_state(Analysis& A, int MATNE, int c, int I1, int I2, int I3, double* VB1,
                           const double* VB2);
// The same with the record number `at` of the state already found (the
// POS_12 entry of the component's slot).
void load_component_record(Analysis& A, int at, double* VB1, double* VB2);
void store_component_record(Analysis& A, int at, double* VB1, const double* VB2);

// MODE 1 of IMPORTINFON3 without the reset of the layer's own slot: for a
// caller that sets every word of its copies anew before it reads them again
// (the next layer's or point's load clears or loads each of them).
void store_layer_state(Analysis& A, int MATNE, int I1, int I2, int I3, Array3<double>& VB1_V3DL,
                       Array3<double>& VB2_V3DL, Array2<double>& VB4_V3DL);

}  // namespace tavro
