/*
 * Forms the element forces of a dynamic step in column 1 of ELOAD for solids, shells and
 * small-rotation beams. Both routines run through each_element, which loads an element, has its
 * family's routine run, gathers the nodal values into EDISP and then calls back for the force sum.
 * EQFOR0 restarts column 1 from the loads and adds the predictor terms, while EQFOR1 adds the
 * inertia and damping of the current velocities and accelerations to what is there.
 */
#include "dynamics/effective_forces.h"

#include <cstdlib>

#include "base/stops.h"
#include "solution/update.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "dynamics/dynamic_steps.h"
#include "dynamics/newmark.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "stiffness/global_build.h"
#include "stiffness/stiffness_2d.h"
#include "stiffness/stiffness_3d.h"
#include "stiffness/stiffness_beam.h"
#include "stiffness/stiffness_shell.h"

namespace tavro {

namespace {

struct ForceTraits {
  Family family;
  void (*element)(Analysis&, int IELEM, int KMODE, const ElementServices&);
  int threshold;        // types above it carry damping (capacity) only
  bool inactive_weak;   // elements of inactive construction steps are weakened
  bool traced;          // the later iterations leave their trace on units 28 and 32
};

// The threshold itself still counts as a type with mass: a 2D solid of type 5 has mass terms, one
// of type 6 damping only.
constexpr ForceTraits kForces[] = {
    {Family::Solid2D, RIGI_V2D, 5, true, false},
    {Family::Solid3D, RIGIV3D, 6, true, false},
    {Family::Beam3D, RIGIB3D, 6, false, true},
    // The shell triangle (type 7) carries mass and damping.
    {Family::Shell, RIGI_SH, 7, true, false},
};

constexpr int kUnitIterationTrace = 28;
constexpr int kUnitElementTrace = 32;

const ForceTraits& force_traits(Family f) {
  for (const ForceTraits& t : kForces)
    if (t.family == f) return t;
  fatal("NO EFFECTIVE FORCES FOR THIS FAMILY");
}

// The element loop shared by both routines; `forces` fills column 1.
template <typename Forces>
void each_element(Analysis& A, Family f, bool traced, Forces forces) {
  const ForceTraits& t = force_traits(f);
  const ElementServices& S = dynamic_services(f);
  Control& C = A.C;
  ElementWork& E = A.E;
  // Both counters restart once per pass, not per element.
  C.KGAUS = 0;
  C.KGAUT = 0;
  const NodeOp load_node = node_loader(f);
  const bool trace = traced && t.traced;
  if (trace)
    A.U.write(kUnitIterationTrace, (ListOut() << "IITER --->" << C.ITER << " SMALL").str());
  const int nelem = C.NELEM;
  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    if (trace)
      A.U.write(kUnitElementTrace,
                (ListOut() << "SMALL ELOAD(I,1) ELOAD(I,2) TLOAD IELEM" << C.IELEM).str());
    BASE5O(A, f, C.IELEM);
    // The timed span covers the element routine and the weakening, not the gathering or the force
    // sum.
    const double t1 = TIMUSE(A);
    t.element(A, C.IELEM, 2, S);
    if (t.inactive_weak) weaken_inactive_element(A);
    CPUTIM(A, t1, TIMUSE(A));
    for (int i = 1; i <= C.NNODE; ++i) {
      load_node(A, std::abs(E.LNODS(i)));
      // load_node sets IPOSN to the node's last position in TDISP. With NGLIB 6 and IPOSN 12, j =
      // 1 reads position 7 and j = 6 position 12. The callbacks take column 2 as velocity and
      // column 3 as acceleration.
      for (int j = 1; j <= C.NDOFN; ++j)
        for (int m = 1; m <= 3; ++m)
          E.EDISP((i - 1) * C.NDOFN + j, m) = A.G.TDISP(C.IPOSN - C.NGLIB + j, m);
    }
    // Comes last before the element is put back, since the callback needs EDISP and the element's
    // matrices complete.
    forces(C.NTYPE > t.threshold);
    BASE5I(A, f, C.IELEM);
  }
}

// One nonzero coefficient is enough. With both zero, types with mass skip EDAMP in second-order
// problems.
bool rayleigh(const Control& C) { return C.RAYLA != 0.0 || C.RAYLB != 0.0; }

}  // namespace

void EQFOR0(Analysis& A, Family f) {
  const Control& C = A.C;
  if (C.DTIME == 0.0) runend(A, f, kZeroTimeStepText, 0.0, 0.0);
  // The predictor's coefficients; a first-order problem uses none of them.
  double c1 = 0.0, c2 = 0.0, c3 = 0.0, c4 = 0.0;
  // With BETNW 1/6, GAMNW 0.5 and DTIME 0.1 these are 60, 2, -2 and -0.05.
  if (C.INERT == 1) {
    c1 = 1.0 / (C.BETNW * C.DTIME);
    c2 = 1.0 / (2.0 * C.BETNW) - 1.0;
    c3 = 1.0 - C.GAMNW / C.BETNW;
    c4 = (1.0 - C.GAMNW / (2.0 * C.BETNW)) * C.DTIME;
  }
  const bool damped = rayleigh(C);
  ElementWork& E = A.E;
  each_element(A, f, false, [&](bool damping_only) {
    for (int e = 1; e <= C.NEVAB; ++e) {
      // Overwrites column 1 and leaves column 2 as it is; a first-order problem ends here for this
      // entry.
      E.ELOAD(e, 1) = E.TLOAD(e) - E.ELOAD(e, 2);
      if (C.INERT != 1) continue;
      for (int k = 1; k <= C.NEVAB; ++k) {
        const double v = E.EDISP(k, 2), a = E.EDISP(k, 3);
        if (damping_only) {
          E.ELOAD(e, 1) += E.EDAMP(e, k) * (c3 * v + c4 * a);
        } else if (damped) {
          // The new acceleration is a multiple of the displacement step minus (c1 v + c2 a), the
          // new velocity one plus (c3 v + c4 a). Moved to the load side, the known parts change
          // sign: mass plus, damping minus.
          E.ELOAD(e, 1) += E.EMASA(e, k) * (c1 * v + c2 * a) - E.EDAMP(e, k) * (c3 * v + c4 * a);
        } else {
          E.ELOAD(e, 1) += E.EMASA(e, k) * (c1 * v + c2 * a);
        }
      }
    }
  });
}

void EQFOR1(Analysis& A, Family f) {
  const Control& C = A.C;
  const bool damped = rayleigh(C);
  ElementWork& E = A.E;
  each_element(A, f, true, [&](bool damping_only) {
    for (int e = 1; e <= C.NEVAB; ++e)
      for (int k = 1; k <= C.NEVAB; ++k) {
        const double v = E.EDISP(k, 2), a = E.EDISP(k, 3);
        // First-order problems have no mass term, so they share the damping-only branch whatever
        // the element type.
        if (C.INERT != 1 || damping_only) {
          E.ELOAD(e, 1) += E.EDAMP(e, k) * v;
        } else if (damped) {
          E.ELOAD(e, 1) += E.EMASA(e, k) * a + E.EDAMP(e, k) * v;
        } else {
          E.ELOAD(e, 1) += E.EMASA(e, k) * a;
        }
      }
  });
}

}  // namespace tavro
