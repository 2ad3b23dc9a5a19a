// The working set of one 2D component step: the component's matrices (4 x 4,
// RMATC 3 x 3) and vectors (4 entries), with the views the stages take.
#pragma once

#include "material/driver/work_arrays.h"

namespace tavro {

struct Work2D {
  Work2D() = default;
  Work2D(const Work2D&) = delete;
  Work2D& operator=(const Work2D&) = delete;

  WorkMatrix<4> dmatx_s, dmanx_s, dmanxi_s, aemx_s, aemxi_s, asmt_s, asmti_s;
  WorkMatrix<3> rmatc_s;
  WorkVector<4> strsgc_s, stres_s, strapc_s, stratc_s, stranc_s, vstratc_s, vstranc_s, strant_s;

  Mat DMATX = dmatx_s.view(4, "DMATX"), DMANX = dmanx_s.view(4, "DMANX");
  Mat DMANXI = dmanxi_s.view(4, "DMANXI");
  Mat AEMX = aemx_s.view(4, "AEMX"), AEMXI = aemxi_s.view(4, "AEMXI");
  Mat ASMT = asmt_s.view(4, "ASMT"), ASMTI = asmti_s.view(4, "ASMTI");
  Mat RMATC = rmatc_s.view(3, "RMATC");
  Vec STRSGC = strsgc_s.view(4, "STRSGC"), STRES = stres_s.view(4, "STRES");
  Vec STRAPC = strapc_s.view(4, "STRAPC"), STRATC = stratc_s.view(4, "STRATC");
  Vec STRANC = stranc_s.view(4, "STRANC"), VSTRATC = vstratc_s.view(4, "VSTRATC");
  Vec VSTRANC = vstranc_s.view(4, "VSTRANC"), STRANT = strant_s.view(4, "STRANT");
  double IND1 = 0.0, IND2 = 0.0, POISS = 0.0;
};

}  // namespace tavro
