// Laws 8 and 10: elasto-plasticity with an implicit return. A trial stress
// outside the yield surface is brought back by one explicit correction,
// then Newton passes solve jointly for the stress and the plastic
// multiplier with Q = (I + dlambda D H)^-1, H the second derivatives of
// the flow function (law 8 analytic, law 10 by differences). The passes
// end on the closest-point conditions: the stress on the surface and equal
// to the trial stress less D times the multiplier along the flow of the
// end state. The call ends with the continuum (tangent code 1) or the
// algorithmic tangent.
#pragma once

#include <array>

#include "material/laws/iterative_return.h"
#include "material/laws/law_call.h"
#include "material/surfaces/yield_package.h"

namespace tavro {

// What the two laws differ in.
struct ImplicitRoad {
  bool numerical;     // H by differences of the potential normal
  int limit_2d;       // 2D: the return gives up when the pass count reaches this
  const char* message;
};
extern const ImplicitRoad kAnalyticReturn, kNumericalReturn;

// The package the return calls (the yield-and-flow package; tests hand a double).
using PackageFn = void (*)(Analysis& A, const SurfaceSet& S, YieldCall& y);

// The return of one component at one point (laws 12 and 13 reuse it).
// The general block gives up when the pass count reaches 60.
void implicit_return(Analysis& A, const SurfaceSet& S, const ImplicitRoad& road, LawCall& L,
                     PackageFn package = yield_package);

// The vectors a return works on (S.nvec doubles each): the plastic strain
// handed to the package, the flow vectors and the products.
struct ReturnVectors {
  std::array<double, 6> dp{}, vf{}, vg{}, dv{};
};

// How a return's Newton passes run and end.
struct PassRule {
  bool numerical;  // H by differences of the potential normal (else Von Mises')
  bool floor;      // a threshold below 4e-5 replaced by 0.1 with no slope
  int limit;       // the return gives up when the pass count reaches this
  ReturnStop stop;
};

// The largest stress equation of a return's state: of SGTOT - SIGMA +
// dlambda D VECTG (the plastic strain along the normal VECTG of the end
// state) and, when DEEPP is given, of SGTOT - SIGMA + D DEEPP (the plastic
// strain the call keeps), over the components; D times a vector with its
// component 4 left out in 2D plane stress, where the 33 stress is not
// corrected. Zero when the plastic strain of the call flows along the
// normal of its end state.
double stress_equations(const SurfaceSet& S, const LawCall& L, CVec VECTG, double dlambda,
                        CVec DEEPP = CVec(nullptr, 0, "DEEPP"));

// Whether the set's yield and potential surfaces are both Von Mises (codes
// 2 and 7): a smooth surface whose flow normal is its gradient everywhere,
// on which a return meets the closest-point conditions.
inline bool von_mises_flow(const SurfaceSet& S) {
  return (S.ncrit == 2 || S.ncrit == 7) && (S.ncrip == 2 || S.ncrip == 7);
}

// Newton passes from the state a return holds (stress SGTOT, multiplier
// dlambda, after pass `nkont`) until the closest-point conditions hold.
// The package call y (over v) then advances the hardening by the whole
// plastic strain dlambda VECTG from its value at the call's entry; DEEPP
// ends as that plastic strain, y and v as the end state's. Returns the
// end state's multiplier.
double closest_point_passes(Analysis& A, const SurfaceSet& S, const PassRule& rule, LawCall& L,
                            YieldCall& y, ReturnVectors& v, Vec DEEPP, double dlambda,
                            int nkont);

void ECUAD(Analysis& A, LawCall& L);
void ECUAD_V2D(Analysis& A, LawCall& L);
void ECUAF(Analysis& A, LawCall& L);
void ECUAF_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
