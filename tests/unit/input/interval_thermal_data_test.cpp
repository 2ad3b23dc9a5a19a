#include "input/interval/thermal_data.h"

#include <gtest/gtest.h>

#include "interval_fixture.h"
#include "setup/integration_rules.h"

namespace tavro {
namespace {

using namespace test;

// Services of the 3D solid family as its main hands them in: the face of a
// type-6 element has three nodes and NGAUL points, the mixture value of
// property 57 is 1.5, the Gauss rule of the element input, and the line
// shape functions of two or three nodes.
const FaceServices kFaces{
    +[](Analysis& A, int e, int& nnodf, int& ngauf) {
      BASE5O(A, Family::Solid3D, e);
      A.C.NNODB = A.C.NNODE;
      ngauf = A.C.NGAUL;
      if (A.C.NTYPE == 6) nnodf = 3;
    },
    +[](Analysis&, double& value, int prop) { value = prop == 57 ? 1.5 : 0.0; },
    +[](Analysis& A, int n) { INTEGR3D(A, n); },
    +[](Analysis& A, double s) {
      ElementWork& E = A.E;
      if (A.C.NNODE == 2) {
        E.SHAPEN(1) = (1 - s) / 2, E.SHAPEN(2) = (1 + s) / 2;
        E.DERIV(1, 1) = -0.5, E.DERIV(1, 2) = 0.5;
        return;
      }
      E.SHAPEN(1) = (s * s - s) / 2, E.SHAPEN(2) = 1 - s * s, E.SHAPEN(3) = (s + s * s) / 2;
      E.DERIV(1, 1) = (2 * s - 1) / 2, E.DERIV(1, 2) = -2 * s, E.DERIV(1, 3) = (2 * s + 1) / 2;
    },
};

// One 8-node brick; node k at x = k - 1, y = z = 0 (enough for a face along x).
void brick(Analysis& A, int npoin = 8) {
  build_mesh(A, test::kSolid3D, npoin, {Elem{6, {1, 2, 3, 4, 5, 6, 7, 8}}});
  for (int k = 1; k <= npoin; ++k) A.M.COORD(1, k) = k - 1;
  A.B.NOFIXT.allocate(0);
}

TEST(ThermalData, NoRestraintAndNoFaceReadsTwoLines) {
  IntervalRun r("0\n0\nNEXT\n");
  brick(r.A);
  r.A.C.ILOAD = 1;
  r.A.G.FIXEMT(5) = 7;
  r.A.C.IEDGE = 9;
  INPU2T_V3D(r.A, kFaces);
  EXPECT_EQ(r.file("p.mec.sal"), "");
  for (int p = 1; p <= 24; ++p) EXPECT_EQ(r.A.G.FIXEMT(p), 0);
  EXPECT_EQ(r.A.C.IEDGE, 1);
  std::string next;
  ASSERT_TRUE(r.A.U.read(1, next));
  EXPECT_EQ(next, "NEXT");
}

TEST(ThermalData, RestraintCardsEchoAndFillTheTables) {
  IntervalRun r("2\n12 20.5\n3 -4.75\n0\n");
  brick(r.A, 12);
  r.A.C.ILOAD = 1;
  INPU2T_V3D(r.A, kFaces);
  EXPECT_EQ(r.listing(), (std::vector<std::string>{"   12      20.500000", "    3      -4.750000"}));
  // NOFIXT was sized 0 by the fixity input (no mechanical restraint): it now
  // holds the two thermal ones.
  ASSERT_EQ(r.A.B.NOFIXT.extent(), 2);
  EXPECT_EQ(r.A.B.NOFIXT(1), 12);
  EXPECT_EQ(r.A.G.IFFIXT(12, 1), 1);
  EXPECT_EQ(r.A.G.IFFIXT(12, 2), 1);
  EXPECT_EQ(r.A.G.FIXEMT(12), 20);  // whole degrees
  EXPECT_EQ(r.A.G.FIXEMT(3), -4);
  EXPECT_EQ(r.A.G.IFFIXT(4, 1), 0);
}

TEST(ThermalData, NodeGivenTwiceKeepsItsLastTemperatureAndStops) {
  IntervalRun r("2\n4 10\n4 30\n0\n");
  brick(r.A);
  r.A.C.ILOAD = 1;
  EXPECT_EQ(stop_text([&] { INPU2T_V3D(r.A, kFaces); }), pad("  >>>> DETENIDO EN LA RUTINA CHECKT", 64));
  EXPECT_EQ(r.A.G.FIXEMT(4), 30);
  const auto l = r.listing_before_stop();
  EXPECT_EQ(l[4], " *** DIAGNOSTIGO DE CHECKT, ERROR 25      ASOCIADO CON EL NUMERO    1");
}

TEST(ThermalData, OutOfRangeRestraintStoresNothing) {
  IntervalRun r("1\n9 50\n0\n");
  brick(r.A);
  r.A.C.ILOAD = 1;
  stop_text([&] { INPU2T_V3D(r.A, kFaces); });
  for (int p = 1; p <= 24; ++p) EXPECT_EQ(r.A.G.IFFIXT(p, 1), 0);
  EXPECT_EQ(r.A.B.NOFIXT(1), 9);
  EXPECT_EQ(r.listing_before_stop()[3], " *** DIAGNOSTIGO DE CHECKT, ERROR 23      ASOCIADO CON EL NUMERO    1");
}

TEST(ThermalData, TwoDimensionalFamilyReadsOnlyTheCounts) {
  IntervalRun r("2\n5 10.0\n7 20.0\n", Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 4, {Elem{4, {1, 2, 3, 4}}});
  r.A.C.ILOAD = 1;
  INPU2T_V2D(r.A);
  EXPECT_EQ(r.A.C.NTFIX, 2);
  EXPECT_EQ(r.A.C.NCONV, 5);  // the first restraint card stands where the face count is read
  EXPECT_EQ(r.A.B.ICONVE.extent(1), 5);
  EXPECT_EQ(r.A.B.ICONVE.extent(2), 5);
  EXPECT_EQ(r.A.B.NOFIXT.extent(), 0);  // no restraint cards: the list is not sized
  EXPECT_EQ(r.file("p.mec.sal"), "");
}

struct CarryCase {
  int kbcon;
  int restrained_before;  // thermal code of node 2 in the first interval
  double load_before, load_after;
  double tload;
  int entry = 2;  // the element's load entry that changes
};

TEST(ThermalData, CarryOverOfCodesAndElementLoads) {
  const CarryCase cases[] = {
      {0, 1, 5, 5, 0},  // restraint released: restarts
      {0, 0, 5, 8, 0},  // load changed: restarts
      {0, 0, 5, 5, 7},  // nothing changed
      {1, 1, 5, 8, 7},  // KBCON set: nothing restarts
      // Entries past NNODE: a load taken off node 8 (its z, entry 24 of
      // NEVAB) restarts, as a changed one does.
      {0, 0, 5, 0, 0, 24},
      {0, 0, 5, 8, 0, 9},
      {0, 0, 5, 5, 7, 24},
  };
  for (const CarryCase& c : cases) {
    const std::string first = c.restrained_before ? "1\n2 0\n0\n" : "0\n0\n";
    IntervalRun r(first + "0\n0\n");
    brick(r.A);
    Analysis& A = r.A;
    A.C.KBCON = c.kbcon;
    auto set_load = [&](double v) {
      BASE5O(A, Family::Solid3D, 1);
      A.E.RLOAD(c.entry, 1) = v;  // entry 2 is local node 2
      A.E.TLOAD(c.entry) = 7.0;
      BASE5I(A, Family::Solid3D, 1);
    };
    set_load(c.load_before);
    A.C.ILOAD = 1;
    INPU2T_V3D(A, kFaces);
    BASE5O(A, Family::Solid3D, 1);
    EXPECT_EQ(A.E.TLOAD(c.entry), 7.0);
    EXPECT_EQ(A.E.RLOAD(c.entry, 2), c.load_before);
    set_load(c.load_after);
    A.C.ILOAD = 2;
    INPU2T_V3D(A, kFaces);
    BASE5O(A, Family::Solid3D, 1);
    EXPECT_EQ(A.E.TLOAD(c.entry), c.tload) << "entry " << c.entry;
    EXPECT_EQ(A.E.RLOAD(c.entry, 2), c.load_after);
    // Node 2's code of this interval is carried, at its node number.
    EXPECT_EQ(A.G.IFFIXT(2, 2), 0);
  }
}

TEST(ThermalData, FaceCountLimit) {
  // 8 nodes x 3 freedoms: 24 faces pass, 25 stop.
  std::string faces;
  for (int i = 0; i < 24; ++i) faces += "1\n1 2 3\n0\n";
  {
    IntervalRun r("0\n24\n" + faces);
    brick(r.A);
    r.A.C.ILOAD = 1;
    INPU2T_V3D(r.A, kFaces);
    EXPECT_EQ(r.A.C.IEDGE, 25);
    EXPECT_EQ(r.A.B.ICONVE(24, 4), 3);
  }
  IntervalRun r("0\n25\n");
  brick(r.A);
  r.A.C.ILOAD = 1;
  EXPECT_EQ(stop_text([&] { INPU2T_V3D(r.A, kFaces); }), pad("  >>>> DETENIDO EN LA RUTINA INPU2T ", 64));
  const auto l = r.listing();
  EXPECT_EQ(l[0], " --> CONVECTION FACE COUNT (UNIDAD 1) EN LA LINEA 2");  // after the restraint count
  EXPECT_EQ(l[1], " -->      " + pad("*** DIAG. DE INPU2T, MAXIMO NUMERO DE RESTR. CONV/RAD SUPERADO", 64));
  EXPECT_EQ(l[9], "               0.2500E+02     0.2400E+02");
}

TEST(ThermalData, FaceEchoTableAndIntegral) {
  IntervalRun r("0\n1\n1\n1 2 3\n2.0\n");
  brick(r.A);
  r.A.C.ILOAD = 1;
  INPU2T_V3D(r.A, kFaces);
  EXPECT_EQ(r.listing(), (std::vector<std::string>{"         1         1    2    3", "     2.000    -3.000",
                                                    "     2.000    -3.000", "     2.000    -3.000"}));
  const int row[] = {1, 1, 2, 3, 0};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(r.A.B.ICONVE(1, k), row[k - 1]);
  // A face coefficient of -3 along a straight side of length 2 (x = 0, 1, 2):
  // the quadratic shares of the 2-point rule are 1/3, 4/3, 1/3 of the
  // parametric length, i.e. -1, -4, -1, summing to -3 x 2.
  EXPECT_NEAR(r.A.E.RLOAD(1, 3), -1.0, 1e-12);
  EXPECT_NEAR(r.A.E.RLOAD(2, 3), -4.0, 1e-12);
  EXPECT_NEAR(r.A.E.RLOAD(3, 3), -1.0, 1e-12);
  EXPECT_EQ(r.A.E.RLOAD(4, 3), 0.0);
  EXPECT_EQ(r.A.C.NNODE, 8);  // restored after the rule and the line functions
  EXPECT_EQ(r.A.C.NINTE, 1);
}

TEST(ThermalData, FaceNumbersOutsideTheMeshAreFault23OfTheThermalCheck) {
  {
    IntervalRun r("0\n2\n1\n1 9 -3\n1.0\n1\n0 2 3\n1.0\n");
    brick(r.A);
    r.A.C.ILOAD = 1;
    EXPECT_EQ(stop_text([&] { INPU2T_V3D(r.A, kFaces); }), pad("  >>>> DETENIDO EN LA RUTINA CHECKT", 64));
    const auto l = r.listing_before_stop();
    // Face 1 is read and echoed; face 2 has node 0: two numbers in all.
    EXPECT_EQ(l[0], "         1         1    9   -3");
    EXPECT_EQ(l[10], " *** DIAGNOSTIGO DE CHECKT, ERROR 23      ASOCIADO CON EL NUMERO    2");
  }
  IntervalRun r("0\n1\n4\n1 2 3\n1.0\n");
  brick(r.A);
  r.A.C.ILOAD = 1;
  EXPECT_EQ(stop_text([&] { INPU2T_V3D(r.A, kFaces); }), pad("  >>>> DETENIDO EN LA RUTINA CHECKT", 64));
  const auto l = r.listing_before_stop();
  EXPECT_EQ(l[2], " *** DIAGNOSTIGO DE CHECKT, ERROR 23      ASOCIADO CON EL NUMERO    1");
  EXPECT_EQ(l[5], " SIGUE LA LISTA DE TARJETAS POST-ERROR ");
  EXPECT_EQ(l[7], std::string(20, ' ') + pad("1 2 3", 80));
}

}  // namespace
}  // namespace tavro
