/*
 * Rebuilds the elastic records of the 2D composites. CALCIN_V2D walks the composites through the
 * control word MATNE, which the lower routines read as the current composite, and picks one of two
 * mixings by the type text. The strain-sharing mixing goes through MODPS_V2D, which also stores a
 * record per component; the other asks a layer routine for each layer. Both add weighted matrices
 * into sums the caller has started at zero, then invert the stiffness sum.
 */
#include "material/elastic/composite_2d.h"

#include <string_view>

#include "base/stops.h"
#include "material/composite/sp_layer_2d.h"
#include "material/elastic/elastic_records.h"
#include "material/elastic/packing_2d.h"
#include "material/elastic/plane_2d.h"
#include "material/elastic/small_matrix.h"
#include "setup/matrix_records.h"

namespace tavro {

namespace {

constexpr int kLawKelvin = 7;  // the visco-elastic law whose time constant is P50

// The layer routine of serial-parallel composites.
constexpr LayerMatrices2D kSerialParallelLayer = CLAY_SP2D;

// Stores a record at the row of composite c's slot (0: the composite's own).
void store_row(Analysis& A, int c, int slot_number, const Record2D& rec) {
  // VB4 is the shared row handed to BASE4_V2D; the full record length is overwritten, so no value
  // of the preceding record survives in it.
  for (int k = 1; k <= rec2d::LENGTH; ++k) A.DB.VB4(k) = rec[static_cast<std::size_t>(k - 1)];
  BASE4_V2D(A, c, slot_number, 1);
}

// M += f·S over the leading 4 x 4 block of a view.
void add_into(Mat M, double f, const Matrix4& S) {
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) M(i, j) = M(i, j) + f * S(i, j);
}

void invert_into(Analysis& A, Mat DMANX, Mat DMANXI) {
  Matrix4 work;
  INVERT_V2D(A, 4, DMANX, DMANXI, work.view("WORK"));
}

}  // namespace

void MODPS_V2D(Analysis& A, int ILAYR, int ICOMP, Mat D, Mat DI, Mat T, Mat R) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  C.NUMAT = M.LCPRO(C.MATNE, ILAYR, ICOMP);
  PropertyRow P;
  for (int k = 1; k <= 100; ++k) P(k) = M.PROPS(C.NUMAT, k);
  Matrix4 d, di, t;
  Matrix3 r;
  Record2D rec{};
  plane_material_record(A, C.NUMAT, P, C.NTYPE, d, di, t, r, rec);
  store_row(A, C.MATNE, M.LOCMA(C.MATNE, ILAYR, ICOMP), rec);
  copy_to(d, D);
  copy_to(di, DI);
  copy_to(t, T);
  copy_to(r, R);
}

void MODCO_V2D(Analysis& A, int ILAYR, Mat DMANX, Mat CVISC, Mat DMANXI, Mat DMANT,
               double& DENS) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  for (C.ICOMP = 1; C.ICOMP <= C.NCOMP; ++C.ICOMP) {
    const int n = M.LCPRO(C.MATNE, ILAYR, C.ICOMP);
    const double f = M.PARTV(C.MATNE, ILAYR, C.ICOMP);
    const double eta = M.NTINT(n) == kLawKelvin ? M.PROPS(n, 50) : 0.0;
    Matrix4 D, DI, T;
    Matrix3 R;
    MODPS_V2D(A, ILAYR, C.ICOMP, D.view("D"), DI.view("DI"), T.view("T"), R.view("R"));
    add_into(DMANX, f, D);
    // A component of fraction 0.4 and time constant 5 adds 2 D here; outside law 7 eta is 0 and
    // the sum does not change.
    add_into(CVISC, f * eta, D);
    add_into(DMANT, f, T);
    DENS += f * M.PROPS(n, 4) * M.PROPS(n, 3);
  }
  // Inverted once, after the last component: the inverse of the sum is not the sum of the weighted
  // inverses.
  invert_into(A, DMANX, DMANXI);
}

void MODCO_SP2D(Analysis& A, LayerMatrices2D layer, Mat DMANX, Mat CVISC, Mat DMANXI, Mat DMANT,
                double& DENS) {
  const int c = A.C.MATNE;
  for (int l = 1; l <= A.M.NULAY(c); ++l) {
    const double v = A.M.PVLAY(c, l);
    Matrix4 DL, VL, TL;
    double rho = 0.0;
    layer(A, l, DL.view("DLAY"), VL.view("CVISCO"), TL.view("CCOMPT"), rho);
    add_into(DMANX, v, DL);
    add_into(CVISC, v, VL);
    add_into(DMANT, v, TL);
    DENS += v * rho;
  }
  invert_into(A, DMANX, DMANXI);
}

void CALCIN_V2D(Analysis& A) {
  Control& C = A.C;
  ModelArrays& M = A.M;
  for (C.MATNE = 1; C.MATNE <= C.NMATC; ++C.MATNE) {
    const int c = C.MATNE;
    // Declared inside the loop so that each composite starts from fresh sums; the mixing routines
    // add to DMANX, CVISC, DMANT and DENS without clearing them.
    Matrix4 DMANX, DMANXI, DMANT, CVISC;
    double DENS = 0.0;
    // The kind is the first two bytes of TYCOM, exactly.
    if (std::string_view(M.TYCOM(c)).substr(0, 2) == "SP") {
      MODCO_SP2D(A, kSerialParallelLayer, DMANX.view("DMANX"), CVISC.view("CVISC"),
                 DMANXI.view("DMANXI"), DMANT.view("DMANT"), DENS);
    } else {
      C.NCOMP = M.NUCOM(c);
      MODCO_V2D(A, M.NULAY(c), DMANX.view("DMANX"), CVISC.view("CVISC"), DMANXI.view("DMANXI"),
                DMANT.view("DMANT"), DENS);
    }
    M.DENSV(c) = DENS;
    Record2D rec{};
    pack(DMANX, slot(rec, rec2d::VDMANX, 16), true);
    pack(DMANXI, slot(rec, rec2d::VDMANXI, 16), true);
    pack(CVISC, slot(rec, rec2d::VCVISC, 16), true);
    // Conduction is kept as its upper triangle, 4·5/2 = 10 values, while the other three slots
    // take all 16.
    pack(DMANT, slot(rec, rec2d::VDMANT, 10), false);
    store_row(A, c, 0, rec);
  }
}

}  // namespace tavro
