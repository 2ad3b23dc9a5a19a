// Hinges of 3D beam elements under small rotations. A freedom released by a
// free-code card of the load interval (the node's freedom flagged in IFLIB,
// the element named in LIBEL and its release switch MATNO(2) not 0) is the
// element's own: the element end turns (or moves) freely along it and
// transmits no force there. Its value follows from the element's equilibrium
// with no load on it, u_c = T u_r, T = -K_cc^-1 K_cr (K the element
// stiffness with every freedom, c the released and r the kept freedoms), so
// the element is condensed to the kept freedoms: K* = K_rr + K_rc T.
#pragma once

#include <vector>

#include "base/analysis.h"
#include "core/array.h"
#include "numeric/dense_ref.h"

namespace tavro {

struct BeamHinges {
  std::vector<int> released, kept;  // element freedoms 6(n - 1) + k of the loaded element
  std::vector<double> T;            // released x kept, row by row
  bool empty() const { return released.empty(); }
  double t(std::size_t c, std::size_t r) const { return T[c * kept.size() + r]; }
};

// The released freedoms of the loaded element (its record loaded, MATNO2 set
// from it): none when MATNO2 is 0 or the element is not named by a
// free-code card. Types 2 and 30 have translations only.
BeamHinges beam_hinges(Analysis& A);

// T from the element stiffness K (NEVAB x NEVAB, every freedom). A released
// freedom, or combination of them, that the element does not stiffen (a
// pivot of K_cc at most 1e-12 of the largest diagonal of K) takes 0.
void hinge_transfer(BeamHinges& H, CMat K);

// M := [I; T]^T M [I; T] on the kept freedoms; the rows and columns of the
// released freedoms become zero. For the stiffness this is K_rr + K_rc T.
void condense_hinges(const BeamHinges& H, Mat M);

// The released freedoms of ELDIS(k, n, slot) (k 1..6, node n) set from the
// kept ones: u_c = T u_r.
void hinge_values(const BeamHinges& H, Array3<double>& ELDIS, int slot);

// The loaded element's stiffness under small rotations with every freedom:
// the sum over its Gauss points of B^T D B times J w (type 30: times 1).
void beam_section_stiffness(Analysis& A, Mat K);

}  // namespace tavro
