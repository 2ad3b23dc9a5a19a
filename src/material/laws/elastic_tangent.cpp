#include "material/laws/elastic_tangent.h"

#include <span>
#include <string>

#include "core/stop.h"
#include "kinematics/push_forward.h"
#include "material/elastic/anisotropy_mapping.h"

namespace tavro {

namespace {

// Whether the finite-strain elastic tangent is pulled back: only where the
// law works on stresses pushed to the current configuration (KSTRM 2), and
// on the metric road (KSTRM 3) unless KTMOD is 1. Under any other KSTRM the
// stresses stay those of the reference configuration, as under KSTRM 1,
// and so does the tangent that belongs to them.
bool pulls_back(int KSTRM, int KTMOD) { return KSTRM == 2 || (KSTRM == 3 && KTMOD != 1); }

// The storage of an n x n view, which must be held with n rows.
std::span<const double> square(CMat M, int n) {
  if (M.rows() != n || M.cols() < n)
    fatal("MATRIX " + std::string(M.name()) + " IS NOT HELD AS " + std::to_string(n) + " x " +
          std::to_string(n));
  return {M.data(), static_cast<std::size_t>(n) * n};
}
std::span<double> stretch(Vec v) { return {v.data(), static_cast<std::size_t>(v.size())}; }

}  // namespace

void ELRIGI(Analysis& A, Mat DMATX, CMat FGRAD, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
            Vec DMATP, double& flag) {
  const GeneralBlock& B = A.GB;
  if (B.LARGE != 0) {
    flag = 0.0;
    if (pulls_back(B.KSTRM, B.KTMOD)) PFB_C(A, DMATX, FGRAD, 2, B.NTENS);
  }
  const int n = B.NTENS;
  ANISOT(n, square(DMATX, n), square(AEMX, n), square(AEMXI, n), square(ASMT, n),
         square(ASMTI, n), stretch(DMATP));
}

void ELRIGI_V2D(Analysis& A, Mat DMATX, Vec DMATP, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
                double& flag, CMat FGRAD) {
  const Control& C = A.C;
  if (C.LARGE != 0) {
    flag = 0.0;
    if (pulls_back(C.KSTRM, C.KTMOD)) PFB_C(A, Family::Solid2D, DMATX, FGRAD, 2);
  }
  ANISOT_V2D(C.NSTRE, square(DMATX, 4), square(AEMX, 4), square(AEMXI, 4), square(ASMT, 4),
             square(ASMTI, 4), stretch(DMATP));
}

}  // namespace tavro
