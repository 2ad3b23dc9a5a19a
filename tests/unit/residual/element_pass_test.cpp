// Point records and their work copies move as runs of words.
#include "residual/element_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/compact_store.h"
#include "core/stop.h"

namespace tavro {
namespace {

TEST(ElementPass, CopyRecordMovesTheLeadingWords) {
  for (int n : {0, 1, 4}) {
    SCOPED_TRACE(n);
    Array1<double> from{"FROM"}, to{"TO"};
    from.allocate(5);
    to.allocate(4);
    for (int k = 1; k <= 5; ++k) from(k) = 1.5 * k;
    to.fill(-1.0);
    copy_record(from, to, n);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(to(k), k <= n ? 1.5 * k : -1.0) << k;
  }
  Array1<double> a{"A"}, b{"B"};
  a.allocate(5);
  b.allocate(4);
  EXPECT_ANY_THROW(copy_record(a, b, 5));  // past the end of the copy
}

// The point fields of a record of four-component fields (words laid out by
// hand: stress 1-4, strain 5-8, plastic strain 9-12, scalars 13 and 14,
// strain rate 17-20, construction strain 40-43 and its rate 44-47), of
// which NSTR1 = 3 components travel: taken, they are those words; put back,
// exactly those words change.
TEST(ElementPass, PointFieldsTravelBetweenRecordAndVectors) {
  Analysis A;
  A.C.NTENS = 4;
  A.C.NSTR1 = 3;
  RecordLayout& L = A.L;
  L.LESTRSG = 4, L.LESTRAT = 8, L.LESTRAP = 12, L.LESCAL1 = 13, L.LESCAL2 = 14, L.LESCAL3 = 16;
  L.LESCAL10 = 39, L.LESTRFAS = 43, L.LEVSTRFAS = 47;
  SolidPassWork W;
  W.record.allocate(47);
  for (int k = 1; k <= 47; ++k) W.record(k) = k;
  Array1<double>* v[6] = {&W.STRSG, &W.STRAT, &W.STRAP, &W.VSTRAT, &W.STRFAS, &W.VSTRFAS};
  const int first[6] = {1, 5, 9, 17, 40, 44};
  for (Array1<double>* x : v) {
    x->allocate(4);
    x->fill(-1.0);
  }
  take_point_fields(A, W);
  for (int f = 0; f < 6; ++f)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ((*v[f])(i), i <= 3 ? first[f] + i - 1 : -1.0) << f << " " << i;
  EXPECT_EQ(W.S19, 13.0);
  EXPECT_EQ(W.S20, 14.0);

  for (int f = 0; f < 6; ++f)
    for (int i = 1; i <= 4; ++i) (*v[f])(i) = 100.0 * (f + 1) + i;
  W.S19 = -13.0;
  W.S20 = -14.0;
  put_point_fields(A, W);
  std::vector<double> want(47);
  for (int k = 1; k <= 47; ++k) want[k - 1] = k;
  for (int f = 0; f < 6; ++f)
    for (int i = 1; i <= 3; ++i) want[first[f] + i - 2] = 100.0 * (f + 1) + i;
  want[12] = -13.0;
  want[13] = -14.0;
  EXPECT_EQ(W.record.storage(), want);
}

// The planned fields of the same layout from an empty store: stress,
// strain, plastic strain and (no element list) fibre strain travel. A caller that
// sets STRSG(1..NTENS) itself leaves the stress behind, unless the field
// has more words than that; the other fields are taken all the same.
TEST(ElementPass, PlannedFieldsLeaveASetStressBehind) {
  struct Case {
    int ntens;
    bool stress_set, taken;
  };
  for (const Case c : {Case{4, false, true}, Case{4, true, false}, Case{2, true, true}}) {
    SCOPED_TRACE(c.ntens * 10 + c.stress_set);
    Analysis A;
    A.C.NTENS = c.ntens;
    A.C.NSTR1 = 3;
    RecordLayout& L = A.L;
    L.LESTRSG = 4, L.LESTRAT = 8, L.LESTRAP = 12, L.LESCAL1 = 13, L.LESCAL2 = 14, L.LESCAL3 = 16;
    L.LESCAL10 = 39, L.LESTRFAS = 43, L.LEVSTRFAS = 47;
    L.LBAS1 = 47;
    CompactStore store("BAS1");
    store.allocate(47, 1);
    PointRecordPlan P;
    prepare_point_plan(A, store, P);
    SolidPassWork W;
    W.record.allocate(47);
    for (int k = 1; k <= 47; ++k) W.record(k) = k;
    for (Array1<double>* x : {&W.STRSG, &W.STRAT, &W.STRAP, &W.VSTRAT, &W.STRFAS, &W.VSTRFAS}) {
      x->allocate(4);
      x->fill(-1.0);
    }
    take_planned_fields(A, P, W, c.stress_set);
    const int stress = 4 - c.ntens + 1;  // the stress field ends at word 4
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(W.STRSG(i), c.taken ? stress + i - 1 : -1.0) << i;
      EXPECT_EQ(W.STRAT(i), 4 + i) << i;
      EXPECT_EQ(W.STRAP(i), 8 + i) << i;
      EXPECT_EQ(W.STRFAS(i), 39 + i) << i;
      EXPECT_EQ(W.VSTRAT(i), -1.0) << i;  // no dynamic step: the rates stay
    }
    EXPECT_EQ(W.STRSG(4), -1.0);
    EXPECT_EQ(W.S19, 13.0);

    // The plan moves the fields of whichever copies it is handed: put from
    // a second set of copies writes their values, not the first set's.
    SolidPassWork W2;
    W2.record.allocate(47);
    W2.record.fill(0.0);
    for (Array1<double>* x : {&W2.STRSG, &W2.STRAT, &W2.STRAP, &W2.VSTRAT, &W2.STRFAS, &W2.VSTRFAS}) {
      x->allocate(4);
      x->fill(7.0);
    }
    W2.S19 = 8.0;
    put_planned_fields(A, P, W2);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(W2.record(stress + i - 1), 7.0) << i;
      EXPECT_EQ(W2.record(4 + i), 7.0) << i;
      EXPECT_EQ(W2.record(39 + i), 7.0) << i;
      EXPECT_EQ(W2.record(16 + i), 0.0) << i;  // the rates do not travel
      EXPECT_EQ(W.record(4 + i), 4.0 + i) << i;
    }
    EXPECT_EQ(W2.record(13), 8.0);
  }
}

// ELOAD column 3 += sum_s B(s, e) SE(s) DVOLU and columns 1, 2 += sum_s
// B(s, e) S(s) DVOLU, by hand for two stresses and three freedoms with the
// columns holding earlier sums: each column takes its terms onto its own
// start, row 4 (beyond NEVAB) stays; too small a B or ELOAD stops.
TEST(ElementPass, PointForcesAddIntoTheirColumns) {
  Analysis A;
  A.C.NEVAB = 3;
  A.C.NSTRE = 2;
  A.E.ELOAD.allocate(4, 3);
  Array2<double> B{"BMATX"};
  B.allocate(2, 3);
  const double b[2][3] = {{1.0, -2.0, 0.5}, {4.0, 0.25, -1.0}};
  for (int s = 1; s <= 2; ++s)
    for (int e = 1; e <= 3; ++e) B(s, e) = b[s - 1][e - 1];
  Array1<double> S{"S"}, SE{"SE"};
  S.allocate(2);
  S(1) = 3.0;
  S(2) = -0.5;
  SE.allocate(2);
  SE(1) = -1.0;
  SE(2) = 2.0;
  const double dvolu = 0.5;
  for (int c = 1; c <= 3; ++c)
    for (int e = 1; e <= 4; ++e) A.E.ELOAD(e, c) = 10.0 * c + e;
  add_point_forces(A, dvolu, B, SE, S);
  // B^T S DVOLU: (1.5 - 1.0, -3.0 - 0.0625, 0.75 + 0.25);
  // B^T SE DVOLU: (-0.5 + 4.0, 1.0 + 0.25, -0.25 - 1.0).
  const double add[3][3] = {{0.5, -3.0625, 1.0}, {0.5, -3.0625, 1.0}, {3.5, 1.25, -1.25}};
  for (int c = 1; c <= 3; ++c)
    for (int e = 1; e <= 4; ++e)
      EXPECT_EQ(A.E.ELOAD(e, c), 10.0 * c + e + (e <= 3 ? add[c - 1][e - 1] : 0.0)) << c << " " << e;
  A.C.NEVAB = 4;
  EXPECT_THROW(add_point_forces(A, dvolu, B, SE, S), RunStop);
  A.C.NEVAB = 3;
  A.E.ELOAD.allocate(3, 2);
  EXPECT_THROW(add_point_forces(A, dvolu, B, SE, S), RunStop);
}

// The brick's forces read from CARTD. One node by hand, with the stress in
// the order 11, 22, 12, 33, 13, 23: f_x = (s11 n1 + s12 n2 + s13 n3) DVOLU,
// f_y = (s12 n1 + s22 n2 + s23 n3) DVOLU, f_z = (s13 n1 + s23 n2 + s33 n3)
// DVOLU onto the columns' earlier sums; rows beyond the node stay.
TEST(ElementPass, BrickForcesByHand) {
  Analysis A;
  A.C.NNODE = 1;
  A.C.NEVAB = 3;
  A.C.NSTRE = 6;
  A.E.CARTD.allocate(3, 1);
  A.E.CARTD(1, 1) = 1.0, A.E.CARTD(2, 1) = 2.0, A.E.CARTD(3, 1) = -0.5;
  A.E.ELOAD.allocate(4, 3);
  for (int c = 1; c <= 3; ++c)
    for (int e = 1; e <= 4; ++e) A.E.ELOAD(e, c) = 10.0 * c + e;
  Array1<double> S{"S"}, SE{"SE"};
  S.allocate(6);
  SE.allocate(6);
  const double s[6] = {2.0, -1.0, 0.5, 4.0, -2.0, 0.25};
  for (int i = 1; i <= 6; ++i) S(i) = s[i - 1];
  SE.fill(0.0);
  SE(4) = 1.0;  // s33 alone: only f_z = n3 DVOLU
  add_brick_point_forces(A, 0.5, SE, S);
  const double f[3] = {(2.0 + 1.0 + 1.0) * 0.5, (0.5 - 2.0 - 0.125) * 0.5, (-2.0 + 0.5 - 2.0) * 0.5};
  const double fe[3] = {0.0, 0.0, -0.25};
  for (int e = 1; e <= 3; ++e) {
    EXPECT_EQ(A.E.ELOAD(e, 1), 10.0 + e + f[e - 1]) << e;
    EXPECT_EQ(A.E.ELOAD(e, 2), 20.0 + e + f[e - 1]) << e;
    EXPECT_EQ(A.E.ELOAD(e, 3), 30.0 + e + fe[e - 1]) << e;
  }
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(A.E.ELOAD(4, c), 10.0 * c + 4);
  A.E.ELOAD.allocate(2, 3);  // too small for the node's three rows
  EXPECT_THROW(add_brick_point_forces(A, 0.5, SE, S), RunStop);
}

// Eight nodes of mixed-sign derivatives and stresses, three points in a
// row: every bit of the sums over the full small-strain B (laid out here:
// x column rows 1, 3, 5 = n1, n2, n3; y column rows 2, 3, 6 = n2, n1, n3;
// z column rows 4, 5, 6 = n3, n1, n2) comes out the same, the zero
// entries adding nothing.
TEST(ElementPass, BrickForcesKeepTheBitsOfTheFullMatrix) {
  auto make = [](Analysis& A) {
    A.C.NNODE = 8;
    A.C.NEVAB = 24;
    A.C.NSTRE = 6;
    A.E.CARTD.allocate(3, 8);
    A.E.ELOAD.allocate(24, 3);
    A.E.ELOAD.fill(0.0);
  };
  Analysis full, brick, mirrored;
  make(full);
  make(brick);
  make(mirrored);
  Array2<double> B{"BMATX"};
  B.allocate(6, 24);
  Array1<double> S{"S"}, SE{"SE"};
  S.allocate(6);
  SE.allocate(6);
  unsigned seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (static_cast<double>((seed >> 8) % 20001u) - 10000.0) / 3331.0;
  };
  for (int point = 0; point < 3; ++point) {
    B.fill(0.0);
    for (int k = 1; k <= 8; ++k) {
      const double n1 = next(), n2 = next(), n3 = next();
      brick.E.CARTD(1, k) = n1, brick.E.CARTD(2, k) = n2, brick.E.CARTD(3, k) = n3;
      mirrored.E.CARTD(1, k) = n1, mirrored.E.CARTD(2, k) = n2, mirrored.E.CARTD(3, k) = n3;
      const int x = 3 * (k - 1) + 1, y = x + 1, z = x + 2;
      B(1, x) = n1, B(3, x) = n2, B(5, x) = n3;
      B(2, y) = n2, B(3, y) = n1, B(6, y) = n3;
      B(4, z) = n3, B(5, z) = n1, B(6, z) = n2;
    }
    for (int i = 1; i <= 6; ++i) S(i) = next(), SE(i) = next();
    const double dvolu = 0.1 + 0.01 * point;
    add_point_forces(full, dvolu, B, SE, S);
    add_brick_point_forces(brick, dvolu, SE, S);
    add_brick_point_forces_but_second(mirrored, dvolu, SE, S);
  }
  const std::vector<double>& a = full.E.ELOAD.storage();
  const std::vector<double>& b = brick.E.ELOAD.storage();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
  EXPECT_NE(b[0], 0.0);
  // Column 2 left at its start until column 1 is copied into it; then every
  // bit is the full sums' again.
  for (int e = 1; e <= 24; ++e) EXPECT_EQ(mirrored.E.ELOAD(e, 2), 0.0) << e;
  mirror_first_forces(mirrored, 24);
  const std::vector<double>& m = mirrored.E.ELOAD.storage();
  ASSERT_EQ(a.size(), m.size());
  EXPECT_EQ(std::memcmp(a.data(), m.data(), a.size() * sizeof(double)), 0);
  EXPECT_THROW(mirror_first_forces(mirrored, 25), RunStop);  // past the column's end
}

// Three nodes of a 3D element, each record holding its freedom count and
// position at words 1 and LENGLIB + 1 (the third node's record one word
// longer than the others need): each node's displacements and velocities
// come from its own rows, and the node state ends as the last node's load
// leaves it.
TEST(ElementPass, GatherTakesEachNodesRowsAndEndsOnTheLastRecord) {
  Analysis A;
  Control& C = A.C;
  C.NNODE = 3, C.MNODE = 3, C.NDOFN = 3, C.MDOFN = 3, C.LARGE = 0;
  A.L.LBAS6 = 4, A.L.LENGLIB = 2;  // words: NGLIB, -, IPOSN, spare
  A.DB.VB6.allocate(4);
  A.DB.VBAS6.allocate(4, 5);
  const int nodes[3] = {4, 2, 5};
  const int posn[3] = {9, 3, 12};  // the node's last freedom
  for (int k = 0; k < 3; ++k) {
    const int n = nodes[k];
    A.DB.VBAS6(1, n) = 3.0, A.DB.VBAS6(2, n) = -1.0, A.DB.VBAS6(3, n) = posn[k];
    A.DB.VBAS6(4, n) = 100.0 + n;
  }
  A.E.LNODS.allocate(3);
  for (int k = 0; k < 3; ++k) A.E.LNODS(k + 1) = nodes[k];
  A.M.LPNINV.allocate(5);
  for (int n = 1; n <= 5; ++n) A.M.LPNINV(n) = 6 - n;
  A.M.COORD.allocate(3, 6);
  for (int n = 1; n <= 6; ++n)
    for (int d = 1; d <= 3; ++d) A.M.COORD(d, n) = 10.0 * n + d;
  A.E.ELCOD.allocate(3, 3);
  A.G.TDISP.allocate(12, 3);
  for (int p = 1; p <= 12; ++p) A.G.TDISP(p, 1) = 0.5 * p, A.G.TDISP(p, 2) = -0.25 * p;
  SolidPassWork W;
  W.ELDIS.allocate(3, 3, 2);
  W.ELDIS.fill(7.0);
  gather_nodal_values(A, Family::Solid3D, W);
  for (int k = 0; k < 3; ++k) {
    const int first = posn[k] - 3;  // IPOSN - NGLIB
    for (int d = 1; d <= 3; ++d) {
      EXPECT_EQ(W.ELDIS(d, k + 1, 1), 0.5 * (first + d)) << k << d;
      EXPECT_EQ(W.ELDIS(d, k + 1, 2), -0.25 * (first + d)) << k << d;
      EXPECT_EQ(A.E.ELCOD(d, k + 1), 10.0 * (6 - nodes[k]) + d) << k << d;
    }
  }
  EXPECT_EQ(C.NGLIB, 3);
  EXPECT_EQ(C.IPOSN, 12);
  for (int w = 1; w <= 4; ++w) EXPECT_EQ(A.DB.VB6(w), A.DB.VBAS6(w, 5)) << w;
  // A node past the records faults at its record.
  A.E.LNODS(1) = 6;
  EXPECT_THROW(gather_nodal_values(A, Family::Solid3D, W), RunStop);
}

}  // namespace
}  // namespace tavro
