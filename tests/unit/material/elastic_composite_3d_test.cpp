#include "material/elastic/composite_3d.h"

#include <string>
#include <vector>

#include "elastic_model_fixture.h"
#include "material/elastic/orthotropic_3d.h"
#include "setup/initial_state.h"

namespace tavro::test {
namespace {

// Two hexahedra, one composite each. Material 1 isotropic (E = 1, nu = 0.25,
// density 2, Kelvin law with time constant 0.5); material 2 orthotropic
// (density 3) with material axes turned 90 degrees about z. Composite 1: one
// "P" layer of material 1. Composite 2: a "P" layer (fraction 0.3) of
// materials 1 and 2 (0.4, 0.6), and a layer (0.7) of material 2 turned a
// further 90 degrees about z.
class Composite3D : public ElasticTest {
 protected:
  Composite3D() {
    lay_out_model(A, {Family::Solid3D, 8, 3, 6, 12, 2, 2, 2, 2});
    PropertyRow P1 = isotropic_row(1.0, 0.25);
    P1(50) = 0.5;
    put_material(A, 1, P1, 7, 2.0);
    PropertyRow P2 = orthotropic_row(symmetric_orthotropic());
    P2(72) = 90.0;
    put_material(A, 2, P2, 0, 3.0);

    ModelArrays& M = A.M;
    M.NULAY(1) = 1;
    put_layer(1, 1, "P", 1.0, {{1, 1.0}});
    M.NULAY(2) = 2;
    put_layer(2, 1, "P", 0.3, {{1, 0.4}, {2, 0.6}});
    put_layer(2, 2, "P" + std::string(63, ' '), 0.7, {{2, 1.0}});
    M.LAEULER(2, 2, 3) = 90.0;

    put_consecutive_element(A, 1, 1, 6, 8, 2);
    put_consecutive_element(A, 2, 2, 6, 8, 2, 5);
    finish_input(A);
    OTABR02_V3D(A);
  }

  void put_layer(int c, int l, const std::string& type, double fraction,
                 std::initializer_list<std::pair<int, double>> components) {
    ModelArrays& M = A.M;
    M.TYLAY(c, l) = type;
    M.PVLAY(c, l) = fraction;
    int k = 0;
    for (auto [material, part] : components) {
      ++k;
      M.LCPRO(c, l, k) = material;
      M.PARTV(c, l, k) = part;
    }
    M.NUCOMF(c, l) = k;
  }

  Record3D column(int col) {
    Record3D rec{};
    for (int k = 1; k <= rec3d::LENGTH; ++k) rec[k - 1] = A.DB.BAS4_V3D(k, col);
    return rec;
  }
  Record3D material_record(int m) {
    PropertyRow P;
    for (int k = 1; k <= 100; ++k) P(k) = A.M.PROPS(m, k);
    Record3D rec{};
    double euler[3];
    CVec none(nullptr, 0, "no curve");
    MODPS(A, m, P, 0.0, none, none, none, none, euler, rec);
    return rec;
  }
};

// A quarter turn about z exchanges directions 1 and 2 (and shears 13, 23).
Matrix6 quarter_turn(const Matrix6& D) {
  const int p[7] = {0, 2, 1, 3, 4, 6, 5};
  Matrix6 R;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) R(i, j) = D(p[i], p[j]);
  return R;
}

TEST_F(Composite3D, SlotsAgreeWithTheRecordLayout) {
  const RecordLayout& L = A.L;
  EXPECT_EQ(rec3d::VDMATX, 1);
  EXPECT_EQ(rec3d::AEMX, L.LB4W02 + 1);
  EXPECT_EQ(rec3d::VDMANX, L.LB4W04 + 1);
  EXPECT_EQ(rec3d::ASMT, L.LB4W06 + 1);
  EXPECT_EQ(rec3d::VDMANXI, L.LB4W07 + 1);
  EXPECT_EQ(rec3d::ASMTI, L.LB4W09 + 1);
  EXPECT_EQ(rec3d::AEMXI, L.LB4W10 + 1);
  EXPECT_EQ(rec3d::VCVISC, L.LB4W12 + 1);
  EXPECT_EQ(rec3d::LENGTH, L.LBAS4);
}

TEST_F(Composite3D, SimpleMaterialRecordsAndAngles) {
  ELASTICINICIO(A, nullptr);
  for (int m = 1; m <= 2; ++m) {
    const Record3D want = material_record(m), got = column(m);
    for (int k = 0; k < rec3d::LENGTH; ++k) EXPECT_EQ(got[k], want[k]) << m << " " << k + 1;
  }
  EXPECT_EQ(A.M.MAEULER(1, 2), 90.0);
  EXPECT_EQ(A.M.MAEULER(2, 2), 0.0);
  EXPECT_EQ(A.M.MAEULER(1, 1), 0.0);
}

TEST_F(Composite3D, OneLayerOfOneComponentEqualsItsComponent) {
  ELASTICINICIO(A, nullptr);
  const Record3D comp = column(3), mat = column(1);
  const Matrix6 D = rows_of<6>(mat, rec3d::VDMANX);
  expect_near_matrix(rows_of<6>(comp, rec3d::VDMANX), D, 0.0);
  expect_near_matrix(rows_of<6>(comp, rec3d::VDMANXI), rows_of<6>(mat, rec3d::VDMANXI), 1e-15);
  // Kelvin law: the viscous matrix is the time constant times the stiffness.
  Matrix6 V;
  add_scaled(V, 0.5, D);
  expect_near_matrix(rows_of<6>(comp, rec3d::VCVISC), V, 1e-15);
  for (int k = 1; k < rec3d::VDMANX; ++k) EXPECT_EQ(comp[k - 1], 0.0) << k;
  for (int k = rec3d::ASMT; k < rec3d::VDMANXI; ++k) EXPECT_EQ(comp[k - 1], 0.0) << k;
  for (int k = rec3d::ASMTI; k < rec3d::VCVISC; ++k) EXPECT_EQ(comp[k - 1], 0.0) << k;
  EXPECT_EQ(A.M.DENSV(1), 2.0);
}

TEST_F(Composite3D, LayersMixByVolumeFractionInTheirAxes) {
  ELASTICINICIO(A, nullptr);
  const Matrix6 D1 = rows_of<6>(column(1), rec3d::VDMANX);
  const Matrix6 D2 = rows_of<6>(column(2), rec3d::VDMANX);
  // Layer 1: material 2 turned by its own quarter turn; layer 2: turned
  // twice, a half turn, which leaves an orthotropic stiffness as it is.
  Matrix6 want;
  add_scaled(want, 0.3 * 0.4, D1);
  add_scaled(want, 0.3 * 0.6, quarter_turn(D2));
  add_scaled(want, 0.7, D2);
  const Record3D comp = column(4);
  const Matrix6 D = rows_of<6>(comp, rec3d::VDMANX);
  expect_near_matrix(D, want, 1e-12);
  expect_near_matrix(product(rows_of<6>(comp, rec3d::VDMANXI), D), Matrix6::identity(), 1e-12);
  Matrix6 V;
  add_scaled(V, 0.3 * (0.4 * 0.5), D1);
  expect_near_matrix(rows_of<6>(comp, rec3d::VCVISC), V, 1e-15);
  EXPECT_NEAR(A.M.DENSV(2), 0.3 * (0.4 * 2.0 + 0.6 * 3.0) + 0.7 * 3.0, 1e-15);
}

// The export records of one run: composite, first stiffness value, density.
struct ExportRecord {
  int M;
  double first, dens;
};
std::vector<ExportRecord> exported;
void record_export(Analysis&, int M, CVec VDMANX, double DENS) {
  exported.push_back({M, VDMANX(1), DENS});
  EXPECT_EQ(VDMANX.size(), 36);
}

TEST_F(Composite3D, CompositeRecordsAreExportedOncePerFirstInterval) {
  A.C.IFREQ = 1;
  A.C.ILOAD = 1;
  exported.clear();
  ELASTICINICIO(A, record_export);
  ASSERT_EQ(exported.size(), 2u);
  for (int m = 1; m <= 2; ++m) {
    EXPECT_EQ(exported[m - 1].M, m);
    EXPECT_EQ(exported[m - 1].first, A.DB.BAS4_V3D(rec3d::VDMANX, 2 + m));
    EXPECT_EQ(exported[m - 1].dens, A.M.DENSV(m));
  }
  // Later intervals, and runs without the frequency option, export nothing.
  A.C.ILOAD = 2;
  ELASTICINICIO(A, record_export);
  A.C.ILOAD = 1;
  A.C.IFREQ = 0;
  ELASTICINICIO(A, record_export);
  EXPECT_EQ(exported.size(), 2u);
}

TEST_F(Composite3D, TheIntervalTemperatureScalesTheModuli) {
  // Material 1: modulus 1 at 20 degrees (its reference), 0.5 at 120.
  ModelArrays& M = A.M;
  M.PROPS(1, 64) = 20.0;
  M.PROPS(1, 65) = 2.0;
  M.XTEMPE(1, 1) = 20.0;
  M.YDATAE(1, 1) = 1.0;
  M.XTEMPE(2, 1) = 120.0;
  M.YDATAE(2, 1) = 0.5;
  A.W.TEMPI = 20.0;
  ELASTICINICIO(A, nullptr);
  const Matrix6 cold = rows_of<6>(column(3), rec3d::VDMANX);
  A.W.TEMPI = 70.0;  // modulus 0.75
  ELASTICINICIO(A, nullptr);
  Matrix6 want;
  add_scaled(want, 0.75, cold);
  expect_near_matrix(rows_of<6>(column(3), rec3d::VDMANX), want, 1e-15);
}

TEST_F(Composite3D, EveryRecordIsRebuiltEachInterval) {
  ELASTICINICIO(A, nullptr);
  const Record3D first = column(4);
  A.DB.BAS4_V3D(5, 4) = 99.0;   // a slot a composite record does not use
  A.DB.BAS4_V3D(200, 1) = 99.0;  // the viscous slot of a simple material
  A.M.DENSV(2) = -1.0;
  ELASTICINICIO(A, nullptr);
  EXPECT_EQ(column(4), first);
  EXPECT_EQ(A.DB.BAS4_V3D(200, 1), 0.0);
  EXPECT_GT(A.M.DENSV(2), 0.0);
}

TEST_F(Composite3D, LayerTypeWithoutLayerRoutineStops) {
  for (const char* word : {"XX", "S", "NTX"}) {
    A.M.TYLAY(2, 2) = word;
    const std::string text = stop_listing([&] { ELASTICINICIO(A, nullptr); });
    EXPECT_NE(text.find("** LAYER TYPE WITHOUT ELASTIC DATA **"), std::string::npos) << text;
    EXPECT_NE(text.find("0.2000E+01     0.2000E+01"), std::string::npos) << text;  // composite, layer
  }
}

TEST_F(Composite3D, PointsStartInTheirInitialStateOnTheTwoElementMesh) {
  // Set-up puts every point in its initial state; the elastic data of the
  // first increment then form the material records and leave the points.
  ZERO_V3D(A);
  const std::vector<double> results = A.DB.BAS1_V3D.expanded(), variables = A.DB.BAS2_V3D.expanded();
  ELASTICINICIO(A, nullptr);
  EXPECT_EQ(A.DB.BAS1_V3D.expanded(), results);
  EXPECT_EQ(A.DB.BAS2_V3D.expanded(), variables);
  // Every point, slot and state: the tangent flag (variable 9) and the
  // strength scale (variable 11) set, the secant matrix slot clear, so the
  // first stiffness takes the composite's elastic matrix.
  const RecordLayout& L = A.L;
  ASSERT_EQ(L.NVARI, 16);
  ASSERT_EQ(L.LBAS2, 52);
  int records = 0;
  for (int e = 1; e <= 2; ++e)
    for (int i1 = 1; i1 <= 2; ++i1)
      for (int i2 = 1; i2 <= 2; ++i2)
        for (int i3 = 1; i3 <= 2; ++i3)
          for (int s = 0; s < A.M.FER(e); ++s)
            for (int state = 1; state <= 2; ++state) {
              const std::vector<double> v = point_variables(A, e, i1, i2, i3, s, state);
              ++records;
              EXPECT_EQ(v[9 - 1], 1.0) << e << " " << s << " " << state;
              if (s > 0) {
                EXPECT_EQ(v[11 - 1], 1.0) << e << " " << s << " " << state;
              }
              for (int k = L.NVARI + 1; k <= L.LESECAN; ++k) EXPECT_EQ(v[k - 1], 0.0) << k;
            }
  // Composite 1 has one component slot, composite 2 three: 8 points x 2 states each.
  EXPECT_EQ(records, 8 * 2 * (2 + 4));
  EXPECT_EQ(records, L.point_records);
  // The composite records are formed for the first stiffness.
  EXPECT_EQ(A.DB.BAS4_V3D(rec3d::VDMANX, 3), 1.2);
  EXPECT_GT(A.DB.BAS4_V3D(rec3d::VDMANX, 4), 0.0);
}

}  // namespace
}  // namespace tavro::test
