#include "material/elastic/composite_2d.h"

#include <string>

#include "elastic_model_fixture.h"
#include "material/elastic/plane_2d.h"
#include "setup/initial_state.h"

namespace tavro::test {
namespace {

// Two quadrilaterals, one composite each, in plane strain. Material 1
// isotropic (E = 1, nu = 0.25, thickness 2, density 5, Kelvin law with time
// constant 0.5, conduction 3 and 4); material 2 orthotropic (thickness 1,
// density 3, conduction 7 and 8) with its axes at 90 degrees. Composite 1:
// material 1 alone. Composite 2: materials 1 and 2 with fractions 0.25, 0.75.
class Composite2D : public ElasticTest {
 protected:
  Composite2D() {
    lay_out_model(A, {Family::Solid2D, 8, 3, 4, 6, 2, 2, 2, 2});
    A.C.family = Family::Solid2D;
    PropertyRow P1 = isotropic_row(1.0, 0.25);
    P1(3) = 2.0;
    P1(50) = 0.5;
    P1(55) = 3.0;
    P1(56) = 4.0;
    put_material(A, 1, P1, 7, 5.0);
    PropertyRow P2 = orthotropic_row(symmetric_orthotropic());
    P2(3) = 1.0;
    P2(44) = 90.0;
    P2(55) = 7.0;
    P2(56) = 8.0;
    put_material(A, 2, P2, 0, 3.0);

    ModelArrays& M = A.M;
    for (int c = 1; c <= 2; ++c) {
      M.TYCOM(c) = "  ";
      M.NULAY(c) = 1;
    }
    M.NUCOM(1) = 1;
    M.LCPRO(1, 1, 1) = 1;
    M.PARTV(1, 1, 1) = 1.0;
    M.NUCOM(2) = 2;
    M.LCPRO(2, 1, 1) = 1;
    M.PARTV(2, 1, 1) = 0.25;
    M.LCPRO(2, 1, 2) = 2;
    M.PARTV(2, 1, 2) = 0.75;

    put_consecutive_element(A, 1, 1, 4, 4, 2);
    put_consecutive_element(A, 2, 2, 4, 4, 2, 3);
    finish_input(A);
    OTABR02_V2D(A);
    A.C.NTYPE = 4;  // the element type handled last
  }

  // The record of composite c's slot (0: the composite's own).
  Record2D row(int c, int slot_number) {
    Record2D rec{};
    const int r = A.DB.POS_4(c, slot_number + 1);
    for (int k = 1; k <= rec2d::LENGTH; ++k) rec[k - 1] = A.DB.VBAS4(r, k);
    return rec;
  }
  Record2D material_record(int m, int ntype) {
    PropertyRow P;
    for (int k = 1; k <= 100; ++k) P(k) = A.M.PROPS(m, k);
    Matrix4 D, DI, T;
    Matrix3 R;
    Record2D rec{};
    plane_material_record(A, m, P, ntype, D, DI, T, R, rec);
    return rec;
  }
};

TEST_F(Composite2D, SlotsAgreeWithTheRecordLayout) {
  const RecordLayout& L = A.L;
  EXPECT_EQ(rec2d::VDMATX, 1);
  EXPECT_EQ(rec2d::AEMX, L.LB4W02 + 1);
  EXPECT_EQ(rec2d::VDMANX, L.LB4W04 + 1);
  EXPECT_EQ(rec2d::ROTATION, L.LB4W06 + 1);
  EXPECT_EQ(rec2d::ASMT, L.LB4W07 + 1);
  EXPECT_EQ(rec2d::VDMANXI, L.LB4W08 + 1);
  EXPECT_EQ(rec2d::ASMTI, L.LB4W10 + 1);
  EXPECT_EQ(rec2d::AEMXI, L.LB4W11 + 1);
  EXPECT_EQ(rec2d::VCVISC, L.LB4W13 + 1);
  EXPECT_EQ(rec2d::VDMATT, L.LB4W14 + 1);
  EXPECT_EQ(rec2d::VDMANT, L.LB4W15 + 1);
  EXPECT_EQ(rec2d::LENGTH, L.LBAS4);
}

TEST_F(Composite2D, ComponentRowsHoldTheirMaterialRecords) {
  CALCIN_V2D(A);
  EXPECT_EQ(row(1, A.M.LOCMA(1, 1, 1)), material_record(1, 4));
  EXPECT_EQ(row(2, A.M.LOCMA(2, 1, 1)), material_record(1, 4));
  EXPECT_EQ(row(2, A.M.LOCMA(2, 1, 2)), material_record(2, 4));
  // The loops leave the last composite, component and material behind.
  EXPECT_EQ(A.C.MATNE, 3);
  EXPECT_EQ(A.C.NCOMP, 2);
  EXPECT_EQ(A.C.ICOMP, 3);
  EXPECT_EQ(A.C.NUMAT, 2);
}

TEST_F(Composite2D, SingleComponentCompositeInPlaneStrain) {
  CALCIN_V2D(A);
  const Record2D rec = row(1, 0);
  Matrix4 want;  // E = 1, nu = 0.25: 1.2 and 0.4 on the normal block, G = 0.4
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) want(i, j) = i == j ? 1.2 : 0.4;
  want(3, 3) = 0.4;
  const Matrix4 D = rows_of<4>(rec, rec2d::VDMANX);
  expect_near_matrix(D, want, 1e-15);
  expect_near_matrix(product(rows_of<4>(rec, rec2d::VDMANXI), D), Matrix4::identity(), 1e-14);
  Matrix4 V;
  add_scaled(V, 0.5, D);
  expect_near_matrix(rows_of<4>(rec, rec2d::VCVISC), V, 1e-15);
  for (int k = 1; k <= rec2d::LENGTH; ++k) {
    const bool used = (k >= rec2d::VDMANX && k < rec2d::ROTATION) ||
                      (k >= rec2d::VDMANXI && k < rec2d::ASMTI) ||
                      (k >= rec2d::VCVISC && k < rec2d::VDMATT);
    if (!used) {
      EXPECT_EQ(rec[k - 1], 0.0) << k;
    }
  }
  EXPECT_EQ(A.M.DENSV(1), 10.0);  // fraction x density x thickness
}

TEST_F(Composite2D, ComponentsMixByFractionInTheElementAxes) {
  CALCIN_V2D(A);
  const Matrix4 D1 = rows_of<4>(row(2, 1), rec2d::VDMANX);
  const Matrix4 D2 = rows_of<4>(row(2, 2), rec2d::VDMANX);
  // The component record of material 2 is turned: directions 1 and 2 exchanged.
  PropertyRow P2;
  for (int k = 1; k <= 100; ++k) P2(k) = A.M.PROPS(2, k);
  P2(44) = 0.0;
  Matrix4 D0, DI0, T0;
  Matrix3 R0;
  Record2D rec0{};
  plane_material_record(A, 2, P2, 4, D0, DI0, T0, R0, rec0);
  const int p[5] = {0, 2, 1, 3, 4};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(D2(i, j), D0(p[i], p[j]), 1e-12);

  Matrix4 want;
  add_scaled(want, 0.25, D1);
  add_scaled(want, 0.75, D2);
  const Record2D rec = row(2, 0);
  expect_near_matrix(rows_of<4>(rec, rec2d::VDMANX), want, 1e-13);
  Matrix4 V;
  add_scaled(V, 0.25 * 0.5, D1);
  expect_near_matrix(rows_of<4>(rec, rec2d::VCVISC), V, 1e-15);
  EXPECT_DOUBLE_EQ(A.M.DENSV(2), 0.25 * 5.0 * 2.0 + 0.75 * 3.0 * 1.0);
}

TEST_F(Composite2D, ScalarFieldElementMixesConduction) {
  A.C.NTYPE = 6;
  CALCIN_V2D(A);
  const Record2D rec = row(2, 0);
  // Material 2's conduction turned by 90 degrees: 8 along x, 7 along y.
  Matrix4 want;
  want(1, 1) = 0.25 * 3.0 + 0.75 * 8.0;
  want(2, 2) = 0.25 * 4.0 + 0.75 * 7.0;
  expect_near_matrix(upper_of<4>(rec, rec2d::VDMANT), want, 1e-13);
  expect_near_matrix(rows_of<4>(rec, rec2d::VDMANX), Matrix4{}, 0.0);
  // The inverse of the zero stiffness: the diagonal taken as 1.0E-15.
  EXPECT_DOUBLE_EQ(rows_of<4>(rec, rec2d::VDMANXI)(1, 1), 1.0 / sp(1.0e-15f));
}

TEST_F(Composite2D, SerialParallelLayersAddByLayerFraction) {
  A.M.NULAY(2) = 2;
  A.M.PVLAY(2, 1) = 0.25;
  A.M.PVLAY(2, 2) = 0.75;
  A.C.MATNE = 2;
  // Layer l: stiffness l·I, viscous 2l·I, conduction 3l·I, density 10 l.
  const LayerMatrices2D layer = [](Analysis&, int l, Mat D, Mat V, Mat T, double& rho) {
    for (int i = 1; i <= 4; ++i) {
      D(i, i) = l;
      V(i, i) = 2.0 * l;
      T(i, i) = 3.0 * l;
    }
    rho = 10.0 * l;
  };
  Matrix4 DMANX, CVISC, DMANXI, DMANT;
  double dens = 0.0;
  MODCO_SP2D(A, layer, DMANX.view(), CVISC.view(), DMANXI.view(), DMANT.view(), dens);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_DOUBLE_EQ(DMANX(i, i), 1.75);
    EXPECT_DOUBLE_EQ(CVISC(i, i), 3.5);
    EXPECT_DOUBLE_EQ(DMANT(i, i), 5.25);
    EXPECT_DOUBLE_EQ(DMANXI(i, i), 1.0 / 1.75);
  }
  EXPECT_DOUBLE_EQ(dens, 17.5);
}

// A serial-parallel composite whose two components are one material: the
// layer matrix is that material's, in whatever axes the fibre lies; the
// density is not scaled by the thickness; FIBUCK(.., 6) takes the fibre's
// stiffness along its own axis.
TEST_F(Composite2D, SerialParallelLayerOfEqualComponentsIsTheComponent) {
  ModelArrays& M = A.M;
  M.TYCOM(2) = "SP";
  M.PVLAY(2, 1) = 1.0;
  M.LCPRO(2, 1, 1) = 2;
  CALCIN_V2D(A);
  const Matrix4 D2 = rows_of<4>(row(2, 2), rec2d::VDMANX);
  expect_near_matrix(rows_of<4>(row(2, 0), rec2d::VDMANX), D2, 1e-12);
  EXPECT_DOUBLE_EQ(M.DENSV(2), 0.25 * 3.0 + 0.75 * 3.0);
  // Material 2 lies at 90 degrees: its own 11 stiffness is the element's 22.
  EXPECT_NEAR(M.FIBUCK(2, 1, 6), D2(2, 2), 1e-12);
  expect_near_matrix(rows_of<4>(row(2, 0), rec2d::VCVISC), Matrix4{}, 0.0);
  // Only the two bytes "SP" exactly mark the kind.
  M.TYCOM(2) = "sp";
  EXPECT_NO_THROW(CALCIN_V2D(A));
}

TEST_F(Composite2D, PointsStartInTheirInitialStateOnTheTwoElementMesh) {
  ZERO_V2D(A);
  A.C.NTYPE = 4;
  const std::vector<double> results = A.DB.BAS1_V2D.expanded(), variables = A.DB.BAS2_V2D.expanded();
  CALCIN_V2D(A);
  EXPECT_EQ(A.DB.BAS1_V2D.expanded(), results);
  EXPECT_EQ(A.DB.BAS2_V2D.expanded(), variables);
  const RecordLayout& L = A.L;
  ASSERT_EQ(L.NVARI, 17);
  ASSERT_EQ(L.LBAS2, 33);
  int records = 0;
  for (int e = 1; e <= 2; ++e)
    for (int i1 = 1; i1 <= 2; ++i1)
      for (int i2 = 1; i2 <= 2; ++i2)
        for (int s = 0; s <= A.M.NUCOM(e); ++s)
          for (int state = 1; state <= 2; ++state) {
            const std::vector<double> v = point_variables(A, e, i1, i2, 1, s, state);
            ++records;
            EXPECT_EQ(v[9 - 1], 1.0) << e << " " << s << " " << state;
            if (s > 0) {
              EXPECT_EQ(v[11 - 1], 1.0) << e << " " << s << " " << state;
            }
            for (int k = L.NVARI + 1; k <= L.LESECAN; ++k) EXPECT_EQ(v[k - 1], 0.0) << k;
          }
  EXPECT_EQ(records, 4 * 2 * (2 + 3));
  EXPECT_EQ(records, L.point_records);
  EXPECT_EQ(A.DB.VBAS4(A.DB.POS_4(1, 1), rec2d::VDMANX), 1.2);
}

}  // namespace
}  // namespace tavro::test
