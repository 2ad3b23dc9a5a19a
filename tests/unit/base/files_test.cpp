/*
 * Checks how the names of a run's files follow from FOR005, how the standard files open, and the
 * exact layout of the two banners. The name tests call the builders directly and compare text; the
 * file and banner tests let the code write to a temporary folder or a scratch console and read the
 * result back. Each of these closes its units, or puts the console back, at the point where the
 * files can be read or released.
 */
#include "base/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/fixed.h"
#include "test_support.h"
#include "text_lines.h"

namespace tavro {
namespace {

using test::console_text;
using test::lines_of;
using test::read_file;
using test::TempDir;

// The problem name as start-up holds it: 60 columns of FOR005, blank-padded to 64.
std::string problem_name(const std::string& for005) { return pad(for005.substr(0, 60), 64); }

// One table row per kind of name. The last dot of the file part ends the base name, so
// beam.old.dts keeps beam.old, and each suffix is added to that base.
TEST(FileNames, DerivedFromTheNameUpToTheLastDotOfItsFilePart) {
  struct Case {
    std::string for005;
    std::string data, listing, log, mesh, results, dynamics, sections, report;
    // Counted from the start of the whole name, folder included, up to the first dot after the
    // last slash: 10 for run.1/beam.mec.sal, and 4 for beam.old.mec.sal although its base name has
    // 8 characters.
    int lbase;  // first "." of the listing name minus 1
  };
  // 4 + 60 + 4 characters. The cut at 60 leaves the folder p.q/ and 56 letters, so the only dot
  // left belongs to the folder and the length expected below is 60.
  const std::string long_name = "p.q/" + std::string(60, 'a') + ".dts";  // 68 characters
  const Case cases[] = {
      {"work/beam.dts", "work/beam.dts", "work/beam.mec.sal", "work/beam.mec.log",
       "work/beam.post.msh", "work/beam.post.res", "work/beam.din", "work/beam.sec",
       "work/beam.mec.sec", 9},
      {"beam.old.dts", "beam.old.dts", "beam.old.mec.sal", "beam.old.mec.log", "beam.old.post.msh",
       "beam.old.post.res", "beam.old.din", "beam.old.sec", "beam.old.mec.sec", 4},
      // A dot in a folder's name is not the file's: a file part without "."
      // is the base name whole, and the curve files are named from it.
      {"run.1/beam", "run.1/beam.dts", "run.1/beam.mec.sal", "run.1/beam.mec.log",
       "run.1/beam.post.msh", "run.1/beam.post.res", "run.1/beam.din", "run.1/beam.sec",
       "run.1/beam.mec.sec", 10},
      {"/x/dir.v2/case.dts", "/x/dir.v2/case.dts", "/x/dir.v2/case.mec.sal", "/x/dir.v2/case.mec.log",
       "/x/dir.v2/case.post.msh", "/x/dir.v2/case.post.res", "/x/dir.v2/case.din",
       "/x/dir.v2/case.sec", "/x/dir.v2/case.mec.sec", 14},
      // No FOR005: every name is its suffix alone.
      {"", ".dts", ".mec.sal", ".mec.log", ".post.msh", ".post.res", ".din", ".sec", ".mec.sec", 0},
      {"beam", "beam.dts", "beam.mec.sal", "beam.mec.log", "beam.post.msh", "beam.post.res",
       "beam.din", "beam.sec", "beam.mec.sec", 4},
      // Only the first 60 characters count: ".dts" is cut away, the file part
      // keeps no dot.
      {long_name, long_name.substr(0, 60) + ".dts", long_name.substr(0, 60) + ".mec.sal",
       long_name.substr(0, 60) + ".mec.log", long_name.substr(0, 60) + ".post.msh",
       long_name.substr(0, 60) + ".post.res", long_name.substr(0, 60) + ".din",
       long_name.substr(0, 60) + ".sec", long_name.substr(0, 60) + ".mec.sec", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.for005);
    const auto cra = build_file_names(problem_name(c.for005));
    EXPECT_EQ(cra[0], c.data);
    EXPECT_EQ(cra[1], c.listing);
    // Each expected data name ends in the four characters .dts; dropping them gives the base
    // shared by the restart, .mec.pos and .arc names, which therefore need no column in the table.
    EXPECT_EQ(cra[2], c.data.substr(0, c.data.size() - 4) + ".rst");
    EXPECT_EQ(cra[3], c.data.substr(0, c.data.size() - 4) + ".mec.pos");
    EXPECT_EQ(cra[4], c.dynamics);
    EXPECT_EQ(cra[5], c.data.substr(0, c.data.size() - 4) + ".arc");
    EXPECT_EQ(cra[6], c.sections);
    EXPECT_EQ(cra[7], c.log);
    EXPECT_EQ(cra[8], c.report);
    EXPECT_EQ(cra[9], c.mesh);
    EXPECT_EQ(cra[10], c.results);
    // Only the first 11 of the 20 names are built; the others stay empty.
    for (int k = 11; k < 20; ++k) EXPECT_EQ(cra[k], "");
    EXPECT_EQ(curve_name_length(cra[1]), c.lbase);
  }
}

TEST(FileNames, FiledefTakesTheVariableWhole) {
  const char* saved = std::getenv("FOR005");
  // Copied now because setenv and unsetenv may invalidate the pointer from getenv. Afterwards
  // saved serves only to tell whether the variable was set.
  const std::string keep = saved ? saved : "";
  // 160 characters, well past the 60 that problem_name keeps, so a cut anywhere in FILEDEF or in
  // the name builder would show.
  const std::string deep = "/" + std::string(150, 'x') + "/beam.dts";
  ::setenv("FOR005", deep.c_str(), 1);
  EXPECT_EQ(FILEDEF(), deep);
  EXPECT_EQ(build_file_names(FILEDEF())[1], "/" + std::string(150, 'x') + "/beam.mec.sal");
  ::unsetenv("FOR005");
  EXPECT_EQ(FILEDEF(), "");
  // Later tests in the same process see the environment they started with. If the variable was not
  // set on entry, the unsetenv above has already restored that state.
  if (saved) ::setenv("FOR005", keep.c_str(), 1);
}

TEST(FileNames, StandardFilesOpenWithTheirPositions) {
  TempDir d;
  test::write_file(d.file("p.mec.sal"), "old listing\n");
  test::write_file(d.file("p.post.msh"), "old mesh\n");
  test::write_file(d.file("p.dts"), "MEC3D\n");
  {
    // U lives only in this inner block, so its units are finished with before the files are read
    // back below.
    Units U;
    open_standard_files(U, build_file_names(d.file("p.dts")), true);
    for (int unit : {1, 2, 3, 4, 6, 8}) EXPECT_TRUE(U.is_open(unit)) << unit;
    // The listing and the mesh both hold old text, which tells the two openings apart: unit 2 goes
    // on after it, unit 3 replaces it.
    U.write(2, "new listing");
    U.write(3, "new mesh");
    std::string first;
    ASSERT_TRUE(U.read(1, first));
    EXPECT_EQ(first, "MEC3D");
  }
  EXPECT_EQ(read_file(d.file("p.mec.sal")), "old listing\nnew listing\n");  // appended
  EXPECT_EQ(read_file(d.file("p.post.msh")), "new mesh\n");                // rewritten
  EXPECT_EQ(read_file(d.file("p.arc")), "");                               // created empty
  EXPECT_EQ(read_file(d.file("p.mec.log")), "");
}

TEST(Banners, ConsoleBannerLayout) {
  std::FILE* con = std::tmpfile();
  Analysis A;
  A.U.set_console(con);
  A.U.set_console_terminal(true);
  CARTEL(A);
  const auto lines = lines_of(console_text(con));
  // A outlives the scratch file, so its console goes back to stdout before the file is closed.
  A.U.set_console(stdout);
  std::fclose(con);
  // 10 empty lines, 30 framed lines and 2 empty lines.
  ASSERT_EQ(lines.size(), 42u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i], "");
  EXPECT_EQ(lines[40], "");
  EXPECT_EQ(lines[41], "");
  const std::string indent(13, ' ');
  const std::string frame(56, '-');
  for (int i = 10; i < 40; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(lines[i].substr(0, 13), indent);
    const std::string body = lines[i].substr(13);
    // The closing line alone ends in a blank, which makes it 57 characters wide, so it is compared
    // whole and kept out of the width check.
    if (i == 39) {
      EXPECT_EQ(body, frame + " ");
    } else {
      ASSERT_EQ(body.size(), 56u);
      if (body != frame) {
        EXPECT_EQ(body.front(), '!');
        EXPECT_EQ(body.back(), '!');
      }
    }
  }
  // Frames: the first line, after the letters and their empty line, before
  // the closing request, and the closing line.
  for (int i : {10, 19, 35}) EXPECT_EQ(lines[i].substr(13), frame) << i;
  const std::pair<int, const char*> texts[] = {
      {21, "!             NONLINEAR ANALYSIS PROGRAM               !"},
      {23, "!             FOR SOLIDS AND STRUCTURES                !"},
      {25, "!               Program Version 4.01                   !"},
      {26, "!                    July 2010                         !"},
      {29, "!   CAPABILITIES:                                      !"},
      {31, "! - STATIC AND DYNAMIC LOADING                         !"},
      {32, "! - MATERIAL AND GEOMETRICAL NOLINEARITIES             !"},
      {33, "! - SIMPLE AND COMPOSED MATERIALS                      !"},
      {34, "! - THERMO MECHANICAL COUPLED PROBLEMS                 !"},
      {37, "!         PLEASE WAIT WHILE THE PROGRAM WORKS          !"},
  };
  for (const auto& [i, text] : texts) EXPECT_EQ(lines[i].substr(13), text) << i;
  const std::string empty_framed = "!" + std::string(54, ' ') + "!";
  for (int i : {18, 20, 22, 24, 27, 28, 30, 36, 38}) EXPECT_EQ(lines[i].substr(13), empty_framed) << i;
}

TEST(Banners, ListingAndLogBannerAreTheSame) {
  TempDir d;
  Analysis A;
  A.U.open(2, d.file("b.mec.sal"));
  A.U.open(8, d.file("b.mec.log"));
  PRESENT(A);
  // Both units are closed first so that the files hold the complete banner when they are read.
  A.U.close_all();
  const std::string listing = read_file(d.file("b.mec.sal"));
  EXPECT_EQ(listing, read_file(d.file("b.mec.log")));
  const auto lines = lines_of(listing);
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], std::string(13, ' ') + std::string(54, '-'));
  for (int i = 3; i < 10; ++i) {
    ASSERT_EQ(lines[i].size(), 13u + 54u) << i;
    EXPECT_EQ(lines[i][13], '!');
    EXPECT_EQ(lines[i].back(), '!');
  }
  EXPECT_EQ(lines[10], std::string(13, ' ') + std::string(54, '-'));
  EXPECT_EQ(lines[11], std::string(13, ' ') + "!                                                    ! ");
  EXPECT_EQ(lines[12], std::string(13, ' ') + "!Programa de ELEMENTOS FINITOS para resolver:        ! ");
  EXPECT_EQ(lines[20], std::string(13, ' ') + "!      teoria se mapeo de espacios.                  ! ");
  EXPECT_EQ(lines[28], std::string(13, ' ') + "!                             articul.   2 y 3 N.    ! ");
  // The text lines carry a blank after the closing mark, hence 55 columns against 54 for the
  // letters. The last frame has 53 dashes and a blank.
  for (int i = 11; i <= 28; ++i) EXPECT_EQ(lines[i].size(), 13u + 55u) << i;
  EXPECT_EQ(lines[29], std::string(13, ' ') + std::string(53, '-') + " ");
  EXPECT_EQ(lines[30], "");
  EXPECT_EQ(lines[31], "");
}

}  // namespace
}  // namespace tavro
