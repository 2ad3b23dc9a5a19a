/*
 * Routes each push-forward or pull-back to the kinematics overload that the caller's set selects,
 * one function for vectors and one for matrices, with `kind` passed through unchanged.
 */
#include "material/driver/finite_strain.h"

#include "kinematics/push_forward.h"

namespace tavro {

void transport(Analysis& A, TransportSet set, Vec v, CMat F, int kind) {
  switch (set) {
    case TransportSet::Solid3D: PFB_STR(A, Family::Solid3D, v, F, kind); break;
    // Component count and element type come from A.GB here, not from a family tag.
    case TransportSet::Block: PFB_STR(A, v, F, kind, A.GB.NTENS, A.GB.NTYPE); break;
    case TransportSet::Plane2D: PFB_STR(A, Family::Solid2D, v, F, kind); break;
  }
}

void transport(Analysis& A, TransportSet set, Mat D, CMat F, int kind) {
  switch (set) {
    case TransportSet::Solid3D: PFB_C(A, Family::Solid3D, D, F, kind); break;
    case TransportSet::Block: PFB_C(A, D, F, kind, A.GB.NTENS); break;
    case TransportSet::Plane2D: PFB_C(A, Family::Solid2D, D, F, kind); break;
  }
}

}  // namespace tavro
