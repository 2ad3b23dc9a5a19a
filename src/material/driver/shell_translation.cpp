#include "material/driver/shell_translation.h"

#include <algorithm>
#include <span>

#include "core/degrees.h"
#include "kinematics/jacobians.h"
#include "material/driver/work_arrays.h"
#include "material/elastic/elastic_records.h"
#include "material/elastic/orthotropic_3d.h"
#include "material/elastic/temperature_curves.h"
#include "numeric/block_helpers.h"

namespace tavro {

void TRADDATABASE1(Vec V) {
  for (int first : {1, 7, 13, 23, 29, 35, 41, 54, 60}) std::swap(V(first + 2), V(first + 3));
}

namespace {

// The value of a material's temperature curve (its first `count` points) at T.
double curve_value(const Array2<double>& X, const Array2<double>& Y, int imat, int count,
                   double T) {
  const std::span<const double> xs(&X(1, imat), static_cast<std::size_t>(X.extent(1)));
  const std::span<const double> ys(&Y(1, imat), static_cast<std::size_t>(Y.extent(1)));
  return CAMBIOPORTEMP(T, xs, ys, count);
}

}  // namespace

void TRADDATABASE4(Analysis& A, Vec VB4, int IMAT, double TEMPL) {
  ModelArrays& M = A.M;
  auto P = [&](int k) { return M.PROPS(IMAT, k); };
  for (int k = 1; k <= rec3d::LENGTH; ++k) VB4(k) = 0.0;
  const double eref = std::max(P(1), P(37));

  // Stress space mapping: diagonal, with its reciprocal. A zero factor,
  // modulus or ratio that would divide stops the run with the material.
  WorkMatrix<6> asmt_s, asmti_s;
  const Mat ASMT = asmt_s.view(6, "ASMT"), ASMTI = asmti_s.view(6, "ASMTI");
  const int factors[6] = {45, 46, 47, 48, 70, 71};
  for (int i = 1; i <= 6; ++i) {
    require_nonzero(A, P(factors[i - 1]), kZeroMappingText, IMAT, factors[i - 1]);
    ASMT(i, i) = P(factors[i - 1]);
    ASMTI(i, i) = 1.0 / P(factors[i - 1]);
  }
  // The shell material triple as the model input and the section matrices
  // take it: property 44 first, turning in the shell's plane (the order
  // (P72, P44, P73) would make property 44 a tilt out of the plane).
  M.MAEULER(1, IMAT) = P(44);
  M.MAEULER(2, IMAT) = P(72);
  M.MAEULER(3, IMAT) = P(73);

  double fe = 1.0, fnu = 1.0;
  if (TEMPL != P(64)) {
    if (P(65) != 0.0) {
      require_nonzero(A, eref, kZeroModulusText, IMAT, 1.0);
      fe = curve_value(M.XTEMPE, M.YDATAE, IMAT, static_cast<int>(P(65)), TEMPL) / eref;
    }
    if (P(66) != 0.0) {
      require_nonzero(A, P(2), kPoissonCurveText, IMAT, 2.0);
      fnu = curve_value(M.XTEMPV, M.YDATAV, IMAT, static_cast<int>(P(66)), TEMPL) / P(2);
    }
  }
  const double e1 = fe * P(1), e2 = fe * P(37), nu2 = fnu * P(2), nu36 = fnu * P(36);
  double g12 = fe * P(43);
  if (g12 == 0.0) g12 = derived_shear_modulus(A, IMAT, 43, nu36, e1, nu2, e2);
  require_nonzero(A, 1.0 - nu2 * nu36, kSingularText, IMAT, 2.0);
  const double r = 1.0 / (1.0 - nu2 * nu36);
  const double tiny = sp(1.0e-10f);

  // The plane-stress matrix of the layer, row by row, and its full form.
  WorkVector<36> vdmanx_s, vdmanxi_s;
  const Vec VDMANX = vdmanx_s.view(36, "VDMANX"), VDMANXI = vdmanxi_s.view(36, "VDMANXI");
  auto row_col = [](int i, int j) { return (i - 1) * 6 + j; };
  VDMANX(row_col(1, 1)) = e1 * r;
  VDMANX(row_col(1, 2)) = nu2 * e1 * r;
  VDMANX(row_col(2, 1)) = nu36 * e2 * r;
  VDMANX(row_col(2, 2)) = e2 * r;
  VDMANX(row_col(3, 3)) = g12;
  for (int i = 4; i <= 6; ++i) VDMANX(row_col(i, i)) = tiny;
  WorkMatrix<6> dmanx_s, dmanxi_s;
  const Mat DMANX = dmanx_s.view(6, "DMANX"), DMANXI = dmanxi_s.view(6, "DMANXI");
  COMPON(VDMANX, DMANX, 36, 1, 1, 6);
  if (A.GB.NTYPE == 6 || A.GB.NTYPE == 7) {
    INVERT3D(A, 6, DMANX, DMANXI);
    COMPON(VDMANXI, DMANXI, 36, 1, 2, 6);
  }

  // The fictitious isotropic material of the space mapping.
  const double e0 = fe * eref, nu0 = fnu * P(2);
  require_nonzero(A, 1.0 - nu0 * nu0, kSingularText, IMAT, 2.0);
  const double c = 1.0 / (1.0 - nu0 * nu0);
  WorkVector<21> vdmatx_s;
  const Vec VDMATX = vdmatx_s.view(21, "VDMATX");
  VDMATX(1) = e0 * c;
  VDMATX(2) = nu0 * e0 * c;
  VDMATX(7) = e0 * c;
  VDMATX(12) = e0 / (2.0 * (1.0 + nu0));
  VDMATX(16) = VDMATX(19) = VDMATX(21) = tiny;
  WorkMatrix<6> dmatx_s, dmatxi_s, aux_s, aemx_s, aemxi_s;
  const Mat DMATX = dmatx_s.view(6, "DMATX"), DMATXI = dmatxi_s.view(6, "DMATXI");
  COMPON(VDMATX, DMATX, 21, 0, 1, 6);
  INVERT3D(A, 6, DMATX, DMATXI);

  // AEMX = DMATX^-1 ASMT DMANX and its inverse.
  const Mat AUX = aux_s.view(6, "DMATXI*ASMT"), AEMX = aemx_s.view(6, "AEMX");
  const Mat AEMXI = aemxi_s.view(6, "AEMXI");
  PROMA1(AUX, DMATXI, ASMT, 6, 6, 6);
  PROMA1(AEMX, AUX, DMANX, 6, 6, 6);
  INVERT3D(A, 6, AEMX, AEMXI);

  for (int k = 1; k <= 21; ++k) VB4(rec3d::VDMATX - 1 + k) = VDMATX(k);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      const int o = row_col(i, j);
      VB4(rec3d::AEMX - 1 + o) = AEMX(i, j);
      VB4(rec3d::VDMANX - 1 + o) = VDMANX(o);
      VB4(rec3d::VDMANXI - 1 + o) = VDMANXI(o);
      VB4(rec3d::AEMXI - 1 + o) = AEMXI(i, j);
    }
    VB4(rec3d::ASMT - 1 + i) = ASMT(i, i);
    VB4(rec3d::ASMTI - 1 + i) = ASMTI(i, i);
  }
}

}  // namespace tavro
