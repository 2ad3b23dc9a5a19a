/*
 * Feeds short data files to `INPU1` and checks what it stores, what it prints and where it stops
 * reading. `HeadRun` sets up each case with the data on unit 1, the listing on unit 2 and a
 * temporary file as the console; the tests then compare the `ICONT` and `WORDS` entries, both
 * outputs and the next unread line. Failing heads end in a `RunStop`, whose `reported` flag tells
 * whether its texts are already written. One test runs the whole program instead, to check its
 * exit status and redirected console.
 */
#include "run/head_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "../base/text_lines.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::lines_of;
using test::read_file;
using test::TempDir;
using test::write_file;

// The head of a data file read from a temporary folder, with the listing
// and the console captured.
struct HeadRun {
  // Members are destroyed in reverse order, so the folder outlives the `Analysis` whose units are
  // open on files inside it.
  TempDir dir;
  Analysis A;
  RunData D;
  std::FILE* console = std::tmpfile();
  explicit HeadRun(const std::string& data) {
    write_file(dir.file("h.dts"), data);
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    A.U.open(1, dir.file("h.dts"));
    A.U.open(2, dir.file("h.mec.sal"));
  }
  ~HeadRun() {
    // `A` is destroyed after this body has run, so it gets `stdout` back first and is not left
    // holding a closed stream.
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string listing() {
    // The listing is read by path while unit 2 may still be open, so buffered text has to reach
    // the file first.
    A.U.flush_all();
    return read_file(dir.file("h.mec.sal"));
  }
  std::string console_text() { return test::console_text(console); }
  // Takes the line off unit 1, so a second call gives the one after it. The marker `<end>` stands
  // for the end of the file.
  std::string next_line() {
    std::string l;
    return A.U.read(1, l) ? l : "<end>";
  }
  // The ICONT words that are not zero.
  std::map<int, int> icont() const {
    std::map<int, int> m;
    // Zero words are left out, so comparing the whole map also proves that every word not listed
    // in it is zero.
    for (int k = 1; k <= 28; ++k)
      if (D.ICONT(k) != 0) m[k] = D.ICONT(k);
    return m;
  }
};

const std::string kMechanicalOnly =
    " *** WARNING: COUPLED PROBLEM: THE TEMPERATURE FIELD IS NOT SOLVED, THE RUN IS MECHANICAL";

// The head stops the run with its texts already written.
void expect_reported_stop(HeadRun& h) {
  try {
    INPU1(h.A, h.D);
    // Reached only when `INPU1` returns normally, which would otherwise let the test pass without
    // a stop.
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_TRUE(s.reported);
    EXPECT_EQ(s.status, 1);
  }
}

TEST(HeadInput, EchoOfACoupledGmresHead) {
  // The ninth size, 3, selects the solver that reads the GMRES card on the next line. The twelfth,
  // 2, is the coupling code: it brings the coupled heading and the warning although the type word
  // is MEC3D.
  HeadRun h(
      "MEC3D     comments after column ten\n"
      "1 1 1 2 0\n"
      "START1\n"
      "'Cube under tension'\n"
      "8 2 1 3 1 2 5 0 3 1 0 2 7 1\n"
      "30 100 5 1\n"
      "MODEL LINE\n");
  INPU1(h.A, h.D);
  // The listing is compared line by line, blank lines included. The title has 18 characters and is
  // followed by 46 blanks, which fill its field of 64.
  const std::vector<std::string> want = {
      "",
      "",
      "     PROBLEM TYPE TO SOLVE : MEC3D     ",
      "     ---------------------",
      "",
      "",
      "     PROBLEM TITLE : Cube under tension" + std::string(46, ' '),
      "     -------------",
      "",
      "",
      "",
      "      -----------------",
      "      PROBLEMA ACOPLADO",
      "      -----------------",
      "",
      "",
      kMechanicalOnly,
      "",
      "",
      "",
      "",
      "      GMRES SOLVER PARAMETERS",
      "      -----------------------",
      "",
      "      KRYLOVS SUBSPACE.............................:         30(NKRYLO)",
      "      MAXIMUM NUMBER OF ITERATIONS.................:        100(NITER)",
      "      TOLERANCE....................................:         5.00000(GMTOL)",
      "",
      "",
      "",
      " 1.- PATH INDEPENDENT SOLUTION",
      " 2.- FINITE STRAIN",
      " 3.- SYMETRIC SOLVER",
      "",
      "",
      "      NUMBER OF NODAL POINTS........................:        8(NPOIN)",
      "      NUMBER OF ELEMENTS............................:        2(NELEM)",
      "      NUMBER OF COMPOSITES MATERIALS................:        1(NMATC)",
      "      NUMBER OF MATERIALS...........................:        1(NMATS)",
      "      NUMBER OF CONSTRUCTION STEPS..................:        2(NFASE)",
      "      NUMBER OF LOAD INCREMENTS.....................:        5(NINCM)",
      "",
      "",
  };
  EXPECT_EQ(lines_of(h.listing()), want);
  // Words 21 to 24 hold the GMRES card 30 100 5 1 in order. Words 3, 11, 14, 16, 17 and 25 are
  // absent and so must be zero.
  const std::map<int, int> icont = {
      {1, 1},  {2, 1},  {4, 1},    {5, 2},  {6, 8},  {7, 2},  {8, 1},  {9, 1},  {10, 5},
      {12, 3}, {13, 1}, {15, 3},   {18, 3}, {19, 2}, {20, 2}, {21, 30}, {22, 100},
      {23, 5}, {24, 1}, {26, 2},   {27, 7}, {28, 1}};
  EXPECT_EQ(h.icont(), icont);
  EXPECT_EQ(h.D.WORDS(1), pad("MEC3D", 64));
  EXPECT_EQ(h.D.WORDS(2), pad("START1", 64));
  EXPECT_EQ(h.D.WORDS(3), pad("Cube under tension", 64));
  EXPECT_EQ(h.next_line(), "MODEL LINE");  // unit 1 waits on the model
  EXPECT_EQ(h.console_text(), kMechanicalOnly.substr(1) + "\n");  // the blank is line control
}

// A coupled problem runs its mechanical part alone, and says so once on the
// console and in the listing: the type words ACOP2D and ACOP3D, or the
// coupling code 2 of any head that reads one; a mechanical head with code 1
// says nothing.
TEST(HeadInput, CoupledProblemsWarnThatTheRunIsMechanical) {
  // The two cards differ in the twelfth value alone, the coupling code.
  const std::string sizes1 = "8 2 1 1 1 1 1 0 2 0 0 1 0 0\n", sizes2 = "8 2 1 1 1 1 1 0 2 0 0 2 0 0\n";
  struct Case {
    std::string data;
    bool warns;
  };
  // The ACOP3D head with code 2 has both reasons to warn and must still warn once. The coupling
  // code of the VIGAS2D card is its tenth value, while the VIGAS3D card has none.
  const Case cases[] = {
      {"ACOP2D\n1 0 0 0 0\nSTART1\nt\n" + sizes1, true},
      {"ACOP3D\n1 0 0 0 0\nSTART1\nt\n" + sizes1, true},
      {"ACOP3D\n1 0 0 0 0\nSTART1\nt\n" + sizes2, true},
      {"MEC3D\n1 0 0 0 0\nSTART1\nt\n" + sizes2, true},
      {"SHELL\n1 0 0 0 0\nSTART1\nt\n" + sizes2, true},
      {"VIGAS2D\n1 0 0\nSTART1\nt\n3 2 1 1 4 0 2 0 0 2 5\n", true},
      {"MEC2D\n1 0 0 0 0\nSTART1\nt\n" + sizes1, false},
      {"MEC3D\n1 0 0 0 0\nSTART1\nt\n" + sizes1, false},
      {"VIGAS3D\n2 1 1\nSTART1\nbeam\n4 3 1 2 10 1 10 0 0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    HeadRun h(c.data + "NEXT\n");
    INPU1(h.A, h.D);
    const std::vector<std::string> lines = lines_of(h.listing());
    // Counting whole lines catches a repeated warning as well as an absent one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kMechanicalOnly), c.warns ? 1 : 0);
    EXPECT_EQ(h.console_text(), c.warns ? kMechanicalOnly.substr(1) + "\n" : "");
  }
}

TEST(HeadInput, BeamHeadsTakeThreeOptionsAndShortSizeCards) {
  // 3D beams: nine sizes; no components, phases or GMRES words; never coupled.
  HeadRun b3("VIGAS3D\n2 1 1\nSTART1\nbeam\n4 3 1 2 10 1 10 0 0\nNEXT\n");
  INPU1(b3.A, b3.D);
  // The options 2 1 1 fill words 1 to 3 and the first seven sizes, 4 3 1 2 10 1 10, fill words 6
  // to 12. Words 21 to 28 must stay zero, since this head reads nothing for them.
  EXPECT_EQ(b3.icont(), (std::map<int, int>{{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 4},
                                            {7, 3}, {8, 1}, {9, 2}, {10, 10}, {11, 1},
                                            {12, 10}, {18, 3}, {19, 1}, {20, 3}}));
  EXPECT_EQ(b3.next_line(), "NEXT");
  const std::string l = b3.listing();
  EXPECT_NE(l.find(" 1.- PATH DEPENDENT SOLUTION\n 2.- FINITE STRAIN\n 3.- SKEW-SYMETRIC SOLVER\n"),
            std::string::npos);
  // The listing prints this line for beams too, with the zero of a count their card does not
  // carry.
  EXPECT_NE(l.find("      NUMBER OF CONSTRUCTION STEPS..................:        0(NFASE)\n"),
            std::string::npos);

  // 2D frames: eleven sizes, the coupling code tenth and the components last.
  HeadRun b2("VIGAS2D\n1 0 0\nSTART1\nframe\n3 2 1 1 4 0 2 0 0 2 5\nNEXT\n");
  INPU1(b2.A, b2.D);
  // The eleventh size, 5, lands in word 15, the same word that takes the fourth size of the longer
  // MEC3D card.
  EXPECT_EQ(b2.icont(), (std::map<int, int>{{1, 1}, {4, 1}, {5, 1}, {6, 3}, {7, 2}, {8, 1},
                                            {9, 1}, {10, 4}, {12, 2}, {15, 5}, {18, 3},
                                            {19, 2}, {20, 2}}));
  EXPECT_NE(b2.listing().find("      PROBLEMA ACOPLADO\n"), std::string::npos);
  EXPECT_EQ(b2.next_line(), "NEXT");
}

TEST(HeadInput, CardLayoutsOfTheFreeFormat) {
  struct Case {
    const char* name;
    std::string data;
    std::string title;    // the stored title, before its padding
    std::string restart;  // the stored restart word
    std::string next;     // the line unit 1 waits on afterwards
  };
  // The ninth value is 2, so no GMRES card follows the heads built with this card.
  const std::string sizes = "8 2 1 1 1 1 1 0 2 0 0 1 0 0\n";
  const std::string long_title(70, 'T');
  // An unquoted title ends at its first blank and the rest of its line is dropped. A card with too
  // few values on its line continues on the next one, and values beyond the last one needed are
  // skipped with their line.
  const Case cases[] = {
      {"unquoted title keeps its first word",
       "MEC2D\n1 0 0 0 0\nSTART1\nA plate with a hole\n" + sizes + "NEXT\n", "A", "START1", "NEXT"},
      {"quoted title keeps its blanks",
       "MEC2D\n1 0 0 0 0\nSTART1\n\"A plate with a hole\"\n" + sizes + "NEXT\n",
       "A plate with a hole", "START1", "NEXT"},
      {"quoted title cut to 64",
       "MEC2D\n1 0 0 0 0\nSTART1\n'" + long_title + "'\n" + sizes + "NEXT\n",
       long_title.substr(0, 64), "START1", "NEXT"},
      {"option card over two lines",
       "MEC2D\n1 0\n0 0 0\nSTART2\nT\n" + sizes + "NEXT\n", "T", "START2", "NEXT"},
      {"extra values of the size card skipped",
       "MEC2D\n1,0,0,0,0\nSTART1\nT\n8 2 1 1 1 1 1 0 2 0 0 1 0 0 99 98\nNEXT\n", "T", "START1",
       "NEXT"},
      {"size card over lines",
       "MEC2D\n1 0 0 0 0\nSTART1\nT\n8 2 1 1 1\n1 1 0 2 0 0 1\n0 0\nNEXT\n", "T", "START1", "NEXT"},
      {"no GMRES card without solver 3",
       "MEC2D\n1 0 0 0 0\nSTART1\nT\n" + sizes + "30 100 5 1\n", "T", "START1", "30 100 5 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadRun h(c.data);
    INPU1(h.A, h.D);
    EXPECT_EQ(h.D.WORDS(3), pad(c.title, 64));
    EXPECT_EQ(h.D.WORDS(2), pad(c.restart, 64));
    // Finding the expected line here proves that the head took its own cards and nothing of what
    // follows, even where a card was split or had extra values.
    EXPECT_EQ(h.next_line(), c.next);
    EXPECT_EQ(h.D.ICONT(icont::NPOIN), 8);
    EXPECT_EQ(h.D.ICONT(icont::KSOLV), 2);
    // These are the words of the GMRES card. In the last case such a card is present in the file,
    // yet it stays unread and the words stay zero.
    for (int k = icont::NKRYLO; k <= icont::IPRGM; ++k) EXPECT_EQ(h.D.ICONT(k), 0);
    EXPECT_NE(h.listing().find("     PROBLEM TITLE : " + pad(c.title, 64) + "\n"), std::string::npos);
  }
}

TEST(HeadInput, AcceptedLimitsOfTheChecks) {
  // SHELL needs no construction steps; NFASE = NELEM and NMATC = NELEM pass.
  const char* heads[] = {
      "SHELL\n1 0 0 0 0\nSTART1\nT\n3 1 1 1 1 0 1 0 2 0 0 1 0 0\n",
      "MEC3D\n1 0 0 0 0\nSTART1\nT\n8 4 1 1 1 4 1 0 2 0 0 1 0 0\n",
      "ACOP3D\n1 0 0 0 0\nSTART1\nT\n8 4 4 1 1 1 1 0 2 0 0 1 0 0\n",
  };
  for (const char* data : heads) {
    SCOPED_TRACE(data);
    HeadRun h(data);
    // The SHELL head has 0 as its sixth size. The second head has 4 phases for 4 elements and the
    // third 4 composites for 4 elements; one more of either is a stop in `kChecks`.
    EXPECT_NO_THROW(INPU1(h.A, h.D));
  }
}

// The size card of the files below is their fifth line, which a CHKCON
// stop names.
const std::string kSizeCardLine = "SIZE CARD (UNIDAD 1) EN LA LINEA 5";

// The listing lines of a CHKCON stop: the message, then the error block.
std::vector<std::string> chkcon_stop(const std::string& message, const std::string& numbers) {
  // The message is padded to 64 columns here, so callers pass it without trailing blanks. With the
  // eight lines of the error block the result has nine lines, the length of the listing tail it is
  // compared with.
  std::vector<std::string> want = {" -->      " + pad(message, 64)};
  for (const auto& l : test::error_block(" -->        >>>> DETENIDO EN LA RUTINA CHKCON " +
                                             std::string(28, ' '),
                                         numbers))
    want.push_back(l);
  return want;
}

// The two pointers do not own their text, so whatever they point to must live as long as the
// table.
struct CheckCase {
  const char* name;
  std::string sizes;  // a MEC3D size card
  const char* message;
  const char* numbers;
};

// Has to stay above `kChecks`: objects in one file are initialised in order, and the table keeps
// pointers into this string.
const std::string kZeros = "               0.0000E+00     0.0000E+00";
// The first row breaks two checks and the others one each. Where the numbers are not both zero
// they are the value read and the least one accepted: -2 composites give -0.2000E+01 and
// 0.1000E+01.
const CheckCase kChecks[] = {
    {"no nodes (nor increments: only the first fault shows)", "0 2 1 1 1 1 0 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, NUMERO DE PUNTOS MENOR O IGUAL 0", kZeros.c_str()},
    {"no increments", "8 2 1 1 1 1 0 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, NUMERO DE INCREMENTOS DE CARGA < 1", kZeros.c_str()},
    {"no elements", "8 0 1 1 1 1 1 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE ELEMENTOS SUPERADO",
     "               0.0000E+00     0.1000E+01"},
    {"negative composites", "8 2 -2 1 1 1 1 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MAT.COMP.NO SUPERADO",
     "              -0.2000E+01     0.1000E+01"},
    {"no materials", "8 2 1 1 0 1 1 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MATERIALES < 1",
     "               0.0000E+00     0.1000E+01"},
    {"composites = elements + 1", "8 2 3 1 1 1 1 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, NUMERO DE MAT. COMP.< 0 O > NELEM", kZeros.c_str()},
    {"phases = elements + 1", "8 2 1 1 1 3 1 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, NUMERO DE FASES < 0  O  > NELEM", kZeros.c_str()},
    {"no phases", "8 2 1 1 1 0 1 0 2 0 0 1 0 0",
     "*** DIAGNOSTICO DE CHKCON, NUMERO DE FASES < 0  O  > NELEM", kZeros.c_str()},
};

TEST(HeadChecks, EachFailedCheckStopsWithItsBlock) {
  for (const CheckCase& c : kChecks) {
    SCOPED_TRACE(c.name);
    HeadRun h("MEC3D\n1 0 0 0 0\nSTART1\nT\n" + c.sizes + "\n");
    expect_reported_stop(h);
    EXPECT_EQ(test::tail(h.listing(), 9), chkcon_stop(c.message, c.numbers));
    // The stop has closed both units by the time the exception arrives, so the listing is already
    // complete on disk.
    EXPECT_FALSE(h.A.U.is_open(1));
    EXPECT_FALSE(h.A.U.is_open(2));
    // The console gets the routine, the message and the card's place joined in one line, where the
    // listing spreads them over several.
    EXPECT_EQ(h.console_text(),
              "tavro: >>>> DETENIDO EN LA RUTINA CHKCON -- " + rtrim(c.message) + " -- " + kSizeCardLine + "\n");
    // The tenth line from the end comes just before the nine of the stop and names the card that
    // was being checked.
    EXPECT_EQ(test::tail(h.listing(), 10).front(), " --> " + kSizeCardLine);
  }
}

TEST(HeadChecks, FailedChecksEndTheProgramWithStatusOneAndTheirConsoleLine) {
  for (const CheckCase& c : kChecks) {
    SCOPED_TRACE(c.name);
    TempDir d;
    write_file(d.file("c.dts"), "MEC3D\n1 0 0 0 0\nSTART1\nT\n" + c.sizes + "\n");
    std::string console;
    // Here the exception has to be turned into the exit status by the program itself, which the
    // tests that call `INPU1` directly cannot show.
    EXPECT_EQ(test::run_tavro(d.path().string(), "c.dts", &console), 1);
    EXPECT_EQ(test::tail(read_file(d.file("c.mec.sal")), 9), chkcon_stop(c.message, c.numbers));
    // After the banner the start-up progress line, on a line of its own in
    // the redirected console, then the stop's line, closed at the end.
    const std::size_t cr = console.rfind("\n C.P.U:");
    ASSERT_NE(cr, std::string::npos);
    EXPECT_EQ(console.find('\r'), std::string::npos);
    EXPECT_EQ(console.substr(cr, 8), "\n C.P.U:");
    // `cr` is the newline before the progress line, so the search starts one past it to find the
    // end of that line. Everything after it must be the stop's line and nothing else.
    const std::size_t end = console.find('\n', cr + 1);
    EXPECT_EQ(console.substr(end + 1),
              "tavro: >>>> DETENIDO EN LA RUTINA CHKCON -- " + rtrim(c.message) + " -- " + kSizeCardLine + "\n");
    // A run stopped in the head must leave no summary in its log.
    EXPECT_EQ(read_file(d.file("c.mec.log")).find("SUMMARY"), std::string::npos);
  }
}

TEST(HeadInput, UnknownTypeWordWritesItsConsoleLineAndStops) {
  // Only columns 1 to 10 count, and they must hold the word alone.
  for (const char* word : {"MEC3D X", "mec3d", "VIGAS3DX", "BEAM"}) {
    SCOPED_TRACE(word);
    HeadRun h(std::string(word) + "\n1 0 0 0 0\nSTART1\nT\n8 2 1 1 1 1 1 0 2 0 0 1 0 0\n");
    expect_reported_stop(h);
    // The diagnostic, then the word read and the words known.
    const std::string what = "TYPE WORD READ: \"" + rtrim(pad(word, 10)) +
                             "\", KNOWN: VIGAS2D VIGAS3D SUBPROG MEC2D ACOP2D SHELL MEC3D ACOP3D";
    EXPECT_EQ(h.console_text(), "tavro: UNKNOWN PROBLEM TYPE..........S:INPU1 -- " + what + "\n");
    // The restart word and the title were read from the lines that follow
    // the type word; after the title echo the diagnostic and the error block
    // of the head's stop reach the listing.
    const auto l = lines_of(h.listing());
    // Eleven lines come before the error block, which has eight. The size is asserted first
    // because the fixed indexes below would otherwise run past the end.
    ASSERT_EQ(l.size(), 19u);
    EXPECT_EQ(l[9], " --> UNKNOWN PROBLEM TYPE..........S:INPU1");
    EXPECT_EQ(l[10], " --> " + what);
    EXPECT_EQ(std::vector<std::string>(l.begin() + 11, l.end()),
              test::error_block(" -->      " + pad("UNKNOWN PROBLEM TYPE..........S:INPU1", 64),
                                "               0.0000E+00     0.0000E+00"));
    EXPECT_EQ(l[2], "     PROBLEM TYPE TO SOLVE : " + pad(word, 10));
    // With an unknown type no option card is read, so each later item comes from one card too
    // early: the restart word is the "1" of the option line and the title is START1.
    EXPECT_EQ(l[6], "     PROBLEM TITLE : " + pad("START1", 64));
    EXPECT_EQ(h.D.WORDS(2), pad("1", 64));
  }
}

TEST(HeadInput, MalformedOrMissingCardsStopNamingTheCard) {
  struct Case {
    std::string data;
    const char* card;
  };
  // The cards fail in three ways: the file ends before the card is full, as with 12 of 14 sizes or
  // 2 of 4 GMRES values; a word stands where a number is needed; or 1.5 stands where an integer is
  // needed.
  const Case cases[] = {
      {"", "PROBLEM TYPE"},
      {"MEC3D\n1 0 0\n", "OPTION CARD"},
      {"MEC3D\n1 0 0 x 0\n", "OPTION CARD"},
      {"SHELL\n1 0 0 0 0\nSTART1\n", "PROBLEM TITLE"},
      {"SHELL\n1 0 0 0 0\nSTART1\nT\n8 2 1.5 1 1 1 1 0 2 0 0 1 0 0\n", "SIZE CARD"},
      {"SHELL\n1 0 0 0 0\nSTART1\nT\n8 2 1 1 1 1 1 0 2 0 0 1\n", "SIZE CARD"},
      {"SHELL\n1 0 0 0 0\nSTART1\nT\n8 2 1 1 1 1 1 0 3 0 0 1 0 0\n30 100\n", "GMRES CARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    HeadRun h(c.data);
    try {
      INPU1(h.A, h.D);
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      // Unlike the stops of the head checks, a reading error leaves `INPU1` with its texts still
      // unwritten, so code that catches it has to look at this flag.
      EXPECT_FALSE(s.reported);  // the outermost handler writes it
      EXPECT_EQ(s.message, std::string("*** ERROR DE LECTURA: ") + c.card);
    }
  }
}

}  // namespace
}  // namespace tavro
