#include "input/interval/increment_card.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "interval_fixture.h"

namespace tavro {
namespace {

using namespace test;

struct Card {
  int nincs = 1;
  double dfact = 0.5, dtime = 0.0, toler = 1.0;
  int miter = 10, noutp4 = 0, kresl = 2, karcl = 0;
  double arcln = 0.0;
  int nodar = 0, idofa = 0, ifemv = 0;
  // The 32 values of a 2D card.
  std::string text() const {
    std::string s = std::to_string(nincs) + " " + std::to_string(dfact) + " " + std::to_string(dtime) +
                    " " + std::to_string(toler) + " " + std::to_string(miter) + " 1 2 0 " +
                    std::to_string(noutp4) + " " + std::to_string(kresl) + " " + std::to_string(karcl) +
                    " " + std::to_string(arcln) + " " + std::to_string(nodar) + " " +
                    std::to_string(idofa) + " " + std::to_string(ifemv);
    for (int i = 1; i <= 17; ++i) s += i == 3 ? " 1" : " 0";
    return s + "\n";
  }
};

// A 2D run with one plane quadrilateral (8 freedoms) whose interval load is
// RLOAD(k, 1) = k, and the flags of the GiD results.
struct CardRun : IntervalRun {
  explicit CardRun(const std::string& data, int npoin = 4) : IntervalRun(data, Family::Solid2D) {
    build_mesh(A, test::kSolid2D, npoin, {Elem{4, {1, 2, 3, 4}}});
    A.C.IIFLAG.allocate(17);
    BASE5O(A, Family::Solid2D, 1);
    for (int k = 1; k <= 8; ++k) A.E.RLOAD(k, 1) = k;
    BASE5I(A, Family::Solid2D, 1);
    for (int i = 1; i <= 8; ++i) A.G.FIXEM(i) = 10.0 * i;
    A.C.IFIELD = 1;
    A.C.ILOAD = 1;
    A.C.INCR = 1;
  }
  int increment() { return INCREM_V2D(A, nullptr); }
  double tload(int k) {
    BASE5O(A, Family::Solid2D, 1);
    return A.E.TLOAD(k);
  }
  // The listing without the time stamps.
  std::vector<std::string> echo() {
    std::vector<std::string> out;
    for (const auto& l : listing())
      if (l.rfind(" -->>> TIEMPO", 0) != 0) out.push_back(l);
    return out;
  }
};

TEST(IncrementCard, EchoOfACard) {
  Card c;
  c.dtime = 0.25, c.toler = 0.01, c.miter = 25, c.kresl = 3, c.arcln = 1.5, c.idofa = 2, c.ifemv = 7;
  CardRun r(c.text());
  r.A.C.FACTO = 1.0;
  ASSERT_EQ(r.increment(), 0);
  const std::vector<std::string> want = {
      std::string(80, '='),
      "0  NUMERO DE CARGA    1  TIEMPO REAL  CALCULO   0.25  NUMERO DE INCREMENTO    1",
      "0  FACTOR DE CARGA       =   1.50000  ",
      "  TOLERANCIA            =   0.01000    MAX. Nr. ITERACIONES  =   25",
      "",
      "  COD. SALIDA INICIAL   =    1    COD. DE SALIDA FINAL  =    2",
      "",
      "  ALGORITMO DE SOLUCION =    3    TIPO DE ARC-LENGTH    =    0",
      "",
      "  LONGITUD DE ARCO      =  0.150000E+01    NODO y GRAD. DE LIB   =   0,    2",
      "",
      "  POST-PROC EN FEMVIEW  =    7    LARGE =    0    ISIME =    0   IDINA =    0",
      "0  CALCULO DE LA LONGITUD CARACTERISTICA COMO DSQRT(TVOLU)",
  };
  EXPECT_EQ(r.echo(), want);
  EXPECT_EQ(r.A.C.IIFLAG(3), 1);
  EXPECT_EQ(r.A.C.RATMN, 1.0000000150474662e30);
  EXPECT_EQ(r.A.C.NINCS, 0);
}

TEST(IncrementCard, ACardServesItsCountAcrossLoadIntervals) {
  Card first, second;
  first.nincs = 3, first.dfact = 1.0;
  second.nincs = 2, second.dfact = 0.25;
  CardRun r(first.text() + second.text());
  // Two increments in the first interval, then the second interval.
  const double dfact[] = {1.0, 1.0, 1.0, 0.25, 0.25};
  const int iload[] = {1, 1, 2, 2, 2}, incr[] = {1, 2, 1, 2, 3};
  for (int k = 0; k < 5; ++k) {
    r.A.C.ILOAD = iload[k], r.A.C.INCR = incr[k];
    ASSERT_EQ(r.increment(), 0) << k;
    EXPECT_EQ(r.A.C.DFACT, dfact[k]) << k;
  }
  EXPECT_EQ(r.A.C.NINCS, 0);
  EXPECT_EQ(r.A.C.FACTO, 3.5);
  // TLOAD grew by DFACT x RLOAD at each increment: 3.5 x k.
  EXPECT_EQ(r.tload(4), 14.0);
}

TEST(IncrementCard, ACountOfZeroIsNeverReplaced) {
  Card c;
  c.nincs = 0;
  CardRun r(c.text() + Card().text());
  for (int k = 1; k <= 3; ++k) ASSERT_EQ(r.increment(), 0);
  EXPECT_EQ(r.A.C.NINCS, -3);
  std::string next;
  ASSERT_TRUE(r.A.U.read(1, next));  // the second card was never read
}

// A file without the cards of its last interval: the first card of that
// interval finds the end of the file, and the analysis ends after the
// set-up (a run that only checks and echoes the model).
TEST(IncrementCard, AFileWithoutTheCardsOfItsLastIntervalEndsTheAnalysis) {
  CardRun r("");
  r.A.C.NLOAD = 1;
  r.A.C.INCRL = 4;
  EXPECT_EQ(r.increment(), 1);
  const auto l = r.listing();
  ASSERT_EQ(l.size(), 1u);  // the time stamp alone
  EXPECT_EQ(l[0].rfind(" -->>> TIEMPO", 0), 0u);
  EXPECT_NE(r.file("p.mec.log").find(" -->>> TIEMPO"), std::string::npos);
}

// Anywhere else the end of the file at a card stops the run: between cards
// before the interval's INCRL increments are made (the interval, the
// increments made and INCRL named), inside a card (its first item missing
// named, after the file's last line).
TEST(IncrementCard, TheEndOfTheFileBeforeTheIntervalIsDoneStops) {
  struct Case {
    const char* name;
    const char* data;
    int iload, nload, incr, incrl;
    const char* message;
    const char* detail;  // an input diagnostic's detail, or the error block's numbers
  };
  const std::string full = Card().text();
  const Case cases[] = {
      {"between cards, inside the interval", "", 1, 1, 3, 5,
       " >>>> INTERVALO    1: FIN DE DATOS TRAS 2 DE 5 INCREMENTOS", "               0.2000E+01     0.5000E+01"},
      {"between cards, an interval before the last", "", 2, 3, 1, 7,
       " >>>> INTERVALO    2: FIN DE DATOS TRAS 0 DE 7 INCREMENTOS", "               0.0000E+00     0.7000E+01"},
      {"cut after DTIME", "\n2 0.75 0.1\n", 1, 1, 1, 4, "UNREPORTED: *** ERROR DE LECTURA: INCREMENT CARD",
       "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA 2: FALTA TOLER (VALOR 4)"},
      {"cut after KRESL", "10 0.1 0 0.01 40 0 3 0 0 2", 1, 1, 1, 10,
       "UNREPORTED: *** ERROR DE LECTURA: INCREMENT CARD",
       "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA 1: FALTA KARCL (VALOR 11)"},
      {"cut before IFEMV", "1 1 0 1 5\n0 0 0 0 2 0 0 0 0\n", 1, 1, 2, 2,
       "UNREPORTED: *** ERROR DE LECTURA: INCREMENT CARD",
       "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA 2: FALTA IFEMV (VALOR 15)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardRun r(c.data);
    r.A.C.ILOAD = c.iload, r.A.C.NLOAD = c.nload, r.A.C.INCR = c.incr, r.A.C.INCRL = c.incrl;
    try {
      r.increment();
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      EXPECT_EQ(s.status, 1);
      EXPECT_EQ(s.reported ? s.message : "UNREPORTED: " + s.message,
                s.reported ? pad(c.message, 64) : std::string(c.message));
      EXPECT_EQ(s.reported ? r.stop_numbers() : s.detail, c.detail);
    }
  }
}

// A last card whose items are all there but whose closing "/" was left out
// ends among its internal-variable flags: it is read as if "/" closed it,
// the flags not given keeping their values.
TEST(IncrementCard, ALastCardWithoutItsSlashIsRead) {
  Card c;
  c.dfact = 0.25, c.kresl = 3, c.ifemv = 7;
  std::string text = c.text();
  text = text.substr(0, text.size() - 2 * 17 - 1) + " 1 0 1";  // 15 items and 3 flags, no line end
  CardRun r(text);
  r.A.C.NLOAD = 1;
  r.A.C.INCRL = 1;
  r.A.C.IIFLAG(5) = 1;
  ASSERT_EQ(r.increment(), 0);
  EXPECT_EQ(r.A.C.DFACT, 0.25);
  EXPECT_EQ(r.A.C.KRESL, 3);
  EXPECT_EQ(r.A.C.IFEMV, 7);
  EXPECT_EQ(r.A.C.IIFLAG(1), 1);
  EXPECT_EQ(r.A.C.IIFLAG(2), 0);
  EXPECT_EQ(r.A.C.IIFLAG(3), 1);
  EXPECT_EQ(r.A.C.IIFLAG(5), 1);  // not given: kept
  EXPECT_EQ(r.A.C.FACTO, 0.25);
  EXPECT_EQ(r.A.C.NINCS, 0);
}

TEST(IncrementCard, FiniteStrainNeedsNewtonRaphson) {
  Card c;
  c.kresl = 1;
  CardRun r(c.text());
  r.A.C.LARGE = 1;
  EXPECT_EQ(stop_text([&] { r.increment(); }), pad(">>>> ERROR EN GRANDES DEF. UTILIZAR NEWTON-RAPHSON", 64));
  EXPECT_EQ(r.stop_numbers(), "               0.1000E+01     0.1000E+01");
  c.kresl = 2;
  CardRun ok(c.text());
  ok.A.C.LARGE = 1;
  EXPECT_EQ(ok.increment(), 0);
}

TEST(IncrementCard, ArcLengthPairsFollowOneAnotherInTheArcFile) {
  Card c;
  c.nincs = 2, c.karcl = 5, c.nodar = 2;
  CardRun r(c.text() + c.text(), 8);
  write_file(r.dir.file("p.arc"), "1 2\n3.0, 4.0 extra\n5\n6\n7 8\n");
  r.A.U.open(6, r.dir.file("p.arc"));
  // The second card reads the next two pairs; its reuse reads none.
  const std::vector<std::array<int, 4>> pairs = {{1, 2, 3, 4}, {1, 2, 3, 4}, {5, 6, 7, 8}, {5, 6, 7, 8}};
  for (const auto& p : pairs) {
    ASSERT_EQ(r.increment(), 0);
    EXPECT_EQ(r.A.C.NPAIR, 2);
    EXPECT_EQ(r.A.C.NPM(1, 1), p[0]);
    EXPECT_EQ(r.A.C.NPM(1, 2), p[1]);
    EXPECT_EQ(r.A.C.NPM(2, 1), p[2]);
    EXPECT_EQ(r.A.C.NPM(2, 2), p[3]);
    const auto l = r.echo();
    EXPECT_EQ(l[l.size() - 4], "0  PARES DE PUNTOS ARC-LENGTH");
    EXPECT_EQ(l[l.size() - 3], fx::I(6, p[0]) + fx::I(6, p[1]));
    EXPECT_EQ(l[l.size() - 2], fx::I(6, p[2]) + fx::I(6, p[3]));
  }
  ASSERT_EQ(r.increment(), 1);
}

TEST(IncrementCard, PairsBeyondTheFileOrTheTableStop) {
  Card c;
  c.karcl = 6, c.nodar = 3;
  CardRun r(c.text());
  write_file(r.dir.file("p.arc"), "1 2\n3 4\n");
  r.A.U.open(6, r.dir.file("p.arc"));
  EXPECT_EQ(stop_text([&] { r.increment(); }), pad("  >>>> ERROR EN LA LECTURA DE PARES DE PUNTOS", 64));
  c.nodar = 501;
  CardRun big(c.text());
  EXPECT_EQ(stop_text([&] { big.increment(); }), pad(" >>>> MAS DE 500 PARES DE PUNTOS ARC-LENGTH", 64));
}

// A pairs file that is a device (or a pipe) is not read: it would give
// values, or wait, without end.
TEST(IncrementCard, APairsFileThatIsNotARegularFileStops) {
  Card c;
  c.karcl = 5, c.nodar = 1;
  CardRun r(c.text());
  std::filesystem::create_symlink("/dev/zero", r.dir.file("p.arc"));
  r.A.U.open(6, r.dir.file("p.arc"));
  EXPECT_EQ(stop_text([&] { r.increment(); }),
            "UNREPORTED: CANNOT READ UNIT 6 FILE " + r.dir.file("p.arc") + ": NOT A REGULAR FILE");
}

// The node of the displacement control and the nodes of the pairs are
// input node numbers: one outside 1..NPOIN stops with the diagnostic of the
// card that gave it, naming the file's line, not later with a subscript
// fault. The increment card is the data file's first line; a pair is the
// line of its number in the pairs file (unit 6).
TEST(IncrementCard, ArcLengthNodesOutsideTheMeshStop) {
  struct Case {
    int karcl, nodar;
    const char* pairs;
    const char* card;
    const char* detail;
  };
  const Case cases[] = {
      {4, 5, "", "INCREMENT CARD", "NODO 5 FUERA DE 1..4 (UNIDAD 1) EN LA LINEA 1"},
      {4, 0, "", "INCREMENT CARD", "NODO 0 FUERA DE 1..4 (UNIDAD 1) EN LA LINEA 1"},
      {5, 1, "1 5\n", "ARC-LENGTH PAIRS", "NODO 5 FUERA DE 1..4 (UNIDAD 6) EN LA LINEA 1"},
      {6, 2, "1 2\n-3 4\n", "ARC-LENGTH PAIRS", "NODO -3 FUERA DE 1..4 (UNIDAD 6) EN LA LINEA 2"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.detail);
    Card c;
    c.karcl = k.karcl, c.nodar = k.nodar;
    CardRun r(c.text());
    write_file(r.dir.file("p.arc"), k.pairs);
    r.A.U.open(6, r.dir.file("p.arc"));
    try {
      r.increment();
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      EXPECT_EQ(s.message, std::string("*** ERROR DE LECTURA: ") + k.card);
      EXPECT_EQ(s.detail, k.detail);
    }
  }
  // The last node is accepted.
  Card c;
  c.karcl = 4, c.nodar = 4;
  CardRun r(c.text());
  EXPECT_EQ(r.increment(), 0);
}

TEST(IncrementCard, CycleCountUnderCyclicLoading) {
  Card c;
  c.nincs = 3, c.dtime = 0.5;
  CardRun r(c.text());
  r.A.C.TCYCL = 1.0, r.A.C.EXPCY = 1.0;
  // dN = (n/t) dt (t/T)^n with n = 1, T = 1: dN = dt.
  ASSERT_EQ(r.increment(), 0);
  EXPECT_EQ(r.A.C.TTIME, 0.5);
  EXPECT_EQ(r.A.C.CYCLE, 0.5);
  ASSERT_EQ(r.increment(), 0);
  EXPECT_EQ(r.A.C.TTIME, 1.0);
  EXPECT_EQ(r.A.C.CYCLE, 1.0);
  // With n = 2 the count follows (t/T)^2: from t = 1 to 1.5, 2/1.5 x 0.5 x 1.5^2.
  r.A.C.EXPCY = 2.0;
  ASSERT_EQ(r.increment(), 0);
  EXPECT_DOUBLE_EQ(r.A.C.CYCLE, 1.0 + 2.0 / 1.5 * 0.5 * 2.25);
}

TEST(IncrementCard, NoCycleUpdateAtTimeZero) {
  Card c;
  c.dtime = 0.0;
  CardRun r(c.text());
  r.A.C.TCYCL = 2.0, r.A.C.EXPCY = 0.5;
  ASSERT_EQ(r.increment(), 0);
  EXPECT_EQ(r.A.C.TTIME, 0.0);
  EXPECT_EQ(r.A.C.CYCLE, 0.0);
}

TEST(IncrementCard, DynamicIntervalTakesTheStepFactors) {
  Card c;
  c.nincs = 1, c.dfact = 9.0, c.karcl = 3;
  CardRun r(c.text());
  Analysis& A = r.A;
  A.C.IDINA = 1, A.C.IACEL = 1, A.C.INCRL = 3;
  for (int i = 1; i <= 3; ++i) A.H.FACTD(i) = 0.1 * i;
  // Inertial loads of a step: 2 at every freedom of the element.
  InertialLoads inertial = +[](Analysis& B) {
    BASE5O(B, Family::Solid2D, 1);
    for (int k = 1; k <= 8; ++k) B.E.RLOAD(k, 1) = 2.0;
    BASE5I(B, Family::Solid2D, 1);
  };
  double total = 0;
  for (int incr = 1; incr <= 3; ++incr) {
    A.C.INCR = incr;
    ASSERT_EQ(INCREM_V2D(A, inertial), 0);
    EXPECT_EQ(A.C.DFACT, 0.1 * incr);
    EXPECT_EQ(A.C.KARCL, 0);
    total += 0.1 * incr * 2.0;
    EXPECT_DOUBLE_EQ(r.tload(5), total);
  }
  EXPECT_EQ(A.C.NINCS, 0);  // counted at the first step only
  const auto l = r.echo();
  EXPECT_EQ(l[7], "  ALGORITMO DE SOLUCION =    2    TIPO DE ARC-LENGTH    =    0");
}

TEST(IncrementCard, MoreThanFiveThousandDynamicStepsStop) {
  CardRun r(Card().text());
  r.A.C.IDINA = 1, r.A.C.INCRL = 5001;
  EXPECT_EQ(stop_text([&] { r.increment(); }), pad(" >>>> MAS DE 5000 PASOS EN UN INTERVALO DINAMICO", 64));
}

TEST(IncrementCard, PrescribedIncrementsOfTheFirstIteration) {
  Card c;
  c.dfact = 0.25;
  CardRun r(c.text());
  r.A.G.DDISP(3, 1) = 5.0;
  r.A.G.DDISP(3, 2) = 6.0;
  ASSERT_EQ(r.increment(), 0);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(r.A.G.DDISP(i, 1), 0.0);
    EXPECT_EQ(r.A.G.FIXED(i), 2.5 * i);
  }
  EXPECT_EQ(r.A.G.DDISP(3, 2), 6.0);
}

TEST(IncrementCard, FieldElementsEchoToTheirUnitsAndTheThirdLoadColumnOnce) {
  // A coupled 2D element of type 30 keeps three load columns; it is current.
  IntervalRun r(Card().text() + Card().text(), Family::Solid2D);
  r.A.C.WORDS(1) = "ACOP2D";
  build_mesh(r.A, test::kSolid2D, 4, {Elem{30, {1, 2, 3, 4}}});
  r.A.C.IIFLAG.allocate(17);
  BASE5O(r.A, Family::Solid2D, 1);
  for (int k = 1; k <= 4; ++k) r.A.E.RLOAD(k, 1) = 1.0, r.A.E.RLOAD(k, 3) = 10.0;
  BASE5I(r.A, Family::Solid2D, 1);
  r.A.C.IFIELD = 1, r.A.C.ILOAD = 1, r.A.C.INCR = 1;
  ASSERT_EQ(INCREM_V2D(r.A, nullptr), 0);
  r.A.C.INCR = 2;
  ASSERT_EQ(INCREM_V2D(r.A, nullptr), 0);
  BASE5O(r.A, Family::Solid2D, 1);
  EXPECT_EQ(r.A.E.TLOAD(1), 0.5 + 10.0 + 0.5);
  EXPECT_EQ(r.A.E.ELOAD(1, 1), 11.0);
  EXPECT_EQ(r.A.C.LUSAL, 29);
  EXPECT_EQ(r.A.C.LULOG, 31);
  EXPECT_NE(r.file("fort.29").find(" FACTOR DE CARGA"), std::string::npos);
  EXPECT_EQ(r.file("p.mec.sal").find(" FACTOR DE CARGA"), std::string::npos);
}

// Column 1 of ELOAD carries the out-of-balance force of the last
// convergence test into the increment, the increment's load added. An
// element of a construction step that is off has no internal force: its
// out-of-balance force is its accumulated load TLOAD, whatever was left in
// the column from when it was on. Both roads of the loop: the inactive
// element first (taken through its record's words) and last.
TEST(IncrementCard, AnInactiveElementsOutOfBalanceForceIsItsLoad) {
  for (int off : {1, 2}) {
    SCOPED_TRACE(off);
    IntervalRun r(Card().text(), Family::Solid2D);
    Analysis& A = r.A;
    build_mesh(A, test::kSolid2D, 6, {Elem{4, {1, 2, 5, 4}}, Elem{4, {2, 3, 6, 5}}});
    A.C.IIFLAG.allocate(17);
    A.C.NFASE = 2;
    A.M.ACTIV.deallocate();
    A.M.ACTIV.allocate(2);
    A.M.ACTIV(1) = 1;  // step 2 stays off
    A.M.FELEM(off) = 2;
    for (int e = 1; e <= 2; ++e) {
      BASE5O(A, Family::Solid2D, e);
      for (int k = 1; k <= 8; ++k) A.E.RLOAD(k, 1) = k, A.E.TLOAD(k) = 2.0 * k, A.E.ELOAD(k, 1) = 0.25;
      BASE5I(A, Family::Solid2D, e);
    }
    A.C.IFIELD = 1, A.C.ILOAD = 2, A.C.INCR = 1;
    ASSERT_EQ(INCREM_V2D(A, nullptr), 0);
    for (int e = 1; e <= 2; ++e) {
      BASE5O(A, Family::Solid2D, e);
      for (int k = 1; k <= 8; ++k) {
        // DFACT 0.5: TLOAD 2 k + 0.5 k; ELOAD 0.25 + 0.5 k, or TLOAD when off.
        EXPECT_EQ(A.E.TLOAD(k), 2.5 * k) << e << " " << k;
        EXPECT_EQ(A.E.ELOAD(k, 1), e == off ? 2.5 * k : 0.25 + 0.5 * k) << e << " " << k;
      }
    }
  }
}

TEST(IncrementCard, LogCopyAndNotes) {
  Card c;
  c.noutp4 = 1;
  CardRun r(c.text());
  Analysis& A = r.A;
  A.C.NUMAT = 1;
  A.M.NTINT(1) = 10, A.M.NMATX(1) = 2;
  BASE5O(A, Family::Solid2D, 1);
  A.E.VAREL(1) = 0.125;  // the current element's imposed characteristic length
  ASSERT_EQ(r.increment(), 0);
  const std::string log = r.file("fort.26");
  EXPECT_NE(log.find(" NUMERO DE CARGA "), std::string::npos);
  EXPECT_NE(log.find("0  MATRIZ CONSTITUTIVA:  CONSISTENTE\n"), std::string::npos);
  const auto l = r.echo();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "0  MATRIZ CONSTITUTIVA:  CONSISTENTE");
  EXPECT_EQ(l.back(), "0  LONGITUD CARACTERISTICA IMPUESTA=    0.12500");
}

}  // namespace
}  // namespace tavro
