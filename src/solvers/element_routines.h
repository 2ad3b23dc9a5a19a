// The element and node routines of the running family that the solvers
// call. The solvers sit beside the element stiffness in the analysis road,
// so the caller (the solver dispatch of the solution control) hands them in:
//
//   load_element(A, e)      BASE5O: element record e into the current-element
//                           variables (NNODE, NDOFN, NEVAB, NTYPE, LNODS in
//                           the current numbering with the frontal marks,
//                           ELOAD, RLOAD, ...); KGAUS and KGAUT unchanged
//   store_element(A, e)     BASE5I: the current-element variables back into record e
//   load_node(A, n)         BASE6O: NGLIB and IPOSN of node |n|
//   stiffness(A, e)         RIGI(e, 1): ESTIF of the loaded element e from the
//                           stored tangents (the effective stiffness, with
//                           EMASA and EDAMP, in a dynamic interval); advances KGAUS
//   mass(A, e)              MASMAT(e): EMASA of the loaded element; may be empty
//   assemble_element(A, e, mode, part)
//                           ENSAMB(e, mode, part): the loaded element into
//                           ELOADG and the band (part 1: right-hand side and
//                           the diagonal into column 1 of STIFFG)
//   assemble_global(A, mode)
//                           KGLOB(mode): clears the result of the mode, forms
//                           and assembles every element (band, or
//                           ASSEMBLEPARDISO when KSOLV is 6)
//
// A solver calls only the members it needs (listed with each solver).
#pragma once

#include <functional>

#include "base/analysis.h"

namespace tavro {

struct ElementRoutines {
  std::function<void(Analysis&, int)> load_element;
  std::function<void(Analysis&, int)> store_element;
  std::function<void(Analysis&, int)> load_node;
  std::function<void(Analysis&, int)> stiffness;
  std::function<void(Analysis&, int)> mass;
  std::function<void(Analysis&, int, int, int)> assemble_element;
  std::function<void(Analysis&, int)> assemble_global;
};

}  // namespace tavro
