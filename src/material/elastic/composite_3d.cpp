/*
 * Fills the table of 3D elastic records, one column per material, in two passes. CALCIN first
 * forms the simple materials and their Euler angles, then the composites, whose layer routines
 * read those columns and angles back; the order of the passes therefore matters. Each layer is
 * formed by the routine its type word selects, turned by the layer's angles and added by volume
 * fraction. ELASTICINICIO runs this and, for a frequency run, passes each composite's stiffness
 * and density to the export routine.
 */
#include "material/elastic/composite_3d.h"

#include <string>

#include "base/stops.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "material/composite/shear_lag.h"
#include "material/composite/sp_mixing.h"
#include "material/elastic/elastic_records.h"
#include "material/elastic/orthotropic_3d.h"
#include "material/elastic/small_matrix.h"
#include "numeric/euler_rotations.h"

namespace tavro {

namespace {

constexpr int kLawKelvin = 7;  // the visco-elastic law whose time constant is P50
// Compared with the sum of the squared angles, so a turn is skipped up to a combined size of about
// 3.2e-5 in the angles' own unit.
constexpr double kAngleThreshold = sp(1.0e-9f);

// Layer routines by type word.
struct LayerKind {
  const char* word;
  LayerMatrices routine;
};
constexpr LayerKind kLayerKinds[] = {
    {"P", MODCO},
    {"SP", CLAY_SP},
    {"NT", CLAY_NT},
};

// Turns a matrix by three Euler angles into the global axes, unless the
// angles are all (nearly) zero.
void turn(Matrix6& D, const double (&angles)[3]) {
  if (angles[0] * angles[0] + angles[1] * angles[1] + angles[2] * angles[2] > kAngleThreshold)
    ROTM(D.view("D"), CVec(angles, 3, "ANGLES"), 6, 2);
}

// The full matrix held row by row from position `first` of column `col`.
Matrix6 column_matrix(const Array2<double>& store, int col, int first) {
  // Row-by-row layout: entry (2,3) lies at first + 6 + 2 = first + 8. pack with its last argument
  // true writes the same order in CALCIN.
  Matrix6 M;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) M(i, j) = store(first + (i - 1) * 6 + (j - 1), col);
  return M;
}

// The stiffness of material n in the composite's axes.
Matrix6 component_matrix(Analysis& A, int n, int first) {
  Matrix6 D = column_matrix(A.DB.BAS4_V3D, n, first);
  const double angles[3] = {A.M.MAEULER(1, n), A.M.MAEULER(2, n), A.M.MAEULER(3, n)};
  turn(D, angles);
  return D;
}

void store_column(Array2<double>& store, int col, const Record3D& rec) {
  for (int k = 1; k <= rec3d::LENGTH; ++k) store(k, col) = rec[static_cast<std::size_t>(k - 1)];
}

}  // namespace

LayerMatrices layer_matrices(const std::string& type_word) {
  for (const LayerKind& k : kLayerKinds)
    if (text_equal(type_word, k.word)) return k.routine;
  // CALCIN turns this null into a stop that names the composite and the layer, so it must test the
  // result before calling it.
  return nullptr;
}

void MODCO(Analysis& A, int IMATC, int ILAY, Mat D, Mat V, double& DENS) {
  const ModelArrays& M = A.M;
  Matrix6 SD, SV;
  DENS = 0.0;
  for (int k = 1; k <= M.NUCOMF(IMATC, ILAY); ++k) {
    const int n = M.LCPRO(IMATC, ILAY, k);
    const double f = M.PARTV(IMATC, ILAY, k);
    const double eta = M.NTINT(n) == kLawKelvin ? M.PROPS(n, 50) : 0.0;
    Matrix6 Dn = column_matrix(A.DB.BAS4_V3D, n, rec3d::VDMANX);
    const double angles[3] = {M.MAEULER(1, n), M.MAEULER(2, n), M.MAEULER(3, n)};
    turn(Dn, angles);
    add_scaled(SD, f, Dn);
    // With f = 0.6 and a time constant of 2 the viscous sum gains 1.2 Dn, already turned like the
    // stiffness.
    add_scaled(SV, f * eta, Dn);
    DENS += f * M.PROPS(n, 4);
  }
  copy_to(SD, D);
  copy_to(SV, V);
}

void CLAY_SP(Analysis& A, int IMATC, int ILAY, Mat D, Mat V, double& DENS) {
  const ModelArrays& M = A.M;
  const int m1 = M.LCPRO(IMATC, ILAY, 1), m2 = M.LCPRO(IMATC, ILAY, 2);
  const double f1 = M.PARTV(IMATC, ILAY, 1), f2 = M.PARTV(IMATC, ILAY, 2);
  DENS = f1 * M.PROPS(m1, 4) + f2 * M.PROPS(m2, 4);
  const Matrix6 D1 = component_matrix(A, m1, rec3d::VDMANX);
  const Matrix6 D2 = component_matrix(A, m2, rec3d::VDMANX);
  const double eta1 = M.NTINT(m1) == kLawKelvin ? M.PROPS(m1, 50) : 0.0;
  const double eta2 = M.NTINT(m2) == kLawKelvin ? M.PROPS(m2, 50) : 0.0;
  // Decided by the law, not by the size of the time constants; when neither component follows law
  // 7 the second mixing is skipped and V keeps the zeros set below.
  const bool viscous = M.NTINT(m1) == kLawKelvin || M.NTINT(m2) == kLawKelvin;
  const SpSelectors S = sp_selectors([&](int k) { return M.SPDFLAG(IMATC, ILAY, k); }, 6);

  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) V(i, j) = 0.0;
  CCOMP_SP3D(A, D1.view(), D2.view(), f1, f2, S, D);
  // The weights here need not add up to 1: fractions 0.7 and 0.3 with time constants 0 and 10 give
  // 0 and 3.
  if (viscous) CCOMP_SP3D(A, D1.view(), D2.view(), eta1 * f1, eta2 * f2, S, V);
}

double NPARORI(Analysis& A, int IMATC, int ILAY) {
  const ModelArrays& M = A.M;
  const int mf = M.LCPRO(IMATC, ILAY, 2), mm = M.LCPRO(IMATC, ILAY, 3);
  ShearLagData d;
  d.Ef = M.PROPS(mf, 1);
  d.r = M.PROPS(mf, 32);
  d.H = M.PROPS(mf, 33);
  d.Em = M.PROPS(mm, 1);
  d.num = M.PROPS(mm, 2);
  d.Gm = M.PROPS(mm, 43);
  d.Vf = M.PARTV(IMATC, ILAY, 2);
  d.Vm = M.PARTV(IMATC, ILAY, 3);
  double value = 0.0;
  // The fault cases have no break because runend ends the run; if it returned, control would fall
  // into the next case.
  switch (shear_lag(d, value)) {
    case ShearLagFault::Fractions:
      runend(A, "** CAPA NT CON FRACCION DE FIBRA O DE MATRIZ NULA **", IMATC, ILAY);
    case ShearLagFault::Geometry:
      runend(A, "** CAPA NT: RADIO, LONGITUD O MODULO DE FIBRA NULOS **", IMATC, ILAY);
    case ShearLagFault::NoRealValue:
      runend(A, "** CAPA NT: COSH(BETA*H) < 3, SIN PARAMETRO N REAL **", IMATC, ILAY);
    case ShearLagFault::None:
      break;
  }
  return value / d.H;
}

void CLAY_NT(Analysis& A, int IMATC, int ILAY, Mat D, Mat V, double& DENS) {
  const ModelArrays& M = A.M;
  // Comes first so that a layer without a usable parameter stops the run before its matrices are
  // formed; the stop on null fractions also protects the division by f23 below.
  const double npar = NPARORI(A, IMATC, ILAY);
  DENS = 0.0;
  Matrix6 Dk[3], Ck[3];
  double f[3];
  for (int k = 1; k <= 3; ++k) {
    const int n = M.LCPRO(IMATC, ILAY, k);
    f[k - 1] = M.PARTV(IMATC, ILAY, k);
    DENS += f[k - 1] * M.PROPS(n, 4);
    Dk[k - 1] = component_matrix(A, n, rec3d::VDMANX);
    // Only the fibre and matrix enter the serial mix, so Ck[0] is never filled or read.
    if (k > 1) Ck[k - 1] = component_matrix(A, n, rec3d::VDMANXI);
  }
  // Parallel (Voigt) and serial (Reuss) mixes of fibre and matrix.
  const double f23 = f[1] + f[2];
  // Dividing by f23 makes the weights relative to the pair: fractions 0.2 and 0.3 become 0.4 and
  // 0.6, and the factor f23 = 0.5 returns in the final sum.
  Matrix6 DV, SR, DR;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) {
      DV(i, j) = (f[1] * Dk[1](i, j) + f[2] * Dk[2](i, j)) / f23;
      SR(i, j) = (f[1] * Ck[1](i, j) + f[2] * Ck[2](i, j)) / f23;
    }
  // SR is an averaged inverse stiffness, so it has to be inverted to give the serial stiffness DR.
  INVMTX(A, 6, SR.view("SR"), DR.view("DR"));
  // With f[0] = 0.5, f23 = 0.5 and npar = 0.8 this is 0.5 Dk[0] + 0.4 DV + 0.1 DR.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      D(i, j) = f[0] * Dk[0](i, j) + f23 * (npar * DV(i, j) + (1.0 - npar) * DR(i, j));
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) V(i, j) = 0.0;
}

void CALCIN(Analysis& A, double TEMPI) {
  ModelArrays& M = A.M;
  Array2<double>& BAS4 = A.DB.BAS4_V3D;
  const int NMATS = A.C.NMATS, NMATC = A.C.NMATC;
  for (int col = 1; col <= NMATS + NMATC; ++col)
    for (int k = 1; k <= rec3d::LENGTH; ++k) BAS4(k, col) = 0.0;

  // Simple materials.
  for (int m = 1; m <= NMATS; ++m) {
    PropertyRow P;
    for (int k = 1; k <= 100; ++k) P(k) = M.PROPS(m, k);
    // A view of column m of a property table, without a copy; it relies on the first subscript
    // running contiguously in storage.
    auto curve = [&](const Array2<double>& table) {
      return CVec(&table(1, m), table.extent(1), table.name());
    };
    Record3D rec{};
    double euler[3] = {};
    MODPS(A, m, P, TEMPI, curve(M.XTEMPE), curve(M.YDATAE), curve(M.XTEMPV), curve(M.YDATAV),
          euler, rec);
    // Must be stored before the composite pass, where the layer routines turn each component by
    // these angles.
    for (int i = 1; i <= 3; ++i) M.MAEULER(i, m) = euler[i - 1];
    store_column(BAS4, m, rec);
  }

  // Composites: the layers mixed by volume fraction.
  for (int c = 1; c <= NMATC; ++c) M.DENSV(c) = 0.0;
  for (int c = 1; c <= NMATC; ++c) {
    Matrix6 SD, SV;
    double density = 0.0;
    for (int l = 1; l <= M.NULAY(c); ++l) {
      const double v = M.PVLAY(c, l);
      const LayerMatrices routine = layer_matrices(M.TYLAY(c, l));
      if (routine == nullptr) runend(A, "** LAYER TYPE WITHOUT ELASTIC DATA **", c, l);
      Matrix6 D, V;
      double rho = 0.0;
      routine(A, c, l, D.view("D"), V.view("V"), rho);
      // The layer's own rotation acts on the finished mix, after the components have been turned
      // by their material angles; V takes the same turn so that both sums share the composite's
      // axes.
      const double angles[3] = {M.LAEULER(c, l, 1), M.LAEULER(c, l, 2), M.LAEULER(c, l, 3)};
      turn(D, angles);
      turn(V, angles);
      add_scaled(SD, v, D);
      add_scaled(SV, v, V);
      density += v * rho;
    }
    const Matrix6 DI = invert6(A, SD);
    M.DENSV(c) = density;
    Record3D rec{};
    pack(SD, slot(rec, rec3d::VDMANX, 36), true);
    pack(DI, slot(rec, rec3d::VDMANXI, 36), true);
    pack(SV, slot(rec, rec3d::VCVISC, 36), true);
    // Composites follow the simple materials: with NMATS = 5, composite 2 goes to column 7.
    store_column(BAS4, NMATS + c, rec);
  }
}

void ELASTICINICIO(Analysis& A, CompositeExport EXCO) {
  CALCIN(A, A.W.TEMPI);
  const Control& C = A.C;
  // The records are already rebuilt at this point; only the export is limited to the first load
  // interval of a frequency run, so a null EXCO is accepted in other cases.
  if (C.ILOAD != 1 || C.IFREQ != 1) return;
  if (EXCO == nullptr) fatal("FREQUENCY EXPORT OF THE COMPOSITE RECORDS NOT PROVIDED");
  for (int m = 1; m <= C.NMATC; ++m) {
    const CVec vdmanx(&A.DB.BAS4_V3D(rec3d::VDMANX, C.NMATS + m), 36, "VDMANX");
    EXCO(A, m, vdmanx, A.M.DENSV(m));
  }
}

}  // namespace tavro
