#include "residual/internal_forces_beam.h"

#include <array>

#include "setup/beam_database.h"

namespace tavro {

void TRANDI_B3D(Analysis& A, int IGAUS, Vec STRSA, CVec STREA, Vec STRAA, double ANU1, double ANU2,
                const SectionPointStrains& out, const BeamPointStrains& in, double Y, double Z,
                double& SY, double& SZ, int LSECC, int ICELL) {
  const Control& C = A.C;
  BeamData& B = A.BM;
  const int n = 6;
  BASE3_B3D(A, C.IELEM, IGAUS, ICELL, 0, 1, 2);
  for (int i = 1; i <= n; ++i) {
    STRSA(i) = B.VB3(i);
    STRAA(i) = B.VB3(12 + i);
  }

  if (C.NTYPE == 1) {
    SY = SY * B.GAMAY(LSECC);
    SZ = SZ * B.GAMAZ(LSECC);
  }
  const std::array<std::pair<CVec, Vec>, 4> pairs{{{in.STRAT, out.STRAL},
                                                   {in.STRAN, out.STRAD},
                                                   {in.VSTRAT, out.VSTRAL},
                                                   {in.VSTRAN, out.VSTRAD}}};
  for (const auto& [e, s] : pairs) {
    switch (C.NTYPE) {
      case 1: {
        const double a = e(3) * Y + e(1) + e(2) * Z;
        s(1) = a;
        s(2) = -a * ANU1;
        s(3) = (e(5) - e(4) * Z) * SY;
        s(4) = -a * ANU2;
        s(5) = (e(4) * Y + e(6)) * SZ;
        s(6) = 0.0;
        break;
      }
      case 2:
        s(1) = e(1);
        s(2) = -ANU1 * e(1);
        s(3) = 0.0;
        s(4) = -ANU2 * e(1);
        s(5) = 0.0;
        s(6) = 0.0;
        break;
      case 30:
        s(1) = e(1);
        for (int i = 2; i <= n; ++i) s(i) = 0.0;
        break;
      default: break;
    }
  }

  for (int i = 1; i <= n; ++i) {
    B.VB3(i) = STRSA(i);
    B.VB3(6 + i) = out.STRAL(i);
    B.VB3(12 + i) = STRAA(i);
    B.VB3(18 + i) = STREA(i);
    B.VB3(24 + i) = out.STRAD(i);
    B.VB3(30 + i) = out.VSTRAL(i);
  }
  BASE3_B3D(A, C.IELEM, IGAUS, ICELL, 0, 2, 1);
}

void TRANESF(Analysis& A, CMat V, Vec F, int LSECC) {
  const BeamData& B = A.BM;
  const int ntype = A.C.NTYPE;
  std::array<double, 6> s{};
  if (ntype == 1 || ntype == 2 || ntype == 30) {
    for (int k = 1; k <= B.NTRAP(LSECC); ++k) {
      const double area = B.AREA(LSECC, k);
      const double y = B.YCG(LSECC, k) - B.CGY(LSECC);
      const double z = B.ZCG(LSECC, k) - B.CGZ(LSECC);
      if (ntype == 30) {
        s[0] += V(1, k);
        continue;
      }
      s[0] += V(1, k) * area;
      if (ntype == 2) continue;
      s[1] += z * V(1, k) * area;
      s[2] += y * V(1, k) * area;
      s[3] += (V(3, k) * y - V(2, k) * z) * area;
      s[4] += V(2, k) * area;
      s[5] += V(3, k) * area;
    }
  }
  for (int i = 1; i <= 6; ++i) F(i) = s[static_cast<std::size_t>(i - 1)];
}

}  // namespace tavro
