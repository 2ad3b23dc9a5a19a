// What the internal-force passes and the commits of the solids take from
// steps that sit beside or outside this folder in the analysis road: the
// family main hands them in. A service is called only where the analysis
// asks for it; one that is asked for and missing stops the run with a
// diagnostic that names it.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Stress update of one 2D integration point (the classical mixing of the
// constitutive driver, MODUCO_V2D, or the serial-parallel mixing,
// SP_MNGER_V2D), on the point's records as import_point_V2D left them:
// (records, STRSG out, STRAP out, STRAT, STRAN, S20 out, S19 out, DMANXI,
// DVOLU, VSTRAT, VSTRAN, FGRAD, xi1, xi2).
using PointMaterial2D = void (*)(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRAP,
                                 Vec STRAT, CVec STRAN, double& S20, double& S19, CMat DMANXI,
                                 double DVOLU, CVec VSTRAT, CVec VSTRAN, CMat FGRAD, double XI1,
                                 double XI2);

struct ResidualServices {
  // Temperature of the load interval (the last item of its header card).
  double TEMPL = 0.0;
  // The 3D pass forms the points of linear elastic elements directly, not
  // through the material block (off: every point takes the block's road).
  bool elastic_direct = true;
  // Rule-of-mixtures value of property IPROP over the composite MATNE (PROCOM_V).
  void (*PROCOM_V)(Analysis& A, double& VALUE, int IPROP) = nullptr;
  // Elastic records of every simple and composite material at temperature
  // TEMPI into BAS4_V3D, with the densities DENSV (CALCIN).
  void (*CALCIN)(Analysis& A, double TEMPI) = nullptr;
  // Some component of the committed point (I, J, K) of element IELEM is damaged.
  bool (*point_damaged)(Analysis& A, int IELEM, int I, int J, int K) = nullptr;
  // Secant matrix of the committed point (I, J, K) of element IELEM (CALCSEC_V3D).
  void (*CALCSEC_V3D)(Analysis& A, int IELEM, int I, int J, int K, Mat W) = nullptr;
  // Appends W to "Csec.txt" (EXCSEC).
  void (*EXCSEC)(Analysis& A, int IELEM, int I, int J, int K, CMat W) = nullptr;
  // Appends the six committed stresses S to "Strsg.txt" (EXGRANDEF).
  void (*EXGRANDEF)(Analysis& A, int IELEM, int I, int J, int K, CVec S) = nullptr;
  // Serial-parallel stress update of a 2D point ("SP" in TYCOM).
  PointMaterial2D SP_MNGER_V2D = nullptr;
};

// The service, or a stop naming it when the family main did not provide it.
[[noreturn]] void missing_service(const char* name);
template <typename Fn>
Fn required(Fn service, const char* name) {
  if (service == nullptr) missing_service(name);
  return service;
}

}  // namespace tavro
