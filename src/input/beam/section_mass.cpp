/*
 * Forms two mass results from the cells of the beam sections. DENSITY sums a 6 x 6 matrix per
 * section from mixture density, area, centre offset and second moments, so the cell geometry must
 * be ready first. section_masses walks the elements instead, loading each to learn its type and
 * section, and stores one value under that section.
 */
#include "input/beam/section_mass.h"

#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "setup/beam_database.h"

#include "input/beam/section_geometry.h"
#include "input/model/mixture_values.h"
#include "setup/sizes.h"

namespace tavro {

void DENSITY(Analysis& A) {
  Control& C = A.C;
  BeamData& B = A.BM;
  setup::provide(B.MDENSY, C.NSECC, 6, 6);
  for (int s = 1; s <= C.NSECC; ++s)
    for (int c = 1; c <= B.NTRAP(s); ++c) {
      C.MATNE = B.NTPMAT(s, c);
      C.NCOMP = A.M.NUCOM(C.MATNE);
      double rho = 0.0;
      // The call names no material, so MATNE and NCOMP are set just before it; 4 is the density
      // property.
      PROCOM_B3D(A, rho, 4);
      double Syy = 0.0, Szz = 0.0;
      GEOINER(B, s, c, Syy, Szz);
      const double y = B.YCG(s, c) - B.CGY(s), z = B.ZCG(s, c) - B.CGZ(s), a = B.AREA(s, c);
      auto M = [&](int i, int j) -> double& { return B.MDENSY(s, i, j); };
      M(1, 1) = M(1, 1) + rho * a;
      // A cell with rho * a = 2 at y = 1, z = 3 adds 6 here, -2 to (1, 6), -6 to (2, 4) and 2 to
      // (3, 4).
      M(1, 5) = M(1, 5) + rho * z * a;
      M(1, 6) = M(1, 6) - rho * y * a;
      M(2, 2) = M(1, 1);
      M(2, 4) = M(2, 4) + (-rho * z * a);
      M(3, 3) = M(1, 1);
      M(3, 4) = M(3, 4) + rho * y * a;
      M(4, 2) = M(2, 4);
      M(4, 3) = M(3, 4);
      M(4, 4) = M(4, 4) + rho * (Syy + Szz);
      M(5, 1) = M(1, 5);
      M(5, 5) = M(5, 5) + rho * Szz;
      M(5, 6) = M(5, 6) - rho * y * z * a;
      M(6, 1) = M(1, 6);
      M(6, 5) = M(5, 6);
      M(6, 6) = M(6, 6) + rho * Syy;
    }
}

void single_cell_stop(Analysis& A, int s) {
  const Control& C = A.C;
  A.U.write(kUnitListing, " ERROR : NTRAP");
  A.U.write(kUnitListing, " IELEM : " + fx::I(5, C.IELEM));
  A.U.write(kUnitListing, " NTYPE : " + fx::I(5, C.NTYPE));
  A.U.write(kUnitListing, " NTRAP(SEC) : " + fx::I(5, A.BM.NTRAP(s)));
  runend_naming(A, Family::Beam3D, " ERROR : NTRAP",
                element_note(A) + "; TIPO " + std::to_string(C.NTYPE) + ", SECCION " + std::to_string(s) +
                    " DE " + std::to_string(A.BM.NTRAP(s)) + " CUADRILATEROS",
                C.IELEM, A.BM.NTRAP(s));
}

void section_masses(Analysis& A) {
  Control& C = A.C;
  const BeamData& B = A.BM;
  const ModelArrays& M = A.M;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    if (C.NTYPE == 10) continue;
    const int s = A.E.MATNO(1);
    const bool per_volume = C.NTYPE == 30;
    // No area weights the per-volume sum, so two cells of density 10 would give 20 instead of 10.
    if (per_volume && B.NTRAP(s) != 1) single_cell_stop(A, s);
    double mass = 0.0;
    for (int c = 1; c <= B.NTRAP(s); ++c) {
      const int m = B.NTPMAT(s, c);
      for (int k = 1; k <= M.NUCOM(m); ++k) {
        const int n = M.LCPRO(m, 1, k);
        const double f = M.PROPS(n, 35);
        mass = per_volume ? mass + f * M.PROPS(n, 4) : mass + B.AREA(s, c) * f * M.PROPS(n, 4);
      }
    }
    // Assigned, not added, so elements sharing a section do not count its mass twice.
    A.M.DENSV(s) = mass;
  }
}

}  // namespace tavro
