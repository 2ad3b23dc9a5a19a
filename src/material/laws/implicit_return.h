// Laws 8 and 10: elasto-plasticity with an implicit return. A trial stress
// outside the yield surface is brought back by one explicit correction,
// then Newton passes solve jointly for the stress and the plastic
// multiplier with Q = (I + dlambda D H)^-1, H the second derivatives of
// the flow function (law 8 analytic, law 10 by differences). The call ends
// with the continuum (tangent code 1) or the algorithmic tangent.
#pragma once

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

void ECUAD(Analysis& A, LawCall& L);
void ECUAD_V2D(Analysis& A, LawCall& L);
void ECUAF(Analysis& A, LawCall& L);
void ECUAF_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
