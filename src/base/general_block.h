// Control words of the general material block (the constitutive code the 3D
// solid and shell families share): its own copies of the family's switches
// and the component count of the current point. Minimal for now: the
// constitutive driver extends it with the rest of the block's state
// (MATPROPS, the law-code copies, INTVAR, the layer data, ...).
#pragma once

namespace tavro {

struct GeneralBlock {
  // Copies of the family's finite-strain switches.
  int LARGE = 0, KTMOD = 0, KSTRM = 0;
  // Component count of the current point (NSTRM): every vector and matrix
  // of the block's point routines has this length or order.
  int NTENS = 0;
};

}  // namespace tavro
