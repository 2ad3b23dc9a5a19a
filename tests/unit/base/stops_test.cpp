/*
 * Checks what a run leaves behind when it stops or ends: the error block in the listing, the
 * one-line console message, the table of computing times, the time stamps and the units that are
 * closed. Most tests build a RunFiles, set the type word and family in Control, call one stop or
 * service routine, then compare the files and the console. The type word and the stop routine
 * together decide which files close, so a test sets the word before the call. The plain line
 * builders are tested without files.
 */
#include "base/stops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/files.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "test_support.h"
#include "text_lines.h"

namespace tavro {
namespace {

using test::error_block;
using test::lines_of;
using test::read_file;
using test::tail;
using test::TempDir;
using test::write_file;

// A run with its standard files in a temporary folder and the console in a
// temporary file.
struct RunFiles {
  // Declared before A so that it is destroyed after it: the folder is removed only once the units
  // of A are gone.
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  RunFiles() {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    const auto cra = build_file_names(dir.file("p.dts"));
    // The built names count from 0 and CRA from 1.
    for (int k = 1; k <= 20; ++k) A.C.CRA(k) = cra[k - 1];
    // The data file exists, empty, before the standard files are opened.
    write_file(dir.file("p.dts"), "");
    open_standard_files(A, false);
  }
  ~RunFiles() {
    // The console goes back to stdout first, because A is destroyed only after this body and must
    // not be left with a closed file.
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string file(const std::string& name) {
    // The units may still be open, so their buffered lines are written out before the file is
    // read.
    A.U.flush_all();
    return read_file(dir.file(name));
  }
  std::string console_text() { return test::console_text(console); }
};

// CHECK4 takes two texts: the first goes on a line of its own above the block, the second inside
// it. On the console the order is turned round, with the block's text first.
TEST(ErrorBlock, Check4WritesMessageThenRunendBlockAndCloses) {
  RunFiles r;
  r.A.U.open(16, r.dir.file("p.din"));
  try {
    CHECK4(r.A, 12.0, -0.5, "*** A MESSAGE", "  >>>> DETENIDO EN LA RUTINA X ");
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_TRUE(s.reported);
    EXPECT_EQ(s.status, 1);
  }
  for (int u : {1, 2, 8, 16}) EXPECT_FALSE(r.A.U.is_open(u)) << u;
  // Messages fill a field of 64 columns after a lead of 10: here 13 characters and 51 blanks. The
  // other expected message lines are padded by the same sum.
  std::vector<std::string> want = {" -->      *** A MESSAGE" + std::string(51, ' ')};
  for (const auto& l : error_block(" -->        >>>> DETENIDO EN LA RUTINA X " + std::string(33, ' '),
                                   "               0.1200E+02    -0.5000E+00"))
    want.push_back(l);
  // One message line and the 8 lines of the error block.
  EXPECT_EQ(tail(r.file("p.mec.sal"), 9), want);
  EXPECT_EQ(r.file("p.mec.log"), "");  // no summary from the head stop
  // One console line: the block's text and the diagnostic above it.
  EXPECT_EQ(r.console_text(), "tavro: >>>> DETENIDO EN LA RUTINA X -- *** A MESSAGE\n");
}

TEST(ErrorBlock, FamilyStopWritesBlockSummaryAndEndLine) {
  RunFiles r;
  r.A.C.WORDS(1) = "MEC2D";
  r.A.C.family = Family::Solid2D;
  // With a family set, the stop goes on past the error block to the stop-card frame, the table of
  // times and the end line.
  EXPECT_THROW(runend(r.A, "*** DIAGNOSTICO DE PRUEBA", 0, 0), RunStop);
  EXPECT_EQ(r.A.C.ERRMSG, pad("*** DIAGNOSTICO DE PRUEBA", 64));
  const std::string listing = r.file("p.mec.sal");
  const auto got = lines_of(listing);
  // Error block, then the stop-card frame and the end line.
  std::vector<std::string> want = error_block(" -->      *** DIAGNOSTICO DE PRUEBA" + std::string(39, ' '),
                                              "               0.0000E+00     0.0000E+00");
  for (const char* l : {
      "",
      "",
      "                         ==============================",
      "                                 STOP CARD FOUND",
      "                         ==============================",
      "",
      "",
      " TAVRO: * * * END OF ANALYSIS * * *"})
    want.push_back(l);
  // The whole listing is compared, so this also shows that the table of times goes to the log and
  // to fort.31 but not to the listing.
  EXPECT_EQ(got, want);
  const std::string log = r.file("p.mec.log");
  EXPECT_NE(log.find("SUMMARY OF COMPUTING TIMES :"), std::string::npos);
  EXPECT_EQ(tail(log, 1)[0], " TAVRO: * * * END OF ANALYSIS * * *");
  EXPECT_NE(r.file("fort.31").find("OTHER OPERATIONS"), std::string::npos);
  EXPECT_EQ(r.console_text(), "tavro: *** DIAGNOSTICO DE PRUEBA\n");
}

// A stop that names what to mend: the note on a listing line above the
// block and after the text on the console line, which follows the progress
// line on a line of its own.
TEST(ErrorBlock, NamingStopWritesItsNoteAboveTheBlockAndOnTheConsole) {
  RunFiles r;
  r.A.C.WORDS(1) = "MEC3D";
  r.A.C.family = Family::Solid3D;
  // Progress text leaves the console line open, and its leading plus sign comes out as a carriage
  // return. The stop has to end that line before it writes its own.
  r.A.U.write_progress("+ C.P.U:   0:   0:   0  PASO :    1");
  EXPECT_THROW(runend_naming(r.A, "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **", "MATERIAL 2", 2, 0),
               RunStop);
  const auto got = lines_of(r.file("p.mec.sal"));
  ASSERT_GE(got.size(), 9u);
  EXPECT_EQ(got[0], " --> MATERIAL 2");
  EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.begin() + 9),
            error_block(" -->      ** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **" + std::string(13, ' '),
                        "               0.2000E+01     0.0000E+00"));
  EXPECT_EQ(r.console_text(),
            "\r C.P.U:   0:   0:   0  PASO :    1\n"
            "tavro: ** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  ** -- MATERIAL 2\n");
}

// A law's stop at a point names the element, the point and the material.
TEST(ErrorBlock, StopAtAPointNamesTheElementPointAndMaterial) {
  RunFiles r;
  r.A.C.WORDS(1) = "MEC2D";
  r.A.C.IELEM = 5;
  r.A.C.IGAUS = 3;
  // The call below passes no material, so the 2 in the note has to come from here.
  r.A.C.NUMAT = 2;
  r.A.C.ERRMSG = pad("  >>>>  >>>>  DETENIDO EN -ECUAB- ", 64);
  EXPECT_THROW(runend_at_point(r.A, Family::Solid2D, 5, 3), RunStop);
  EXPECT_EQ(lines_of(r.file("p.mec.sal"))[0], " --> ELEMENTO 5, PUNTO 3, MATERIAL 2");
  EXPECT_EQ(r.console_text(), "tavro: >>>>  >>>>  DETENIDO EN -ECUAB- -- ELEMENTO 5, PUNTO 3, MATERIAL 2\n");
}

TEST(StopLine, TextWithoutItsBlanksThenTheNote) {
  EXPECT_EQ(stop_line("  >>>> DETENIDO EN LA RUTINA CHECK1 " + std::string(28, ' ')),
            "tavro: >>>> DETENIDO EN LA RUTINA CHECK1");
  // A note of blanks alone counts as no note, so no dashes are added.
  EXPECT_EQ(stop_line(" ERROR ", "  "), "tavro: ERROR");
  EXPECT_EQ(stop_line("ERROR", " NODO 3 "), "tavro: ERROR -- NODO 3");
}

// The element note gives the data file's node numbers (the records hold the
// renumbered ones) and names each repeated node once.
TEST(StopLine, ElementNoteNamesTheNodesAndTheRepeatedOnes) {
  Analysis A;
  A.C.IELEM = 7;
  A.C.NNODE = 4;
  A.E.LNODS.allocate(8);
  A.M.LPNINV.allocate(5);
  // Maps 1 to 5, 2 to 4, 3 to 3 and 4 to 2, so a number that was not translated back would show in
  // the note.
  for (int i = 1; i <= 5; ++i) A.M.LPNINV(i) = 6 - i;  // renumbered in reverse
  const int nodes[] = {1, 2, -2, 4};                     // a frontal mark on the third
  for (int k = 1; k <= 4; ++k) A.E.LNODS(k) = nodes[k - 1];
  // The sign is dropped before the look-up, so 2 and -2 both give node 4. It is listed twice among
  // the nodes and once among the repeated ones.
  EXPECT_EQ(element_note(A), "ELEMENTO 7: NODOS 5 4 4 2; REPETIDOS 4");
  A.E.LNODS(3) = 3;
  // Four different nodes: the part about repeated ones is left out altogether.
  EXPECT_EQ(element_note(A), "ELEMENTO 7: NODOS 5 4 3 2");
  EXPECT_EQ(material_note(3), "MATERIAL 3");
  EXPECT_EQ(layer_note(2, 1), "COMPUESTO 2, CAPA 1");
}

TEST(ErrorBlock, SectionFilesCloseOnlyInBeamStops) {
  struct Case {
    const char* word;
    void (*stop)(Analysis&, double, double);
    // True only when both conditions hold: a beam type word and a 3D or beam stop routine. The
    // third case has the word with the 2D routine, the fourth the 3D routine with a solid's word,
    // and neither closes the section files.
    bool sections_closed;
  };
  const Case cases[] = {
      {"VIGAS3D", RUNEND_B3D, true}, {"SUBPROG", RUNEND_V3D, true},
      {"VIGAS3D", RUNEND_V2D, false}, {"MEC2D", RUNEND_V3D, false},
      {"SHELL", RUNEND_SH, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // A new set of files for each case, because the stop closes the standard units.
    RunFiles r;
    r.A.C.WORDS(1) = c.word;
    r.A.U.open(10, r.dir.file("p.sec"));
    r.A.U.open(11, r.dir.file("p.mec.sec"));
    EXPECT_THROW(c.stop(r.A, 1, 2), RunStop);
    EXPECT_EQ(!r.A.U.is_open(10), c.sections_closed);
    EXPECT_EQ(!r.A.U.is_open(11), c.sections_closed);
    for (int u : {1, 2, 8}) EXPECT_FALSE(r.A.U.is_open(u));
  }
}

TEST(ErrorBlock, RunendWithAFamilyStopsThroughThatFamily) {
  // The running family is the 2D one, the stop named is the 3D solid's: a
  // beam type word makes the difference visible (only the 3D and beam stops
  // close the section files).
  RunFiles r;
  r.A.C.WORDS(1) = "SUBPROG";
  r.A.C.family = Family::Solid2D;
  r.A.U.open(10, r.dir.file("p.sec"));
  EXPECT_THROW(runend(r.A, Family::Solid3D, "*** TEXTO", 3, 4), RunStop);
  EXPECT_EQ(r.A.C.ERRMSG, pad("*** TEXTO", 64));
  EXPECT_FALSE(r.A.U.is_open(10));
  const auto got = lines_of(r.file("p.mec.sal"));
  ASSERT_GE(got.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 8),
            error_block(" -->      *** TEXTO" + std::string(55, ' '),
                        "               0.3000E+01     0.4000E+01"));
}

TEST(ErrorBlock, UnreportedStopGoesThroughRunendBeforeAFamilyRuns) {
  RunFiles r;
  const RunStop stop("*** ERROR DE LECTURA: SIZE CARD", "VALOR \"x\" NO ES ENTERO (UNIDAD 1)", 1, 3);
  // No family is set in Control, so the listing ends with the block: no stop-card frame and no
  // table of times. The return value 1 matches the status carried by the stops above.
  EXPECT_EQ(report_stop(r.A, stop), 1);
  std::vector<std::string> want = {" --> VALOR \"x\" NO ES ENTERO (UNIDAD 1)"};
  for (const auto& l : error_block(" -->      *** ERROR DE LECTURA: SIZE CARD" + std::string(33, ' '),
                                   "               0.1000E+01     0.3000E+01"))
    want.push_back(l);
  EXPECT_EQ(lines_of(r.file("p.mec.sal")), want);
  EXPECT_FALSE(r.A.U.is_open(2));
  EXPECT_EQ(r.console_text(), "tavro: *** ERROR DE LECTURA: SIZE CARD -- VALOR \"x\" NO ES ENTERO (UNIDAD 1)\n");
}

TEST(ErrorBlock, UnreportedStopWithoutListingWritesTheConsoleLineAlone) {
  TempDir d;
  Analysis A;
  std::FILE* console = std::tmpfile();
  A.U.set_console(console);
  A.U.set_workdir(d.path().string());
  EXPECT_EQ(report_stop(A, RunStop("CANNOT OPEN UNIT 1")), 1);
  A.U.close_all();
  // Unit 2 was not opened here. Writing to it would have made a file named after its number, so
  // the missing file shows that the listing was left alone.
  EXPECT_FALSE(std::filesystem::exists(d.file("fort.2")));
  EXPECT_EQ(test::console_text(console), "tavro: CANNOT OPEN UNIT 1\n");
  A.U.set_console(stdout);
  std::fclose(console);
}

TEST(Summary, AllTimersZeroPutsTheWholeTimeUnderOther) {
  RunFiles r;
  // The time under OTHER is the total less the groups, so with every timer at zero it is the whole
  // 12.50 s, or 100 %.
  write_summary(r.A, 12.5);
  const std::vector<std::string> want = {
      "",
      "          SUMMARY OF COMPUTING TIMES :",
      "          ==========================",
      "",
      "               TOTAL CPU TIME             :     12.50",
      "               COMPUTING MATRICES         :      0.00 (  0.00 % )",
      "                    INITIAL COMPUTATIONS       :      0.00 (  0.00 % )",
      "                    STIFFNESS MATRIX           :      0.00 (  0.00 % )",
      "                    ASSEMBLY PROCESS           :      0.00 (  0.00 % )",
      "               SOLVING EQUATIONS          :      0.00 (  0.00 % )",
      "                    COMPUTING DECOMPOSITION    :      0.00 (  0.00 % )",
      "                    SOLVING LOWER MATRIX       :      0.00 (  0.00 % )",
      "                    SOLVING UPPER MATRIX       :      0.00 (  0.00 % )",
      "               UPDATING DISPLACEMENTS     :      0.00 (  0.00 % )",
      "               EVALUATING RESIDUAL FORCES :      0.00 (  0.00 % )",
      "               CHECKING CONVERGENCE       :      0.00 (  0.00 % )",
      "               I/O   OPERATIONS           :      0.00 (  0.00 % )",
      "                    INPUT OPERATIONS           :      0.00 (  0.00 % )",
      "                    OUTPUT TO EXTERNAL FILES   :      0.00 (  0.00 % )",
      "                    I/O RESTART FILE           :      0.00 (  0.00 % )",
      "               RENUMBERING OPERATIONS     :      0.00 (  0.00 % )",
      "               OTHER OPERATIONS           :     12.50 (100.00 % )",
      "",
      "",
  };
  EXPECT_EQ(lines_of(r.file("fort.31")), want);
  // The log holds the stop-card frame first, then the same table and the end line.
  auto log = lines_of(r.file("p.mec.log"));
  // 7 lines of stop-card frame, the table, then the end line.
  ASSERT_EQ(log.size(), 7u + want.size() + 1u);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 7, log.end() - 1), want);
  EXPECT_DOUBLE_EQ(r.A.C.TOTAL1, 12.5);
}

TEST(Summary, PercentagesOfGroupsAndDetails) {
  RunFiles r;
  // A reference, so the values set here are Control's own timers. Only details are set; the table
  // has to add them up into groups.
  auto& t = r.A.C.TIMES;
  t[static_cast<int>(TimeCat::StiffnessMatrix)] = 3.0;
  t[static_cast<int>(TimeCat::Assembly)] = 1.0;
  t[static_cast<int>(TimeCat::Decomposition)] = 2.0;
  t[static_cast<int>(TimeCat::Output)] = 0.5;
  write_summary(r.A, 10.0);
  const auto l = lines_of(r.file("fort.31"));
  // MATRICES 4 of 10 s; stiffness 3 and assembly 1 of those 4; SOLVING 2 of 10,
  // all of it decomposition; I/O 0.5, all output; OTHER 10 - 4 - 2 - 0.5.
  EXPECT_EQ(l[5], "               COMPUTING MATRICES         :      4.00 ( 40.00 % )");
  // A detail is a share of its group, 3 of 4 s or 75 %, while the group above it is a share of the
  // total, 4 of 10 s or 40 %.
  EXPECT_EQ(l[7], "                    STIFFNESS MATRIX           :      3.00 ( 75.00 % )");
  EXPECT_EQ(l[8], "                    ASSEMBLY PROCESS           :      1.00 ( 25.00 % )");
  EXPECT_EQ(l[9], "               SOLVING EQUATIONS          :      2.00 ( 20.00 % )");
  EXPECT_EQ(l[10], "                    COMPUTING DECOMPOSITION    :      2.00 (100.00 % )");
  EXPECT_EQ(l[16], "               I/O   OPERATIONS           :      0.50 (  5.00 % )");
  EXPECT_EQ(l[18], "                    OUTPUT TO EXTERNAL FILES   :      0.50 (100.00 % )");
  EXPECT_EQ(l[21], "               OTHER OPERATIONS           :      3.50 ( 35.00 % )");
}

TEST(Summary, ZeroElapsedTimeGivesZeroPercentagesAndHugeTimesStars) {
  RunFiles r;
  // Both the total and the groups are zero, so a plain division would be 0/0, which the
  // floating-point traps of the test program catch.
  write_summary(r.A, 0.0);
  const auto l = lines_of(r.file("fort.31"));
  EXPECT_EQ(l[21], "               OTHER OPERATIONS           :      0.00 (  0.00 % )");
  RunFiles big;
  // With two decimals 10000000.00 needs 11 characters and the column has 10, so it is filled with
  // stars.
  write_summary(big.A, 1.0e7);
  EXPECT_EQ(lines_of(big.file("fort.31"))[4], "               TOTAL CPU TIME             :**********");
}

TEST(TimeStamps, LinesFromClockReadings) {
  const double t = 2 * 3600 + 3 * 60 + 4.9;  // 2 h 3 min 4.9 s
  // Seconds are cut, not rounded: 4.9 gives 4, as 59.99 gives 59 below.
  EXPECT_EQ(progress_line(t, 12, 3, 1.234, 0.00035),
            "+ C.P.U:   2:   3:   4  PASO :   12  ITER :   3   RATIO:0.12E+01  REMAX:0.35E-03");
  // Rounded to two digits, 0.9999E+99 becomes 0.10 with exponent 100. A three-digit exponent takes
  // the place of the letter E, which keeps the field at its width.
  EXPECT_EQ(progress_line(0.0, 0, 0, 9.999e98, 9.999e98),
            "+ C.P.U:   0:   0:   0  PASO :    0  ITER :   0   RATIO:0.10+100  REMAX:0.10+100");
  EXPECT_EQ(time_stamp_line(0.0, t),
            " -->>> TIEMPO   0.7384900E+04                    HORA:   2: 3: 4");
  EXPECT_EQ(start_stamp_line(0.0), " -->>> TIEMPO       0: 0: 0");
  EXPECT_EQ(start_stamp_line(59.99), " -->>> TIEMPO       0: 0:59");
  // Hours above 99 do not fit the two columns of the stamps.
  EXPECT_EQ(start_stamp_line(100 * 3600.0 + 61), " -->>> TIEMPO      **: 1: 1");
  // The progress line has three columns for the hours, one more than the stamps, so stars appear
  // only from 1000 hours on.
  EXPECT_EQ(progress_line(1000 * 3600.0, 1, 1, 0, 0).substr(0, 14), "+ C.P.U: ***: ");
}

TEST(TimeStamps, MakinaModes) {
  RunFiles r;
  r.A.C.LUSAL = 29;
  r.A.C.LULOG = 31;
  // The unit numbers were moved away on purpose just above; the call has to bring back 2 for the
  // listing and 8 for the log.
  MAKINA(r.A, 6);  // writes nothing, resets the units
  EXPECT_EQ(r.A.C.LUSAL, 2);
  EXPECT_EQ(r.A.C.LULOG, 8);
  EXPECT_EQ(r.file("p.mec.sal"), "");
  EXPECT_EQ(r.console_text(), "");

  MAKINA(r.A, 3);
  const auto l = lines_of(r.file("p.mec.sal"));
  ASSERT_EQ(l.size(), 34u);  // banner (32 lines), start stamp, empty line
  // The digits depend on the clock, so only the fixed start of the stamp is compared.
  EXPECT_EQ(l[32].substr(0, 19), " -->>> TIEMPO      ");
  EXPECT_EQ(l[33], "");
  EXPECT_EQ(lines_of(r.file("p.mec.log")).size(), 32u);  // the banner alone

  MAKINA(r.A, 4);
  const auto l4 = lines_of(r.file("p.mec.sal"));
  ASSERT_EQ(l4.size(), 35u);
  EXPECT_EQ(l4[34].substr(0, 14), " -->>> TIEMPO ");
  // Mode 4 writes one and the same stamp to listing and log, whereas the start stamp of mode 3
  // went to the listing alone.
  EXPECT_EQ(l4[34], tail(r.file("p.mec.log"), 1)[0]);

  r.A.C.INCR = 4;
  r.A.C.ITER = 7;
  // Mode 5 writes the progress line to the console, with the increment and iteration taken from
  // Control.
  MAKINA(r.A, 5);
  const std::string con = r.console_text();
  EXPECT_EQ(con.substr(0, 8), "\r C.P.U:");
  EXPECT_NE(con.find("  PASO :    4  ITER :   7   RATIO:"), std::string::npos) << con;
}

TEST(FileService, Inicial) {
  RunFiles r;
  r.A.C.WORDS(1) = "MEC2D";
  r.A.C.NCALL = 5;
  r.A.C.LUSAL = 29;
  r.A.C.NOUTC = 3;
  // Mode 3 also resets the counters, whatever the type word is; the values set above differ from
  // the expected ones so that this shows.
  INICIAL(r.A, 3);  // not a beam word: no section files
  EXPECT_FALSE(r.A.U.is_open(10));
  EXPECT_EQ(r.A.C.NCALL, 1);
  EXPECT_EQ(r.A.C.INCR1, 1);
  EXPECT_EQ(r.A.C.ILOAD1, 1);
  EXPECT_EQ(r.A.C.NOUTC, 0);
  EXPECT_EQ(r.A.C.LUSAL, 2);

  r.A.C.WORDS(1) = "SUBPROG";
  // The sections are read, never made: a missing file is named.
  try {
    INICIAL(r.A, 3);
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.message, "CANNOT OPEN UNIT 10 FILE " + r.dir.file("p.sec") + ": No such file or directory");
  }
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("p.sec")));
  write_file(r.dir.file("p.sec"), "sections\n");
  // The same call goes through once p.sec exists. The second file, p.mec.sec, did not have to be
  // there beforehand.
  INICIAL(r.A, 3);
  EXPECT_EQ(r.A.U.path(10), r.dir.file("p.sec"));
  EXPECT_EQ(r.A.U.path(11), r.dir.file("p.mec.sec"));

  // The dynamics file stays where it is when a later interval opens it again.
  write_file(r.dir.file("p.din"), "first\nsecond\n");
  INICIAL(r.A, 5);
  std::string line;
  ASSERT_TRUE(r.A.U.read(16, line));
  // One line has been read from unit 16. If this call opened the file afresh, the next read would
  // give the first line again.
  INICIAL(r.A, 5);
  ASSERT_TRUE(r.A.U.read(16, line));
  EXPECT_EQ(line, "second");

  r.A.C.IDINA = 0;
  INICIAL(r.A, 4);  // beam word: sections close, the static interval keeps 16
  EXPECT_FALSE(r.A.U.is_open(10));
  EXPECT_FALSE(r.A.U.is_open(11));
  EXPECT_TRUE(r.A.U.is_open(16));
  // Mode 2 closes the data file, listing and log. The mesh on unit 3 stays open, and so does unit
  // 16 as long as IDINA is 0.
  INICIAL(r.A, 2);
  for (int u : {1, 2, 8}) EXPECT_FALSE(r.A.U.is_open(u));
  EXPECT_TRUE(r.A.U.is_open(16));
  EXPECT_TRUE(r.A.U.is_open(3));
  r.A.C.IDINA = 1;
  INICIAL(r.A, 2);  // a dynamic last interval closes the dynamics file too
  EXPECT_FALSE(r.A.U.is_open(16));
}

TEST(FileService, InicialMode4ClosesNothingOutsideBeams) {
  RunFiles r;
  r.A.C.WORDS(1) = "SHELL";
  r.A.C.IDINA = 1;
  r.A.U.open(10, r.dir.file("p.sec"));
  r.A.U.open(16, r.dir.file("p.din"));
  // Unlike the beam run above, the SHELL word leaves the section file open, and the dynamics file
  // stays open even though IDINA is 1.
  INICIAL(r.A, 4);
  EXPECT_TRUE(r.A.U.is_open(10));
  EXPECT_TRUE(r.A.U.is_open(16));
}

TEST(Timers, CputimAndChargeAddSpans) {
  Analysis A;
  // Adds 2.5 s to both totals. The charge that follows adds its 0.25 s to them as well as to its
  // own category, which gives 2.75.
  CPUTIM(A, 1.0, 3.5);
  charge(A, TimeCat::Renumbering, 4.0, 4.25);
  EXPECT_DOUBLE_EQ(A.C.TOTAL1, 2.75);
  EXPECT_DOUBLE_EQ(A.C.TOTAL2, 2.75);
  EXPECT_DOUBLE_EQ(A.C.TIMES[static_cast<int>(TimeCat::Renumbering)], 0.25);
  // The clock starts at the first reading.
  Analysis B;
  // The first reading sets the origin and is exactly zero; later readings count from it and do not
  // go back.
  const double first = TIMUSE(B);
  EXPECT_EQ(first, 0.0);
  EXPECT_GE(TIMUSE(B), first);
}

}  // namespace
}  // namespace tavro
