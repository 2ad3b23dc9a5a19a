#include "input/beam/section_mass.h"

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
      PROCOM_B3D(A, rho, 4);
      double Syy = 0.0, Szz = 0.0;
      GEOINER(B, s, c, Syy, Szz);
      const double y = B.YCG(s, c) - B.CGY(s), z = B.ZCG(s, c) - B.CGZ(s), a = B.AREA(s, c);
      auto M = [&](int i, int j) -> double& { return B.MDENSY(s, i, j); };
      M(1, 1) = M(1, 1) + rho * a;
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

}  // namespace tavro
