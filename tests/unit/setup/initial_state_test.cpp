#include "setup/initial_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "setup/point_store.h"
#include "setup_fixture.h"

namespace tavro {
namespace {

// Properties of a simple material that the initial state reads.
void set_material(Analysis& A, int m, int law, double base) {
  A.M.NTINT(m) = law;
  for (int k : {1, 5, 6, 7, 10, 30, 33}) A.M.PROPS(m, k) = base + k;
}

// Model input up to the point store: elements (stored as records with some
// loads and a length), node records, degree-of-freedom arrays.
void finish_input(Analysis& A, Family f) {
  for (int e = 1; e <= A.C.NELEM; ++e) {
    A.DB.VBAS5.set(e, A.L.LEMATNO + 1, 3.0);   // TLOAD(1)
    A.DB.VBAS5.set(e, A.L.LEELOAD + 2, -1.0);  // RLOAD(2, 1)
    A.DB.VBAS5.set(e, A.L.LENDFRO + 1, 2.5);   // CLENG
  }
  store_node_records(A, element_loader(f), BASE6I_V2D);
  ALOKA2(A, f, 1);
}

std::vector<double> variables(Analysis& A, Family f, int e, int i1, int i2, int i3, int slot,
                              int state) {
  point_transfer(A, f, PointRecord::Variables, e, i1, i2, i3, slot, state, 2);
  const Array1<double>& w = point_arrays(A, f, PointRecord::Variables).work;
  return std::vector<double>(w.storage().begin(), w.storage().end());
}

// Run words that the initial state clears, set to something else first.
void dirty_run_words(Analysis& A) {
  A.C.KGAUS = 9;
  A.C.KGAUT = 9;
  A.C.DTIME = A.C.TTIME = A.C.FACTO = 1;
  A.C.TOTAL1 = A.C.TOTAL2 = 4;
  A.C.TIMES.fill(2);
  A.EN = EnergyTotals{1, 1, 1, 1, 1};
  A.C.DISGL = A.C.POTIN = A.C.ENEIN = A.C.ENEDI = 1;
}

// 2D serial-parallel composite, one layer of two components: material 1
// (law 5, component 1) and material 2 (law 1, component 2); two 4-node
// elements with 2x2 points.
struct SerialParallel2D {
  Analysis A;
  SerialParallel2D() {
    test::lay_out(A, test::kMEC2D, 6, 2, 2, 1, 1);
    ModelArrays& M = A.M;
    M.NULAY(1) = 1;
    M.NUCOM(1) = 2;
    M.TYCOM(1) = "SP";
    M.LCPRO(1, 1, 1) = 1;
    M.LCPRO(1, 1, 2) = 2;
    for (int k = 1; k <= 6; ++k) M.FIBUCK(1, 1, k) = 0.1 * k;
    set_material(A, 1, 5, 100);
    set_material(A, 2, 1, 200);
    test::put_element(A, 1, 1, 3, 2, {1, 2, 3, 4});
    test::put_element(A, 2, 1, 3, 2, {3, 4, 5, 6});
    finish_input(A, Family::Solid2D);
    OTABR02_V2D(A);
  }
};

TEST(InitialState, SerialParallelComponentsIn2D) {
  SerialParallel2D m;
  Analysis& A = m.A;
  for (long r = 1; r <= A.DB.BAS1_V2D.records(); ++r)
    for (long w = 1; w <= A.DB.BAS1_V2D.length(); ++w) A.DB.BAS1_V2D.set(r, w, 5);
  dirty_run_words(A);
  ZERO_V2D(A);

  // Component 1 (slot 1): law 5 starts variable 8 at the compressive yield
  // stress; variables 16 and 17 the damage stress and FIBUCK entry 5.
  std::vector<double> c1(33, 0.0);
  c1[8 - 1] = 107;   // P(7)
  c1[3 - 1] = 105;   // P(5)
  c1[2 - 1] = 106;   // P(6)
  c1[4 - 1] = 107;   // P(7)
  c1[5 - 1] = 133;   // P(33)
  c1[9 - 1] = 1;
  c1[11 - 1] = 1;
  c1[12 - 1] = 107;  // P(7)
  c1[16 - 1] = 130;  // P(30)
  c1[17 - 1] = 0.5;  // FIBUCK(1,1,5)
  // Component 2 (slot 2), law 1: variable 8 at the damage stress; FIBUCK 2
  // and 3 in 13 and 14; 16 and 17 carried over from component 1.
  std::vector<double> c2 = {0, 206, 205, 207, 233, 0, 0, 230, 1, 0, 1, 207, 0.2, 0.30000000000000004, 0,
                            130, 0.5};
  c2.resize(33, 0.0);
  for (int e = 1; e <= 2; ++e)
    for (int i1 = 1; i1 <= 2; ++i1)
      for (int i2 = 1; i2 <= 2; ++i2)
        for (int state = 1; state <= 2; ++state) {
          SCOPED_TRACE(std::to_string(e) + " " + std::to_string(i1) + std::to_string(i2));
          EXPECT_EQ(variables(A, Family::Solid2D, e, i1, i2, 1, 1, state), c1);
          EXPECT_EQ(variables(A, Family::Solid2D, e, i1, i2, 1, 2, state), c2);
          // The composite point itself (slot 0) keeps the layout's record.
          std::vector<double> fresh(33, 0.0);
          fresh[8] = 1.0;
          EXPECT_EQ(variables(A, Family::Solid2D, e, i1, i2, 1, 0, state), fresh);
        }

  for (double v : A.DB.BAS1_V2D.expanded()) ASSERT_EQ(v, 0.0);
  const Control& C = A.C;
  EXPECT_EQ(C.KGAUS, 8);
  EXPECT_EQ(C.KGAUT, 0);
  EXPECT_EQ(C.IELEM, 3);
  EXPECT_EQ(C.MATNE, 1);
  EXPECT_EQ(C.NUMAT, 2);
  EXPECT_EQ(C.ICOMP, 2);  // the slot of the last component
  EXPECT_EQ(C.FACTO, 0.0);
  EXPECT_EQ(C.TTIME, 0.0);
  EXPECT_EQ(C.DTIME, 0.0);
  EXPECT_EQ(C.TOTAL1, 0.0);
  EXPECT_EQ(C.TOTAL2, 4.0);  // the second running total stays
  for (double t : C.TIMES) EXPECT_EQ(t, 0.0);
  EXPECT_EQ(A.C.DISGL, 0.0);
  EXPECT_EQ(A.C.POTIN, 0.0);
  EXPECT_EQ(A.C.ENEIN, 0.0);
  EXPECT_EQ(A.C.ENEDI, 0.0);
  EXPECT_EQ(A.EN.DAMGLO, 0.0);
  EXPECT_EQ(A.EN.VOLDAM, 0.0);

  // Element records: loads and length cleared.
  for (int e = 1; e <= 2; ++e) {
    BASE5O_V2D(A, e);
    EXPECT_EQ(C.CLENG, 0.0);
    for (double v : A.E.TLOAD.storage()) EXPECT_EQ(v, 0.0);
    for (double v : A.E.RLOAD.storage()) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(A.E.LNODS(4), e == 1 ? 4 : 6);  // the rest of the record stays
  }
  for (int v : A.G.IFFIX.storage()) EXPECT_EQ(v, 1);
}

// A composite written in lower case is not serial-parallel: variables 13
// to 17 stay as the cleared work record has them.
TEST(InitialState, LowerCaseCompositeIsNotSerialParallel) {
  SerialParallel2D m;
  m.A.M.TYCOM(1) = "sp";
  ZERO_V2D(m.A);
  const auto c2 = variables(m.A, Family::Solid2D, 1, 1, 1, 1, 2, 1);
  for (int k = 13; k <= 17; ++k) EXPECT_EQ(c2[k - 1], 0.0) << k;
  EXPECT_EQ(c2[8 - 1], 230);
}

// 3D: two layers of one component each: material 1 of law 19, then
// material 2 of law 18, and in a second element material 3 of law 1.
TEST(InitialState, DamageLawsIn3D) {
  Analysis A;
  test::lay_out(A, test::kMEC3D, 8, 2, 3, 2, 2);
  ModelArrays& M = A.M;
  M.NULAY(1) = 2;
  M.NUCOMF(1, 1) = M.NUCOMF(1, 2) = 1;
  M.LCPRO(1, 1, 1) = 1;
  M.LCPRO(1, 2, 1) = 2;
  M.NULAY(2) = 1;
  M.NUCOMF(2, 1) = 1;
  M.LCPRO(2, 1, 1) = 3;
  set_material(A, 1, 19, 0);
  M.PROPS(1, 1) = 4;   // Young's modulus
  M.PROPS(1, 10) = 6;
  M.PROPS(1, 30) = 9;  // damage stress
  set_material(A, 2, 18, 300);
  set_material(A, 3, 1, 400);
  M.NGAUSF(1) = 1;
  M.NGAUSF(2) = 1;
  test::put_element(A, 1, 1, 6, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  test::put_element(A, 2, 2, 6, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  finish_input(A, Family::Solid3D);
  OTABR02_V3D(A);
  ZERO_V3D(A);

  // Law 19: variable 8 = P(10)/sqrt(P(1)) = 6/2; variable 14 =
  // sqrt(0.21421351468937933 * sqrt(3) * P(30)/3) = 1.05502894430898...
  const auto law19 = variables(A, Family::Solid3D, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(law19[8 - 1], 3.0);
  EXPECT_NEAR(law19[14 - 1], 1.05502894430898, 1e-14);
  EXPECT_EQ(law19[15 - 1], 9.0);
  EXPECT_EQ(law19[16 - 1], 9.0);
  EXPECT_EQ(law19[13 - 1], 0.0);
  EXPECT_EQ(law19[12 - 1], 7.0);  // P(7) = 0 + 7
  // Law 18: variables 8, 14, 15, 16 at the damage stress.
  const auto law18 = variables(A, Family::Solid3D, 1, 1, 1, 1, 2, 2);
  for (int k : {8, 14, 15, 16}) EXPECT_EQ(law18[k - 1], 330.0) << k;
  EXPECT_EQ(law18[2 - 1], 306.0);
  // Law 1 in the next element: variable 14 carried over from law 18.
  const auto law1 = variables(A, Family::Solid3D, 2, 1, 1, 1, 1, 1);
  EXPECT_EQ(law1[8 - 1], 430.0);
  EXPECT_EQ(law1[14 - 1], 330.0);
  EXPECT_EQ(law1[15 - 1], 430.0);
  EXPECT_EQ(A.C.KGAUS, 2);
}

// A law-5 component starts variable 8 at the compressive yield stress in
// every family; other laws at the damage stress.
TEST(InitialState, CompressiveLawInEveryFamily) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kMEC3D, test::kSHELL}) {
    SCOPED_TRACE(t.word);
    Analysis A;
    test::lay_out(A, t, 8, 1, 3, 1, 1);
    ModelArrays& M = A.M;
    M.NULAY(1) = 1;
    M.NUCOM(1) = t.family == Family::Shell ? 3 : 1;  // the shell input sets NUCOM to NMATS
    if (t.family != Family::Solid2D) M.NUCOMF(1, 1) = 1;
    M.LCPRO(1, 1, 1) = 3;  // component 1 is material 3
    set_material(A, 3, 5, 10);
    if (t.family == Family::Solid3D) M.NGAUSF(1) = 1;
    const int ntype = t.family == Family::Solid2D ? 3 : (t.family == Family::Solid3D ? 6 : 7);
    test::put_element(A, 1, 1, ntype, 1, {1, 2, 3});
    finish_input(A, t.family);
    t.family == Family::Solid2D ? OTABR02_V2D(A)
                                : (t.family == Family::Solid3D ? OTABR02_V3D(A) : OTABR02_SH(A));
    ZERO(A, t.family);
    // Slot 1 is the component's slot by its index in the layer.
    const auto v = variables(A, t.family, 1, 1, 1, 1, 1, 2);
    EXPECT_EQ(v[8 - 1], 17.0);
    EXPECT_EQ(v[4 - 1], 17.0);
    EXPECT_EQ(v[9 - 1], 1.0);
    EXPECT_EQ(v[11 - 1], 1.0);
  }
}

// A composite without layers writes no component record, but its points
// are counted; the 3D family clears the element arrays over NEVAB only and
// the solution vectors over NTOTV.
TEST(InitialState, ClearingExtentsByFamily) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kMEC3D}) {
    SCOPED_TRACE(t.word);
    Analysis A;
    test::lay_out(A, t, 4, 1);
    if (t.family == Family::Solid3D) A.M.NGAUSF(1) = 1;
    test::put_element(A, 1, 1, t.family == Family::Solid2D ? 3 : 6, 2, {1, 2, 3, 4});
    finish_input(A, t.family);
    t.family == Family::Solid2D ? OTABR02_V2D(A) : OTABR02_V3D(A);
    const auto store = point_arrays(A, t.family, PointRecord::Variables).store.expanded();
    A.E.ESTIF.fill(5);
    A.G.IFFIX.fill(0);
    A.G.TDISP.fill(3);
    ZERO(A, t.family);
    EXPECT_EQ(point_arrays(A, t.family, PointRecord::Variables).store.expanded(), store);
    const int nevab = A.C.NEVAB;
    EXPECT_EQ(nevab, t.family == Family::Solid2D ? 8 : 12);
    EXPECT_EQ(A.E.ESTIF(nevab, nevab), 0.0);
    EXPECT_EQ(A.E.ESTIF(nevab + 1, 1), t.family == Family::Solid2D ? 0.0 : 5.0);
    EXPECT_EQ(A.C.KGAUS, t.family == Family::Solid2D ? 2 * 2 : 2 * 1 * 1);  // quadrilateral, tetrahedron
    for (int v : A.G.IFFIX.storage()) EXPECT_EQ(v, 1);
    for (double v : A.G.TDISP.storage()) EXPECT_EQ(v, 0.0);
  }
}

// Elements of different sizes: the element matrices end cleared over the
// block of the largest element whichever element comes last, the rest of
// them untouched, and every record's loads cleared.
TEST(InitialState, ElementMatricesClearedOverTheLargestElement) {
  for (bool brick_first : {true, false}) {
    SCOPED_TRACE(brick_first);
    Analysis A;
    const test::TypeWord room{"MEC3D", Family::Solid3D, 20, 3, 6};  // MEVAB 60
    test::lay_out(A, room, 8, 2);
    A.M.NGAUSF(1) = A.M.NGAUSF(2) = 1;
    const std::vector<int> brick{1, 2, 3, 4, 5, 6, 7, 8}, tetra{1, 2, 3, 5};
    test::put_element(A, 1, 1, 6, 1, brick_first ? brick : tetra);
    test::put_element(A, 2, 1, 6, 1, brick_first ? tetra : brick);
    finish_input(A, Family::Solid3D);
    OTABR02_V3D(A);
    for (auto* m : {&A.E.ESTIF, &A.E.EMASA, &A.E.EDAMP}) m->fill(5);
    ZERO(A, Family::Solid3D);
    EXPECT_EQ(A.C.NEVAB, brick_first ? 12 : 24);  // the last element's
    for (auto* m : {&A.E.ESTIF, &A.E.EMASA, &A.E.EDAMP})
      for (int c = 1; c <= 24; ++c) {
        for (int r = 1; r <= 24; ++r) ASSERT_EQ((*m)(r, c), 0.0) << m->name() << r << " " << c;
        ASSERT_EQ((*m)(25, c), 5.0) << m->name();
      }
    for (int e = 1; e <= 2; ++e) {
      EXPECT_EQ(A.DB.VBAS5.get(e, A.L.LEMATNO + 1), 0.0);  // TLOAD(1)
      EXPECT_EQ(A.DB.VBAS5.get(e, A.L.LEELOAD + 2), 0.0);  // RLOAD(2, 1)
    }
  }
}

}  // namespace
}  // namespace tavro
