/*
 * Builds the damaged (secant) stiffness of a Gauss point of a layered composite and appends it,
 * with stresses and elastic constants, to result files. Data flows upward: a component's stored
 * elastic matrix is scaled by its damage, components are mixed into a layer, layers are turned and
 * summed, and EXCSEC writes the result. The layer in hand travels through the shared A.FC.ILAYC,
 * not as an argument, so it and C.MATNE must be set before the per-layer routines run. The step
 * counter lives in A.EXP and persists between calls.
 */
#include "stiffness/secant_export.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "core/records.h"
#include "material/composite/sp_mixing.h"
#include "material/driver/block_component.h"
#include "material/laws/damage_common.h"
#include "numeric/block_helpers.h"
#include "numeric/euler_rotations.h"
#include "setup/matrix_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kUnitSecant = 136, kUnitElastic = 137, kUnitStresses = 139, kUnitElasticText = 38;
constexpr int kKelvinLaw = 7;
// Five integers and 36 doubles: 20 + 288 = 308 bytes. It must change together with the fields
// EXCSEC writes, or a restart will reject the file.
constexpr std::size_t kSecantRecordBytes = 5 * 4 + 36 * 8;

using Matrix6 = std::array<double, 36>;

// Point (2, 1, 3) gives 213. Keys stay distinct while J and K are single digits.
int point_key(int I, int J, int K) { return I * 100 + J * 10 + K; }

// Component c of layer ILAYC of the composite MATNE at point (I, J, K): its
// elastic matrix reduced by its damage, in the layer's axes; its fraction
// and its Kelvin viscosity (0 for other laws).
struct Component {
  Matrix6 d{};
  double fraction = 0.0, eta = 0.0, density = 0.0;
  bool kelvin = false;
};

// Damage of component c of layer ILAYC at the committed point (I, J, K),
// read where its law keeps it; 0 for a law without damage.
double component_damage(Analysis& A, int c, int IELEM, int I, int J, int K) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  const int mat = M.LCPRO(C.MATNE, A.FC.ILAYC, c);
  // Tested before the record is fetched, because the damage slot has this meaning just for the
  // laws that keep damage.
  if (!keeps_damage(M.NTINT(mat))) return 0.0;
  BASE2_V3D(A, IELEM, I, J, K, M.LOCMA(C.MATNE, A.FC.ILAYC, c), 2, 2);
  return A.DB.VB2_V3D(kDamageSlot);
}

// Leaves C.NUMAT at this component's material on return. The layer is taken from A.FC.ILAYC.
Component damaged_component(Analysis& A, int c, int IELEM, int I, int J, int K) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  const int n = C.NTENS;
  Component out;
  C.NUMAT = M.LCPRO(C.MATNE, A.FC.ILAYC, c);
  const int mat = C.NUMAT;
  out.fraction = M.PARTV(C.MATNE, A.FC.ILAYC, c);
  out.kelvin = M.NTINT(mat) == kKelvinLaw;
  out.eta = out.kelvin ? M.PROPS(mat, 50) : 0.0;
  out.density = M.PROPS(mat, 4);
  BASE4_V3D(A, C.MATNE, mat, 2);
  std::array<double, 36> v{};
  for (int i = 1; i <= n * n; ++i) v[static_cast<std::size_t>(i - 1)] = A.DB.VB4_V3D(A.L.LB4W04 + i);
  const double d = component_damage(A, c, IELEM, I, J, K);
  // Damage is one scalar for the whole matrix: with d = 0.25 every entry keeps 75 % of its elastic
  // value, and with d = 0 nothing changes.
  for (double& x : v) x = x * (1.0 - d);
  // D is a view of out.d, so the unpacking and the rotation below write straight into the returned
  // component.
  const Mat D(out.d, n, n, "DMATX");
  COMPON(Vec(v.data(), n * n, "VDMANX"), D, n * n, 1, 1, n);
  const double a[3] = {M.MAEULER(1, mat), M.MAEULER(2, mat), M.MAEULER(3, mat)};
  if (turns_axes(a[0], a[1], a[2])) ROTM(D, CVec(a, 3, "MAEULER"), n, 2);
  return out;
}

void clear(Mat X) {
  for (long i = 1; i <= X.rows(); ++i)
    for (long j = 1; j <= X.cols(); ++j) X(i, j) = 0.0;
}

// NREC at the first record of the run: 1, or (after "START2") the last
// record's step counter, interval and increment read back from "Csec.txt".
void start_counter(Analysis& A) {
  ExportState& X = A.EXP;
  const Control& C = A.C;
  if (!starts_with(C.WORDS(2), "START2")) {
    X.NREC = 1;
    X.last_interval = C.ILOAD;
    X.last_increment = C.INCR;
    return;
  }
  // With no record to read, the counter stays at 0 and the first export at interval 1 raises it to
  // 1.
  X.NREC = X.last_interval = X.last_increment = 0;
  A.U.rewind(kUnitSecant);
  std::vector<char> bytes;
  while (A.U.read_record(kUnitSecant, bytes)) {
    if (bytes.size() != kSecantRecordBytes)
      runend(A, " >>>> REGISTRO DE Csec.txt DE LONGITUD DISTINTA", static_cast<double>(bytes.size()),
             static_cast<double>(kSecantRecordBytes));
    RecordReader r(bytes, "Csec.txt");
    std::int32_t nrec = 0, ielem = 0, key = 0, iload = 0, incr = 0;
    r.get(nrec).get(ielem).get(key).get(iload).get(incr);
    // Each pass overwrites the previous values, so the last record in the file decides where
    // counting resumes.
    X.NREC = nrec;
    X.last_interval = iload;
    X.last_increment = incr;
  }
}

}  // namespace

void MODCSEC_V3D(Analysis& A, Mat DMANX, Mat AUX2, double& RHO, int IELEM, int I, int J, int K) {
  const int n = A.C.NTENS;
  // Both matrices restart from zero here but RHO does not: the caller must initialise it.
  clear(DMANX);
  clear(AUX2);
  const int ncomp = A.M.NUCOMF(A.C.MATNE, A.FC.ILAYC);
  for (int c = 1; c <= ncomp; ++c) {
    const Component p = damaged_component(A, c, IELEM, I, J, K);
    const CMat D(p.d, n, n, "DMATX");
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        // Parallel mixing: fractions 0.6 and 0.4 with entries 100 and 10 give 60 + 4 = 64.
        DMANX(i, j) += p.fraction * D(i, j);
        AUX2(i, j) += p.fraction * p.eta * D(i, j);
      }
    RHO += p.fraction * p.density;
  }
}

void CLAY_SP3DSEC(Analysis& A, Mat DMANX, Mat CVISCO, double& RHO, int IELEM, int I, int J, int K) {
  const int n = A.C.NTENS;
  // The viscous mix below may be skipped, and the caller reuses this matrix from layer to layer;
  // without the clear, an earlier layer's viscosity would be counted again.
  clear(CVISCO);
  RHO = 0.0;
  const Component matrix = damaged_component(A, 1, IELEM, I, J, K);
  RHO += matrix.fraction * matrix.density;
  const Component fibre = damaged_component(A, 2, IELEM, I, J, K);
  RHO += fibre.fraction * fibre.density;
  const CMat DM(matrix.d, n, n, "DMATRIX"), DF(fibre.d, n, n, "DFIBRE");
  CCOMP_SP(A, matrix.fraction, DM, fibre.fraction, DF, n, DMANX);
  // The viscosity is folded into the fraction: fraction 0.4 with viscosity 5 enters as 2.0, and a
  // component that is not Kelvin enters with weight 0.
  if (matrix.kelvin || fibre.kelvin)
    CCOMP_SP(A, matrix.eta * matrix.fraction, DM, fibre.eta * fibre.fraction, DF, n, CVISCO);
}

// Stops at the first component whose damage is not exactly zero.
bool point_damaged(Analysis& A, int IELEM, int I, int J, int K) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  const int layer = A.FC.ILAYC;
  bool damaged = false;
  for (A.FC.ILAYC = 1; A.FC.ILAYC <= M.NULAY(C.MATNE) && !damaged; ++A.FC.ILAYC)
    for (int c = 1; c <= M.NUCOMF(C.MATNE, A.FC.ILAYC) && !damaged; ++c)
      damaged = component_damage(A, c, IELEM, I, J, K) != 0.0;
  // The search used the shared layer index as its counter, since component_damage reads it; the
  // caller's layer is put back.
  A.FC.ILAYC = layer;
  return damaged;
}

void CALCSEC_V3D(Analysis& A, int IELEM, int I, int J, int K, Mat CSEC) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  const int n = C.NTENS;
  Matrix6 dm{}, cv{}, s1{}, s3{};
  const Mat DMANX(dm, n, n, "DMANX"), CVISC(cv, n, n, "CVISC");
  const Mat AUX1(s1, n, n, "AUX1"), AUX3(s3, n, n, "AUX3");
  // The shared index is the loop counter because the layer routines called below read their layer
  // from it.
  for (A.FC.ILAYC = 1; A.FC.ILAYC <= M.NULAY(C.MATNE); ++A.FC.ILAYC) {
    const double pv = M.PVLAY(C.MATNE, A.FC.ILAYC);
    const std::string& type = M.TYLAY(C.MATNE, A.FC.ILAYC);
    double rho = 0.0;
    if (text_equal(type, "P")) {
      MODCSEC_V3D(A, DMANX, CVISC, rho, IELEM, I, J, K);
    } else if (text_equal(type, "SP")) {
      CLAY_SP3DSEC(A, DMANX, CVISC, rho, IELEM, I, J, K);
    } else {
      // No secant matrix of its own: the layer adds nothing.
      if (!A.EXP.nt_noted)
        A.U.write(kUnitListing, " >>>> EXPORTACION SECANTE: CAPA " + rtrim(type) + " SIN MATRIZ, NO CONTRIBUYE");
      A.EXP.nt_noted = true;
      // Skips the sum as well: DMANX and CVISC still hold the layer before, which would otherwise
      // be added twice.
      continue;
    }
    const double a[3] = {M.LAEULER(C.MATNE, A.FC.ILAYC, 1), M.LAEULER(C.MATNE, A.FC.ILAYC, 2),
                         M.LAEULER(C.MATNE, A.FC.ILAYC, 3)};
    // Each layer has its own angles, so it must be turned to the common axes before it is summed
    // with the others.
    if (turns_axes(a[0], a[1], a[2])) {
      ROTM(DMANX, CVec(a, 3, "LAEULER"), n, 2);
      ROTM(CVISC, CVec(a, 3, "LAEULER"), n, 2);
    }
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        AUX1(i, j) += pv * DMANX(i, j);
        AUX3(i, j) += pv * CVISC(i, j);
      }
  }
  // CSEC is overwritten, not added to, so it need not be cleared by the caller.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) CSEC(i, j) = AUX1(i, j);
}

void EXCSEC(Analysis& A, int IELEM, int I, int J, int K, CMat CSEC) {
  ExportState& X = A.EXP;
  const Control& C = A.C;
  // Opened before the counter starts, because a restart reads this same unit back.
  A.U.open(kUnitSecant, A.U.in_workdir("Csec.txt"), Position::Append);
  if (X.flag == 0) {
    start_counter(A);
    X.flag = 2;
  }
  // After interval 1, increment 3, the first point at increment 4 raises NREC by one; the step's
  // other points then compare 4 with 4 and share that number.
  if (C.ILOAD > X.last_interval || C.INCR > X.last_increment) {
    X.last_interval = std::max(X.last_interval, C.ILOAD);
    X.last_increment = std::max(X.last_increment, C.INCR);
    X.NREC = X.NREC + 1;
  }
  RecordWriter w;
  w.put(static_cast<std::int32_t>(X.NREC)).put(static_cast<std::int32_t>(IELEM));
  w.put(static_cast<std::int32_t>(point_key(I, J, K)));
  w.put(static_cast<std::int32_t>(C.ILOAD)).put(static_cast<std::int32_t>(C.INCR));
  // A 6 x 6 CSEC is needed to give the record length that start_counter accepts.
  for (long i = 1; i <= CSEC.rows(); ++i)
    for (long j = 1; j <= CSEC.cols(); ++j) w.put(CSEC(i, j));
  A.U.write_record(kUnitSecant, w.bytes());
}

// Each record takes 4 integers and 6 doubles, 64 bytes, and carries no step counter. STRSG must
// hold at least six values.
void EXGRANDEF(Analysis& A, int IELEM, int I, int J, int K, CVec STRSG) {
  const Control& C = A.C;
  A.U.open(kUnitStresses, A.U.in_workdir("Strsg.txt"), Position::Append);
  RecordWriter w;
  w.put(static_cast<std::int32_t>(IELEM)).put(static_cast<std::int32_t>(point_key(I, J, K)));
  w.put(static_cast<std::int32_t>(C.ILOAD)).put(static_cast<std::int32_t>(C.INCR));
  for (int i = 1; i <= 6; ++i) w.put(STRSG(i));
  A.U.write_record(kUnitStresses, w.bytes());
}

void EXCO(Analysis& A, int IMAT, CVec VDMANX, double DENS) {
  A.U.open(kUnitElastic, A.U.in_workdir("Co.txt"), Position::Append);
  std::string line = fx::I(2, IMAT) + fx::X(1);
  RecordWriter w;
  w.put(static_cast<std::int32_t>(IMAT));
  // One loop feeds both outputs, so they keep the same order; the text is rounded to three
  // decimals while the binary record keeps full doubles.
  for (int i = 1; i <= 36; ++i) {
    line += fx::F(15, 3, VDMANX(i));
    w.put(VDMANX(i));
  }
  w.put(DENS);
  A.U.write(kUnitElasticText, line + fx::X(1) + fx::F(8, 3, DENS));
  A.U.write_record(kUnitElastic, w.bytes());
  A.U.close(kUnitElastic);
}

}  // namespace tavro
