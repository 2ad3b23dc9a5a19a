/*
 * Unpacks the stiffness, averaged material and viscosity matrices of a beam section from its
 * packed record, and passes the damping of a point on to the solid routine.
 */
#include "stiffness/beam_section_matrices.h"

#include <array>
#include <string>

#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "material/elastic/beam_elastic.h"
#include "numeric/block_helpers.h"
#include "setup/beam_database.h"
#include "stiffness/point_matrices.h"

namespace tavro {

void CGLOB1D_B3D(Analysis& A, Mat DMANX, Mat DMANB, Mat CVISC) {
  BeamData& B = A.BM;
  int slot = 0;
  BASE4_B3D(A, A.C.ISECT, 0, slot, 2);
  const SectionSlots s = section_slots(B.L);
  const int n = A.C.NTENS;
  // A symmetric matrix is stored as one triangle: n = 6 takes 21 values, n = 3 takes 6.
  const int packed = n * (n + 1) / 2;
  std::array<double, kPacked6> v{};
  for (auto [first, M] : {std::pair<int, Mat>{s.VDMANX, DMANX}, {s.VDMANB, DMANB}, {s.VCVISC, CVISC}}) {
    for (int k = 1; k <= packed; ++k) v.at(static_cast<std::size_t>(k - 1)) = B.VB4(first + k - 1);
    COMPON_B3D(Vec(v.data(), packed, "VDMANX"), M, 1, n);
  }
}

void DMATRI_B3D(Analysis& A, CMat BMATX, double DVOLU, CMat CVISC) {
  if (A.C.LARGE != 0) return;
  DMATRI_V3D(A, BMATX, DVOLU, CVISC);
}

}  // namespace tavro
