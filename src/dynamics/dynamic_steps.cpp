#include "dynamics/dynamic_steps.h"

#include "core/stop.h"
#include "dynamics/beam_inertia.h"
#include "dynamics/beam_mass.h"
#include "dynamics/mass_matrices.h"
#include "dynamics/newmark.h"

namespace tavro {

namespace {

DynamicSteps make(Family f) {
  DynamicSteps s;
  s.MASMAT = [f](Analysis& A, int e) { element_mass(A, f, e); };
  // The held road takes the damping's mass from the held matrices.
  s.DAMPM = [f](Analysis& A) { holds_mass(A, f) ? DAMPM1(A) : DAMPM(A); };
  s.EQSTIF = [f](Analysis& A) { EQSTIF(A, f); };
  return s;
}

// The beams: consistent mass, Rayleigh damping and the Newmark terms under
// small rotations; the inertia tangent added as it stands under large ones
// (the element routine forms no damping there).
DynamicSteps make_beam() {
  DynamicSteps s;
  s.MASMAT = [](Analysis& A, int e) {
    if (A.C.LARGE == 1)
      MASMATLB3D(A, e);
    else
      MASMATB3D(A, e);
  };
  s.DAMPM = DAMPM;
  s.EQSTIF = [](Analysis& A) {
    if (A.C.LARGE == 1)
      EQSTIFL_B3D(A);
    else
      EQSTIF(A, Family::Beam3D);
  };
  return s;
}

}  // namespace

const DynamicSteps& dynamic_steps_of(Family f) { return *dynamic_services(f).dynamics; }

const ElementServices& dynamic_services(Family f) {
  // Constant tables, built once: the steps hold no state of a run.
  static const DynamicSteps kSolid2D = make(Family::Solid2D);
  static const DynamicSteps kSolid3D = make(Family::Solid3D);
  static const DynamicSteps kShell = make(Family::Shell);
  static const ElementServices kServices2D{&kSolid2D};
  static const ElementServices kServices3D{&kSolid3D};
  static const DynamicSteps kBeam = make_beam();
  static const ElementServices kServicesShell{&kShell};
  static const ElementServices kServicesBeam{&kBeam};
  if (f == Family::Solid2D) return kServices2D;
  if (f == Family::Solid3D) return kServices3D;
  if (f == Family::Shell) return kServicesShell;
  if (f == Family::Beam3D) return kServicesBeam;
  fatal("NO DYNAMIC ELEMENT STEPS FOR THIS FAMILY");
}

}  // namespace tavro
