// Stress of one integration point of a 3D solid from its strains: every
// layer of the point's composite goes to the general material block in its
// own axes and the layer results are summed by volume fraction (RESI2D_V3D).
// A point whose total strain is exactly zero takes the initialisation mode
// instead: the elastic records of every material are formed anew, once per
// pass (the first such point; the layer work W lives for one pass), and the
// point's values come back untouched.
#pragma once

#include "base/analysis.h"
#include "material/driver/block_component.h"
#include "numeric/dense_ref.h"
#include "residual/residual_services.h"

namespace tavro {

// Layer work arrays of the block's entry, kept by the caller across points
// with room for the largest component count met; vectors of NTENS entries.
struct LayerWork3D {
  Array3<double> VB1{"VB1_V3DL"};  // (LBAS1, 2, at least NUMATS + 1)
  Array3<double> VB2{"VB2_V3DL"};  // (LBAS2, 2, at least NUMATS + 1)
  Array2<double> VB4{"VB4_V3DL"};  // (LBAS4, at least NUMATS + 1)
  // Strain, increment, rate and rate increment in element axes, then in layer axes.
  Array2<double> element_axes{"ELEMENT-AXES STRAINS"};  // (NTENS, 4)
  Array2<double> layer_axes{"LAYER-AXES STRAINS"};      // (NTENS, 4)
  Array1<double> SIG{"SIG"}, AUXV{"AUXV"}, ASUM{"AUXV SUM"};
  // The elastic records are formed at the first point of zero strain of the
  // pass; later such points of the same pass would form the same records.
  bool records_formed = false;
  // The element whose data the block still holds (0: none); the points of
  // one element share it, and the next element's data replace it in place.
  int held_element = 0;
  // Its composite; the next element of the same one changes only the
  // element's own words. Whether that composite alone would let its
  // elements take the road of one component (their axes decide the rest).
  int held_composite = 0, held_order = 0;
  bool single_composite = false;
  // The held element's composite is one parallel layer of one component
  // whose axes are the element's: its points skip the layer copies.
  bool single = false;
  // That component's records (both states) and its layer's mixed internal
  // variables.
  Array3<double> one1{"VB1_V3DL"}, one2{"VB2_V3DL"};
  // What that road reads of the held composite, taken when its data are
  // transferred: the component's material and its slot, the component's
  // and the layer's fractions, and whether the material's axes turn.
  struct OneComponent {
    int material = 0, slot = 0;
    double vf = 0.0, v = 0.0;
    bool material_turns = false;
  } one;
  Array1<double> mixed{"LAYER VARIABLES"};
  // Its material's matrices, unpacked once per pass.
  DecomposedMatrices decomposed;
};

// Ends the transfer W holds, if any (at the end of a pass).
void release_transfer(Analysis& A, LayerWork3D& W);

// The values of the point, all NTENS long, in global axes.
struct PointStrains3D {
  CVec STRAT, STRAN, VSTRAT, VSTRAN;
  // Whether the total strain is exactly zero by the block's test (the sum
  // of its squares), when the caller has made it; unknown: tested here.
  enum class Zero { Unknown, Yes, No } zero = Zero::Unknown;
};
struct PointResults3D {
  Vec STRSG;  // out
  Vec STRAP;  // in: converged; out: new
  double& S19;
  Vec VARS;   // internal-variable record: converged in, new out
};

// I, J, K the point's indices, XI2 = POSGP(I) and XI1 = POSGP(IEQFU(I, J))
// its natural coordinates, DVOLU its measure, DMANXI the inverse elastic
// matrix of the element's composite, FGRAD the point's deformation gradient
// and DETF (the control word) its determinant, both handed to the block.
// Reads IELEM, IGAUS, MATNE and the element's Euler angles EAEULER. A
// failed serial-parallel or NT layer iteration stops the run through
// RUNEND_V3D with the element and layer numbers.
void RESI2D_V3D(Analysis& A, const ResidualServices& S, LayerWork3D& W, const PointStrains3D& E,
                const PointResults3D& R, int I, int J, int K, double XI2, double XI1,
                double DVOLU, CMat DMANXI, CMat FGRAD);

}  // namespace tavro
