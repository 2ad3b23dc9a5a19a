#include "input/interval/diagnostics.h"

#include <gtest/gtest.h>

#include "interval_fixture.h"

namespace tavro {
namespace {

using namespace test;

const std::string kBlank64(64, ' ');

TEST(InputErrorStop, WritesTheDiagnosticThenTheFamilyErrorBlockAndSummary) {
  IntervalRun r("", Family::Shell);
  // The two texts must be in place before the stop routine runs, because it takes only the numbers
  // as arguments.
  set_messages(r.A.C, "  >>>> DETENIDO EN LA RUTINA X ", "*** DIAG. DE X");
  EXPECT_EQ(stop_text([&] { CHECK4_SH(r.A, 3.0, -1.0); }), pad("  >>>> DETENIDO EN LA RUTINA X ", 64));
  const auto l = r.listing();
  ASSERT_GE(l.size(), 9u);
  // Messages fill 64 columns: 14 characters of text and 50 blanks here, 31 and 33 for the stop
  // text below.
  EXPECT_EQ(l[0], " -->      *** DIAG. DE X" + std::string(50, ' '));
  EXPECT_EQ(l[7], " -->        >>>> DETENIDO EN LA RUTINA X " + std::string(33, ' '));
  EXPECT_EQ(l[8], "               0.3000E+01    -0.1000E+01");
  EXPECT_NE(r.file("p.mec.log").find("SUMMARY OF COMPUTING TIMES :"), std::string::npos);
  // The stop also closes the files, so unit 2 is no longer open once the exception arrives.
  EXPECT_FALSE(r.A.U.is_open(2));
}

TEST(RemainingCards, CopiesAtMostAThousandLinesOfEightyColumns) {
  std::string data;
  for (int i = 1; i <= 1500; ++i) data += "card " + std::to_string(i) + "\n";
  // Replaces "card 1" and its line end, seven characters, so the number of lines stays 1500.
  data.replace(0, 7, std::string(90, 'x') + "\n");  // first line longer than 80
  IntervalRun r(data);
  ECHO(r.A);
  const auto l = r.listing();
  // Four heading lines and the thousand copied cards; the other 500 stay unread.
  ASSERT_EQ(l.size(), 4u + 1000u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], " SIGUE LA LISTA DE TARJETAS POST-ERROR ");
  EXPECT_EQ(l[3], "");
  EXPECT_EQ(l[4], std::string(20, ' ') + std::string(80, 'x'));
  EXPECT_EQ(l[5], std::string(20, ' ') + pad("card 2", 80));
  EXPECT_EQ(l.back(), std::string(20, ' ') + pad("card 1000", 80));
  // The data file stands after the copied lines.
  std::string next;
  // Reading on from card 1001 shows that the copy takes no extra line to find out that it has
  // reached its limit.
  ASSERT_TRUE(r.A.U.read(1, next));
  EXPECT_EQ(next, "card 1001");
}

TEST(RemainingCards, StopsAtTheEndOfTheFile) {
  IntervalRun r("a\nb\n");
  ECHO(r.A);
  const auto l = r.listing();
  // Four heading lines and the two cards. The end of the file ends the copy without a stop.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[5], std::string(20, ' ') + pad("b", 80));
}

struct SizeCase {
  Family family;
  int npoin, nelem, ntype, nnode, ngaus;
  const char* diagnostic;  // nullptr: accepted
};

TEST(ElementSizeCheck, LimitsOfEachFamily) {
  // Three elements of three nodes give 9, which is too few for 10 points but enough for 9. In the
  // second row both the type and the quadrature are wrong, and the type is the one reported. The
  // accepted rows sit at a limit, such as 21 nodes for the 3D solid, with a refused 22 beside
  // them.
  const SizeCase cases[] = {
      // NELEM x NNODE below NPOIN comes first, whatever else is wrong.
      {Family::Solid2D, 10, 3, 3, 3, 1, "*** DIAGNOSTICO DE CHECK1, SIN CONGRUENCIA ENTRE NPOIN Y NELEM"},
      {Family::Solid2D, 9, 3, 99, 3, 9, "*** DIAGNOSTICO DE CHECK1, ERROR EN EL TIPO DE ELEMENTO"},
      {Family::Solid2D, 9, 3, 6, 8, 3, nullptr},
      {Family::Solid2D, 9, 3, 7, 8, 3, "*** DIAGNOSTICO DE CHECK1, ERROR EN EL TIPO DE ELEMENTO"},
      {Family::Solid2D, 9, 3, 4, 9, 3, "*** DIAG. DE CHECK1, MAXIMO NUM. DE NODOS POR ELEMENTOS SUPERADO"},
      {Family::Solid2D, 9, 3, 4, 8, 4, "*** DIAG. DE CHECK1, MAXIMO CUADRATURA SUPERADA"},
      {Family::Shell, 9, 3, 8, 8, 3, nullptr},
      {Family::Shell, 9, 3, 9, 8, 3, "*** DIAGNOSTICO DE CHECK1, ERROR EN EL TIPO DE ELEMENTO"},
      {Family::Solid3D, 9, 3, 21, 21, 2, nullptr},
      {Family::Solid3D, 9, 3, 20, 22, 2, "*** DIAG. DE CHECK1, MAXIMO NUM. DE NODOS POR ELEMENTOS SUPERADO"},
      {Family::Solid3D, 9, 3, 30, 8, 2, "*** DIAGNOSTICO DE CHECK1, ERROR EN EL TIPO DE ELEMENTO"},
      {Family::Solid3D, 9, 3, 6, 8, 4, "*** DIAG. DE CHECK1, MAXIMO CUADRATURA SUPERADA"},
      {Family::Beam3D, 9, 3, 10, 6, 2, nullptr},
      {Family::Beam3D, 9, 3, 3, 6, 2, "*** DIAGNOSTICO DE CHECK1, ERROR EN EL TIPO DE ELEMENTO"},
      {Family::Beam3D, 9, 3, 30, 7, 2, "*** DIAG. DE CHECK1, MAXIMO NUM. DE NODOS POR ELEMENTOS SUPERADO"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.ntype) + " " + std::to_string(c.nnode));
    IntervalRun r("", c.family);
    Control& C = r.A.C;
    C.NPOIN = c.npoin, C.NELEM = c.nelem, C.NTYPE = c.ntype, C.NNODE = c.nnode, C.NGAUS = c.ngaus;
    if (!c.diagnostic) {
      EXPECT_NO_THROW(CHECK1(r.A, c.family));
      // A mesh that passes leaves the listing empty.
      EXPECT_EQ(r.file("p.mec.sal"), "");
      continue;
    }
    EXPECT_EQ(stop_text([&] { CHECK1(r.A, c.family); }), pad("  >>>> DETENIDO EN LA RUTINA CHECK1 ", 64));
    const auto l = r.listing();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], " -->      " + pad(c.diagnostic, 64));
    EXPECT_EQ(l[8], "               0.0000E+00     0.0000E+00");
  }
}

struct RefusalCase {
  int npoin, nincm, nelem, nmatc, nmats;
  const char* diagnostic;
  const char* numbers;
};

TEST(RestartRefusal, SizeChecksFirstThenTheRefusal) {
  // Each row but the last breaks one size rule. Five composite materials for four elements are
  // refused, while four for four pass. The last row meets every size rule and is still stopped,
  // because START2 itself is refused.
  const RefusalCase cases[] = {
      {0, 1, 4, 1, 1, "*** DIAGNOSTICO DE CHKCON_V2D, NUMERO DE PUNTOS MENOR O IGUAL 0",
       "               0.0000E+00     0.0000E+00"},
      {5, 0, 4, 1, 1, "*** DIAGNOSTICO DE CHKCON, NUMERO DE INCREMENTOS DE CARGA < 1",
       "               0.0000E+00     0.0000E+00"},
      {5, 1, 0, 1, 1, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE ELEMENTOS SUPERADO",
       "               0.0000E+00     0.1000E+01"},
      {5, 1, 4, -2, 1, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MAT.COMP.NO SUPERADO",
       "              -0.2000E+01     0.1000E+01"},
      {5, 1, 4, 1, 0, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MATERIALES < 1",
       "               0.0000E+00     0.1000E+01"},
      {5, 1, 4, 5, 1, "*** DIAGNOSTICO DE CHKCON, NUMERO DE MAT. COMP.< 0 O > NELEM",
       "               0.0000E+00     0.0000E+00"},
      {5, 1, 4, 4, 1, "*** DIAGNOSTICO DE VER2D, START2 NO APLICA",
       "               0.0000E+00     0.0000E+00"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.diagnostic);
    IntervalRun r("", Family::Shell);
    Control& C = r.A.C;
    C.NPOIN = c.npoin, C.NINCM = c.nincm, C.NELEM = c.nelem, C.NMATC = c.nmatc, C.NMATS = c.nmats;
    // Set for each row, so the size diagnostics also show that those checks run before the refusal
    // of START2.
    C.WORDS(2) = pad("START2", 64);
    const std::string text = stop_text([&] { CHKCON_V2D(r.A); });
    // Only the last row stops under the name VER2D; the size checks stop under CHKCON.
    const bool last = std::string(c.diagnostic).find("VER2D") != std::string::npos;
    EXPECT_EQ(text, pad(last ? "  >>>> DETENIDO EN LA RUTINA VER2D " : "  >>>> DETENIDO EN LA RUTINA CHKCON ", 64));
    const auto l = r.listing();
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[0], " -->      " + pad(c.diagnostic, 64));
    EXPECT_EQ(l[8], c.numbers);
  }
}

TEST(RestartRefusal, TheSolidMemberNamesItsOwnCheckAndStopsThroughItsFamily) {
  IntervalRun r("", Family::Solid3D);
  // The sizes are left unset, so the check on the number of points is the first to stop. Its text
  // says CHKCON, where the 2D routine writes CHKCON_V2D.
  r.A.C.WORDS(2) = "START2";
  EXPECT_EQ(stop_text([&] { CHKCON_V3D(r.A); }), pad("  >>>> DETENIDO EN LA RUTINA CHKCON ", 64));
  EXPECT_EQ(r.listing()[0], " -->      " + pad("*** DIAGNOSTICO DE CHKCON, NUMERO DE PUNTOS MENOR O IGUAL 0", 64));
}

}  // namespace
}  // namespace tavro
