// Transfer of the family's data into the general material block and of a
// point's records between the stores and the block's copies.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "core/stop.h"
#include "driver_fixture.h"
#include "material/driver/block_transfer.h"
#include "material/driver/shell_translation.h"

namespace tavro::test {
namespace {

// Two simple materials; the second has a strength curve (100 at 0 degrees,
// 50 at 100 degrees) and strength 100.
void two_materials(Analysis& A) {
  A.C.NMATS = 2;
  ModelArrays& M = A.M;
  M.PROPS.allocate(2, 100);
  for (Array1<int>* codes : {&M.NCRIT, &M.NCRIP, &M.NTINT, &M.NFLUG, &M.NHARD, &M.NMATX})
    codes->allocate(2);
  for (int k = 1; k <= 100; ++k) {
    M.PROPS(1, k) = k;
    M.PROPS(2, k) = 1000 + k;
  }
  M.PROPS(2, 7) = 100.0;
  M.PROPS(2, 64) = 20.0;  // reference temperature
  M.PROPS(2, 67) = 2.9;   // two points
  M.PROPS(1, 67) = 0.0;
  M.NTINT(2) = 5;
  M.NCRIP(1) = 7;
  M.XTEMPS.allocate(20, 2);
  M.YDATAS.allocate(20, 2);
  M.XTEMPS(1, 2) = 0.0;
  M.XTEMPS(2, 2) = 100.0;
  M.YDATAS(1, 2) = 100.0;
  M.YDATAS(2, 2) = 50.0;
}

TEST(DriverTransfer, MaterialTableOnceAndControlCopiesEveryTime) {
  Analysis A;
  two_materials(A);
  A.C.KRESL = 2;
  A.C.IDINA = 1;
  A.C.CLENG = 0.5;
  IMPORTINFON1(A, {1.0, 2.0, 3.0}, 50.0);
  GeneralBlock& B = A.GB;
  EXPECT_EQ(B.MATPROPS(13, 1), 13.0);  // transposed
  EXPECT_EQ(B.INTSCH(2), 5);
  EXPECT_EQ(B.POTSCH(1), 7);
  // Strength 75 at 50 degrees: 7 replaced, 9, 10, 15, 16 scaled by 0.75.
  EXPECT_EQ(B.MATPROPS(7, 2), 75.0);
  for (int k : {9, 10, 15, 16}) EXPECT_DOUBLE_EQ(B.MATPROPS(k, 2), (1000 + k) * 0.75) << k;
  EXPECT_EQ(B.MATPROPS(11, 2), 1011.0);
  EXPECT_EQ(B.MATPROPS(7, 1), 7.0);  // no curve
  EXPECT_EQ(B.KRESL, 2);
  EXPECT_EQ(B.IDINA, 1.0);
  EXPECT_EQ(B.FATDAT(3), 3.0);
  EXPECT_EQ(B.SPMSG, pad("NO CONVERGENCE REACHED IN SP RoM", 64));

  B.KSPCON = 2;
  A.C.KRESL = 1;
  A.C.CLENG = 0.25;
  IMPORTINFON1(A, {0.0, 0.0, 0.0}, -50.0);  // below the table: extrapolated, but not again
  EXPECT_EQ(B.MATPROPS(7, 2), 75.0);
  EXPECT_EQ(B.KSPCON, 1);
  EXPECT_EQ(B.KRESL, 1);
  EXPECT_EQ(B.CLENG, 0.25);
}

TEST(DriverTransfer, StrengthCurveExtrapolatesAndNeedsAStrength) {
  {
    Analysis A;
    two_materials(A);
    IMPORTINFON1(A, {}, -100.0);  // the first segment extended: 150
    EXPECT_EQ(A.GB.MATPROPS(7, 2), 150.0);
  }
  {
    TempDir dir;
    Analysis A;
    A.U.set_workdir(dir.path().string());
    two_materials(A);
    A.M.PROPS(2, 7) = 0.0;
    EXPECT_THROW(IMPORTINFON1(A, {}, 50.0), RunStop);
    EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find("WITHOUT STRENGTH"), std::string::npos);
  }
}

// A composite of a "P" layer with two components and an "NT" layer.
void composite(Analysis& A) {
  A.C.NMATS = 3;
  A.GB.NMATS = 3;
  ModelArrays& M = A.M;
  M.NULAY.allocate(1);
  M.NULAY(1) = 2;
  M.NUCOMF.allocate(1, 2);
  M.NUCOMF(1, 1) = 2;
  M.NUCOMF(1, 2) = 5;
  M.TYLAY.allocate(1, 2);
  M.TYLAY(1, 1) = pad("SPXYZ", 64);
  M.TYLAY(1, 2) = pad("NT", 64);
  M.PVLAY.allocate(1, 2);
  M.PVLAY(1, 1) = 0.6;
  M.PVLAY(1, 2) = 0.4;
  M.PARTV.allocate(1, 2, 3);
  M.LCPRO.allocate(1, 2, 5);
  M.LAEULER.allocate(1, 2, 3);
  M.SPDFLAG.allocate(1, 2, 6);
  M.MAEULER.allocate(3, 3);
  for (int j = 1; j <= 3; ++j) M.PARTV(1, 1, j) = M.PARTV(1, 2, j) = 0.1 * j;
  for (int j = 1; j <= 5; ++j) M.LCPRO(1, 2, j) = 1 + j % 3;
  M.LCPRO(1, 1, 1) = 3;
  M.LCPRO(1, 1, 2) = 1;
  M.LAEULER(1, 2, 1) = 30.0;
  M.MAEULER(2, 3) = 45.0;
  M.SPDFLAG(1, 1, 1) = 1;
  A.E.VAREL.allocate(5);
  A.E.VAREL(2) = 6.9;
  A.E.EAEULER.allocate(3);
  A.E.EAEULER(3) = 10.0;
}

// Sixteen mixed internal variables in a record of 52 words.
RecordLayout composite_layout() {
  RecordLayout L;
  L.NVARI = 16;
  L.LBAS2 = 52;
  return L;
}

TEST(DriverTransfer, ElementDataOfTheComposite) {
  Analysis A;
  composite(A);
  const RecordLayout L = composite_layout();
  IMPORTINFON2(A, 7, 3, 1, 6, solid_layout(L));
  GeneralBlock& B = A.GB;
  EXPECT_EQ(B.IELEM, 7);
  EXPECT_EQ(B.NTYPE, 6);
  EXPECT_EQ(B.NLAY, 2);
  EXPECT_EQ(B.TYPELAY(1), "SPXY");  // four characters kept
  EXPECT_EQ(B.TYPELAY(2), "NT  ");
  EXPECT_EQ(B.VOLFMAT(3, 2), 0.30000000000000004);  // an NT layer: three fractions
  EXPECT_EQ(B.IDMATS.extent(1), 5);
  EXPECT_EQ(B.IDMATS(1, 1), 3);
  EXPECT_EQ(B.VOLFMAT(2, 1), 0.2);
  EXPECT_EQ(B.LAYAEULER(1, 2), 30.0);
  EXPECT_EQ(B.MATAEULER(2, 3), 45.0);
  EXPECT_EQ(B.ELEAEULER(3), 10.0);
  EXPECT_EQ(B.SPCOMP(1, 1), 1);
  EXPECT_EQ(B.NVARI, 16);
  EXPECT_EQ(B.INTVAR.extent(), 52);
  EXPECT_THROW(IMPORTINFON2(A, 7, 3, 1, 6, solid_layout(L)), RunStop);  // not freed yet
  DEALLOCTRANSFERDATA(A);
  DEALLOCTRANSFERDATA(A);  // harmless
  EXPECT_FALSE(B.IDMATS.allocated());
  EXPECT_TRUE(B.IPB1.allocated());
  A.M.NULAY(1) = 0;
  IMPORTINFON2(A, 1, 1, 1, 6, solid_layout(L));
  EXPECT_EQ(B.IDMATS.extent(1), 0);
}

// The words of a transfer, for comparing two of them.
struct TransferWords {
  int ielem, igaus, ntype, nlay, nvari;
  std::vector<double> elvar, volflay, volfmat, layaeuler, intvar;
  std::vector<int> numats, idmats, spcomp;
  std::vector<std::string> typelay;
  std::array<long, 4> extents;
  bool operator==(const TransferWords&) const = default;
};
TransferWords words_of(const GeneralBlock& B) {
  return {B.IELEM, B.IGAUS, B.NTYPE, B.NLAY, B.NVARI,
          B.ELVAR.storage(), B.VOLFLAY.storage(), B.VOLFMAT.storage(), B.LAYAEULER.storage(),
          B.INTVAR.storage(), B.NUMATS.storage(), B.IDMATS.storage(), B.SPCOMP.storage(),
          B.TYPELAY.storage(),
          {B.IDMATS.extent(1), B.IDMATS.extent(2), B.VOLFMAT.extent(2), B.SPCOMP.extent(1)}};
}

// The same without INTVAR, whose length alone is kept.
TransferWords words_but_variables(const GeneralBlock& B) {
  TransferWords w = words_of(B);
  w.intvar.assign(w.intvar.size(), 0.0);
  return w;
}

// Refreshing a held transfer for another point leaves the block as a new
// transfer would, whether the composite keeps its sizes or not, and wipes
// what the law left in the internal variables; without a transfer held it
// stops.
TEST(DriverTransfer, RefreshEqualsANewTransfer) {
  Analysis A;
  composite(A);
  const RecordLayout L = composite_layout();
  GeneralBlock& B = A.GB;
  EXPECT_THROW(refresh_element_data(A, 7, 2, 1, 6, solid_layout(L)), RunStop);
  for (int layers : {2, 1}) {
    A.M.NULAY(1) = 2;
    IMPORTINFON2(A, 7, 1, 1, 6, solid_layout(L));
    B.INTVAR(5) = 3.5;  // left by a law
    B.IDMATS(5, 1) = 9;  // beyond the first layer's two components
    A.M.NULAY(1) = layers;
    refresh_element_data(A, 7, 2, 1, 4, solid_layout(L));
    const TransferWords refreshed = words_of(B);
    DEALLOCTRANSFERDATA(A);
    IMPORTINFON2(A, 7, 2, 1, 4, solid_layout(L));
    EXPECT_EQ(refreshed, words_of(B)) << layers << " layers";
    EXPECT_EQ(B.IGAUS, 2);
    EXPECT_EQ(B.INTVAR(5), 0.0);
    EXPECT_EQ(B.SPCOMP.extent(1), 4);
    DEALLOCTRANSFERDATA(A);
  }
}

// The next point of a held element leaves the block as a new transfer of
// that point would, but for INTVAR, which keeps what the law left (the next
// component step loads it whole before anything reads it); without a
// transfer held it stops.
TEST(DriverTransfer, NextPointEqualsANewTransferOfThatPoint) {
  Analysis A;
  composite(A);
  const RecordLayout L = composite_layout();
  GeneralBlock& B = A.GB;
  EXPECT_THROW(next_point_data(A, 2), RunStop);
  IMPORTINFON2(A, 7, 1, 1, 6, solid_layout(L));
  B.INTVAR(5) = 3.5;  // left by a law
  next_point_data(A, 3);
  const TransferWords next = words_but_variables(B);
  EXPECT_EQ(B.INTVAR(5), 3.5);
  DEALLOCTRANSFERDATA(A);
  IMPORTINFON2(A, 7, 3, 1, 6, solid_layout(L));
  EXPECT_EQ(next, words_but_variables(B));
  EXPECT_EQ(B.IGAUS, 3);
  DEALLOCTRANSFERDATA(A);
}

// The next element of the held composite leaves the block as a new
// transfer of that element would (its number, point, element variables,
// type and angles changed; the composite's words as they were), but for
// INTVAR, as above; without a transfer held it stops.
TEST(DriverTransfer, NextElementOfTheCompositeEqualsANewTransfer) {
  Analysis A;
  composite(A);
  const RecordLayout L = composite_layout();
  GeneralBlock& B = A.GB;
  EXPECT_THROW(next_element_data(A, 8, 1), RunStop);
  IMPORTINFON2(A, 7, 4, 1, 6, solid_layout(L));
  B.INTVAR(5) = 3.5;
  for (int k = 1; k <= 5; ++k) A.E.VAREL(k) = 0.5 * k;
  A.E.VAREL(2) = 3.2;  // type 3
  A.E.EAEULER(1) = -20.0, A.E.EAEULER(3) = 0.0;
  next_element_data(A, 8, 1);
  const TransferWords next = words_but_variables(B);
  const std::vector<double> angles = B.ELEAEULER.storage();
  DEALLOCTRANSFERDATA(A);
  IMPORTINFON2(A, 8, 1, 1, 6, solid_layout(L));
  EXPECT_EQ(next, words_but_variables(B));
  EXPECT_EQ(angles, B.ELEAEULER.storage());
  EXPECT_EQ(B.IELEM, 8);
  EXPECT_EQ(B.NTYPE, 3);
  EXPECT_EQ(B.ELVAR(5), 2.5);
  EXPECT_EQ(angles, (std::vector<double>{-20.0, 0.0, 0.0}));
  DEALLOCTRANSFERDATA(A);
}

// The layout words of the 3D family give the block's table for six components.
TEST(DriverTransfer, LayoutWordsOfBothFamilies) {
  RecordLayout L;
  L.LESTRSG = 6;
  L.LEVSTRFAS = 65;
  L.LBAS1 = 65;
  L.LB4W13 = 213;
  const BlockLayout s = solid_layout(L), h = shell_layout(L);
  EXPECT_EQ(s.IPB1[0], 6);
  EXPECT_EQ(s.IPB1[18], 65);
  EXPECT_EQ(s.IPB4[12], 213);
  EXPECT_EQ(h.IPB4, (std::array<int, 13>{21, 21, 57, 57, 93, 93, 99, 135, 135, 141, 177, 177, 213}));
  EXPECT_EQ(h.NVB4, 213);
  EXPECT_EQ(h.NTSQ, 36);
}

// One layer of element 1 with the given simple materials, as the element
// import leaves the block; component c in point-store slot c.
void one_layer(Analysis& A, std::initializer_list<int> materials, int nvb2) {
  GeneralBlock& B = A.GB;
  const int nc = static_cast<int>(materials.size());
  B.NUMATS.allocate(1);
  B.NUMATS(1) = nc;
  B.IDMATS.allocate(nc, 1);
  int c = 0;
  for (int m : materials) B.IDMATS(++c, 1) = m;
  B.ILAY = 1;
  B.IELEM = 1;
  B.NVB1 = 65;
  B.NVB2 = nvb2;
  B.NVB4 = 213;
  B.IPB1(10) = 46;
  A.M.LOCMA.allocate(1, 1, nc + 2);
  for (int k = 1; k <= nc; ++k) A.M.LOCMA(1, 1, k) = k;
}

// A point of a 3D element with two components in its layer: the import
// brings state 1 and the materials' records and resets the layer slot; the
// export writes state 2 with the point's fatigue words into every component.
TEST(DriverTransfer, SolidPointRecords) {
  Analysis A;
  GeneralBlock& B = A.GB;
  one_layer(A, {2, 1}, 52);
  Database& D = A.DB;
  D.POS_12.allocate(2, 3, 1, 1, 1, 1);
  int col = 0;
  for (int s = 1; s <= 3; ++s)
    for (int st = 1; st <= 2; ++st) D.POS_12(st, s, 1, 1, 1, 1) = ++col;
  D.BAS1_V3D.allocate(65, 6);
  D.BAS2_V3D.allocate(52, 6);
  D.BAS4_V3D.allocate(213, 2);
  for (int c = 1; c <= 6; ++c) {
    for (int k = 1; k <= 65; ++k) D.BAS1_V3D.set(c, k, 100 * c + k);
    for (int k = 1; k <= 52; ++k) D.BAS2_V3D.set(c, k, -100 * c - k);
  }
  for (int m = 1; m <= 2; ++m)
    for (int k = 1; k <= 213; ++k) D.BAS4_V3D(k, m) = 1000 * m + k;

  Array3<double> VB1("VB1_V3DL"), VB2("VB2_V3DL");
  Array2<double> VB4("VB4_V3DL");
  VB1.allocate(65, 2, 3);
  VB2.allocate(52, 2, 3);
  VB4.allocate(213, 3);
  VB1.fill(5.0);
  VB2.fill(5.0);
  VB4.fill(5.0);
  IMPORTINFON3(A, 1, 2, 1, 1, 1, VB1, VB2, VB4);
  EXPECT_EQ(VB1(4, 1, 1), 304.0);   // slot 1, state 1: column 3
  EXPECT_EQ(VB2(4, 1, 2), -504.0);  // slot 2, state 1: column 5
  EXPECT_EQ(VB4(4, 1), 2004.0);     // the first component's material is 2
  EXPECT_EQ(VB1(4, 2, 1), 5.0);     // state 2 left to the component step
  EXPECT_EQ(B.FATPT(1), 547.0);     // the last component's words
  EXPECT_EQ(VB1(4, 1, 3), 0.0);
  EXPECT_EQ(VB2(9, 2, 3), 1.0);
  EXPECT_EQ(VB4(4, 3), 0.0);

  for (int k = 1; k <= 65; ++k) VB1(k, 2, 1) = VB1(k, 2, 2) = 0.5;
  for (int k = 1; k <= 52; ++k) VB2(k, 2, 1) = VB2(k, 2, 2) = 0.25;
  for (int k = 1; k <= 7; ++k) B.FATPT(k) = 9.0 + k;
  IMPORTINFON3(A, 1, 1, 1, 1, 1, VB1, VB2, VB4);
  for (int c : {4, 6}) {
    EXPECT_EQ(D.BAS1_V3D.get(c, 1), 0.5);
    EXPECT_EQ(D.BAS1_V3D.get(c, 47), 10.0);
    EXPECT_EQ(D.BAS1_V3D.get(c, 53), 16.0);
    EXPECT_EQ(D.BAS2_V3D.get(c, 52), 0.25);
  }
  EXPECT_EQ(D.BAS1_V3D.get(3, 1), 301.0);  // converged states untouched
  EXPECT_EQ(D.BAS1_V3D.get(2, 1), 201.0);  // the composite's own slot too
  EXPECT_EQ(VB2(9, 2, 3), 1.0);            // the layer's slot reset again
  EXPECT_EQ(VB1(4, 2, 3), 0.0);

  // The store alone writes the same words and leaves the layer's slot as
  // it finds it.
  for (int k = 1; k <= 65; ++k) VB1(k, 2, 1) = VB1(k, 2, 2) = VB1(k, 2, 3) = 0.75;
  for (int k = 1; k <= 52; ++k) VB2(k, 2, 1) = VB2(k, 2, 2) = VB2(k, 2, 3) = 0.125;
  store_layer_state(A, 1, 1, 1, 1, VB1, VB2, VB4);
  for (int c : {4, 6}) {
    EXPECT_EQ(D.BAS1_V3D.get(c, 1), 0.75);
    EXPECT_EQ(D.BAS1_V3D.get(c, 47), 10.0);
    EXPECT_EQ(D.BAS2_V3D.get(c, 52), 0.125);
  }
  EXPECT_EQ(D.BAS1_V3D.get(3, 1), 301.0);
  EXPECT_EQ(VB1(4, 2, 3), 0.75);
  EXPECT_EQ(VB2(9, 2, 3), 0.125);
  EXPECT_EQ(VB4(4, 3), 0.0);
}

// The shell point: the records come in and go out in the other component
// order, and the constitutive records are built from the materials.
TEST(DriverTransfer, ShellPointRecords) {
  Analysis A;
  one_layer(A, {1}, 53);
  Database& D = A.DB;
  D.POS_12.allocate(2, 2, 1, 1, 1, 1);
  D.POS_12(1, 2, 1, 1, 1, 1) = 1;
  D.POS_12(2, 2, 1, 1, 1, 1) = 2;
  D.BAS1_SH.allocate(65, 2);
  D.BAS2_SH.allocate(53, 2);
  D.VB1_SH.allocate(65);
  for (int k = 1; k <= 65; ++k) D.BAS1_SH.set(1, k, k);
  A.M.PROPS.allocate(1, 100);
  A.M.MAEULER.allocate(3, 1);
  A.M.PROPS(1, 1) = A.M.PROPS(1, 37) = 100.0;
  for (int k : {45, 46, 47, 48, 70, 71}) A.M.PROPS(1, k) = 1.0;
  Array3<double> VB1("VB1_SHL"), VB2("VB2_SHL");
  Array2<double> VB4("VB4_SHL");
  VB1.allocate(65, 2, 2);
  VB2.allocate(53, 2, 2);
  VB4.allocate(213, 2);
  IMPORTINFON4(A, 1, 2, 1, 1, 0.0, VB1, VB2, VB4);
  EXPECT_EQ(VB1(3, 1, 1), 4.0);
  EXPECT_EQ(VB1(4, 1, 1), 3.0);
  EXPECT_EQ(VB1(5, 1, 1), 5.0);
  EXPECT_EQ(VB4(1, 1), 100.0);  // the isotropic reference of E = 100, nu = 0
  for (int k = 1; k <= 65; ++k) VB1(k, 2, 1) = VB1(k, 1, 1);
  IMPORTINFON4(A, 1, 1, 1, 1, 0.0, VB1, VB2, VB4);
  for (int k : {1, 3, 4, 9, 10, 62, 63}) EXPECT_EQ(D.BAS1_SH.get(2, k), k) << k;
}

}  // namespace
}  // namespace tavro::test
