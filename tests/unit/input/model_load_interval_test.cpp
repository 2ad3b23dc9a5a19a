#include "input/model/load_interval.h"

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "core/stop.h"
#include "setup/load_history.h"

namespace tavro {
namespace {

using test::ModelFile;
using test::stop_of;

struct IntervalFile : ModelFile {
  IntervalFile(const std::string& word, const std::string& data, const std::string& din = "",
               int nfase = 3)
      : ModelFile(word, data, 4, 1, 1, 1, 1, nfase) {
    allocate();
    ALLOCAUNO(A);
    A.C.ILOAD = 2;
    A.C.CPROB = dir.file("m");
    A.C.CRA.allocate(20);
    A.C.CRA(5) = dir.file("m.din");
    if (!din.empty()) test::write_file(dir.file("m.din"), din);
  }
};

TEST(LoadInterval, HeadingTitleActivationAndControlOf2D) {
  IntervalFile f("MEC2D", "Loads of the second interval\n2 3 0\n0 10 1 0 1 0 0 0 0 1\nNEXT\n");
  f.A.M.ACTIV.fill(1);
  start_load_block(f.A, Family::Solid2D);
  read_activation(f.A);
  read_load_control(f.A, Family::Solid2D);
  EXPECT_EQ(f.A.C.INCR1, 1);
  EXPECT_EQ(f.A.C.INCRL, 10);
  EXPECT_EQ(f.A.W.NACTF, 2);
  EXPECT_EQ(f.A.M.ACTIV(1), 0);  // not listed: inactive for the interval
  EXPECT_EQ(f.A.M.ACTIV(3), 1);
  EXPECT_EQ(f.next_line(), "NEXT");
  const std::vector<std::string> want = {
      "",
      "",
      "          ECHO OF THERMAL AND MECHANICAL LOADS DATA FOLLOWS :",
      "          =================================================",
      "",
      "",
      "------------------------------ LOAD NUMBER:     2 ------------------------------",
      "",
      "",
      "0Loads of the second interval" + std::string(44, ' '),
      "",
      "      NUMBER OF INCREMENTS..........................:     10",
      "      POINTS LOADS..................................:  YES",
      "      GRAVITY LOADS.................................:  NO ",
      "      FACE LOAD.....................................:  YES",
      "      POINTS THERMAL LOADS..........................:  NO ",
      "      INTERNAL THERMAL GENERATION ..................:  NO ",
      "      FACE THERMAL LOAD.............................:  YES",
      "      TYPE OF LOAD..................................:  STATIC    ",
      "",
  };
  EXPECT_EQ(f.listing_lines(), want);
}

TEST(LoadInterval, ThreeDimensionalControlCardCarriesTheTemperature) {
  // Ten integers on one line and the temperature on the next: one card.
  IntervalFile f("MEC3D", "0 4 0 1 0 0 0 7 7 7\n25.5\nNEXT\n");
  read_load_control(f.A, Family::Solid3D);
  EXPECT_EQ(f.A.W.TEMPI, 25.5);
  EXPECT_EQ(f.A.C.ITGEN, 7);  // thermal switches read, not echoed
  const auto l = f.listing_lines();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[3], "      FACE LOAD.....................................:  NO ");
  EXPECT_EQ(l[4], "      TYPE OF LOAD..................................:  STATIC    ");
  EXPECT_EQ(f.next_line(), "NEXT");
}

// A switch outside its echo table stops at the card, naming the item, the
// table, the range and the card's line (the file's first).
TEST(LoadInterval, SwitchOutsideItsEchoTableStops) {
  IntervalFile f("MEC2D", "0 10 2 0 0 0 0 0 0 0\n");
  const RunStop s = stop_of([&] { read_load_control(f.A, Family::Solid2D); });
  EXPECT_EQ(s.message, "*** ERROR DE LECTURA: TARJETA DE CONTROL DE CARGA");
  EXPECT_EQ(s.detail, "IPLOD (TASK) 2 FUERA DE 0..1 (UNIDAD 1) EN LA LINEA 1");
}

TEST(LoadInterval, StaticIntervalClearsTheTablesAndLeavesTheDynamicsFileAlone) {
  IntervalFile f("MEC2D", "");
  f.A.H.FLEC(7, 3) = 5.0;
  f.A.C.IDINA = 0;
  f.A.C.INCRL = 9;
  read_dynamic_interval(f.A, Family::Solid2D);
  EXPECT_EQ(f.A.H.FLEC(7, 3), 0.0);
  EXPECT_EQ(f.A.C.INCRL, 9);
  EXPECT_FALSE(f.A.U.is_open(16));
  // The 3D family clears columns 1 and 2 only.
  IntervalFile g("MEC3D", "");
  g.A.H.FLEC(7, 2) = 5.0, g.A.H.FLEC(7, 3) = 6.0;
  read_dynamic_interval(g.A, Family::Solid3D);
  EXPECT_EQ(g.A.H.FLEC(7, 2), 0.0);
  EXPECT_EQ(g.A.H.FLEC(7, 3), 6.0);
}

TEST(LoadInterval, DynamicRecordAndLoadFactorTableOfTwoIntervals) {
  const std::string din =
      // interval 1: table of 3 rows of 3 values, 4 steps
      "0 0.01 3 4 1 0.1 0.2 0.25 0.5 0 0 1.5 0 0 0\n"
      "0.1 0.0 1\n0.3 0.5 0\n0.6 1.0 1\n"
      // interval 2: accelerogram excitation, flags every 5 steps of 12,
      // then the accelerogram (two points, not resampled)
      "1 0.02 20 12 0 0 0 0.25 0.5 0 0 2.5 0 0 5\n"
      "2 1.0 0\nRECORD\n0 1 2\n0.02 3 4\n";
  IntervalFile f("MEC2D", "", din);
  f.A.C.IDINA = 1;
  read_dynamic_interval(f.A, Family::Solid2D);
  const Control& C = f.A.C;
  const LoadHistory& H = f.A.H;
  EXPECT_EQ(C.DTIME, 0.01);
  EXPECT_EQ(C.GAMNW, 0.5);
  EXPECT_EQ(C.INCRL, 4);
  EXPECT_EQ(C.CYCLE, 1.5);
  EXPECT_EQ(H.FACTDM(1), 0.1);
  EXPECT_DOUBLE_EQ(H.FACTDM(2), 0.2);
  EXPECT_DOUBLE_EQ(H.FACTDM(3), 0.3);
  EXPECT_EQ(H.FACTDM(4), 0.0);  // steps after KINTP have zero increments
  EXPECT_EQ(H.FACTDT(2), 0.5);
  EXPECT_EQ(H.FLEC(3, 3), 1.0);
  read_dynamic_interval(f.A, Family::Solid2D);  // reads on where the first ended
  EXPECT_EQ(C.IACEL, 1);
  EXPECT_EQ(C.INCRL, 12);
  EXPECT_EQ(C.CYCLE, 4.0);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(H.FACTDM(i), 1.0) << i;  // KINTP (20) beyond NSTEP: every step
    EXPECT_EQ(H.FLEC(i, 3), (i == 1 || i == 5 || i == 10) ? 1.0 : 0.0) << i;
  }
  EXPECT_EQ(H.ACL(2, 2), 4.0);
}

// The accelerogram block: points scaled and, with switch 1, resampled onto
// the steps (the record 0 0 0 / 0.1 1 0.5 / 0.2 0 0 scaled by 2 at steps of
// 0.05: 0, 1, 2, 1, 0 and half of it), zero past the record and past KINTP.
TEST(LoadInterval, AccelerogramScaledAndResampled) {
  struct Case {
    int kintp, iswitch;
    std::vector<double> first;  // ACL(1..6, 1)
  };
  const Case cases[] = {{5, 1, {0, 1, 2, 1, 0, 0}},
                        {3, 1, {0, 1, 2, 0, 0, 0}},
                        // Not resampled: entry j is the j-th point, whatever its time.
                        {5, 0, {0, 2, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kintp << " " << c.iswitch);
    const std::string din = "1 0.05 " + std::to_string(c.kintp) +
                            " 4 1 0 0 0.25 0.5 0 0 0 0 0 0\n3 2.0 " + std::to_string(c.iswitch) +
                            "\nA RECORD\n0.0 0.0 0.0\n0.1 1.0 0.5 0.2 0.0 0.0\n";
    IntervalFile f("MEC3D", "", din);
    f.A.C.IDINA = 1;
    f.A.H.ACL.fill(9.0);
    read_dynamic_interval(f.A, Family::Solid3D);
    const LoadHistory& H = f.A.H;
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(H.ACL(j, 1), c.first[static_cast<std::size_t>(j - 1)], 1e-14) << j;
      EXPECT_NEAR(H.ACL(j, 2), 0.5 * c.first[static_cast<std::size_t>(j - 1)], 1e-14) << j;
    }
    EXPECT_EQ(H.ACL(kHistoryRows, 1), 0.0);
    EXPECT_EQ(H.DTACL, c.iswitch == 1 ? 0.05 : 0.0);
  }
}

// The dynamics file ending inside the accelerogram, a record of more points
// than the tables hold and a zero Newmark beta with inertia stop the run.
TEST(LoadInterval, AccelerogramAndRecordFaultsStop) {
  struct Case {
    const char* din;
    const char* text;
  };
  const Case cases[] = {
      {"1 0.05 5 4 1 0 0 0.25 0.5 0 0 0 0 0 0\n3 2.0 1\nTITLE\n0 0 0 0.1 1\n", "PUNTOS DEL ACELEROGRAMA"},
      {"1 0.05 5 4 1 0 0 0.25 0.5 0 0 0 0 0 0\n3 2.0 1\n", "TITULO DEL ACELEROGRAMA"},
      {"1 0.05 5 4 1 0 0 0.25 0.5 0 0 0 0 0 0\n5001 1.0 0\nT\n", "ACELEROGRAMA DE MAS DE 5000 PUNTOS"},
      {"0 0.05 0 4 1 0 0 0.0 0.5 0 0 0 0 0 0\n", "BETA DE NEWMARK NULA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IntervalFile f("MEC3D", "", c.din);
    f.A.C.IDINA = 1;
    f.A.C.INERT = 1;
    try {
      read_dynamic_interval(f.A, Family::Solid3D);
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& stop) {
      const std::string all = f.listing() + stop.what();
      EXPECT_NE(all.find(c.text), std::string::npos) << all;
    }
  }
}

TEST(LoadInterval, OutputFlagsBeyondTheStepsAndTablesOfTwoColumns) {
  const std::string din = "0 0.1 2 3 0 0 0 0.25 0.5 0 0 0 0 0 7\n0.5 0.1\n1.0 0.2\n";
  IntervalFile f("MEC3D", "", din);
  f.A.C.IDINA = 1;
  read_dynamic_interval(f.A, Family::Solid3D);
  EXPECT_EQ(f.A.H.FACTDM(2), 0.5);
  EXPECT_DOUBLE_EQ(f.A.H.FACTDT(2), 0.1);
  EXPECT_EQ(f.A.H.FLEC(1, 3), 1.0);
  EXPECT_EQ(f.A.H.FLEC(2, 3), 0.0);
  EXPECT_EQ(f.A.H.FLEC(3, 3), 0.0);
}

TEST(LoadInterval, MoreStepsThanTheTablesHoldStop) {
  IntervalFile f("MEC3D", "", "1 0.1 1 5001 0 0 0 0.25 0.5 0 0 0 0 0 0\n");
  f.A.C.family = Family::Solid3D;
  f.A.C.IDINA = 1;
  const RunStop s = stop_of([&] { read_dynamic_interval(f.A, Family::Solid3D); });
  EXPECT_TRUE(s.reported);
  const auto l = test::tail(f.listing(), 40);
  EXPECT_NE(std::find(l.begin(), l.end(),
                      " -->" + fx::A(70, pad("** DEMASIADOS PASOS DINAMICOS: LIMITE 5000 **", 64))),
            l.end());
}

TEST(LoadInterval, ReferenceLoadEchoContinuesOnNextLines) {
  std::vector<double> v(24, 1.0);
  const auto l3 = element_load_lines(Family::Solid3D, 5, v);
  ASSERT_EQ(l3.size(), 2u);
  EXPECT_EQ(l3[0].size(), 15u + 12 * 12);
  EXPECT_EQ(l3[1], std::string(15, ' ') + [] {
              std::string s;
              for (int i = 0; i < 12; ++i) s += "  0.1000E+01";
              return s;
            }());
  const auto l2 = element_load_lines(Family::Solid2D, 5, std::vector<double>(8, -2.5));
  ASSERT_EQ(l2.size(), 1u);  // a record ends when its items run out
  EXPECT_EQ(l2[0].substr(0, 27), "         5      -0.2500E+01");
  EXPECT_EQ(element_load_lines(Family::Solid2D, 5, std::vector<double>(9, 0.0))[1].substr(0, 10),
            std::string(10, ' '));
  // Shells: the element alone on its line, then the loads six to a line.
  const std::string one = "  0.1000E+01";
  const auto sh = element_load_lines(Family::Shell, 12, std::vector<double>(7, 1.0));
  ASSERT_EQ(sh.size(), 3u);
  EXPECT_EQ(sh[0], "      12");
  EXPECT_EQ(sh[1], std::string(10, ' ') + one + one + one + one + one + one);
  EXPECT_EQ(sh[2], std::string(10, ' ') + one);
  EXPECT_EQ(element_load_lines(Family::Shell, 3, {}), (std::vector<std::string>{"       3", std::string(10, ' ')}));
  // Beams: the element in four places.
  EXPECT_EQ(element_load_lines(Family::Beam3D, 7, {1.0}), (std::vector<std::string>{"    7     " + one}));
  EXPECT_EQ(element_load_lines(Family::Solid3D, 7, {}), (std::vector<std::string>{"         7     "}));
}

}  // namespace
}  // namespace tavro
