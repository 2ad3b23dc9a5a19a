#include "setup/matrix_records.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/point_store.h"
#include "setup_fixture.h"

namespace tavro {
namespace {

// Two composites with one layer each, both of simple material 2 (three
// simple materials): the 2D family keeps a record per composite slot, the 3D
// and shell families one per material.
struct MatrixModel {
  Analysis A;
  explicit MatrixModel(const test::TypeWord& t) {
    test::lay_out(A, t, 8, 2, 3, 2, 1);
    ModelArrays& M = A.M;
    for (int m = 1; m <= 2; ++m) {
      M.NULAY(m) = 1;
      M.NUCOM(m) = 1;
      M.LCPRO(m, 1, 1) = 2;
      if (t.family != Family::Solid2D) M.NUCOMF(m, 1) = 1;
    }
    if (t.family == Family::Solid3D) M.NGAUSF(1) = M.NGAUSF(2) = 1;
    test::put_element(A, 1, 1, 3, 1, {1, 2, 3, 4});
    test::put_element(A, 2, 2, 3, 1, {5, 6, 7, 8});
    switch (t.family) {
      case Family::Solid2D: OTABR02_V2D(A); break;
      case Family::Solid3D: OTABR02_V3D(A); break;
      default: OTABR02_SH(A); break;
    }
  }
};

TEST(MatrixRecords, SolidColumnsByMaterial) {
  MatrixModel m(test::kMEC3D);
  Database& D = m.A.DB;
  for (long c = 1; c <= D.BAS4_V3D.extent(2); ++c) D.BAS4_V3D(1, c) = 10.0 * c;
  BASE4_V3D(m.A, 2, 0, 2);
  EXPECT_EQ(D.VB4_V3D(1), 50.0);  // NMATS + 2
  BASE4_V3D(m.A, 2, 3, 0);
  EXPECT_EQ(D.VB4_V3D(1), 30.0);  // column 3 whatever IMATC is
  BASE4_V3D(m.A, 1, 3, 2);
  EXPECT_EQ(D.VB4_V3D(1), 30.0);
  D.VB4_V3D.fill(1.5);
  BASE4_V3D(m.A, 1, 0, 1);
  for (long w = 1; w <= m.A.L.LBAS4; ++w) ASSERT_EQ(D.BAS4_V3D(w, 4), 1.5);
  EXPECT_EQ(D.BAS4_V3D(1, 5), 50.0);
}

// The component of material 2 in two composites: two records in 2D, one
// in the shell family.
TEST(MatrixRecords, SharedMaterialReachesOneOrTwoRecords) {
  MatrixModel p(test::kMEC2D);
  p.A.DB.VB4.fill(2.0);
  BASE4_V2D(p.A, 1, 1, 1);
  p.A.DB.VB4.fill(0);
  BASE4_V2D(p.A, 2, 1, 2);
  EXPECT_EQ(p.A.DB.VB4(1), 0.0);
  BASE4_V2D(p.A, 1, 1, 0);
  EXPECT_EQ(p.A.DB.VB4(p.A.L.LBAS4), 2.0);
  EXPECT_EQ(p.A.DB.VBAS4(p.A.DB.POS_4(1, 2), 1), 2.0);

  MatrixModel s(test::kSHELL);
  s.A.DB.VB4.fill(2.0);
  BASE4_SH(s.A, 1, 2, 1);
  s.A.DB.VB4.fill(0);
  BASE4_SH(s.A, 2, 2, 0);
  EXPECT_EQ(s.A.DB.VB4(117), 2.0);
}

TEST(MatrixRecords, SlotBeyondTheCompositeStops) {
  MatrixModel p(test::kMEC2D);
  p.A.DB.POS_4(2, 2) = 0;  // as for a composite without layers beside one with them
  try {
    BASE4_V2D(p.A, 2, 1, 2);
    FAIL();
  } catch (const RunStop& e) {
    EXPECT_EQ(e.message, "NO RECORD OF THIS KEY: POS_4(2,2) = 0");
  }
}

TEST(MatrixRecords, ShellLocalAxes) {
  MatrixModel s(test::kSHELL);
  Database& D = s.A.DB;
  for (int i = 1; i <= 12; ++i) D.VB3_SH(i) = i;
  BASE3_SH(s.A, 2, 1);
  for (int w = 1; w <= 9; ++w) EXPECT_EQ(D.VBAS3_SH(w), 0.0);
  for (int w = 10; w <= 18; ++w) EXPECT_EQ(D.VBAS3_SH(w), w - 6.0);
  const auto store = D.VBAS3_SH.storage();
  const auto work = D.VB3_SH.storage();
  BASE3_SH(s.A, 1, 2);  // does nothing
  EXPECT_EQ(D.VBAS3_SH.storage(), store);
  EXPECT_EQ(D.VB3_SH.storage(), work);
  BASE3_SH(s.A, 1, 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(D.VB3_SH(i), i);  // node words untouched
  for (int i = 4; i <= 12; ++i) EXPECT_EQ(D.VB3_SH(i), 0.0);
}

}  // namespace
}  // namespace tavro
